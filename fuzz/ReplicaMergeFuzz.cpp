// A replica file ("avr"): the fuzz input is the database file, merged into the small working
// database it was made from. The working database's record of its replica (the Merge row's number
// and the baseline's replica) is made to name the input's own, as the database that made a seed
// names it, so a seed made by an earlier run merges three ways instead of being refused as another
// file. A replica that is refused, or a merge that fails or stops, leaves the working database as
// it was, byte for byte.
#include "app/store/DatabaseMethods.h"
#include "framework/Clock.h"
#include "framework/database/Database.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzWorkingRows.h"
#include "replica/ReplicaBaseline.h"
#include "replica/ReplicaCreation.h"
#include "replica/ReplicaFile.h"
#include "replica/ReplicaMerge.h"
#include "replica/ReplicaProgress.h"

#include <QFile>
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace {

const QString kProject = QStringLiteral("P1");
// As the set-up made it: its record names the replica made then.
fuzz::WorkingDatabase asMade;
QString madeNumber;
// The same after the field's first return was merged into it: a replica that comes back again
// holds the baseline that merge stored, and meets this one.
fuzz::WorkingDatabase asMerged;
std::optional<ReplicaBaseline> mergedBaseline;
// The made replica's tasks, for the second return.
QString planTask, doneTask, closeTask;
// Made from that one for the replica the inputs name, and kept while they name the same (the key
// of the replica it names, empty for the one made).
fuzz::WorkingDatabase working;
QString workingNames;
fw::FixedClock* fixedClock = nullptr;

// The answers to the conflict questions come from the input's bytes, a different one for each
// question: one input tries one set of answers, and a change of any byte (one the database does not
// read, say) another.
class Answers {
public:
    Answers(const uint8_t* data, size_t size) {
        for (size_t i = 0; i < size; ++i)
            m_state = (m_state ^ data[i]) * 0x100000001b3ull;
    }
    explicit Answers(const QByteArray& bytes)
        : Answers(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())) {}
    ReplicaMerge::Choice Next() {
        m_state += 0x9e3779b97f4a7c15ull;
        quint64 z = m_state;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        z ^= z >> 31;
        switch (z % 3) {
        case 0:
            return ReplicaMerge::Choice::Merge;
        case 1:
            return ReplicaMerge::Choice::Skip;
        default:
            return ReplicaMerge::Choice::Cancel;
        }
    }

private:
    quint64 m_state = 0xcbf29ce484222325ull;
};

// A copy of the replica as it was made, changed as the field would change it; its bytes.
QByteArray changedCopy(const QString& made, const QString& name, const std::function<void(fw::Database&)>& change) {
    const QString file = fuzz::ScratchPath(name);
    QFile::remove(file);
    if (!QFile::copy(made, file))
        fuzz::Fail("cannot copy the replica to", file);
    {
        fw::Database replica(file);
        if (!replica.Connect())
            fuzz::Fail("cannot open the replica", file);
        change(replica);
        if (!replica.Commit())
            fuzz::Fail("cannot change the replica", replica.ErrorMessage());
    }
    return fuzz::ReadFile(file);
}

// Such a copy offered as a seed. Where its merge asks, the header's user version, which the merge
// does not read, is varied until the input answers the first questions as wanted.
void fieldVariant(const QString& made, const QString& name, const std::function<void(fw::Database&)>& change,
                  const std::vector<ReplicaMerge::Choice>& wanted = {}) {
    for (int n = 0; n <= 200; ++n) {
        const QByteArray bytes = changedCopy(made, name, [&](fw::Database& r) {
            change(r);
            if (n > 0 && !r.SQLExecute(QStringLiteral("PRAGMA user_version = %1").arg(n)))
                fuzz::Fail("cannot vary the replica's header:", r.ErrorMessage());
        });
        Answers answers(bytes);
        if (std::all_of(wanted.begin(), wanted.end(), [&](ReplicaMerge::Choice c) { return answers.Next() == c; })) {
            fuzz::OfferSeed(name, bytes);
            return;
        }
    }
    fuzz::Fail("no header is answered as wanted in", name);
}

