#pragma once
#include <QDateTime>
#include <QString>

namespace fw {
class Database;
}

// Task IDs are formed from a reference and a clock reading of one-second resolution, so two tasks
// made with the same reference in the same second would share one. Notes, findings, attachments
// and assignments find their task by this ID alone, also after the task was deleted, and every
// write of a task row finds it by the ID: every path that makes task rows takes its IDs here.
class TaskIdentity {
public:
    // The ID NewTaskID forms at the given moment, or at the next second that no row of Ardvel,
    // Note, Finding, Attachments or Assignments uses yet (rows of the open transaction included).
    static QString UniqueTaskID(fw::Database& db, const QString& avReference, const QString& projectID,
                                const QDateTime& at);

    static bool IsTaken(fw::Database& db, const QString& avTaskID);

    // How many task rows hold the ID; -1 when they cannot be counted.
    static qint64 TaskRowsHolding(fw::Database& db, const QString& avTaskID);
    // Why a write meant for the one task of the caption stored nothing: rows task rows hold its ID.
    static QString HeldByRowsMsg(const QString& caption, qint64 rows);
};
