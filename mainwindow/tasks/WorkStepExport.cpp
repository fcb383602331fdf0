/*
 * Writes one project and its tasks from the working database into a new database file with
 * readable names and texts. Export builds the file in a staging folder, fills it, commits and
 * closes it, and only then renames it onto the target, so a failure before the rename leaves an
 * existing target as it was. The tasks are read twice: first only their keys and references, to
 * settle the row order, then whole rows, one at a time. The row helpers decide which columns are
 * carried over and which are deciphered.
 */
#include "mainwindow/tasks/WorkStepExport.h"

#include "app/store/Ardvel.h"
#include "app/store/DatabaseSchema.h"
#include "app/store/ProtectedText.h"
#include "framework/Clock.h"
#include "framework/DurableFile.h"
#include "framework/FileNames.h"
#include "framework/Heartbeat.h"
#include "framework/ReferenceOrder.h"
#include "framework/Text.h"
#include "framework/database/Database.h"
#include "framework/database/StagingFolder.h"
#include "mainwindow/tasks/ProgKeyScope.h"
#include "ui/texts/DialogStrings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <memory>

namespace {

// Columns of a task row by how the file takes them: copied only when not NULL, copied when the
// working table has them (NULL as the empty text), and copied always.
const char* const kTextWhenNotNull[] = {"priority", "endDate", "avDepth", "avTaskID", "projectID", "reviewDate"};
const char* const kTextWhenPresent[] = {"completeDate", "currentUser", "prepareDate",  "startDate",
                                        "prepareUser",  "reviewUser",  "completeUser", "completeStatus"};
const char* const kTextAlways[] = {"avDate", "avReference", "avDate1"};

const char* const kProjectColumns[] = {"projectColor", "projectEndDate", "projectStartDate", "projectID",
                                       "projectName"};

StoreResult failed(fw::Database& db) {
    return StoreResult::Failed(db.ErrorMessage());
}

// Read depends on the project key in force, so this may run only while Export's ProgKeyScope is
// alive.
QByteArray plain(fw::RecordSet& rs, const char* column) {
    return ProtectedText::Read(rs.Field(QLatin1String(column)).StringValue()).toUtf8();
}

fw::DatabaseRecord projectRow(fw::RecordSet& rs) {
    fw::DatabaseRecord row;
    // Set to this value for the exported row, whatever the working row holds.
    row.Column(QStringLiteral("replicaStatus"), QStringLiteral("2"));
    for (const char* column : kProjectColumns)
        row.Column(QLatin1String(column), rs.Field(QLatin1String(column)).StringValue());
    return row;
}

// Builds one task's row for the file, without av_ID: Export adds that from the sorted order.
fw::DatabaseRecord taskRow(fw::RecordSet& rs, const QString& exportTime) {
    fw::DatabaseRecord row;
    for (const char* column : kTextWhenNotNull) {
        const fw::DatabaseField field = rs.Field(QLatin1String(column));
        // A NULL column is left out of the row altogether, not written as empty text.
        if (!field.IsNull())
            row.Column(QLatin1String(column), field.StringValue());
    }
    for (const char* column : kTextWhenPresent) {
        const fw::DatabaseField field = rs.Field(QLatin1String(column));
        // IsValid tells whether the working table has the column at all, so an older table without
        // it still exports.
        if (field.IsValid())
            row.Column(QLatin1String(column), field.StringValue());
    }
    for (const char* column : kTextAlways)
        row.Column(QLatin1String(column), rs.Field(QLatin1String(column)).StringValue());
    if (!rs.Field(QStringLiteral("avName")).IsNull())
        row.BlobColumn(QStringLiteral("avName"), plain(rs, "avName"));
    // Replaces the working row's own value; the tasks of one export share the same time.
    row.Column(QStringLiteral("replicaDate"), exportTime);
    for (const ArdvelTextField& f : kArdvelTexts) {
        row.BlobColumn(QLatin1String(f.column), plain(rs, f.column));
        const fw::DatabaseField style = rs.Field(QLatin1String(f.styleColumn));
        // Styles are copied as stored, without the deciphering that the texts go through.
        if (style.IsValid())
            row.BlobColumn(QLatin1String(f.styleColumn), style.StringValue().toUtf8());
    }
    return row;
}

} // namespace

QString WorkStepExport::SuggestedFileName(const QString& projectID) {
    return fw::ProposedFileName(projectID, QStringLiteral(" - TasksExport.avx"), QStringLiteral("Project"));
}

QString WorkStepExport::DialogTitle() {
    return QStringLiteral("Export File Creation");
}

QString WorkStepExport::PlainTextNotice() {
    return QStringLiteral("The export file holds the task names and texts unencrypted. Keep it where only you can "
                          "read it.");
}

QString WorkStepExport::ExportedMsg(int tasks, const QString& targetFile) {
    // The path is filled in last, so a percent sign in it is not taken for a placeholder. %L1
    // groups digits by locale, such as 1,234.
    return QStringLiteral("Exported %L1 tasks to %2.").arg(tasks).arg(QDir::toNativeSeparators(targetFile));
}

