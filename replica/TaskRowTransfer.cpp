/*
 * Carries a replica's task row into the working database, either over an existing row or as a new
 * one. Unchanged and Transfer walk the same column table through the same guard, so they agree on
 * which columns count. Insert does not use that table: it goes by the columns both sides have, so
 * a new row also takes the replica's projectID and avTaskID.
 */
#include "replica/TaskRowTransfer.h"

#include "framework/database/Database.h"
#include "replica/AddedTaskPlacement.h"

#include <optional>

namespace {

struct TransferColumn {
    const char* name;
    bool whenNotNull; // else: whenever the replica rows have the column
};

// The transfer columns; projectID among them is neither compared nor written.
const TransferColumn kColumns[] = {
    {"avName", true},          {"avReference", false},    {"workStep", false},      {"workStep1", false},
    {"workStep2", false},      {"workStep3", false},      {"results", false},       {"results1", false},
    {"results2", false},       {"results3", false},       {"workStepStyle", false}, {"workStep1Style", false},
    {"workStep2Style", false}, {"workStep3Style", false}, {"resultsStyle", false},  {"results1Style", false},
    {"results2Style", false},  {"results3Style", false},  {"avDate1", false},       {"projectID", false},
    {"avDepth", true},         {"priority", true},        {"endDate", true},        {"completeDate", false},
    {"currentUser", false},    {"prepareDate", false},    {"reviewDate", true},     {"avDate", false},
    {"prepareUser", false},    {"reviewUser", false},     {"completeUser", false},  {"completeStatus", false},
    {"startDate", false},
};

// Counted from 1, since both loops raise their position before comparing. A column added or
// removed ahead of projectID must move this number too, or projectID would be written and another
// column skipped.
constexpr int kProjectIDPosition = 20;

// What a transfer sets from the replica's field, by the column's guard; nothing when it sets none.
std::optional<fw::DatabaseField> transferred(const TransferColumn& c, fw::RecordSet& replicaRows) {
    const fw::DatabaseField source = replicaRows.Field(QLatin1String(c.name));
    // No result leaves the master's column alone, while a field holding NULL is still something to
    // write. A NULL completeDate therefore clears the master's, but a NULL priority is passed
    // over.
    if (!source.IsValid() || (c.whenNotNull && source.IsNull()))
        return std::nullopt;
    return source;
}

} // namespace

bool TaskRowTransfer::Unchanged(fw::RecordSet& masterRow, fw::RecordSet& replicaRow) {
    int position = 0;
    for (const TransferColumn& c : kColumns) {
        if (++position == kProjectIDPosition)
            continue;
        const std::optional<fw::DatabaseField> source = transferred(c, replicaRow);
        if (!source)
            continue;
        const fw::DatabaseField target = masterRow.Field(QLatin1String(c.name));
        // Settled before the values are compared, because NULL and an empty text could look the
        // same once read as strings.
        if (source->IsNull() != target.IsNull())
            return false;
        // The two files may store one value in different forms (a number as text).
        const bool blob = source->Value().metaType().id() == QMetaType::QByteArray ||
                          target.Value().metaType().id() == QMetaType::QByteArray;
        if (blob ? source->BlobValue() != target.BlobValue() : source->StringValue() != target.StringValue())
            return false;
    }
    return true;
}

bool TaskRowTransfer::Transfer(fw::Database& working, qint64 rowid, fw::RecordSet& replicaRow) {
    QString assignments;
    QVariantList params;
    int position = 0;
    for (const TransferColumn& c : kColumns) {
        if (++position == kProjectIDPosition)
            continue;
        const std::optional<fw::DatabaseField> source = transferred(c, replicaRow);
        if (!source)
            continue;
        // Appended before its placeholder is written, so the list's size is this value's own
        // number. If only avName and avReference are set, they become ?1 and ?2, and the row id
        // becomes ?3.
        params.append(source->Value());
        if (!assignments.isEmpty())
            assignments += QStringLiteral(", ");
        assignments += QLatin1String(c.name) + QStringLiteral(" = ?") + QString::number(params.size());
    }
    // An UPDATE with an empty SET list is not valid SQL, so having nothing to write counts as
    // success.
    if (params.isEmpty())
        return true;
    params.append(rowid);
    return working.SQLExecute(QStringLiteral("UPDATE Ardvel SET ") + assignments + QStringLiteral(" WHERE rowid = ?") +
                                  QString::number(params.size()),
                              params);
}

bool TaskRowTransfer::Insert(fw::Database& working, fw::RecordSet& replicaRow, const QString& reference) {
    const QStringList columns = working.ColumnNames(QStringLiteral("Ardvel"));
    // Without column names every field would be skipped below and an empty record inserted.
    if (columns.isEmpty())
        return false;
    fw::DatabaseRecord record;
    for (int i = 1; i <= replicaRow.FieldCount(); ++i) {
        const fw::DatabaseField field = replicaRow.IdxField(i);
        const QString name = field.Name();
        if (name.compare(QLatin1String("av_ID"), Qt::CaseInsensitive) == 0 ||
            name.compare(QLatin1String("replicaDate"), Qt::CaseInsensitive) == 0 ||
            !columns.contains(name, Qt::CaseInsensitive))
            continue;
        // The caller chooses the row's place, so the replica's own reference and depth are
        // replaced, and the depth is worked out from the new reference to keep the two in step.
        if (name.compare(QLatin1String("avReference"), Qt::CaseInsensitive) == 0)
            record.Column(name, reference);
        else if (name.compare(QLatin1String("avDepth"), Qt::CaseInsensitive) == 0)
            record.IntegerColumn(name, AddedTaskPlacement::Depth(reference));
        else
            record.SetColumnValue(name, field.Value());
    }
    return working.InsertRecord(QStringLiteral("Ardvel"), record);
}
