#pragma once
#include <QString>

namespace fw {
class RecordSet;
}

// Writes a replica's task row over its master row: the 33 transfer columns, selected in their order
// from the working database, are set from the replica row's columns of the same names, as stored.
// Five columns (priority, endDate, avDepth, avName, reviewDate) are set only when the replica holds a
// value; the others whenever the replica rows have the column, so a NULL there clears the master's.
// projectID is selected but never written; avTaskID, replicaDate and the key are not selected.
class TaskRowTransfer {
public:
    // The select of selectedRow: the transfer columns of the rows with the task's avTaskID (bound).
    static QString SelectSQL();

    // Edits and updates the first row of selectedRow and closes it; nothing is committed here. A
    // selection without rows writes nothing and succeeds. False when the write is refused.
    static bool Transfer(fw::RecordSet& selectedRow, fw::RecordSet& replicaRows);

    // A transfer of the replica's current row would change nothing in the master's current row
    // (both rows read with every column).
    static bool Unchanged(fw::RecordSet& masterRow, fw::RecordSet& replicaRow);
};
