#pragma once
#include "app/store/StoreResult.h"
#include "framework/UiServices.h"
#include "framework/database/Database.h"
#include "replica/ChildRowsReplacement.h"

#include <QDateTime>
#include <QString>
#include <functional>

class ReplicaProgress;

// Merge Replica below the window: opens a replica file beside the working database, checks it,
// and brings back every task that changed only in the replica, with its attachments, findings and
// notes; a task changed on both sides since the replica was made is put to the caller. Tasks added
// in the replica come back too; tasks deleted there stay in the master, and the account names them.
//
// Everything the merge writes to the working database (the Merge row's mark, task rows, child
// rows) is one transaction: committed at the end, or when the user stops at a conflict (keeping
// what was merged so far), and rolled back on the first failure, a failed read included. The
// Merge row is marked only when every task of the replica found its place.
//
// Replica rows are paired with master rows by a lookup on avTaskID, and only the dates and keys of
// the task rows are held; whole rows are read one at a time where a task is decided.
class ReplicaMerge {
public:
    enum class OpenStatus {
        Opened,
        ConnectFailed, // not a database file, or missing
        NotReplica,    // no replica row, or no task table with the columns the merge reads
        Damaged,       // the file fails the engine's integrity check; see DamageMessage()
        Locked,        // encrypted, and its password was not given; DamageMessage() says so
    };
    enum class Choice { Merge, Skip, Cancel };
    // How a pair of rows is decided.
    enum class Rule { KeepMaster, ReplicaWins, Conflict };

    struct Hooks {
        // Answers a conflict; unset: Skip.
        std::function<Choice(const fw::MessageDialogSpec&)> askConflict;
        // Runs at every task the replica wins without a question.
        std::function<void()> replicaWins;
        // Runs between rows now and then, so the caller can redraw.
        std::function<void()> step;
    };

    enum class RunStatus { Merged, Stopped, Failed };
    struct RunResult {
        RunStatus status = RunStatus::Merged;
        QString message;      // why it failed
        int tasksMerged = 0;  // brought back over their master rows
        int tasksSkipped = 0; // conflicts answered Skip
        int tasksAdded = 0;
        QStringList leftOut;     // added in the replica, with no place in the master: "reference name"
        QStringList keptDeleted; // deleted in the replica, kept in the master
    };
    // The short account the merge ends with.
    static QString Account(const RunResult& result);

    explicit ReplicaMerge(const QString& replicaFile);

    static fw::FileDialogSpec OpenDialog();
    static fw::MessageDialogSpec AlreadyMergedQuestion();
    // A replica that has no Merge row here: made from another database, or its row was reset.
    static fw::MessageDialogSpec NotRecordedQuestion(const QString& projectID);
    static QString AbortedMsg();
    static fw::MessageDialogSpec ConflictQuestion(const QString& avReference, const QString& plainName);

    // From the replica row's replicaDate and avDate1, the master row's avDate1, and how the task's
    // child rows differ: a child row added, changed or deleted is a change of its task. A change on
    // both sides is a conflict whichever came later; a replica change alone wins.
    static Rule Decide(const QDateTime& replicaDate, const QDateTime& replicaSaved, const QDateTime& masterSaved,
                       const ChildRowsReplacement::Comparison& children = {});

    // Connects the replica and checks it is whole and one the merge can read; reads only.
    OpenStatus OpenReplica();
    // Why OpenReplica found the file damaged or locked, naming it.
    QString DamageMessage() const { return m_damage; }
    // Finds the replica's Merge row in the working database; reads only. False, with the
    // database's error set, when the select is refused.
    bool FindMergeRow(fw::Database& working);
    // Both of the above.
    OpenStatus Open(fw::Database& working);
    QString ProjectID() const { return m_identity.projectID; }
    QString ReplicaNumber() const { return m_identity.replicaNumber; }
    // The replica's Merge row is marked merged already: ask before merging again.
    bool AlreadyMerged() const { return m_alreadyMerged; }
    // The working database has a Merge row for the replica (a replica made elsewhere, or one whose
    // row was reset or restored away, merges without one).
    bool Recorded() const { return m_recorded; }

    // The merge proper, on the working database the caller holds now (the main window's close may
    // have connected it anew since Open).
    RunResult Run(fw::Database& working, ReplicaProgress& progress, const Hooks& hooks);

private:
    class Pass;
    std::unique_ptr<fw::RecordSet> selectMergeRow(fw::Database& working);

    fw::Database m_replica;
    QString m_damage;
    struct {
        QString projectID;
        QString replicaNumber;
    } m_identity;
    bool m_alreadyMerged = false;
    bool m_recorded = false;
};
