#include "replica/ReplicaMerge.h"

#include "app/store/ProtectedText.h"
#include "app/store/ScopedProgKey.h"
#include "framework/Clock.h"
#include "framework/Text.h"
#include "replica/ChildRowsReplacement.h"
#include "replica/ReplicaFile.h"
#include "replica/ReplicaProgress.h"
#include "replica/TaskPairing.h"
#include "replica/TaskRowTransfer.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <vector>

namespace {

// What the pairing reads of a replica's task rows.
const char* const kPairingColumns[] = {"avTaskID", "projectID", "avDate1", "replicaDate"};

// A failure reported by either database, or a replica row that could not be read back: the person
// is always told, and nothing of the merge is kept.
ReplicaMerge::RunResult failed(fw::Database& working, const fw::Database& replica) {
    ReplicaMerge::RunResult result;
    result.status = ReplicaMerge::RunStatus::Failed;
    result.message = working.Error() ? working.ErrorMessage() : QString();
    if (result.message.isEmpty() && replica.Error())
        result.message = replica.ErrorMessage();
    if (result.message.isEmpty())
        result.message = QStringLiteral("The replica could not be merged: one of its task rows cannot be read. "
                                        "Nothing was changed.");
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
                                        const QDateTime& masterSaved, bool masterChildChanged) {
    // Without both replica dates nothing shows the task changed in the replica.
    if (!replicaDate.isValid() || !replicaSaved.isValid() || !(replicaDate < replicaSaved))
        return Rule::KeepMaster;
    // Which change came later says nothing of which one the team wants: either way one would be lost.
    const bool masterChanged = masterChildChanged || (masterSaved.isValid() && replicaDate < masterSaved);
    return masterChanged ? Rule::Conflict : Rule::ReplicaWins;
}

std::unique_ptr<fw::RecordSet> ReplicaMerge::selectMergeRow(fw::Database& working) {
    return working.SQLSelect(QStringLiteral("Select * FROM Merge WHERE projectID = ? AND mergeNumber = ?"),
                             {m_identity.projectID, m_identity.replicaNumber});
}

ReplicaMerge::OpenStatus ReplicaMerge::Open(fw::Database& working) {
    const OpenStatus status = OpenReplica();
    if (status == OpenStatus::Opened)
        FindMergeRow(working);
    return status;
}

ReplicaMerge::OpenStatus ReplicaMerge::OpenReplica() {
    if (!m_replica.Connect())
        return OpenStatus::ConnectFailed;
    const ReplicaFile::Identity id = ReplicaFile::Identify(m_replica);
    if (!id.isReplica)
        return OpenStatus::NotReplica;
    // A file without the task columns the pairing reads would merge nothing and still be marked merged.
    const QStringList columns = m_replica.ColumnNames(QStringLiteral("Ardvel"));
    for (const char* c : kPairingColumns)
        if (!columns.contains(QLatin1String(c), Qt::CaseInsensitive))
            return OpenStatus::NotReplica;
    m_identity.projectID = id.projectID;
    m_identity.replicaNumber = id.replicaNumber;
    return OpenStatus::Opened;
}

void ReplicaMerge::FindMergeRow(fw::Database& working) {
    auto merge = selectMergeRow(working);
    m_recorded = merge && merge->RecordCount() > 0;
    if (m_recorded) {
        merge->MoveFirst();
        m_alreadyMerged = merge->Field(QStringLiteral("merged")).BooleanValue();
    }
}

// One run of the merge over the task rows of both sides.
class ReplicaMerge::Pass {
public:
    Pass(ReplicaMerge& merge, fw::Database& working, ReplicaProgress& progress, const Hooks& hooks)
        : m_merge(merge), m_working(working), m_progress(progress), m_hooks(hooks),
          m_children(working, merge.m_replica) {}

    RunResult Run();

private:
    struct MasterRow {
        qint64 rowid;
        QString taskID;
        QDateTime saved;
    };
    struct ReplicaRow {
        qint64 rowid;
        QString taskID;
        QDateTime made, saved;
    };

