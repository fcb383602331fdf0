#pragma once
#include "app/store/Ardvel.h"
#include "app/store/StoreResult.h"

#include <QString>

namespace fw {
class Database;
}

// What deleting one task takes with it, and the delete itself: the task's row and every row of
// Note, Finding, Attachments and Assignments that carries its ID, in one transaction, so that no
// note or finding is left behind without its task.
class TaskDeletion {
public:
    struct Holdings {
        bool texts = false;   // a work-step or result text with something to see
        bool signOff = false; // prepared, reviewed or completed
        int findings = 0, notes = 0, attachments = 0, assignments = 0;
        bool HoldsWork() const { return texts || signOff || findings || notes || attachments || assignments; }
        // "1 task with its texts, 2 findings, 5 notes, 1 attachment": the task, then each kind of row
        // that goes with it.
        QString Describe() const;
    };

    // What the task holds as stored; its texts are read when they are not in memory yet.
    static Holdings Of(fw::Database& db, const Ardvel& av);

    // The question asked before a task that holds work goes; Cancel is the default.
    static QString Question(const QString& caption, const Holdings& holdings);

    // The task's row and its rows of the other tables, inside the caller's transaction: nothing is
    // committed or rolled back here. Refused when more than the task's one row holds its ID.
    static StoreResult DeleteRows(fw::Database& db, const Ardvel& av);
    // The same in a transaction of its own.
    static StoreResult Delete(fw::Database& db, const Ardvel& av);
};
