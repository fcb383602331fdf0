#include "mainwindow/tasks/TaskIdentity.h"

#include "app/store/Ardvel.h"
#include "framework/database/Database.h"

namespace {

const char* const kTablesNamingTasks[] = {"Ardvel", "Note", "Finding", "Attachments", "Assignments"};

// A day of seconds is far more than a burst of commands can use up.
constexpr int kMaxTries = 86400;

} // namespace

bool TaskIdentity::IsTaken(fw::Database& db, const QString& avTaskID) {
    for (const char* table : kTablesNamingTasks) {
        // A table an older file lacks names no task.
        auto rs = db.SQLSelect(
            QStringLiteral("SELECT avTaskID FROM %1 WHERE avTaskID = ? LIMIT 1").arg(QLatin1String(table)), {avTaskID});
        if (rs && rs->RecordCount() > 0)
            return true;
    }
    return false;
}

QString TaskIdentity::UniqueTaskID(fw::Database& db, const QString& avReference, const QString& projectID,
                                   const QDateTime& at) {
    QDateTime moment = at;
    for (int i = 0; i < kMaxTries; ++i, moment = moment.addSecs(1)) {
        const QString id = NewTaskID(avReference, projectID, moment);
        if (!IsTaken(db, id))
            return id;
    }
    return NewTaskID(avReference, projectID, moment);
}
