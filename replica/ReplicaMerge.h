#pragma once
#include "app/store/StoreResult.h"
#include "framework/UiServices.h"
#include "framework/database/Database.h"
#include "replica/ChildRowsReplacement.h"
#include "replica/ReplicaBaseline.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

class ReplicaProgress;

// Merge Replica below the window: opens a replica file beside the working database, checks it,
// and brings back what was done in the replica. A replica carrying a baseline is merged part by part
// and row by row against it (ThreeWay); one made before baselines by the dates of its task rows: a
// task changed only in the replica comes back whole with its attachments, findings and notes, one
// changed on both sides is put to the caller. Tasks added in the replica come back too; tasks
// deleted there stay in the master, and the account names them.
//
// Everything the merge writes to the working database (the Merge row's mark, task rows, child
// rows, the new baseline) is one transaction: committed at the end, and rolled back when the user
// stops at a conflict or on the first failure, a failed read included. The Merge row is marked only
// when every task of the replica found its place and every table could be read.
//
// The date rule pairs replica rows with master rows by a lookup on avTaskID and holds only the
// dates and keys of the task rows; whole rows are read one at a time where a task is decided.
class ReplicaMerge {
public:
    enum class OpenStatus {
        Opened,
        ConnectFailed, // not a database file, or missing
        NotReplica,    // no replica row, or no task table with the columns the merge reads
        Damaged,       // the file fails the engine's integrity check; see DamageMessage()
        Locked,        // encrypted, and its password was not given; DamageMessage() says so
        Unreadable,    // this user may not read the file or its folder; DamageMessage() says so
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

    // Stopped: Cancel at a conflict, and nothing was changed.
    enum class RunStatus { Merged, Stopped, Failed };
    struct RunResult {
        RunStatus status = RunStatus::Merged;
        QString message;      // why it failed
        int tasksMerged = 0;  // brought back over their master rows
        int tasksSkipped = 0; // conflicts answered Skip
        int tasksAdded = 0;
        QStringList leftOut;        // added in the replica, with no place in the master: "reference name"
        QStringList keptDeleted;    // deleted in the replica, kept in the master
        QStringList skipped;        // "reference -- name" of each task answered Skip
        QStringList replaced;       // "reference -- name: what" the replica's version replaced on a Merge answer
        QStringList unmergedTables; // replica tables that could not be read; the replica stays unmarked
        QStringList restored;       // deleted here, brought back with the field's work on it
        QStringList leftInReplica;  // deleted here, left so: "reference -- name: what the field did"
        QStringList renumbered;     // "reference -- name: now reference" of each task given another number
        bool baseline = true;       // false: a replica made before baselines, decided by dates
        QString baselineNote;       // a baseline that could not be read, and what was done instead
    };
    // The short account the merge ends with, naming up to `shown` tasks of each list.
    static QString Account(const RunResult& result, int shown = 20);
    // The account when it is too long for a message box on the screen: in brief, the whole of it a
    // click away; nothing when it fits.
    static std::optional<fw::MessageDialogSpec> LongAccount(const RunResult& result);
    // Said when Cancel at a conflict stopped the merge.
    static QString CancelledMsg();

    explicit ReplicaMerge(const QString& replicaFile);

    static fw::FileDialogSpec OpenDialog();
    static fw::MessageDialogSpec AlreadyMergedQuestion();
    // A replica that has no Merge row here: made from another database, or its row was reset.
    static fw::MessageDialogSpec NotRecordedQuestion(const QString& projectID);
    static QString AbortedMsg();
    // differences: each part changed on both sides, by its caption, with where its versions differ;
    // captions: those parts; versions: each part's both versions whole (ConflictVersions), for the
    // view Show Both opens. Its default is Skip, which drops nothing: the next merge asks again.
    static fw::MessageDialogSpec ConflictQuestion(const QString& avReference, const QString& plainName,
                                                  const QStringList& differences = {}, const QStringList& captions = {},
                                                  const QStringList& versions = {});
    // One part's both versions whole, under its caption (none on a side: deleted there).
    static QString ConflictVersions(const QString& caption, const std::optional<QString>& here,
                                    const std::optional<QString>& there);
    // A task deleted here that the replica went on working on; work says what was done there, one
    // line each, and brief sums it up when there is much of it ("42 notes, 3 findings").
    static fw::MessageDialogSpec DeletedHereQuestion(const QString& avReference, const QString& plainName,
                                                     const QStringList& work, const QString& brief = QString());
    // What a long list holds, for a question or the account: the first few named, "and 38 more".
    static QString InBrief(const QStringList& items, const QString& counts = QString());

