#include "replica/ReplicaMerge.h"

#include "app/store/ProtectedText.h"
#include "app/store/ScopedProgKey.h"
#include "framework/Clock.h"
#include "framework/Text.h"
#include "replica/ChildRowsReplacement.h"
#include "replica/ReplicaFile.h"
#include "replica/ReplicaProgress.h"
#include "replica/TaskRowTransfer.h"
#include "ui/texts/DialogStrings.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kTaskSelect = QStringLiteral("SELECT * FROM Ardvel WHERE projectID = ?");

QDateTime dateOf(fw::RecordSet& rs, const char* column) {
    return rs.Field(QLatin1String(column)).DateValue();
}

ReplicaMerge::RunResult failed(fw::Database& working, const QString& message = QString()) {
    ReplicaMerge::RunResult result;
    result.status = ReplicaMerge::RunStatus::Failed;
    result.message = message.isEmpty() ? working.ErrorMessage() : message;
    working.Rollback();
    return result;
}

} // namespace

ReplicaMerge::ReplicaMerge(const QString& replicaFile) : m_replica(replicaFile) {}

fw::FileDialogSpec ReplicaMerge::OpenDialog() {
    fw::FileDialogSpec desc;
    desc.title = QStringLiteral("Select a Ardvels Replica File");
    const QString documents = QDir::rootPath() + QStringLiteral("Documents");
    if (QFileInfo(documents).isDir())
        desc.directory = documents;
    return desc;
}

fw::MessageDialogSpec ReplicaMerge::AlreadyMergedQuestion() {
    fw::MessageDialogSpec desc;
    desc.icon = fw::MessageDialogSpec::Icon::Note;
    desc.title = QStringLiteral("This replica is not listed in the outstanding replica table.");
    desc.message = QStringLiteral("This replica may have already been merged. Do you want to continue? Please select "
                                  "'Continue' to proceed with replica merge.");
    desc.actionCaption = QStringLiteral("Continue");
    desc.cancelCaption = QStringLiteral("Cancel");
    return desc;
}

QString ReplicaMerge::AbortedMsg() {
    return QStringLiteral("Merge Aborted!");
}

fw::MessageDialogSpec ReplicaMerge::ConflictQuestion(const QString& avReference, const QString& plainName) {
    fw::MessageDialogSpec desc;
    desc.icon = fw::MessageDialogSpec::Icon::Caution;
    desc.message =
        QStringLiteral("Replication Conflict - A Ardvel document was changed on both the replica and master.  ") +
        avReference + QStringLiteral(" -- ") + plainName;
    desc.explanation = QStringLiteral(
        "Select 'Cancel' to stop the merge, 'Skip' to skip this item only, or 'Merge' to merge item anyway. ");
    desc.actionCaption = QStringLiteral("Merge");
    desc.cancelCaption = QStringLiteral("Cancel");
    desc.alternateCaption = QStringLiteral("Skip");
    return desc;
}

ReplicaMerge::Rule ReplicaMerge::Decide(const QDateTime& replicaDate, const QDateTime& replicaSaved,
                                        const QDateTime& masterSaved) {
    // Without both replica dates nothing shows the task changed in the replica.
    if (!replicaDate.isValid() || !replicaSaved.isValid() || !(replicaDate < replicaSaved))
        return Rule::KeepMaster;
    if (!masterSaved.isValid() || masterSaved < replicaSaved)
        return Rule::ReplicaWins;
    if (replicaSaved < masterSaved)
        return Rule::Conflict;
    return Rule::KeepMaster;
}

std::unique_ptr<fw::RecordSet> ReplicaMerge::selectMergeRow(fw::Database& working) {
    return working.SQLSelect(QStringLiteral("Select * FROM Merge WHERE projectID = ? AND mergeNumber = ?"),
                             {m_identity.projectID, m_identity.replicaNumber});
}

ReplicaMerge::OpenStatus ReplicaMerge::Open(fw::Database& working) {
    if (!m_replica.Connect())
        return OpenStatus::ConnectFailed;
    const ReplicaFile::Identity id = ReplicaFile::Identify(m_replica);
    if (!id.isReplica)
        return OpenStatus::NotReplica;
    m_identity.projectID = id.projectID;
    m_identity.replicaNumber = id.replicaNumber;
    // A replica this database has no record of (made elsewhere, or reset since) is refused: its
    // tasks could overwrite another project's work papers of the same ID.
    auto merge = selectMergeRow(working);
    if (!merge || merge->RecordCount() == 0)
        return OpenStatus::NotReplica;
    merge->MoveFirst();
    m_alreadyMerged = merge->Field(QStringLiteral("merged")).BooleanValue();
    return OpenStatus::Opened;
}