// Such a copy whose merge asks, with the field's text varied by a counted word until the input
// answers the first questions as wanted: the seeds try each answer.
void answeredVariant(const QString& made, const QString& name, const std::vector<ReplicaMerge::Choice>& wanted,
                     const std::function<void(fw::Database&, const QString&)>& change) {
    for (int n = 1; n <= 200; ++n) {
        const QString word = QStringLiteral(" (%1)").arg(n);
        const QByteArray bytes = changedCopy(made, name, [&](fw::Database& r) { change(r, word); });
        Answers answers(bytes);
        if (std::all_of(wanted.begin(), wanted.end(), [&](ReplicaMerge::Choice c) { return answers.Next() == c; })) {
            fuzz::OfferSeed(name, bytes);
            return;
        }
    }
    fuzz::Fail("no field text is answered as wanted in", name);
}

void execute(fw::Database& db, const QString& sql, const QVariantList& params = {}) {
    if (!db.SQLExecute(sql, params))
        fuzz::Fail("cannot change the replica:", db.ErrorMessage());
}

// The table made a view of its rows under another name, whose column fails to read (an integer
// overflow) on every row; with no column, a view that reads whole but whose rows have no rowid.
void unreadableColumn(fw::Database& r, const QString& table, const QString& column) {
    const QString rows = table + QStringLiteral("Rows");
    execute(r, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(table, rows));
    QStringList columns;
    for (const QString& c : r.ColumnNames(rows))
        columns << (c == column ? QStringLiteral("abs(-9223372036854775807 - 1) AS ") + c : c);
    execute(r,
            QStringLiteral("CREATE VIEW %1 AS SELECT %2 FROM %3").arg(table, columns.join(QStringLiteral(", ")), rows));
}

// The replica's baseline as replicas made before kept theirs: its tasks by the fingerprints of the
// stored values, taken from the replica as made.
void keepStoredValues(fw::Database& r, const QString& projectID, const QString& number) {
    std::optional<ReplicaBaseline> own = ReplicaBaseline::Load(r, projectID, number);
    if (!own)
        fuzz::Fail("the replica lost its baseline", r.ErrorMessage());
    const bool read = r.SQLSelectEach(
        QStringLiteral("SELECT avTaskID, ") + ReplicaBaseline::TaskColumns().join(QStringLiteral(", ")) +
            QStringLiteral(" FROM Ardvel WHERE projectID = ?"),
        {projectID}, [&](fw::RecordSet& rs) {
            QVariantList values;
            for (int i = 2; i <= rs.FieldCount(); ++i)
                values << rs.IdxField(i).Value();
            const auto parts = ReplicaBaseline::TaskPartsOf(values, false);
            own->tasks[ReplicaBaseline::TaskKey(rs.IdxField(1).StringValue())] = {parts, parts};
            return true;
        });
    own->textsByContent = false;
    own->textForms.clear();
    if (!read || !own->Store(r, projectID, number))
        fuzz::Fail("cannot keep the replica's baseline the older way:", r.ErrorMessage());
}

