#pragma once
#include <QString>

namespace fw {
class Database;
}

// Replaces a task's attachments, findings and notes in the working database with the replica's, table
// by table. A table in which the replica holds no rows of the task is left alone, so a child row
// deleted in the replica goes only when the replica keeps others of its kind. Rows are found by
// avTaskID alone. Nothing is committed here.
class ChildRowsReplacement {
public:
    // False, with the working database's error set, when a delete or insert is refused.
    static bool replaceChildRows(fw::Database& working, fw::Database& replicaDB, const QString& taskID);
};
