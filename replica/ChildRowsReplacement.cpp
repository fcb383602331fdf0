#include "replica/ChildRowsReplacement.h"

#include "framework/database/Database.h"

#include <vector>

struct ChildRowsReplacement::Table {
    const char* name;
    std::vector<const char*> always;
    std::vector<const char*> whenPresent; // written only when the replica rows have the column
};

namespace {

using Table = ChildRowsReplacement::Table;

const std::vector<Table>& childTables() {
    static const std::vector<Table> t{
        {"Attachments", {"projectID", "Name", "avTaskID"}, {"Description", "Attachment"}},
        {"Finding",
         {"findingCategory", "projectID", "avTaskID", "findingDetail", "findingReference", "owner", "recommendation",
          "targetDate", "findingDate", "findingTitle", "avName"},
         {}},
        {"Note", {"projectID", "avTaskID", "noteCreator", "avName", "noteDate", "note"}, {"clearNote", "reviewNote"}},
    };
    return t;
}

bool isMark(const QString& column) {
    return column == QLatin1String("clearNote") || column == QLatin1String("reviewNote");
}

QString idList(const QList<qint64>& ids, QVariantList* params) {
    QString marks;
    for (qint64 id : ids) {
        marks += marks.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
        params->append(id);
    }
    return marks;
}

// The columns a replacement writes from the replica's rows, as far as the replica has them.
QStringList comparedColumns(const Table& t, const QStringList& replicaColumns) {
    QStringList out;
    for (const char* c : t.always)
        out << QLatin1String(c);
    for (const char* c : t.whenPresent)
        if (replicaColumns.contains(QLatin1String(c), Qt::CaseInsensitive))
            out << QLatin1String(c);
    return out;
}

// What a master row and a replica row hold alike. A mark the replica never carried (NULL: the file
// was made without the marks) tells nothing.
bool sameRow(fw::RecordSet& master, fw::RecordSet& replica, const QStringList& columns) {
    for (const QString& c : columns) {
        const fw::DatabaseField r = replica.Field(c);
        const fw::DatabaseField m = master.Field(c);
        if (isMark(c)) {
            if (!r.IsNull() && r.BooleanValue() != m.BooleanValue())
                return false;
        } else if (c == QLatin1String("Attachment")) {
            if (r.IsNull() != m.IsNull() || r.BlobValue() != m.BlobValue())
                return false;
        } else if (r.IsNull() != m.IsNull() || r.StringValue() != m.StringValue()) {
            return false;
        }
    }
    return true;
}

// The texts a note is known by, as the note list finds it again.
QString noteKey(fw::RecordSet& rs) {
    QString key;
    for (const char* c : {"noteDate", "avName", "noteCreator", "projectID"})
        key += rs.Field(QLatin1String(c)).StringValue() + QChar(0x1f);
    return key;
}

} // namespace

ChildRowsReplacement::ChildRowsReplacement(fw::Database& working, fw::Database& replicaDB)
    : m_working(working), m_replica(replicaDB) {}

bool ChildRowsReplacement::Load() {
    m_masterIds.clear();
    m_replicaIds.clear();
    m_replicaColumns.clear();
    m_workingColumns.clear();
    for (const Table& t : childTables()) {
        const QString name = QLatin1String(t.name);
        const QString sql = QStringLiteral("SELECT rowid, avTaskID FROM ") + name;
        auto read = [&sql](fw::Database& db, RowIds* ids) {
            auto rs = db.SQLSelect(sql);
            if (!rs)
                return false;
            for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
                (*ids)[rs->IdxField(2).StringValue()].append(rs->IdxField(1).IntegerValue());
            return true;
        };
        RowIds master, replica;
        if (!read(m_working, &master))
            return false;
        // A replica table that cannot be read holds no rows for the merge.
        read(m_replica, &replica);
        m_masterIds.append(std::move(master));
        m_replicaIds.append(std::move(replica));
        m_replicaColumns.append(m_replica.ColumnNames(name));
        m_workingColumns.append(m_working.ColumnNames(name));
        if (m_workingColumns.last().isEmpty())
            return false;
    }
    return true;
}

std::unique_ptr<fw::RecordSet> ChildRowsReplacement::rowsOf(fw::Database& db, const Table& t,
                                                            const QList<qint64>& ids) {
    QVariantList params;
    const QString marks = idList(ids, &params);
    return db.SQLSelect(QStringLiteral("SELECT * FROM ") + QLatin1String(t.name) + QStringLiteral(" WHERE rowid IN (") +
                            marks + QStringLiteral(") ORDER BY rowid"),
                        params);
}

