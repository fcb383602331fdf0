#include "replica/ReplicaCreation.h"

#include "app/store/ScopedProgKey.h"
#include "framework/DurableFile.h"
#include "framework/database/Database.h"
#include "framework/database/StagingFolder.h"
#include "replica/ReplicaBaseline.h"
#include "replica/ReplicaCopyStages.h"
#include "replica/ReplicaFile.h"
#include "replica/ReplicaProgress.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const char* const kProjectColumns[] = {"projectEndDate", "projectStartDate", "projectID", "projectName"};

fw::DatabaseRecord replicaProjectRow(fw::RecordSet& project, qint64 number) {
    fw::DatabaseRecord row;
    row.Column(QStringLiteral("replicaStatus"), QStringLiteral("2"));
    // The colour is stored as the working database holds it: its bytes are not text.
    row.SetColumnValue(QStringLiteral("projectColor"), project.Field(QStringLiteral("projectColor")).Value());
    for (const char* column : kProjectColumns)
        row.Column(QLatin1String(column), project.Field(QLatin1String(column)).StringValue());
    row.IntegerColumn(QStringLiteral("replicaNumber"), number);
    return row;
}

// The Merge row and the new count, left uncommitted for the caller.
bool recordReplica(fw::Database& working, fw::RecordSet& project, qint64 number) {
    fw::DatabaseRecord merge;
    merge.Column(QStringLiteral("projectID"), project.Field(QStringLiteral("projectID")).StringValue());
    merge.IntegerColumn(QStringLiteral("mergeNumber"), number);
    merge.Column(QStringLiteral("merged"), QStringLiteral("FALSE"));
    if (!working.InsertRecord(QStringLiteral("Merge"), merge) || !project.Edit())
        return false;
    return project.Field(QStringLiteral("replicaStatus")).SetStringValue(QStringLiteral("1")) &&
           project.Field(QStringLiteral("replicaCount")).SetIntegerValue(number) && project.Update() &&
           !working.Error();
}

// Every copied row's fingerprints, kept in the replica and beside its Merge row, so that its merge
// can tell what either side changed since.
ReplicaCopyStages::CopiedRow collectBaseline(ReplicaBaseline& baseline, const QString& table) {
    return [&baseline, table](fw::RecordSet& source, qint64 replicaRowid) {
        baseline.AddCopied(table, source, replicaRowid);
    };
}

} // namespace

fw::FileDialogSpec ReplicaCreation::SaveDialog(const QString& projectID) {
    fw::FileDialogSpec desc;
    desc.title = QStringLiteral("Replica File Creation");
    desc.suggestedName = ReplicaFile::SuggestedFileName(projectID);
    return desc;
}

QString ReplicaCreation::NotMadeMsg(const QString& targetFile, const QString& why) {
    return QStringLiteral("The replica \"%1\" could not be made: %2. Nothing was changed in the working database; "
                          "the partial file was removed.")
        .arg(QDir::toNativeSeparators(QFileInfo(targetFile).absoluteFilePath()), why);
}

QString ReplicaCreation::MadeMsg(const QString& targetFile, const QString& projectID, int tasks) {
    return QStringLiteral("The replica %1 of project %2 was made: %L3 tasks.")
        .arg(QDir::toNativeSeparators(targetFile), projectID)
        .arg(tasks);
}

StoreResult ReplicaCreation::Create(fw::Database& working, const QString& projectID, const QString& targetFile,
                                    ReplicaProgress& progress, qint64* replicaNumber, int* tasks) {
    const QString where = QStringLiteral(" WHERE projectID = ?");
    const auto notMade = [&targetFile](const QString& why) { return StoreResult::Failed(NotMadeMsg(targetFile, why)); };
    const auto failed = [&notMade](const fw::Database& db) { return notMade(db.FailureReason()); };
    auto projects = working.SQLSelect(QStringLiteral("Select * FROM Projects") + where, {projectID});
    if (!projects)
        return failed(working);
    // A replica without its project row could be neither merged nor opened.
    if (projects->RecordCount() == 0)
        return StoreResult::NotFound(QStringLiteral("The project is no longer in the database."));
    projects->MoveFirst();
    const qint64 number = projects->Field(QStringLiteral("replicaCount")).IntegerValue() + 1;

    const QFileInfo target(targetFile);
    // Renaming the replica into place must never replace the database it is made from.
    if (target.exists() && target.canonicalFilePath() == QFileInfo(working.DatabaseFile()).canonicalFilePath())
        return StoreResult::Refused(QStringLiteral("The replica cannot replace the open database file."));
    const fw::StagingFolder staging(target.absoluteFilePath(), QStringLiteral("replica.avr"));
    if (!staging.IsValid())
        return notMade(staging.ErrorString());
    const QString made = staging.StagedFile();
    int taskRows = 0;
    ReplicaBaseline baseline = ReplicaBaseline::ForNewReplica();
    // The baseline takes the texts by what they show: they are deciphered under the project's key.
    const ScopedProgKey key(projectID);
    const QString numberText = QString::number(number);
    {
        fw::Database replica(made);
        // Protected as the file it is made from: the same key, or none.
        replica.UseEncryptionKeyOf(working);
        if (!replica.CreateDatabaseFile())
            return failed(replica);
        // It carries every user's password verifier and the attachments in plain form.
        // A file it replaces keeps the permissions its owner had given it.
        if (!QFile::setPermissions(made, target.exists() ? target.permissions() : QFile::ReadOwner | QFile::WriteOwner))
            return notMade(QStringLiteral("it could not be made private"));
        if (!replica.Connect())
            return failed(replica);
        if (!ReplicaFile::CreateTables(replica) ||
            !replica.InsertRecord(QStringLiteral("Projects"), replicaProjectRow(*projects, number)))
            return failed(replica);

        progress.SetValue(0);
        for (const char* table : ReplicaCopyStages::kTables) {
            const QString name = QLatin1String(table);
            if (name != QLatin1String("Tabs"))
                progress.SetValue(0);
            const bool users = name == QLatin1String("Users");
            int rows = 0;
            if (!ReplicaCopyStages::Copy(name, working, users ? QString() : where,
                                         users ? QVariantList() : QVariantList{projectID}, replica, progress, &rows,
                                         collectBaseline(baseline, name)))
                return failed(replica.Error() ? replica : working);
            if (name == QLatin1String("Ardvel"))
                taskRows = rows;
        }
        // The moment on its task rows tells the file apart even where its baseline is lost.
        if (auto made = replica.SQLSelect(QStringLiteral("SELECT replicaDate FROM Ardvel ORDER BY rowid LIMIT 1"));
            made && made->RecordCount() > 0) {
            made->MoveFirst();
            baseline.made = made->IdxField(1).StringValue();
        }
        if (!baseline.Store(replica, projectID, numberText) || !replica.Commit())
            return failed(replica);
        replica.Close();
    }

    if (!recordReplica(working, *projects, number) || !baseline.Store(working, projectID, numberText)) {
        const StoreResult result = failed(working);
        working.Rollback();
        return result;
    }
    const QString error = fw::RenameDurably(made, target.absoluteFilePath());
    if (!error.isEmpty()) {
        working.Rollback();
        return notMade(error);
    }
    if (!working.Commit()) {
        const StoreResult result = failed(working);
        working.Rollback();
        // Unrecorded, the file could never be merged back.
        QFile::remove(target.absoluteFilePath());
        return result;
    }
    if (replicaNumber)
        *replicaNumber = number;
    if (tasks)
        *tasks = taskRows;
    return StoreResult::Done();
}