    bool markMergeRow();
    bool readKeys();
    // How far the pairing has come, on a scale of 100.
    void showProgress(int done);
    std::unique_ptr<fw::RecordSet> wholeRow(fw::Database& db, qint64 rowid) {
        return db.SQLSelect(QStringLiteral("SELECT * FROM Ardvel WHERE rowid = ?"), {rowid});
    }
    // Nothing would change: the task row and its child rows are the replica's already (a replica
    // merged before, continued after a stop).
    bool alreadyAlike(const MasterRow& master, const ReplicaRow& replica, bool childRowsAlike);
    fw::MessageDialogSpec conflictQuestion(const MasterRow& master);
    // The replica row over its master row, then the task's child rows. Nothing is committed.
    bool mergeArdvel(const MasterRow& master, const ReplicaRow& replica);

    ReplicaMerge& m_merge;
    fw::Database& m_working;
    ReplicaProgress& m_progress;
    const Hooks& m_hooks;
    ChildRowsReplacement m_children;
    std::vector<MasterRow> m_masterRows;
    std::vector<ReplicaRow> m_replicaRows;
    RunResult m_result;
};

bool ReplicaMerge::Pass::markMergeRow() {
    auto merge = m_merge.selectMergeRow(m_working);
    if (!merge)
        return false;
    // Without a row there is nothing to mark; the merge goes on.
    if (merge->RecordCount() == 0)
        return true;
    merge->MoveFirst();
    if (merge->Field(QStringLiteral("merged")).BooleanValue())
        return true;
    return merge->Edit() && merge->Field(QStringLiteral("merged")).SetStringValue(QStringLiteral("TRUE")) &&
           merge->Field(QStringLiteral("mergeDate")).SetStringValue(fw::SQLDateTime(fw::Now())) && merge->Update();
}

bool ReplicaMerge::Pass::readKeys() {
    const QVariantList project{m_merge.m_identity.projectID};
    auto master = m_working.SQLSelect(
        QStringLiteral("SELECT rowid, avTaskID, avDate1 FROM Ardvel WHERE projectID = ? ORDER BY rowid"), project);
    if (!master)
        return false;
    m_masterRows.reserve(size_t(master->RecordCount()));
    for (master->MoveFirst(); !master->Eof(); master->MoveNext())
        m_masterRows.push_back(
            {master->IdxField(1).IntegerValue(), master->IdxField(2).StringValue(), master->IdxField(3).DateValue()});
    auto replica = m_merge.m_replica.SQLSelect(
        QStringLiteral("SELECT rowid, avTaskID, replicaDate, avDate1 FROM Ardvel WHERE projectID = ? ORDER BY rowid"),
        project);
    if (!replica)
        return true;
    m_replicaRows.reserve(size_t(replica->RecordCount()));
    for (replica->MoveFirst(); !replica->Eof(); replica->MoveNext())
        m_replicaRows.push_back({replica->IdxField(1).IntegerValue(), replica->IdxField(2).StringValue(),
                                 replica->IdxField(3).DateValue(), replica->IdxField(4).DateValue()});
    return true;
}

void ReplicaMerge::Pass::showProgress(int done) {
    const int value = int(qint64(done) * 100 / qint64(std::max<size_t>(m_replicaRows.size(), 1)));
    if (value == m_progress.Value() && done != 0)
        return;
    m_progress.SetValue(value);
    if (m_hooks.step)
        m_hooks.step();
}

bool ReplicaMerge::Pass::alreadyAlike(const MasterRow& master, const ReplicaRow& replica, bool childRowsAlike) {
    if (!childRowsAlike)
        return false;
    auto masterRow = wholeRow(m_working, master.rowid);
    auto replicaRow = wholeRow(m_merge.m_replica, replica.rowid);
    return masterRow && replicaRow && masterRow->RecordCount() == 1 && replicaRow->RecordCount() == 1 &&
           TaskRowTransfer::Unchanged(*masterRow, *replicaRow);
}

fw::MessageDialogSpec ReplicaMerge::Pass::conflictQuestion(const MasterRow& master) {
    auto row =
        m_working.SQLSelect(QStringLiteral("SELECT avReference, avName FROM Ardvel WHERE rowid = ?"), {master.rowid});
    QString reference, name;
    if (row && row->RecordCount() > 0) {
        row->MoveFirst();
        reference = row->IdxField(1).StringValue();
        // The name is enciphered under the merged project's key, whichever project was opened last.
        const ScopedProgKey key(m_merge.m_identity.projectID);
        name = ProtectedText::Read(row->IdxField(2).StringValue());
    }
    return ConflictQuestion(reference, name);
}

bool ReplicaMerge::Pass::mergeArdvel(const MasterRow& master, const ReplicaRow& replica) {
    auto selectedRow = m_working.SQLSelect(TaskRowTransfer::SelectSQL(), {replica.taskID});
    auto replicaRow = wholeRow(m_merge.m_replica, replica.rowid);
    if (!selectedRow || !replicaRow || replicaRow->RecordCount() == 0)
        return false;
    replicaRow->MoveFirst();
    if (!TaskRowTransfer::Transfer(*selectedRow, *replicaRow))
        return false;
    return m_children.replaceChildRows(master.taskID);
}

ReplicaMerge::RunResult ReplicaMerge::Pass::Run() {
    if (!markMergeRow() || !readKeys())
        return failed(m_working, m_merge.m_replica);
    if (!m_replicaRows.empty() && !m_masterRows.empty()) {
        if (!m_children.Load())
            return failed(m_working, m_merge.m_replica);
        QStringList masterIDs;
        masterIDs.reserve(qsizetype(m_masterRows.size()));
        for (const MasterRow& m : m_masterRows)
            masterIDs << m.taskID;
        const TaskPairing pairing(masterIDs);
        for (size_t i = 0; i < m_replicaRows.size(); ++i) {
            showProgress(int(i));
            const ReplicaRow& replica = m_replicaRows[i];
            // Several master rows with one ID are each decided on their own, in their order.
            for (int index : pairing.Partners(replica.taskID)) {
                const MasterRow& master = m_masterRows[size_t(index)];
                if (Decide(replica.made, replica.saved, master.saved) == Rule::KeepMaster)
                    continue;
                const std::optional<ChildRowsReplacement::Comparison> children = m_children.Compare(master.taskID);
                if (!children)
                    return failed(m_working, m_merge.m_replica);
                if (Decide(replica.made, replica.saved, master.saved, children->masterChanged) == Rule::ReplicaWins) {
                    if (m_hooks.replicaWins)
                        m_hooks.replicaWins();
                } else {
                    if (alreadyAlike(master, replica, children->identical))
                        continue;
                    const Choice choice =
                        m_hooks.askConflict ? m_hooks.askConflict(conflictQuestion(master)) : Choice::Skip;
                    if (choice == Choice::Skip)
                        continue;
                    if (choice == Choice::Cancel) {
                        // What was merged before the stop stays, as does the Merge row's mark.
                        if (!m_working.Commit())
                            return failed(m_working, m_merge.m_replica);
                        m_result.status = RunStatus::Stopped;
                        return m_result;
                    }
                }
                if (!mergeArdvel(master, replica))
                    return failed(m_working, m_merge.m_replica);
                ++m_result.tasksMerged;
            }
        }
        m_progress.SetValue(100);
        if (m_hooks.step)
            m_hooks.step();
    }
    if (!m_working.Commit())
        return failed(m_working, m_merge.m_replica);
    return m_result;
}

ReplicaMerge::RunResult ReplicaMerge::Run(fw::Database& working, ReplicaProgress& progress, const Hooks& hooks) {
    Pass pass(*this, working, progress, hooks);
    return pass.Run();
}
