#pragma once
#include "app/store/StoreResult.h"
#include "framework/UiServices.h"
#include "framework/database/Database.h"

#include <QDateTime>
#include <QString>
#include <functional>

class ReplicaProgress;

// Merge Replica below the window: opens a replica file beside the working database, checks it,
// and brings back every task that changed only in the replica, with its attachments, findings and
// notes; a task changed on both sides, the master later, is put to the caller.
//
// Everything the merge writes to the working database (the Merge row's mark, task rows, child
// rows) is one transaction: committed at the end, or when the user stops at a conflict (keeping
// what was merged so far), and rolled back on the first failure.
class ReplicaMerge {
public:
    enum class OpenStatus {
        Opened,
        ConnectFailed, // not a database file, or missing
        NotReplica,    // no replica row, or no Merge row of this replica in the working database
    };
    enum class Choice { Merge, Skip, Cancel };
    // How a pair of rows is decided, from the replica row's replicaDate and avDate1 and the master's avDate1.
    enum class Rule { KeepMaster, ReplicaWins, Conflict };

    struct Hooks {
        // Answers a conflict; unset: Skip.
        std::function<Choice(const fw::MessageDialogSpec&)> askConflict;
        // Runs at every task the replica wins without a question.
        std::function<void()> replicaWins;
    };

    enum class RunStatus { Merged, Stopped, Failed };
    struct RunResult {
        RunStatus status = RunStatus::Merged;
        QString message; // why it failed
        int tasksMerged = 0;
    };

    explicit ReplicaMerge(const QString& replicaFile);

    static fw::FileDialogSpec OpenDialog();
    static fw::MessageDialogSpec AlreadyMergedQuestion();
    static QString AbortedMsg();
    static fw::MessageDialogSpec ConflictQuestion(const QString& avReference, const QString& plainName);

    static Rule Decide(const QDateTime& replicaDate, const QDateTime& replicaSaved, const QDateTime& masterSaved);

    // Connects the replica and finds its Merge row in the working database; reads only.
    OpenStatus Open(fw::Database& working);
    QString ProjectID() const { return m_identity.projectID; }
    QString ReplicaNumber() const { return m_identity.replicaNumber; }
    // The replica's Merge row is marked merged already: ask before merging again.
    bool AlreadyMerged() const { return m_alreadyMerged; }

    // The merge proper, on the working database the caller holds now (the main window's close may
    // have connected it anew since Open).
    RunResult Run(fw::Database& working, ReplicaProgress& progress, const Hooks& hooks);

    // One replica row over its master row: the task row transfer, then the child rows. Nothing is
    // committed. False when the working database refuses a write.
    static bool mergeArdvel(fw::Database& working, fw::RecordSet& masterRows, fw::RecordSet& replicaRows,
                            fw::Database& replicaDB);

private:
    std::unique_ptr<fw::RecordSet> selectMergeRow(fw::Database& working);
    QString plainName(fw::RecordSet& masterRows) const;

    fw::Database m_replica;
    struct {
        QString projectID;
        QString replicaNumber;
    } m_identity;
    bool m_alreadyMerged = false;
};
