#pragma once
#include <QList>
#include <QString>

namespace fw {
class Database;
}

// The rows behind the main window's three side lists of a task, in the order the database gives
// them. Reads only; a failed select gives no rows.
class TaskSideLists {
public:
    struct Row {
        QString first;  // column 0 of the list
        QString second; // column 1; empty for the one-column attachments list
    };

    // noteDate and avName of the task's notes in this project.
    static QList<Row> Notes(fw::Database* db, const QString& projectID, const QString& avTaskID);
    // Name of the task's attachments, whatever project they were filed under.
    static QList<Row> Attachments(fw::Database* db, const QString& avTaskID);
    // findingDate and findingReference of the task's findings.
    static QList<Row> Findings(fw::Database* db, const QString& avTaskID);
};
