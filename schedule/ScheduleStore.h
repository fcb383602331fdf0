#pragma once
#include "schedule/ScheduleRows.h"

#include <QDate>
#include <QList>
#include <optional>

namespace fw {
class Database;
}

// The schedule's reads and writes of the working database. Values are bound as parameters; the
// two writes roll back and hand the engine's message back when any statement fails.
class ScheduleStore {
public:
    // The first Projects row of the ID.
    static std::optional<ScheduleProject> Project(fw::Database& db, const QString& projectID);
    // The project's tasks in the database's order; empty for an empty ID.
    static QList<ScheduleTask> Tasks(fw::Database& db, const QString& projectID);
    static QList<ScheduleAssignment> ProjectAssignments(fw::Database& db, const QString& projectID);
    static QList<ScheduleAssignment> TaskAssignments(fw::Database& db, const QString& taskID);
    static std::optional<ScheduleTaskValues> TaskValues(fw::Database& db, const QString& taskID);
    // One bar per task with both dates stored and readable, in the project's colour.
    static QList<ScheduleBar> Bars(fw::Database& db, const QString& projectID);

    // The first Ardvel row of the key gets the task dates and the priority.
    static ScheduleWrite StoreTask(fw::Database& db, const QString& taskID, const QDate& start, const QDate& end,
                                   qint64 priority);
    // Every Projects row of the ID gets both dates and the colour.
    static ScheduleWrite StoreProject(fw::Database& db, const QString& projectID, const QDate& start, const QDate& end,
                                      const QColor& color);

    // The number at the start of a typed priority, as the framework's Val reads it, without its fraction.
    static qint64 PriorityFromText(const QString& text);
};
