#include "replica/ChildRowsReplacement.h"

#include "framework/database/Database.h"

#include <vector>

namespace {

struct ChildTable {
    const char* table;
    std::vector<const char*> always;
    std::vector<const char*> whenPresent; // written only when the replica rows have the column
};

const std::vector<ChildTable>& childTables() {
    static const std::vector<ChildTable> t{
        {"Attachments", {"projectID", "Name", "avTaskID"}, {"Description", "Attachment"}},
        {"Finding",
         {"findingCategory", "projectID", "avTaskID", "findingDetail", "findingReference", "owner", "recommendation",
          "targetDate", "findingDate", "findingTitle", "avName"},
         {}},
        {"Note", {"projectID", "avTaskID", "noteCreator", "avName", "noteDate", "note"}, {"clearNote", "reviewNote"}},
    };
    return t;
}

} // namespace

bool ChildRowsReplacement::replaceChildRows(fw::Database& working, fw::Database& replicaDB, const QString& taskID) {
    for (const ChildTable& t : childTables()) {
        const QString table = QLatin1String(t.table);
        const QString where = QStringLiteral(" WHERE avTaskID = ?");
        auto replicaRows = replicaDB.SQLSelect(QStringLiteral("SELECT * FROM ") + table + where, {taskID});
        if (!replicaRows || replicaRows->RecordCount() < 1)
            continue;
        if (!working.SQLExecute(QStringLiteral("DELETE FROM ") + table + where, {taskID}))
            return false;
        // The note flags exist only in a file a main window has opened; a column the working table
        // lacks would refuse the whole row.
        const QStringList targetColumns = working.ColumnNames(table);
        if (targetColumns.isEmpty())
            return false;
        for (replicaRows->MoveFirst(); !replicaRows->Eof(); replicaRows->MoveNext()) {
            fw::DatabaseRecord row;
            for (const char* column : t.always)
                row.SetColumnValue(QLatin1String(column), replicaRows->Field(QLatin1String(column)).Value());
            for (const char* column : t.whenPresent) {
                const fw::DatabaseField field = replicaRows->Field(QLatin1String(column));
                if (field.IsValid() && targetColumns.contains(QLatin1String(column), Qt::CaseInsensitive))
                    row.SetColumnValue(QLatin1String(column), field.Value());
            }
            if (!working.InsertRecord(table, row))
                return false;
        }
    }
    return true;
}
