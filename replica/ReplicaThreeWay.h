#pragma once
#include "replica/ReplicaBaseline.h"
#include "replica/ReplicaMerge.h"

#include <QHash>
#include <QSet>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The merge of a replica that carries a baseline. Each part of a task (its name, reference, each
// text, each sign-off, its dates) and each row that travels with it is compared on each side with
// what that side held at the baseline: a change on one side is taken from that side, a change on
// both to different values is put to the person once per task, and rows added on both sides are
// all kept. Every question is asked before anything is written, and everything is written in one
// transaction with the new baseline beside the Merge row; Cancel writes nothing.
class ReplicaMerge::ThreeWay {
public:
    ThreeWay(ReplicaMerge& merge, fw::Database& working, ReplicaBaseline baseline, ReplicaProgress& progress,
             const Hooks& hooks);
    RunResult Run();
    // What each side holds once the merge is committed, for the replica to keep as well.
    const ReplicaBaseline& Merged() const { return m_merged; }

    enum class Take { Keep, Field, Same, Conflict };
    // How one part is decided from the two sides and what each held at the baseline (empty: the
    // side had no such task or row then).
    static Take Decide(ReplicaBaseline::Fingerprint baseHome, ReplicaBaseline::Fingerprint home,
                       ReplicaBaseline::Fingerprint baseField, ReplicaBaseline::Fingerprint field);

private:
    using Parts = ReplicaBaseline::Parts;
    struct TaskNow {
        qint64 rowid;
        QString key, reference, saved;
        Parts parts;
    };
    struct RowNow {
        qint64 rowid;
        QString taskKey;
        Parts parts;
    };
    // A task on both sides.
    struct TaskPlan {
        int home, field;
        const ReplicaBaseline::Entry* base; // none: both sides made it apart
        std::vector<Take> takes;
        std::vector<bool> skipped;
    };
    enum class RowAction { Keep, Update, Insert, Delete };
    struct RowPlan {
        int table;
        int home = -1, field = -1;          // indexes into the rows read now
        const ReplicaBaseline::Entry* base; // none: added in the replica
        bool whole = true;                  // the row as a whole, else part by part
        std::vector<Take> takes;            // one per part, or one for the whole row
        std::vector<bool> skipped;          // by take: answered Skip
        bool waiting = false;               // added in the field to a task that did not come back
        qint64 newHomeRowid = 0;
    };
    struct Conflict {
        QString owner; // the task's key, or empty for the project's own rows
        int task = -1; // a TaskPlan, with part
        int part = -1;
        int row = -1; // a RowPlan
    };

    bool readTasks(fw::Database& db, std::vector<TaskNow>* out);
    // False only when the working database refuses; a replica table that cannot be read is named.
    bool readRows(fw::Database& db, int table, bool replicaSide, std::vector<RowNow>* out, bool* readable);
    // The rows the field added or changed since the baseline, by their task.
    void indexFieldRows();
    void decideTasks();
    // Tasks deleted here that the field went on working on: brought back or left, as the person says.
    bool askDeleted();
    // How a person knows a row: "a note of ann", "a finding titled ..."; nothing when it cannot be read.
    std::optional<QString> rowCaption(fw::Database& db, int table, qint64 rowid) const;
    // What the field did to a task since the baseline, in those words.
    std::optional<QStringList> describeFieldWork(int fieldTask);
    // How many rows of each kind that was: "42 notes, 3 findings added or changed"; empty: none.
    QString countFieldWork(int fieldTask) const;
    void decideRows(int table);
    bool ask();
    // A conflict as the question and the account name it: the part's caption, and both versions
    // as a person reads them (none: the side deleted it). False when a row cannot be read.
    bool describeConflict(const Conflict& c, QString* caption, std::optional<QString>* here,
                          std::optional<QString>* there);
    QString partCaption(int part) const;
    std::optional<QString> partText(fw::Database& db, qint64 rowid, int part) const;
    std::optional<QString> rowText(fw::Database& db, int table, qint64 rowid, int part) const;
    bool applyTasks();
    bool placeReferences();
    bool applyRows(int table);
    // The columns of a row table both sides have, of the whole row or of the parts taken from it.
    QStringList rowColumns(const RowPlan& plan, bool takenOnly) const;

    // The writes go in set form: a statement reads the replica, attached to the working connection,
    // for a stretch of rows at once, each a pair of row ids in the pick table.
    struct Pick {
        qint64 home, field;
    };
    // Writes of one statement: alike in the columns they set.
    struct PickGroup {
        QString sql;
        std::vector<Pick> picks;
        bool counted; // each pick must change one row: a replica row gone is a failure
    };
    // Groups by key in the order first seen; a home row picked twice goes alone, in its order, as
    // one statement would write it with either pick.
    static std::vector<PickGroup> grouped(const std::vector<std::pair<QString, Pick>>& picks,
                                          const std::function<QString(const QString&)>& sqlOf, bool counted);
    bool attachReplica();
    void detachReplica();
    // Runs the group's statement over its picks a stretch at a time, moving the bar on.
    bool writePicks(const PickGroup& group, const QVariantList& params);
    bool fillPicks(const Pick* picks, size_t count, qint64 firstSeq);
    // The bar moves from `from` to `to` over `total` picks.
    void beginStretch(int from, int to, size_t total);
    void buildBaseline();
    void progress(int value);
    bool taskAtHome(const QString& key) const;

    ReplicaMerge& m_merge;
    fw::Database& m_working;
    fw::Database& m_replica;
    ReplicaBaseline m_base;
    ReplicaBaseline m_merged;
    ReplicaProgress& m_progress;
    const Hooks& m_hooks;
    RunResult m_result;

    std::vector<TaskNow> m_home, m_field;
    QHash<QString, QList<int>> m_homeByKey;
    std::vector<TaskPlan> m_pairs;
    std::vector<int> m_added;       // field tasks new to the working database
    std::vector<int> m_keptAway;    // field tasks deleted at home and not changed in the field
    std::vector<int> m_deletedHere; // field tasks deleted at home and worked on in the field
    std::vector<int> m_leftDeleted; // of those, the ones answered Skip
    QSet<QString> m_leftDeletedKeys;
    struct FieldWork {
        int table, row; // into m_fieldRows
        bool added;
    };
    QHash<QString, std::vector<FieldWork>> m_fieldWork; // by task key
    std::vector<int> m_homeOnly;                        // home tasks the replica does not hold
    QSet<QString> m_fieldLacks;                         // their keys
    QSet<QString> m_addedKeys;                          // keys of m_added
    QHash<QString, QString> m_placedReference;          // by key: where each task of the merge ends up
    QHash<int, QString> m_addedReference;               // by field task
    QHash<int, QString> m_homePlaced;                   // by home task
    std::vector<std::vector<RowNow>> m_homeRows, m_fieldRows;
    std::vector<bool> m_tableRead;
    std::vector<QStringList> m_homeColumns, m_fieldColumns; // present on each side, by row table
    std::vector<RowPlan> m_rows;
    std::vector<Conflict> m_conflicts;
    QSet<QString> m_broughtBack;       // keys of tasks something was taken for
    QSet<QString> m_restoredKeys;      // deleted here, brought back at the question
    std::array<QString, 8> m_captions; // the project's tab captions, for the questions
    bool m_attached = false;
    bool m_pickTable = false;
    struct {
        int from = 0, to = 0;
        size_t done = 0, total = 0;
    } m_stretch;
};