std::optional<ChildRowsReplacement::Comparison> ChildRowsReplacement::Compare(const QString& taskID) {
    Comparison out;
    for (int i = 0; i < int(childTables().size()); ++i) {
        const Table& t = childTables()[size_t(i)];
        const QList<qint64> replicaIds = m_replicaIds[i].value(taskID);
        if (replicaIds.isEmpty())
            continue;
        auto replica = rowsOf(m_replica, t, replicaIds);
        const QList<qint64> masterIds = m_masterIds[i].value(taskID);
        auto master = masterIds.isEmpty() ? nullptr : rowsOf(m_working, t, masterIds);
        if (!masterIds.isEmpty() && !master)
            return std::nullopt;
        const int masterCount = master ? master->RecordCount() : 0;
        const int replicaCount = replica ? replica->RecordCount() : 0;
        if (replicaCount == 0)
            continue;
        const QStringList columns = comparedColumns(t, m_replicaColumns[i]);
        // Rows are paired one to one, each master row with the first replica row still free that holds it.
        std::vector<bool> taken(size_t(replicaCount), false);
        if (master)
            master->MoveFirst();
        for (int m = 0; m < masterCount; ++m, master->MoveNext()) {
            bool held = false;
            replica->MoveFirst();
            for (int r = 0; r < replicaCount; ++r, replica->MoveNext()) {
                if (!taken[size_t(r)] && sameRow(*master, *replica, columns)) {
                    taken[size_t(r)] = held = true;
                    break;
                }
            }
            if (!held)
                out.masterChanged = true;
        }
        if (out.masterChanged || masterCount != replicaCount)
            out.identical = false;
    }
    return out;
}

bool ChildRowsReplacement::replaceChildRows(const QString& taskID) {
    for (int i = 0; i < int(childTables().size()); ++i)
        if (!replaceTable(i, m_replicaIds[i].value(taskID), taskID))
            return false;
    return true;
}

bool ChildRowsReplacement::replaceTable(int index, const QList<qint64>& replicaIds, const QString& taskID) {
    if (replicaIds.isEmpty())
        return true;
    const Table& t = childTables()[size_t(index)];
    RowIds& masterIds = m_masterIds[index];
    auto replicaRows = rowsOf(m_replica, t, replicaIds);
    if (!replicaRows || replicaRows->RecordCount() < 1)
        return true;
    const QString table = QLatin1String(t.name);
    const QStringList& targetColumns = m_workingColumns[index];
    const QList<qint64> oldIds = masterIds.value(taskID);

    // A note that comes back from a replica made without its marks keeps the marks it has at home.
    QHash<QString, QHash<QString, QVariant>> homeMarks;
    if (!oldIds.isEmpty()) {
        auto master = rowsOf(m_working, t, oldIds);
        if (!master)
            return false;
        for (const char* c : t.whenPresent) {
            if (!isMark(QLatin1String(c)))
                continue;
            for (master->MoveFirst(); !master->Eof(); master->MoveNext()) {
                const fw::DatabaseField f = master->Field(QLatin1String(c));
                QHash<QString, QVariant>& marks = homeMarks[noteKey(*master)];
                if (f.IsValid() && !f.IsNull() && !marks.contains(QLatin1String(c)))
                    marks.insert(QLatin1String(c), f.Value());
            }
        }
        QVariantList params;
        const QString marks = idList(oldIds, &params);
        if (!m_working.SQLExecute(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE rowid IN (") + marks +
                                      QStringLiteral(")"),
                                  params))
            return false;
    }
    QList<qint64> newIds;
    for (replicaRows->MoveFirst(); !replicaRows->Eof(); replicaRows->MoveNext()) {
        fw::DatabaseRecord row;
        for (const char* column : t.always)
            row.SetColumnValue(QLatin1String(column), replicaRows->Field(QLatin1String(column)).Value());
        for (const char* c : t.whenPresent) {
            const QString column = QLatin1String(c);
            // A column the working table lacks would refuse the whole row.
            if (!targetColumns.contains(column, Qt::CaseInsensitive))
                continue;
            const fw::DatabaseField field = replicaRows->Field(column);
            if (isMark(column) && field.IsNull()) {
                const QVariant home = homeMarks.value(noteKey(*replicaRows)).value(column);
                if (home.isValid())
                    row.SetColumnValue(column, home);
            } else if (field.IsValid()) {
                row.SetColumnValue(column, field.Value());
            }
        }
        if (!m_working.InsertRecord(table, row))
            return false;
        newIds.append(m_working.LastRowID());
    }
    masterIds.insert(taskID, newIds);
    return true;
}
