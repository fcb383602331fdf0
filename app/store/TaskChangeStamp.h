#pragma once
#include <QString>

namespace fw {
class Database;
}

namespace DatabaseMethods {

// A change of a task's notes, findings or attachments is a change of the task: it moves the
// task's avDate1 to now, as a save of its work paper does, so that the replica merge, which
// compares avDate1, sees child rows written without the work paper. The write joins the caller's
// transaction and commits nothing; false, with the database's error, when it failed. A task that
// is no longer stored has nothing to move.
bool StampTaskChanged(fw::Database& db, const QString& avTaskID, const QString& projectID);

} // namespace DatabaseMethods
