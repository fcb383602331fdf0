#pragma once
#include <QString>

namespace fw {
class Database;
class RecordSet;
} // namespace fw

// Writes a replica's task row over its master row: of the 33 transfer columns, each is set from the
// replica row's column of the same name, as stored. Five columns (priority, endDate, avDepth, avName,
// reviewDate) are set only when the replica holds a value; the others whenever the replica rows have
// the column, so a NULL there clears the master's. projectID is never written, nor are avTaskID,
// replicaDate and the key.
class TaskRowTransfer {
public:
    // Writes the replica's current row over the working database's task row of that row id; nothing
    // is committed here. False when the write is refused.
    static bool Transfer(fw::Database& working, qint64 rowid, fw::RecordSet& replicaRow);

    // A transfer of the replica's current row would change nothing in the master's current row
    // (both rows read with every column).
    static bool Unchanged(fw::RecordSet& masterRow, fw::RecordSet& replicaRow);

    // Adds the replica's current row (read with every column) as a new task row at this reference,
    // with the depth it gives; the key is the master's to give, replicaDate is kept in replicas only.
    static bool Insert(fw::Database& working, fw::RecordSet& replicaRow, const QString& reference);
};
