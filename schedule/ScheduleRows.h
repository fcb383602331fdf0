#pragma once
#include <QColor>
#include <QDateTime>
#include <QString>
#include <QVariant>

// Plain values the schedule window shows, read from the working database.

struct ScheduleProject {
    QString projectID;
    QString projectName;
    QString startDate; // as stored
    QString endDate;
    QVariant color; // the stored projectColor
};

// One row of the task list; the name is deciphered and trimmed.
struct ScheduleTask {
    QString name;
    QString reference;
    QString startDate; // as stored, possibly empty
    QString endDate;
    QString taskID;
};

// One Assignments row, as stored (plain texts).
struct ScheduleAssignment {
    QString loginName;
    QString avName;
    QString avReference;
    QString startDate;
    QString endDate;
    QString avTaskID;
};

// What selecting a task loads into the task controls.
struct ScheduleTaskValues {
    QString startDate;
    QString endDate;
    QVariant priority; // NULL while none was stored
};

// One calendar bar of a dated task.
struct ScheduleBar {
    QDateTime startDate; // the start day at 00:00
    QDateTime endDate;   // the end day at 23:59
    QString subject;
    QColor color;
};

// The outcome of one update button.
struct ScheduleWrite {
    enum class Outcome { Stored, NoRow, Failed };
    Outcome outcome = Outcome::Stored;
    QString error; // the engine's message when Failed
};