void makeWorkingDatabase() {
    asMade.Make([] {
        fw::Database& db = *DatabaseMethods::DB;
        const QString& p1 = kProject;
        fuzz::AddProject(db, p1, QStringLiteral("First"));
        const QString plan = fuzz::AddTask(p1, QStringLiteral("1"), QStringLiteral("Plan"), QStringLiteral("step"));
        const QString done = fuzz::AddTask(p1, QStringLiteral("1.1"), QStringLiteral("Do"), QStringLiteral("step"));
        const QString close = fuzz::AddTask(p1, QStringLiteral("2"), QStringLiteral("Close"), QStringLiteral("step"));
        planTask = plan;
        doneTask = done;
        closeTask = close;
        const QString archive =
            fuzz::AddTask(p1, QStringLiteral("3"), QStringLiteral("Archive"), QStringLiteral("step"));
        fuzz::AddChildRows(db, p1, plan, QStringLiteral("a"));
        fuzz::AddChildRows(db, p1, archive, QStringLiteral("d"));
        fixedClock->advanceSeconds(10);
        const QString made = fuzz::ScratchPath(QStringLiteral("made.avr"));
        ReplicaProgress progress;
        qint64 number = 0;
        const StoreResult created = ReplicaCreation::Create(db, p1, made, progress, &number);
        if (!created.ok())
            fuzz::Fail("cannot make the seed replica:", created.message);
        madeNumber = QString::number(number);
        using Choice = ReplicaMerge::Choice;
        // The field's work since, each kind in a replica of its own; every one carries the baseline
        // the making stored.
        fixedClock->advanceSeconds(60);
        // The replica's own baseline damaged: the one the working database keeps serves instead.
        for (const auto& damage : {std::pair{"baseline-truncated.avr", "substr(baseline, 1, length(baseline) / 2)"},
                                   std::pair{"baseline-not-packed.avr", "x'0000001000000001'"},
                                   std::pair{"baseline-of-another-form.avr", "x'00000004789c6360000000040001'"}}) {
            fieldVariant(made, QLatin1String(damage.first), [&](fw::Database& r) {
                fuzz::SaveTask(r, plan, QStringLiteral("planned in the field"));
                execute(r,
                        QStringLiteral("UPDATE ReplicaBaseline SET baseline = %1").arg(QLatin1String(damage.second)));
            });
        }
        // Nothing done in the field: only the office's work, and nothing to bring back.
        fieldVariant(made, QStringLiteral("unchanged.avr"), [](fw::Database&) {});
        fieldVariant(made, QStringLiteral("seed.avr"),
                     [&](fw::Database& r) {
                         fuzz::SaveTask(r, plan, QStringLiteral("step done in the field"));
                         fuzz::SaveTask(r, done, QStringLiteral("also done in the field"));
                     },
                     {Choice::Merge});
        fieldVariant(made, QStringLiteral("changed-on-both-sides.avr"),
                     [&](fw::Database& r) { fuzz::SaveTask(r, done, QStringLiteral("done in the field")); },
                     {Choice::Skip});
        fieldVariant(made, QStringLiteral("added-task.avr"), [&](fw::Database& r) {
            const QString added = fuzz::AddTaskTo(r, p1, QStringLiteral("1.2"), QStringLiteral("Count"),
                                                  QStringLiteral("counted in the field"));
            fuzz::AddChildRows(r, p1, added, QStringLiteral("b"));
        });
        fieldVariant(made, QStringLiteral("deleted-task.avr"), [&](fw::Database& r) {
            execute(r, QStringLiteral("DELETE FROM Ardvel WHERE avTaskID = ?"), {close});
        });
        fieldVariant(made, QStringLiteral("child-rows.avr"),
                     [&](fw::Database& r) {
                         execute(r, QStringLiteral("UPDATE Note SET note = 'note changed in the field'"));
                         execute(r, QStringLiteral("DELETE FROM Attachments"));
                         execute(r, QStringLiteral("UPDATE Tabs SET toptab1 = 'Field'"));
                         fuzz::AddChildRows(r, p1, done, QStringLiteral("c"));
                     },
                     {Choice::Merge, Choice::Merge});
        fieldVariant(made, QStringLiteral("changed-where-deleted.avr"),
                     [&](fw::Database& r) {
                         fuzz::SaveTask(r, archive, QStringLiteral("archived in the field"));
                         execute(
                             r, QStringLiteral("UPDATE Note SET note = 'archive note of the field' WHERE avTaskID = ?"),
                             {archive});
                     },
                     {Choice::Cancel});
        const auto changedWhereDeleted = [&](fw::Database& r, const QString& word) {
            fuzz::SaveTask(r, archive, QStringLiteral("archived in the field") + word);
        };
        answeredVariant(made, QStringLiteral("deleted-here-restored.avr"), {Choice::Merge}, changedWhereDeleted);
        answeredVariant(made, QStringLiteral("deleted-here-left.avr"), {Choice::Skip}, changedWhereDeleted);
        const auto changedOnBothSides = [&](fw::Database& r, const QString& word) {
            fuzz::SaveTask(r, done, QStringLiteral("done in the field") + word);
        };
        answeredVariant(made, QStringLiteral("conflict-merged.avr"), {Choice::Merge}, changedOnBothSides);
        answeredVariant(made, QStringLiteral("conflict-cancelled.avr"), {Choice::Cancel}, changedOnBothSides);
        fieldVariant(made, QStringLiteral("added-under-deleted.avr"), [&](fw::Database& r) {
            fuzz::AddTaskTo(r, p1, QStringLiteral("3.1"), QStringLiteral("Box"), QStringLiteral("boxed in the field"));
        });
        fieldVariant(
            made, QStringLiteral("rows-on-both-sides.avr"),
            [&](fw::Database& r) {
                execute(r, QStringLiteral("UPDATE Note SET note = 'plan note of the field' WHERE avTaskID = ?"),
                        {plan});
                execute(r, QStringLiteral("UPDATE Finding SET findingTitle = 'field title' WHERE avTaskID = ?"),
                        {plan});
                fuzz::SaveTask(r, close, QStringLiteral("closed in the field"));
            },
            {Choice::Merge, Choice::Merge});
        fieldVariant(made, QStringLiteral("table-missing.avr"), [&](fw::Database& r) {
            execute(r, QStringLiteral("DROP TABLE Assignments"));
            fuzz::SaveTask(r, plan, QStringLiteral("planned in the field"));
        });
        // Tables another tool left behind as views, one of whose columns cannot be read: the merge
        // fails where it first reads that column, and leaves the working database as it was.
        for (const auto& unreadable : {std::pair{"Ardvel", "avDate1"}, std::pair{"Ardvel", "avDate"},
                                       std::pair{"Ardvel", "avDepth"}, std::pair{"Note", "noteClear"}}) {
            const QString table = QLatin1String(unreadable.first), column = QLatin1String(unreadable.second);
            const QString name = QStringLiteral("unreadable-%1-%2.avr").arg(table, column);
            fieldVariant(made, name,
                         [&](fw::Database& r) {
                             fuzz::SaveTask(r, plan, QStringLiteral("planned in the field"));
                             fuzz::AddTaskTo(r, p1, QStringLiteral("2.1"), QStringLiteral("Count"),
                                             QStringLiteral("counted"));
                             execute(r, QStringLiteral("UPDATE Note SET note = 'noted in the field'"));
                             unreadableColumn(r, table, column);
                         },
                         {Choice::Skip, Choice::Skip});
        }
        // Tasks whose rows, read through a view, cannot be found again by their rowid: the question
        // about a task deleted here, or changed on both sides, cannot name it.
        fieldVariant(made, QStringLiteral("view-deleted-here.avr"), [&](fw::Database& r) {
            fuzz::SaveTask(r, archive, QStringLiteral("archived in the field"));
            unreadableColumn(r, QStringLiteral("Ardvel"), QString());
        });
        fieldVariant(made, QStringLiteral("view-added-under-deleted.avr"), [&](fw::Database& r) {
            fuzz::AddTaskTo(r, p1, QStringLiteral("3.1"), QStringLiteral("Box"), QStringLiteral("boxed in the field"));
            unreadableColumn(r, QStringLiteral("Ardvel"), QString());
        });
        answeredVariant(made, QStringLiteral("view-findings.avr"), {Choice::Skip},
                        [&](fw::Database& r, const QString& word) {
                            fuzz::SaveTask(r, close, QStringLiteral("closed in the field") + word);
                            unreadableColumn(r, QStringLiteral("Finding"), QString());
                        });
        fieldVariant(made, QStringLiteral("view-changed-on-both-sides.avr"), [&](fw::Database& r) {
            fuzz::SaveTask(r, done, QStringLiteral("done in the field"));
            unreadableColumn(r, QStringLiteral("Ardvel"), QString());
        });
        answeredVariant(made, QStringLiteral("view-rows.avr"), {Choice::Skip, Choice::Skip},
                        [&](fw::Database& r, const QString& word) {
                            fuzz::AddChildRows(r, p1, done, QStringLiteral("e") + word);
                            unreadableColumn(r, QStringLiteral("Note"), QString());
                            unreadableColumn(r, QStringLiteral("Finding"), QString());
                        });
        // A conflict the person leaves as it is here: the merge goes on and names it skipped.
        answeredVariant(made, QStringLiteral("conflict-skipped.avr"), {Choice::Skip}, changedOnBothSides);
        // A task the office went on changing, deleted in the field with its rows.
        fieldVariant(made, QStringLiteral("deleted-where-changed-here.avr"), [&](fw::Database& r) {
            for (const char* table : {"Ardvel", "Note", "Finding", "Attachments", "Assignments"})
                execute(r, QStringLiteral("DELETE FROM %1 WHERE avTaskID = ?").arg(QLatin1String(table)), {done});
        });
        // Rows the office added too, under the same task, and a finding changed in the field only.
        fieldVariant(made, QStringLiteral("rows-added-on-both-sides.avr"), [&](fw::Database& r) {
            fuzz::AddChildRows(r, p1, close, QStringLiteral("f"));
            execute(r, QStringLiteral("UPDATE Finding SET findingDetail = 'detailed in the field' WHERE avTaskID = ?"),
                    {done});
        });
        // The preparer signs off on both sides, the reviewer in the field only.
        const auto signedOff = [&](fw::Database& r, const QString& word) {
            execute(r,
                    QStringLiteral("UPDATE Ardvel SET prepareDate = '2024-03-05 11:00:00', prepareUser = ?, "
                                   "reviewDate = '2024-03-05 12:00:00', reviewUser = 'rita' WHERE avTaskID = ?"),
                    {QStringLiteral("fay") + word, plan});
        };
        answeredVariant(made, QStringLiteral("signed-off-on-both-sides.avr"), {Choice::Merge}, signedOff);
        answeredVariant(made, QStringLiteral("signed-off-left-here.avr"), {Choice::Skip}, signedOff);
        // An attachment described anew on both sides, and a note changed in the field only.
        answeredVariant(made, QStringLiteral("attachment-on-both-sides.avr"), {Choice::Merge},
                        [&](fw::Database& r, const QString& word) {
                            execute(r, QStringLiteral("UPDATE Attachments SET Description = ? WHERE avTaskID = ?"),
                                    {QStringLiteral("described in the field") + word, plan});
                            execute(r,
                                    QStringLiteral("UPDATE Note SET note = 'done note of the field' WHERE "
                                                   "avTaskID = ?"),
                                    {done});
                        });
        // A replica made before texts were compared by their content: its baseline keeps the
        // fingerprints of the stored values, as the working database's does for it.
        fieldVariant(made, QStringLiteral("baseline-of-stored-values.avr"), [&](fw::Database& r) {
            keepStoredValues(r, p1, madeNumber);
            fuzz::SaveTask(r, plan, QStringLiteral("planned in the field"));
            execute(r, QStringLiteral("UPDATE Note SET note = 'noted in the field' WHERE avTaskID = ?"), {done});
        });
        // The task table left as a view that shows its rows' ids as a column of its own.
        fieldVariant(made, QStringLiteral("view-with-row-ids.avr"),
                     [&](fw::Database& r) {
                         fuzz::SaveTask(r, done, QStringLiteral("done in the field"));
                         fuzz::AddTaskTo(r, p1, QStringLiteral("2.1"), QStringLiteral("Count"),
                                         QStringLiteral("counted"));
                         execute(r, QStringLiteral("ALTER TABLE Ardvel RENAME TO ArdvelRows"));
                         execute(r, QStringLiteral("CREATE VIEW Ardvel AS SELECT rowid AS rowid, * FROM ArdvelRows"));
                     },
                     {Choice::Merge});
        // The task deleted here brought back, then the conflict that follows stopped.
        const auto restoredThenConflict = [&](fw::Database& r, const QString& word) {
            fuzz::SaveTask(r, archive, QStringLiteral("archived in the field") + word);
            fuzz::SaveTask(r, done, QStringLiteral("done in the field") + word);
        };
        answeredVariant(made, QStringLiteral("restored-then-cancelled.avr"), {Choice::Merge, Choice::Cancel},
                        restoredThenConflict);
        answeredVariant(made, QStringLiteral("left-then-skipped.avr"), {Choice::Skip, Choice::Skip},
                        restoredThenConflict);
        // A tab caption changed on both sides, whose rows the field reads through a view: the
        // question cannot show the field's caption.
        fieldVariant(made, QStringLiteral("view-tab-captions.avr"), [&](fw::Database& r) {
            execute(r, QStringLiteral("UPDATE Tabs SET toptab2 = 'Field'"));
            unreadableColumn(r, QStringLiteral("Tabs"), QString());
        });
        // The office's work after the replica went out: where the field changed the same, a
        // conflict; a task the field adds at a number the office took is numbered anew.
        fixedClock->advanceSeconds(30);
        fuzz::SaveTask(db, done, QStringLiteral("changed at the office"));
        fuzz::AddTask(p1, QStringLiteral("1.2"), QStringLiteral("Review"), QStringLiteral("reviewed at the office"));
        execute(db, QStringLiteral("UPDATE Note SET note = 'plan note of the office' WHERE avTaskID = ?"), {plan});
        execute(db,
                QStringLiteral("UPDATE Ardvel SET prepareDate = '2024-03-05 10:00:00', prepareUser = 'olaf' WHERE "
                               "avTaskID = ?"),
                {plan});
        execute(db, QStringLiteral("UPDATE Attachments SET Description = 'described at the office' WHERE avTaskID = ?"),
                {plan});
        fuzz::AddChildRows(db, p1, close, QStringLiteral("o"));
        execute(db, QStringLiteral("UPDATE Tabs SET toptab2 = 'Office'"));
        for (const char* table : {"Ardvel", "Note", "Finding", "Attachments", "Assignments"})
            execute(db, QStringLiteral("DELETE FROM %1 WHERE avTaskID = ?").arg(QLatin1String(table)), {archive});
        if (!db.Commit())
            fuzz::Fail("cannot store the office's work:", db.ErrorMessage());
    });
    // Saves in the replica come later than its making, so its rows win or meet a conflict.
    fixedClock->advanceSeconds(600);
}