QString ReplicaMerge::plainName(fw::RecordSet& masterRows) const {
    // The name is enciphered under the merged project's key, whichever project was opened last.
    const ScopedProgKey key(m_identity.projectID);
    return ProtectedText::Read(masterRows.Field(QStringLiteral("avName")).StringValue());
}

bool ReplicaMerge::mergeArdvel(fw::Database& working, fw::RecordSet& masterRows, fw::RecordSet& replicaRows,
                               fw::Database& replicaDB) {
    auto selectedRow =
        working.SQLSelect(TaskRowTransfer::SelectSQL(), {replicaRows.Field(QStringLiteral("avTaskID")).StringValue()});
    if (!selectedRow || !TaskRowTransfer::Transfer(*selectedRow, replicaRows))
        return false;
    return ChildRowsReplacement::replaceChildRows(working, replicaDB,
                                                  masterRows.Field(QStringLiteral("avTaskID")).StringValue());
}

ReplicaMerge::RunResult ReplicaMerge::Run(fw::Database& working, ReplicaProgress& progress, const Hooks& hooks) {
    auto merge = selectMergeRow(working);
    if (!merge)
        return failed(working);
    if (merge->RecordCount() == 0)
        return failed(working, DialogStrings::NotReplicaStr());
    merge->MoveFirst();
    if (!merge->Field(QStringLiteral("merged")).BooleanValue()) {
        const bool marked =
            merge->Edit() && merge->Field(QStringLiteral("merged")).SetStringValue(QStringLiteral("TRUE")) &&
            merge->Field(QStringLiteral("mergeDate")).SetStringValue(fw::SQLDateTime(fw::Now())) && merge->Update();
        if (!marked)
            return failed(working);
    }

    auto masterRows = working.SQLSelect(kTaskSelect, {m_identity.projectID});
    if (!masterRows)
        return failed(working);
    auto replicaRows = m_replica.SQLSelect(kTaskSelect, {m_identity.projectID});
    RunResult result;
    if (replicaRows && replicaRows->RecordCount() > 0 && masterRows->RecordCount() > 0) {
        for (replicaRows->MoveFirst(); !replicaRows->Eof(); replicaRows->MoveNext()) {
            progress.SetValue(progress.Value() + 2);
            const QDateTime replicaDate = dateOf(*replicaRows, "replicaDate");
            const QDateTime replicaSaved = dateOf(*replicaRows, "avDate1");
            const QString taskID = replicaRows->Field(QStringLiteral("avTaskID")).StringValue();
            // Every master row is looked at: rows sharing a task ID are each decided on their own.
            for (masterRows->MoveFirst(); !masterRows->Eof(); masterRows->MoveNext()) {
                if (!fw::TextEquals(masterRows->Field(QStringLiteral("avTaskID")).StringValue(), taskID))
                    continue;
                const Rule rule = Decide(replicaDate, replicaSaved, dateOf(*masterRows, "avDate1"));
                if (rule == Rule::KeepMaster)
                    continue;
                if (rule == Rule::ReplicaWins) {
                    if (hooks.replicaWins)
                        hooks.replicaWins();
                } else {
                    const Choice choice = hooks.askConflict
                                              ? hooks.askConflict(ConflictQuestion(
                                                    masterRows->Field(QStringLiteral("avReference")).StringValue(),
                                                    plainName(*masterRows)))
                                              : Choice::Skip;
                    if (choice == Choice::Skip)
                        continue;
                    if (choice == Choice::Cancel) {
                        // What was merged before the stop stays, as does the Merge row's mark.
                        if (!working.Commit())
                            return failed(working);
                        result.status = RunStatus::Stopped;
                        return result;
                    }
                }
                if (!mergeArdvel(working, *masterRows, *replicaRows, m_replica))
                    return failed(working);
                ++result.tasksMerged;
            }
        }
        progress.SetValue(100);
    }
    if (!working.Commit())
        return failed(working);
    return result;
}
