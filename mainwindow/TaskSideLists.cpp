/*
 * Runs one select per side list and copies one or two columns of each record into plain rows. The
 * queries share a helper and bind the ids as parameters.
 */
#include "mainwindow/TaskSideLists.h"

#include "framework/database/Database.h"

namespace {

// A null second leaves that column empty. A null database or a failed select returns an empty
// list, which the caller cannot tell from a task without entries.
QList<TaskSideLists::Row> select(fw::Database* db, const QString& sql, const QVariantList& params, const char* first,
                                 const char* second) {
    QList<TaskSideLists::Row> rows;
    if (!db)
        return rows;
    auto rs = db->SQLSelect(sql, params);
    if (!rs)
        return rows;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        rows.append({rs->Field(QLatin1String(first)).StringValue(),
                     second ? rs->Field(QLatin1String(second)).StringValue() : QString()});
    rs->Close();
    return rows;
}

} // namespace

QList<TaskSideLists::Row> TaskSideLists::Notes(fw::Database* db, const QString& projectID, const QString& avTaskID) {
    return select(db, QStringLiteral("SELECT * FROM Note WHERE projectID = ? AND avTaskID = ?"), {projectID, avTaskID},
                  "noteDate", "avName");
}

QList<TaskSideLists::Row> TaskSideLists::Attachments(fw::Database* db, const QString& avTaskID) {
    return select(db, QStringLiteral("SELECT Name FROM Attachments WHERE avTaskID = ?"), {avTaskID}, "Name", nullptr);
}

// The reference must stay in the second column: SideListHandlers reads it there and counts equal
// ones by row order to find the finding again.
QList<TaskSideLists::Row> TaskSideLists::Findings(fw::Database* db, const QString& avTaskID) {
    return select(db, QStringLiteral("SELECT * FROM Finding WHERE avTaskID = ?"), {avTaskID}, "findingDate",
                  "findingReference");
}