// The field's first return merged, every question answered with the field's version; the replica
// goes on in the field with the baseline the merge wrote into it, and comes back again.
void mergeFirstReturn() {
    asMerged.Derive(asMade, [] {
        fw::Database& db = *DatabaseMethods::DB;
        const QString made = fuzz::ScratchPath(QStringLiteral("made.avr"));
        const QString first = fuzz::ScratchPath(QStringLiteral("first-return.avr"));
        changedCopy(made, QStringLiteral("first-return.avr"), [](fw::Database& r) {
            fuzz::SaveTask(r, planTask, QStringLiteral("planned in the field"));
            execute(r, QStringLiteral("DELETE FROM Ardvel WHERE avTaskID = ?"), {closeTask});
            fuzz::AddChildRows(r, kProject, doneTask, QStringLiteral("f"));
        });
        {
            ReplicaMerge merge(first);
            if (merge.Open(db) != ReplicaMerge::OpenStatus::Opened || !merge.Refusal().isEmpty())
                fuzz::Fail("the first return cannot be merged:", merge.Refusal());
            ReplicaProgress progress;
            ReplicaMerge::Hooks hooks;
            hooks.step = [] {};
            hooks.askConflict = [](const fw::MessageDialogSpec&) { return ReplicaMerge::Choice::Merge; };
            const auto result = merge.Run(db, progress, hooks);
            if (result.status != ReplicaMerge::RunStatus::Merged)
                fuzz::Fail("the first return was not merged:", result.message);
        }
        mergedBaseline = ReplicaBaseline::Load(db, kProject, madeNumber);
        if (!mergedBaseline)
            fuzz::Fail("the first merge stored no baseline", db.ErrorMessage());
        fixedClock->advanceSeconds(60);
        // The office's work since the first merge: the plan met again in the field is a conflict.
        fuzz::SaveTask(db, planTask, QStringLiteral("planned again at the office"));
        fixedClock->advanceSeconds(60);
        fieldVariant(first, QStringLiteral("merged-again.avr"), [](fw::Database& r) {
            fuzz::SaveTask(r, doneTask, QStringLiteral("done again in the field"));
            execute(r, QStringLiteral("UPDATE Note SET note = 'noted again in the field' WHERE avTaskID = ?"),
                    {planTask});
        });
        fieldVariant(first, QStringLiteral("merged-again-unchanged.avr"), [](fw::Database&) {});
        // Questions on the second return: the conflict stopped, and one left as it is here.
        fieldVariant(first, QStringLiteral("merged-again-cancelled.avr"),
                     [](fw::Database& r) { fuzz::SaveTask(r, planTask, QStringLiteral("planned again in the field")); },
                     {ReplicaMerge::Choice::Cancel});
        // The second return read through views: the task table, and the rows of the notes.
        fieldVariant(first, QStringLiteral("merged-again-view-tasks.avr"), [](fw::Database& r) {
            fuzz::SaveTask(r, doneTask, QStringLiteral("done again in the field"));
            unreadableColumn(r, QStringLiteral("Ardvel"), QString());
        });
        fieldVariant(first, QStringLiteral("merged-again-view-notes.avr"),
                     [](fw::Database& r) {
                         fuzz::AddChildRows(r, kProject, planTask, QStringLiteral("g"));
                         unreadableColumn(r, QStringLiteral("Note"), QString());
                     },
                     {ReplicaMerge::Choice::Skip, ReplicaMerge::Choice::Skip});
        fieldVariant(first, QStringLiteral("merged-again-table-missing.avr"), [](fw::Database& r) {
            execute(r, QStringLiteral("DROP TABLE Attachments"));
            fuzz::SaveTask(r, doneTask, QStringLiteral("done again in the field"));
        });
        fixedClock->advanceSeconds(600);
    });
}

