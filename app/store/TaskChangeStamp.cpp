/*
 * Binds the current time, the task ID and the project ID, in that order, to one UPDATE and returns
 * that statement's own success.
 */
#include "app/store/TaskChangeStamp.h"

#include "framework/Clock.h"
#include "framework/Text.h"
#include "framework/database/Database.h"

namespace DatabaseMethods {

bool StampTaskChanged(fw::Database& db, const QString& avTaskID, const QString& projectID) {
    return db.SQLExecute(QStringLiteral("UPDATE Ardvel SET avDate1 = ? WHERE avTaskID = ? AND projectID = ?"),
                         {fw::SQLDateTime(fw::Now()), avTaskID, projectID});
}

} // namespace DatabaseMethods
