#include "replica/TaskRowTransfer.h"

#include "framework/database/RecordSet.h"

#include <optional>

namespace {

struct TransferColumn {
    const char* name;
    bool whenNotNull; // else: whenever the replica rows have the column
};

// Positions 1 to 33 of the select.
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

constexpr int kProjectIDPosition = 20;

} // namespace

QString TaskRowTransfer::SelectSQL() {
    QString columns;
    for (const TransferColumn& c : kColumns) {
        if (!columns.isEmpty())
            columns += QStringLiteral(", ");
        columns += QLatin1String(c.name);
    }
    return QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM Ardvel WHERE avTaskID = ?");
}

namespace {

// What a transfer sets from the replica's field, by the column's guard; nothing when it sets none.
std::optional<fw::DatabaseField> transferred(const TransferColumn& c, fw::RecordSet& replicaRows) {
    const fw::DatabaseField source = replicaRows.Field(QLatin1String(c.name));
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

bool TaskRowTransfer::Transfer(fw::RecordSet& selectedRow, fw::RecordSet& replicaRows) {
    if (selectedRow.RecordCount() == 0)
        return true;
    selectedRow.MoveFirst();
    if (!selectedRow.Edit())
        return false;
    int position = 0;
    for (const TransferColumn& c : kColumns) {
        ++position;
        if (position == kProjectIDPosition)
            continue;
        const std::optional<fw::DatabaseField> source = transferred(c, replicaRows);
        if (!source)
            continue;
        if (!selectedRow.IdxField(position).SetValue(source->Value()))
            return false;
    }
    const bool written = selectedRow.Update();
    selectedRow.Close();
    return written;
}