// What a replica file says of itself: its project and number, and the replica its baseline names.
// A baseline of the stored values also brings its task fingerprints, which the working database
// then keeps in the same form.
struct ReplicaRecord {
    QString projectID, number, replica;
    std::optional<QHash<QString, ReplicaBaseline::Entry>> storedValueTasks;
    bool mergedOnce = false;
    QString key() const {
        return projectID + QLatin1Char('\n') + number + QLatin1Char('\n') + replica +
               (storedValueTasks ? QStringLiteral("\nstored values") : QString()) +
               (mergedOnce ? QStringLiteral("\nmerged once") : QString());
    }
};

// Read as the merge reads it; nothing when the file is no replica or its baseline cannot be read.
std::optional<ReplicaRecord> recordOf(const QString& file) {
    fw::Database replica(file);
    if (DatabaseMethods::ConnectOtherFile(replica).result != DatabaseMethods::OtherFileOpen::Connected)
        return std::nullopt;
    const ReplicaFile::Identity id = ReplicaFile::Identify(replica);
    if (!id.isReplica)
        return std::nullopt;
    const ReplicaBaseline::Stored stored = ReplicaBaseline::Read(replica, id.projectID, id.replicaNumber);
    if (stored.state != ReplicaBaseline::Stored::State::Read)
        return std::nullopt;
    ReplicaRecord record{id.projectID, id.replicaNumber, stored.baseline->replica, std::nullopt};
    if (!stored.baseline->textsByContent)
        record.storedValueTasks = stored.baseline->tasks;
    // The baseline the first merge stored, under whichever replica the input names.
    ReplicaBaseline named = *stored.baseline;
    named.replica = mergedBaseline ? mergedBaseline->replica : QString();
    record.mergedOnce = mergedBaseline && named.SameAs(*mergedBaseline);
    return record;
}

