#pragma once
#include <QDateTime>
#include <QString>

namespace fw {
class Database;
}

// Task IDs are formed from a reference and a clock reading of one-second resolution, so two tasks
// made with the same reference in the same second would share one. Notes, findings, attachments
// and assignments find their task by this ID alone, also after the task was deleted.
class TaskIdentity {
public:
    // The ID NewTaskID forms at the given moment, or at the next second that no row of Ardvel,
    // Note, Finding, Attachments or Assignments uses yet.
    static QString UniqueTaskID(fw::Database& db, const QString& avReference, const QString& projectID,
                                const QDateTime& at);

    static bool IsTaken(fw::Database& db, const QString& avTaskID);
};
