#include "app/store/TaskIdentity.h"

#include "app/store/Ardvel.h"
#include "framework/database/Database.h"

#include <QStringList>

namespace {

const char* const kTablesNamingTasks[] = {"Ardvel", "Note", "Finding", "Attachments", "Assignments"};

// A day of seconds is far more than a burst of commands can use up.
constexpr int kMaxTries = 86400;

} // namespace

bool TaskIdentity::IsTaken(fw::Database& db, const QString& avTaskID) {
    // One statement for the five tables: an import asks this for every row.
    static const QString kAll = [] {
        QStringList tables;
        for (const char* table : kTablesNamingTasks)
            tables << QStringLiteral("EXISTS (SELECT 1 FROM %1 WHERE avTaskID = ?1)").arg(QLatin1String(table));
        return QStringLiteral("SELECT ") + tables.join(QStringLiteral(" OR "));
    }();
    if (auto rs = db.SQLSelect(kAll, {avTaskID}); rs && rs->RecordCount() > 0) {
        rs->MoveFirst();
        return rs->IdxField(1).IntegerValue() != 0;
    }
    // One table at a time when that failed, as it does for a file that lacks one of them.
    for (const char* table : kTablesNamingTasks) {
        const QString name = QLatin1String(table);
        auto rs =
            db.SQLSelect(QStringLiteral("SELECT avTaskID FROM %1 WHERE avTaskID = ? LIMIT 1").arg(name), {avTaskID});
        if (rs && rs->RecordCount() > 0)
            return true;
        // A table an older file lacks names no task; an ID that could not be looked up is never
        // taken for free.
        if (!rs && db.TableExists(name))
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

qint64 TaskIdentity::TaskRowsHolding(fw::Database& db, const QString& avTaskID) {
    auto rs = db.SQLSelect(QStringLiteral("SELECT count(*) FROM Ardvel WHERE avTaskID = ?"), {avTaskID});
    if (!rs || rs->RecordCount() == 0)
        return -1;
    rs->MoveFirst();
    return rs->IdxField(1).IntegerValue();
}

QString TaskIdentity::HeldByRowsMsg(const QString& caption, qint64 rows) {
    return QStringLiteral("Nothing was stored for the task \"%1\": its task ID is held by %2 tasks of the database, "
                          "and the change would have been written into all of them. Close the project and open it "
                          "again, and select 'Repair' to give each task its own ID.")
        .arg(caption)
        .arg(rows);
}
