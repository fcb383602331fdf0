/*
 * Looks up a note's or finding's task among its project's Ardvel rows and marks the shown name
 * when the row is gone.
 */
#include "records/EntryTask.h"

#include "framework/database/Database.h"

std::optional<QSet<QString>> EntryTask::ProjectTaskIDs(fw::Database& db, const QString& projectID) {
    QSet<QString> ids;
    if (!db.SQLSelectEach(QStringLiteral("SELECT avTaskID FROM Ardvel WHERE projectID = ?"), {projectID},
                          [&ids](fw::RecordSet& task) {
                              // Fields count from 1. Returning true goes on to the next row.
                              ids.insert(task.IdxField(1).StringValue());
                              return true;
                          }))
        return std::nullopt;
    return ids;
}

bool EntryTask::IsGone(fw::Database& db, const QString& projectID, const QString& avTaskID) {
    auto rs = db.SQLSelect(QStringLiteral("SELECT count(*) FROM Ardvel WHERE projectID = ? AND avTaskID = ?"),
                           {projectID, avTaskID});
    // No answer is not taken as a deleted task.
    if (!rs || rs->RecordCount() == 0)
        return false;
    rs->MoveFirst();
    return rs->IdxField(1).IntegerValue() == 0;
}

QString EntryTask::ListedName(const QString& storedName, bool gone) {
    if (!gone)
        return storedName;
    const QString name = storedName.trimmed();
    // A gone "Payroll" shows as "Task deleted: Payroll", a blank name as "Task deleted" alone.
    return name.isEmpty() ? Mark() : QStringLiteral("%1: %2").arg(Mark(), name);
}