StoreResult WorkStepExport::Export(fw::Database& working, const QString& projectID, const QString& targetFile,
                                   int* tasksWritten) {
    // The texts are deciphered under the exported project's key, whatever key another window left.
    const ProgKeyScope key(projectID, QString());
    auto projects = working.SQLSelect(QStringLiteral("SELECT * FROM Projects WHERE projectID = ?"), {projectID});
    if (!projects)
        return failed(working);
    // Counted first so that the progress has its measure; the tasks then stream, as a project's
    // texts are never held in memory whole.
    auto count = working.SQLSelect(QStringLiteral("SELECT COUNT(*) FROM Ardvel WHERE projectID = ?"), {projectID});
    if (!count)
        return failed(working);
    count->MoveFirst();
    const int taskCount = count->Eof() ? 0 : int(count->IdxField(1).IntegerValue());

    const QFileInfo target(targetFile);
    const fw::StagingFolder staging(target.absoluteFilePath(), QStringLiteral("export.avx"));
    if (!staging.IsValid())
        return StoreResult::Failed(QStringLiteral("The export file could not be created: ") + staging.ErrorString());
    const QString made = staging.StagedFile();

    // Held by pointer so that the database object can be destroyed before the file is renamed.
    auto file = std::make_unique<fw::Database>(made);
    if (!file->CreateDatabaseFile())
        return failed(*file);
    // A file it replaces keeps the permissions its owner had given it.
    if (!QFile::setPermissions(made, target.exists() ? target.permissions() : QFile::ReadOwner | QFile::WriteOwner))
        return StoreResult::Failed(QStringLiteral("The export file could not be made private."));
    if (!file->Connect())
        return StoreResult::Failed(DialogStrings::DBConnectErrorStr());

    // The permissions are already set at this point, so no readable text enters the file before
    // they apply.
    if (!file->SQLExecute(DatabaseSchema::CreateTableSQL(QStringLiteral("Ardvel"))) ||
        !file->SQLExecute(DatabaseSchema::CreateProjectsWithoutReplicaCountSQL()))
        return failed(*file);
    // Without a project row the export goes on, and the file's Projects table stays empty.
    if (projects->RecordCount() > 0) {
        projects->MoveFirst();
        if (!file->InsertRecord(QStringLiteral("Projects"), projectRow(*projects)))
            return failed(*file);
    }
    // The file's rows stand in the tree's order (9, 10, 11; 1.2 before 1.10), whatever order the
    // tasks were made in: each row's key is its place in that order.
    QHash<qint64, qint64> place;
    {
        // Only references and keys are held for sorting, which keeps memory small however long the
        // texts are.
        QList<QPair<QString, qint64>> keys;
        if (!working.SQLSelectEach(QStringLiteral("SELECT av_ID, avReference FROM Ardvel WHERE projectID = ?"),
                                   {projectID}, [&](fw::RecordSet& r) {
                                       keys.append({r.IdxField(2).StringValue(), r.IdxField(1).IntegerValue()});
                                       return true;
                                   }))
            return failed(working);
        // The stable sort leaves tasks with equal references in the order they were read.
        std::stable_sort(keys.begin(), keys.end(),
                         [](const auto& a, const auto& b) { return fw::ReferenceLess(a.first, b.first); });
        place.reserve(keys.size());
        // Places start at 1: if av_ID 4 has reference 10 and av_ID 7 has reference 9, then 7 maps
        // to 1 and 4 to 2.
        for (qsizetype i = 0; i < keys.size(); ++i)
            place.insert(keys.at(i).second, i + 1);
    }
    fw::HeartbeatExpect(taskCount);
    int written = 0;
    if (taskCount > 0) {
        // The clock is read once before the loop, so a long export does not spread over several
        // times.
        const QString exportTime = fw::SQLDateTime(fw::Now());
        // Kept apart from read, because a failed insert belongs to the file and a failed select to
        // the working database.
        bool inserted = true;
        const bool read = working.SQLSelectEach(
            QStringLiteral("SELECT * FROM Ardvel WHERE projectID = ?"), {projectID}, [&](fw::RecordSet& task) {
                fw::Heartbeat();
                fw::DatabaseRecord row = taskRow(task, exportTime);
                // A task that was not there when the keys were read has no place, and its row goes
                // in without av_ID.
                if (const auto at = place.constFind(task.Field(QStringLiteral("av_ID")).IntegerValue());
                    at != place.constEnd())
                    row.Column(QStringLiteral("av_ID"), QString::number(*at));
                inserted = file->InsertRecord(QStringLiteral("Ardvel"), row);
                written += inserted ? 1 : 0;
                // Returning false ends the reading at the first row the file does not take.
                return inserted;
            });
        // Tested before read, so that a failed insert is reported with the file's own message.
        if (!inserted)
            return failed(*file);
        if (!read)
            return failed(working);
    }
    if (!file->Commit())
        return failed(*file);
    // The connection is closed and its object destroyed before the rename, since some platforms,
    // Windows among them, can refuse to move a file that is still open.
    file->Close();
    file.reset();

    const QString error = fw::RenameDurably(made, target.absoluteFilePath());
    if (!error.isEmpty())
        return StoreResult::Failed(QStringLiteral("The export file could not be saved: ") + error);
    // The caller's count is set only once the file stands at its target; on a failure it keeps its
    // old value. Null is allowed.
    if (tasksWritten)
        *tasksWritten = written;
    return StoreResult::Done();
}
