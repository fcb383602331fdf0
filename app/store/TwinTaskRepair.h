#pragma once
#include "app/store/StoreResult.h"

#include <QDateTime>
#include <QHash>
#include <QString>

namespace fw {
class Database;
}

// Task rows that share one task ID (an import of a file holding one reference twice made them):
// every write finds a task by its ID, so each write of one twin would land on the other too. The
// repair gives every twin but the first row an ID of its own. The rows of the other tables follow
// the twin they were stored beside where they tell it: a note or finding by the task name it
// keeps, an assignment by the reference or name it keeps; the others, and every attachment, stay
// with the first.
class TwinTaskRepair {
public:
    struct Outcome {
        StoreResult result;
        QHash<qint64, QString> newIDs;       // by the twin's av_ID
        QHash<QString, QString> byReference; // the same by the old ID, a blank and the twin's reference
        int moved = 0;                       // rows of Note, Finding and Assignments that went with a twin
    };

    // In one transaction, under the field key of the project (names are read deciphered); the rows
    // of the project's IDs that more than one row holds. Nothing is written on a failure.
    static Outcome Repair(fw::Database& db, const QString& projectID, const QDateTime& at);
};
