#pragma once
#include <QSet>
#include <QString>
#include <optional>

namespace fw {
class Database;
}

// Whether the task a note or finding was written on is still in its project, and how a window names
// it once it is gone. The entry keeps the task's name as it was; that stored name is what the entry
// is found and saved by, so the mark is only ever added to what is shown.
class EntryTask {
public:
    // The task IDs of the project, read in one pass for a whole list. Nothing when the select fails.
    static std::optional<QSet<QString>> ProjectTaskIDs(fw::Database& db, const QString& projectID);

    // True only when the project is read and holds no task with that ID: a failed read marks nothing.
    static bool IsGone(fw::Database& db, const QString& projectID, const QString& avTaskID);

    // The mark a window shows beside the stored name.
    static QString Mark() { return QStringLiteral("Task deleted"); }

    // A list's cell for the stored name: as stored while the task is there, else the mark and the name.
    // The mark comes first: a narrow column elides the end of its text.
    static QString ListedName(const QString& storedName, bool gone);
};