// The working database's Merge row and baseline renamed for the replica: the rows and fingerprints
// stay those the set-up made, which a seed of an earlier run was made from too.
void nameReplica(const ReplicaRecord& record) {
    working.Derive(record.mergedOnce ? asMerged : asMade, [&] {
        fw::Database& db = *DatabaseMethods::DB;
        std::optional<ReplicaBaseline> home = ReplicaBaseline::Load(db, kProject, madeNumber);
        if (!home)
            fuzz::Fail("the working database lost its baseline", db.ErrorMessage());
        home->replica = record.replica;
        if (record.storedValueTasks) {
            // Both sides held the same at the making, so the replica's fingerprints are home's.
            home->tasks = *record.storedValueTasks;
            home->textsByContent = false;
            home->textForms.clear();
        }
        execute(db, QStringLiteral("UPDATE Merge SET mergeNumber = ? WHERE projectID = ? AND mergeNumber = ?"),
                {record.number, kProject, madeNumber});
        execute(db, QStringLiteral("DELETE FROM ReplicaBaseline WHERE projectID = ?"), {kProject});
        if (!home->Store(db, kProject, record.number) || !db.Commit())
            fuzz::Fail("cannot rename the working database's replica:", db.ErrorMessage());
    });
    workingNames = record.key();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::StartApplication(argc, argv);
    fuzz::LoadPlugins();
    fixedClock = new fw::FixedClock(QDateTime(QDate(2024, 3, 5), QTime(9, 30, 0)));
    makeWorkingDatabase();
    // Until an input names a replica, the one made here.
    mergeFirstReturn();
    working.Derive(asMade, [] {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QString file = fuzz::ScratchPath(QStringLiteral("input.avr"));
    if (!fuzz::WriteFile(file, fuzz::Bytes(data, size)))
        fuzz::Fail("cannot write", file);
    // An input of another project, or one whose record cannot be read, meets the working database
    // as the last input left it.
    const std::optional<ReplicaRecord> record = recordOf(file);
    const bool named = record && record->projectID == kProject;
    if (named && record->key() != workingNames)
        nameReplica(*record);
    working.Restore();
    bool mayChange = false;
    {
        ReplicaMerge merge(file);
        const auto opened = merge.Open(*DatabaseMethods::DB);
        fuzz::Note(QStringLiteral("open %1").arg(int(opened)));
        if (opened == ReplicaMerge::OpenStatus::Opened && !merge.Refusal().isEmpty()) {
            // The program tells the refusal and merges nothing.
            fuzz::Note(QStringLiteral("refused: %1").arg(merge.Refusal()));
            if (named)
                fuzz::Fail("a replica the working database holds the record of was refused:", merge.Refusal());
        } else if (opened == ReplicaMerge::OpenStatus::Opened) {
            ReplicaProgress progress;
            // The hooks as the Replica window sets them; its redraw does nothing here.
            ReplicaMerge::Hooks hooks;
            hooks.step = [] {};
            Answers answers(data, size);
            hooks.askConflict = [&answers](const fw::MessageDialogSpec& question) {
                const ReplicaMerge::Choice choice = answers.Next();
                fuzz::Note(QStringLiteral("asked \"%1\", answered %2").arg(question.message.left(60)).arg(int(choice)));
                return choice;
            };
            const auto result = merge.Run(*DatabaseMethods::DB, progress, hooks);
            fuzz::Note(QStringLiteral("merge %1, %2 tasks, baseline %3: %4")
                           .arg(int(result.status))
                           .arg(result.tasksMerged)
                           .arg(result.baseline)
                           .arg(result.message));
            if (result.status == ReplicaMerge::RunStatus::Failed && result.message.isEmpty())
                fuzz::Fail("a failed merge ends without a message");
            // A merge stopped at a conflict changes nothing, as one that failed.
            mayChange = result.status == ReplicaMerge::RunStatus::Merged;
        }
    }
    if (!working.EndUnchanged() && !mayChange)
        fuzz::Fail("a refused replica, or a merge that failed or stopped, changed the working database");
    return 0;
}
