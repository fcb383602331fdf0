#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace fw {
class Database;
}

// The Assignments table as the assignment window keeps it. A user is named by last and first name,
// as the window's user list shows it; the first Users row of those names is the one meant.
class AssignmentStore {
public:
    // The text between a task's reference and its name in the lists.
    static inline const QString kSeparator = QStringLiteral("  ");

    // One row per user: lastName, firstName.
    static QList<QStringList> ListUsers(fw::Database& db);
    // One row per task of the project: reference, two blanks and the deciphered name; avTaskID.
    // Names are deciphered under Security::progKey.
    static QList<QStringList> ListTasks(fw::Database& db, const QString& projectID);
    static std::optional<QString> LoginNameOf(fw::Database& db, const QString& lastName, const QString& firstName);
    // The user's assignments of every project: reference, two blanks and name as stored; avTaskID.
    static QList<QStringList> ListAssignments(fw::Database& db, const QString& loginName);

    struct Dates {
        QDate start, end;
    };
    // The dates of the first assignment of the task, whoever it belongs to.
    static std::optional<Dates> DatesOf(fw::Database& db, const QString& taskID);

    enum class Outcome {
        Done,
        NotFound,        // the project, user, task or assignment is no longer stored
        AlreadyAssigned, // the user has the task already
        Failed,          // the database refused; nothing was kept
    };
    struct Result {
        Outcome outcome = Outcome::Failed;
        QString error;
    };
    // taskCell is the task list's first cell: reference, two blanks, name.
    static Result Add(fw::Database& db, const QString& projectID, const QString& lastName, const QString& firstName,
                      const QString& taskCell, const QString& taskID, const QDate& start, const QDate& end);
    static Result Delete(fw::Database& db, const QString& lastName, const QString& firstName, const QString& taskID);
};
