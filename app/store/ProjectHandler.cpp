#include "app/store/ProjectHandler.h"

#include "app/store/DatabaseMethods.h"
#include "framework/Clock.h"
#include "framework/Text.h"
#include "framework/database/Database.h"
#include "ui/texts/DialogStrings.h"

namespace {

QString updateErrorMsg() {
    return QStringLiteral("Error occurred while updating database file.");
}

// Every table whose rows name their project; Tabs included, so a project added later under the
// same ID does not inherit the captions of a deleted one.
const char* const kProjectTables[] = {"Assignments", "Attachments", "Note", "Ardvel", "Projects", "Finding", "Tabs"};

} // namespace

StoreResult ProjectHandler::AddProject(const QString& projectID, const QString& projectName) {
    fw::Database* db = DatabaseMethods::DB.get();
    if (!db || !db->IsConnected())
        return StoreResult::Failed(updateErrorMsg());
    const QString today = fw::SQLDate(fw::Today());
    // When the lookup fails nobody knows whether the ID is taken: the add is refused.
    const std::optional<bool> exists = ProjectExists(projectID);
    if (!exists)
        return StoreResult::Failed(updateErrorMsg() + QLatin1Char('\n') + db->ErrorMessage());
    if (*exists)
        return StoreResult::Refused(DialogStrings::ProjectAlreadyExistsStr());

    fw::DatabaseRecord row;
    row.Column(QStringLiteral("projectID"), projectID);
    row.Column(QStringLiteral("projectName"), projectName);
    row.IntegerColumn(QStringLiteral("replicaStatus"), 1);
    row.Column(QStringLiteral("projectEndDate"), today);
    row.Column(QStringLiteral("projectStartDate"), today);
    row.IntegerColumn(QStringLiteral("replicaCount"), 0);
    if (!db->InsertRecord(QStringLiteral("Projects"), row) || !db->Commit()) {
        // The engine's words say which file refused and why (a read-only or damaged one).
        const QString why = db->ErrorMessage();
        db->Rollback();
        return StoreResult::Failed(updateErrorMsg() + QLatin1Char('\n') + why);
    }
    return StoreResult::Done();
}

StoreResult ProjectHandler::DeleteProject(const QString& projectID) {
    fw::Database* db = DatabaseMethods::DB.get();
    if (!db || !db->IsConnected())
        return StoreResult::Failed(updateErrorMsg());
    // One transaction: a project is deleted with all its rows or not at all.
    for (const char* table : kProjectTables) {
        if (!db->SQLExecute(QStringLiteral("DELETE FROM %1 WHERE projectID = ?").arg(QLatin1String(table)),
                            {projectID})) {
            const QString message = db->ErrorMessage();
            db->Rollback();
            return StoreResult::Failed(message);
        }
    }
    if (!db->Commit()) {
        const QString message = db->ErrorMessage();
        db->Rollback();
        return StoreResult::Failed(message);
    }
    return StoreResult::Done();
}

std::optional<bool> ProjectHandler::ProjectExists(const QString& projectID) {
    auto rs = DatabaseMethods::DB->SQLSelect(QStringLiteral("select * FROM Projects"));
    if (!rs)
        return std::nullopt;
    // The program's own comparison: an ID that differs only in letter case is taken.
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        if (fw::TextEquals(rs->Field(QStringLiteral("projectID")).StringValue(), projectID))
            return true;
    return false;
}
