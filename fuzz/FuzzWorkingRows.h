#pragma once
// The rows a fuzz target's small working database holds, written through the store as the program
// writes them.
#include <QString>

namespace fw {
class Database;
}

namespace fuzz {

void AddProject(fw::Database& db, const QString& id, const QString& name);
// A task with its texts enciphered under the project's key; returns its avTaskID. Moves the clock
// on a second, so that every task gets its own ID.
QString AddTask(const QString& projectID, const QString& reference, const QString& name, const QString& workStep);
// A task made in a replica now (as AddTask does in the working database); returns its avTaskID.
QString AddTaskTo(fw::Database& replica, const QString& projectID, const QString& reference, const QString& name,
                  const QString& workStep);
// A save of the task's work step in the database (a working database or a replica), stamped now.
void SaveTask(fw::Database& db, const QString& taskID, const QString& workStep);
// One note, finding, attachment, assignment, finding category and tab row for the task.
void AddChildRows(fw::Database& db, const QString& projectID, const QString& taskID, const QString& tag);

} // namespace fuzz