    // From the replica row's replicaDate and avDate1, the master row's avDate1, and how the task's
    // child rows differ: a child row added, changed or deleted is a change of its task. A change on
    // both sides is a conflict whichever came later; a replica change alone wins.
    static Rule Decide(const QDateTime& replicaDate, const QDateTime& replicaSaved, const QDateTime& masterSaved,
                       const ChildRowsReplacement::Comparison& children = {});

    // Connects the replica and checks it is whole and one the merge can read; reads only.
    OpenStatus OpenReplica();
    // Why OpenReplica found the file damaged or locked, naming it.
    QString DamageMessage() const { return m_damage; }
    // Finds the replica's Merge row in the working database and the baseline to merge against;
    // reads only. False, with the database's error set, when the working database refuses.
    bool FindMergeRow(fw::Database& working);
    // Why the file is not merged at all (it is not this database's replica of that number), or empty.
    QString Refusal() const { return m_refusal; }
    // Both of the above.
    OpenStatus Open(fw::Database& working);
    QString ProjectID() const { return m_identity.projectID; }
    QString ReplicaNumber() const { return m_identity.replicaNumber; }
    // The replica's Merge row is marked merged already.
    bool AlreadyMerged() const { return m_alreadyMerged; }
    // Merged already, and its baseline does not show it is the file merged last (it has none, or
    // says it was merged into another state than this database keeps): ask before merging again.
    // A replica still in use whose baseline matches merges again without a question.
    bool AskBeforeMergingAgain() const { return m_alreadyMerged && !m_baselineMatches; }
    // The working database has a Merge row for the replica (a replica made elsewhere, or one whose
    // row was reset or restored away, merges without one).
    bool Recorded() const { return m_recorded; }

    // The merge proper, on the working database the caller holds now (the main window's close may
    // have connected it anew since Open).
    RunResult Run(fw::Database& working, ReplicaProgress& progress, const Hooks& hooks);

    // The merge of a replica that carries a baseline.
    class ThreeWay;

private:
    class Pass;
    // A failure reported by either database, or a replica row that could not be read back: the
    // person is always told, and nothing of the merge is kept.
    static RunResult failed(fw::Database& working, const fw::Database& replica);
    std::unique_ptr<fw::RecordSet> selectMergeRow(fw::Database& working);
    // Why the replica's tables cannot be merged (a column missing, a task held twice), or empty.
    QString unmergeable();
    // Marks the replica's Merge row merged, when there is one; joins the working transaction.
    bool markMerged(fw::Database& working);
    struct Named {
        QString reference, name;
        QString text() const { return reference + QStringLiteral(" -- ") + name; }
    };
    // A task row's reference and its name, read under the merged project's key; nothing when the
    // row cannot be read.
    std::optional<Named> taskName(fw::Database& db, qint64 rowid) const;

    fw::Database m_replica;
    QString m_damage;
    struct {
        QString projectID;
        QString replicaNumber;
    } m_identity;
    bool m_alreadyMerged = false;
    bool m_recorded = false;
    bool m_baselineMatches = false; // the file's baseline is the one kept here
    // Chooses the baseline from the two files' and sets the refusal; false when the working
    // database cannot be read.
    bool chooseBaseline(fw::Database& working);
    std::optional<ReplicaBaseline> m_baseline; // none: decided by dates
    QString m_baselineNote;
    QString m_refusal;
};
