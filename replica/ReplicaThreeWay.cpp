/*
 * Merges a replica's tasks, and the rows of its other tables, into the working database by
 * comparing fingerprints of both sides with those kept in a baseline. Run first reads both sides
 * into memory, settles a Take for each part or row and puts deletions and conflicts to the hooks;
 * only after the last answer does it write. The plans hold indexes into the row vectors and
 * pointers into m_base, so neither may change once decisions begin. Order matters: field work is
 * indexed before tasks are decided, deletions are answered before rows are decided, and references
 * are placed before rows are applied. The last step works out the next baseline from the plans
 * without reading the tables again.
 */
#include "replica/ReplicaThreeWay.h"

#include "app/store/AVMethods.h"
#include "app/store/ProtectedText.h"
#include "app/store/ScopedProgKey.h"
#include "framework/ReferenceOrder.h"
#include "framework/database/Database.h"
#include "mainwindow/TabCaptions.h"
#include "replica/AddedTaskPlacement.h"
#include "replica/ReplicaProgress.h"
#include "replica/TaskRowTransfer.h"

#include <QSet>
#include <algorithm>
#include <functional>

namespace {

using Baseline = ReplicaBaseline;
using Take = ReplicaMerge::ThreeWay::Take;

// What stands in for a side that held nothing at the baseline: unlike any value now.
Baseline::Fingerprint unlike(Baseline::Fingerprint now) {
    // Flipping every bit can't give the value back, so Decide sees such a side as changed. With
    // both sides unknown to the baseline, equal values end as Same and different ones as Conflict.
    return ~now;
}

// The columns of the list a side's table has, as the engine names them; "NULL" for the others.
QString selectList(const QStringList& wanted, const QStringList& present) {
    // The result keeps the length and order of the wanted list, because the readers fetch values
    // by position. Wanted a, b, c with only a and c present gives "a, NULL, c".
    QStringList out;
    for (const QString& c : wanted)
        out << (present.contains(c, Qt::CaseInsensitive) ? c : QStringLiteral("NULL"));
    return out.join(QStringLiteral(", "));
}

// A reference without a dot comes back whole: lastIndexOf gives -1, so mid starts at 0. "2.3.14"
// gives "14" and "7" gives "7".
QString lastNumber(const QString& reference) {
    return reference.mid(reference.lastIndexOf(QLatin1Char('.')) + 1);
}

// The replica's name on the working connection while the merge writes.
const QString kReplicaSchema = QStringLiteral("mergedReplica");
// Rows one statement writes: the bar moves between statements. Three parameters a row, within the
// engine's limit of 999 in one statement.
constexpr size_t kPicksPerStatement = 300;

// A statement that sets these columns of every home row picked from its replica row; only rows whose
// replica row is there, so that none is set to nothing.
QString updateFromReplica(const QString& table, const QStringList& columns, const QString& extraColumn,
                          const QString& extraValue) {
    // Targets and values are built in step, since the statement pairs them by position.
    QStringList targets = columns, values;
    for (const QString& c : columns)
        values << QStringLiteral("f.") + c;
    // The extra value goes into the statement as an SQL expression, not as a bound parameter, so
    // it can refer to the replica row as f and to the home row as main and the table's name.
    if (!extraColumn.isEmpty()) {
        targets << extraColumn;
        values << extraValue;
    }
    const QString field = kReplicaSchema + QLatin1Char('.') + table;
    return QStringLiteral("UPDATE main.%1 SET (%2) = (SELECT %3 FROM %4 AS f, temp.mergePick AS p WHERE p.home = "
                          "main.%1.rowid AND f.rowid = p.field) WHERE rowid IN (SELECT p.home FROM temp.mergePick AS "
                          "p, %4 AS f WHERE f.rowid = p.field)")
        .arg(table, targets.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")), field);
}

} // namespace

// The baseline is moved in and kept whole until the end: task and row plans point at its entries,
// and buildBaseline copies back those that are to be asked about again.
ReplicaMerge::ThreeWay::ThreeWay(ReplicaMerge& merge, fw::Database& working, ReplicaBaseline baseline,
                                 ReplicaProgress& progress, const Hooks& hooks)
    : m_merge(merge), m_working(working), m_replica(merge.m_replica), m_base(std::move(baseline)), m_progress(progress),
      m_hooks(hooks) {
    // Kept in the form it was read in: its parts compare only with parts taken alike.
    m_merged.textsByContent = m_base.textsByContent;
}

// Each side is compared with its own baseline value, because the two can rightly differ, as when a
// task was renumbered here. With baselines 5 (home) and 7 (field): field still 7 gives Keep
// whatever home holds; home 5 and field 9 gives Field; home 6 and field 6 gives Same; home 6 and
// field 9 gives Conflict.
Take ReplicaMerge::ThreeWay::Decide(Baseline::Fingerprint baseHome, Baseline::Fingerprint home,
                                    Baseline::Fingerprint baseField, Baseline::Fingerprint field) {
    if (field == baseField)
        return Take::Keep;
    if (home == baseHome)
        return Take::Field;
    return home == field ? Take::Same : Take::Conflict;
}

void ReplicaMerge::ThreeWay::progress(int value) {
    // The step hook runs only when the bar really moves. Thirty equal statements over ten points
    // call it ten times, not thirty.
    if (value == m_progress.Value())
        return;
    m_progress.SetValue(value);
    if (m_hooks.step)
        m_hooks.step();
}

// Serves both sides with the same column list and the same text settings, so that the fingerprints
// of home, replica and baseline can be compared. A missing Ardvel table is a failure here, unlike
// a missing table in readRows.
bool ReplicaMerge::ThreeWay::readTasks(fw::Database& db, std::vector<TaskNow>* out) {
    const QStringList present = db.ColumnNames(QStringLiteral("Ardvel"));
    if (present.isEmpty())
        return false;
    // The four fixed columns must stay in front, since the callback below counts on their
    // positions.
    const QString sql = QStringLiteral("SELECT rowid, avTaskID, avReference, avDate1, ") +
                        selectList(Baseline::TaskColumns(), present) +
                        QStringLiteral(" FROM Ardvel WHERE projectID = ? ORDER BY rowid");
    const int count = int(Baseline::TaskColumns().size());
    // Must live until the select is through, because the fingerprints are taken inside its
    // callback.
    const ScopedProgKey key(m_merge.m_identity.projectID);
    return db.SQLSelectEach(sql, {m_merge.m_identity.projectID}, [&](fw::RecordSet& rs) {
        QVariantList values;
        values.reserve(count);
        // Fields are counted from 1 and four fixed columns come first, so part column 0 is field
        // 5.
        for (int i = 0; i < count; ++i)
            values.append(rs.IdxField(5 + i).Value());
        out->push_back({rs.IdxField(1).IntegerValue(), Baseline::TaskKey(rs.IdxField(2).StringValue()),
                        rs.IdxField(3).StringValue(), rs.IdxField(4).StringValue(),
                        Baseline::TaskPartsOf(values, m_base.textsByContent, &m_base.textForms, &m_merged.textForms)});
        return true;
    });
}

// Gives two answers. The return value says whether the merge can go on; readable says whether this
// table can take part. Trouble on the replica's side never stops the merge, it only takes the
// table out; at home a table that is simply absent does the same, but a database error stops
// everything.
bool ReplicaMerge::ThreeWay::readRows(fw::Database& db, int table, bool replicaSide, std::vector<RowNow>* out,
                                      bool* readable) {
    const Baseline::RowTable& t = Baseline::RowTables()[size_t(table)];
    const QString name = QLatin1String(t.name);
    // Each side's columns are remembered, because rowColumns later writes only those that both
    // sides have.
    const QStringList present = db.ColumnNames(name);
    (replicaSide ? m_fieldColumns : m_homeColumns)[size_t(table)] = present;
    *readable = !present.isEmpty();
    if (!*readable)
        return replicaSide || !db.Error();
    const QString sql = QStringLiteral("SELECT rowid, ") + selectList(t.columns, present) + QStringLiteral(" FROM ") +
                        name + QStringLiteral(" WHERE projectID = ? ORDER BY rowid");
    const int count = int(t.columns.size());
    const bool read = db.SQLSelectEach(sql, {m_merge.m_identity.projectID}, [&](fw::RecordSet& rs) {
        QVariantList values;
        values.reserve(count);
        for (int i = 0; i < count; ++i)
            values.append(rs.IdxField(2 + i).Value());
        // For a table that belongs to tasks the task's id must be the first column listed, since
        // the key is taken from value 0.
        out->push_back({rs.IdxField(1).IntegerValue(),
                        t.byTask ? Baseline::TaskKey(values.value(0).toString()) : QString(),
                        Baseline::RowPartsOf(table, values)});
        return true;
    });
    // Rows read before the failure are thrown away: a half-read table would make the remaining
    // rows look deleted.
    if (!read) {
        out->clear();
        *readable = false;
    }
    return read || replicaSide;
}

// Sorts tasks into pairs, added, kept away, deleted here and home only. It needs m_fieldWork
// filled first, as a changed note or other row counts as work on a task that was deleted here.
void ReplicaMerge::ThreeWay::decideTasks() {
    // Several home rows may share a key, so each key holds a list, and a field task is paired
    // below with every one of them.
    for (int i = 0; i < int(m_home.size()); ++i)
        m_homeByKey[m_home[size_t(i)].key].append(i);
    QSet<QString> fieldKeys;
    const size_t parts = Baseline::TaskParts().size();
    for (int f = 0; f < int(m_field.size()); ++f) {
        const TaskNow& field = m_field[size_t(f)];
        fieldKeys.insert(field.key);
        const auto found = m_base.tasks.constFind(field.key);
        const Baseline::Entry* base = found == m_base.tasks.cend() ? nullptr : &*found;
        const QList<int> homes = m_homeByKey.value(field.key);
        if (homes.isEmpty()) {
            // New in the field: it comes back. Deleted at home since: it stays deleted unless the
            // field went on working on it, which the person decides.
            if (!base)
                m_added.push_back(f);
            else if (base->field == field.parts && !m_fieldWork.contains(field.key))
                m_keptAway.push_back(f);
            else
                m_deletedHere.push_back(f);
            continue;
        }
        for (int h : homes) {
            const TaskNow& home = m_home[size_t(h)];
            // Each part starts as Keep and not skipped; ask alone sets the skipped flags.
            TaskPlan plan{h, f, base, std::vector<Take>(parts, Take::Keep), std::vector<bool>(parts, false)};
            for (size_t p = 0; p < parts; ++p) {
                // An entry may have an empty side, for a task that side did not hold then. The
                // size test catches this as well as a baseline with another number of parts, and
                // the part then counts as changed.
                const Baseline::Fingerprint baseHome =
                    base && base->home.size() == parts ? base->home[p] : unlike(home.parts[p]);
                const Baseline::Fingerprint baseField =
                    base && base->field.size() == parts ? base->field[p] : unlike(field.parts[p]);
                plan.takes[p] = Decide(baseHome, home.parts[p], baseField, field.parts[p]);
                // The plan is pushed after this loop, so the present size of m_pairs is the index
                // it will get. A row of -1 marks a conflict between task parts rather than table
                // rows.
                if (plan.takes[p] == Take::Conflict)
                    m_conflicts.push_back({field.key, int(m_pairs.size()), int(p), -1});
            }
            m_pairs.push_back(std::move(plan));
        }
    }
    // Both tasks deleted in the field and tasks new at home end up here; Run tells them apart by
    // the baseline. m_fieldLacks lets decideRows see that their rows are missing along with the
    // task.
    for (int h = 0; h < int(m_home.size()); ++h) {
        if (!fieldKeys.contains(m_home[size_t(h)].key)) {
            m_homeOnly.push_back(h);
            m_fieldLacks.insert(m_home[size_t(h)].key);
        }
    }
}

// Collects, by task key, the field rows that are new or differ from the baseline. Rows deleted in
// the field leave no trace here, since only rows still present are walked.
void ReplicaMerge::ThreeWay::indexFieldRows() {
    const auto& tables = Baseline::RowTables();
    for (size_t t = 0; t < tables.size(); ++t) {
        if (!tables[t].byTask || !m_tableRead[t])
            continue;
        QHash<qint64, const Baseline::Entry*> baseOf;
        // A field rowid of 0 means the replica held no such row, so there is nothing to look up
        // by.
        for (const Baseline::Entry& e : m_base.rows[t])
            if (e.fieldRowid)
                baseOf.insert(e.fieldRowid, &e);
        const std::vector<RowNow>& field = m_fieldRows[t];
        for (int i = 0; i < int(field.size()); ++i) {
            const Baseline::Entry* base = baseOf.value(field[size_t(i)].rowid, nullptr);
            // Rows the field added or changed since the baseline.
            if (!base || base->field != field[size_t(i)].parts)
                m_fieldWork[field[size_t(i)].taskKey].push_back({int(t), i, base == nullptr});
        }
    }
}

// Returns nothing only when the read fails. A missing row or an empty name gives the general
// wording, so a category "Cash" reads as the finding category "Cash", and an empty one as "a
// finding category".
std::optional<QString> ReplicaMerge::ThreeWay::rowCaption(fw::Database& db, int table, qint64 rowid) const {
    // The column a person knows a row by, and how the row is called with it.
    static const char* const kNamedBy[][3] = {
        {"noteCreator", "a note of %1", "a note"},
        {"findingTitle", "a finding titled \"%1\"", "a finding"},
        {"Name", "an attachment named \"%1\"", "an attachment"},
        {"loginName", "an assignment of %1", "an assignment"},
        {"category", "the finding category \"%1\"", "a finding category"},
    };
    if (table < 0 || table >= int(std::size(kNamedBy)))
        return QLatin1String(Baseline::RowTables()[size_t(table)].rowLabel);
    // The table's index picks both the wording and the name in RowTables, so the entries above
    // must stay in the order of that list.
    const char* const* named = kNamedBy[table];
    auto rs = db.SQLSelect(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?")
                               .arg(QLatin1String(named[0]), QLatin1String(Baseline::RowTables()[size_t(table)].name)),
                           {rowid});
    if (!rs)
        return std::nullopt;
    QString value;
    if (rs->RecordCount() > 0) {
        rs->MoveFirst();
        value = rs->IdxField(1).StringValue().trimmed();
    }
    return value.isEmpty() ? QLatin1String(named[2]) : QLatin1String(named[1]).arg(value);
}

// For a task in m_deletedHere the list has at least one line: the task got there because its own
// parts changed or because m_fieldWork holds its key. A caption that can't be read fails the whole
// description.
std::optional<QStringList> ReplicaMerge::ThreeWay::describeFieldWork(int fieldTask) {
    const TaskNow& task = m_field[size_t(fieldTask)];
    QStringList out;
    const auto base = m_base.tasks.constFind(task.key);
    if (base != m_base.tasks.cend() && base->field != task.parts)
        out << QStringLiteral("the task itself was changed");
    for (const FieldWork& w : m_fieldWork.value(task.key)) {
        const std::optional<QString> caption =
            rowCaption(m_replica, w.table, m_fieldRows[size_t(w.table)][size_t(w.row)].rowid);
        if (!caption)
            return std::nullopt;
        out << *caption + (w.added ? QStringLiteral(" was added") : QStringLiteral(" was changed"));
    }
    return out;
}

// Settles the tasks deleted here on which the field went on working. False means either a failure
// or a cancel, and the Stopped status set on cancel is how Run tells them apart. It must run
// before decideRows, which reads the key sets filled here.
bool ReplicaMerge::ThreeWay::askDeleted() {
    QHash<QString, int> fieldTaskAt; // by reference
    // When two field tasks hold one reference, the first in rowid order stands for it.
    for (int f = 0; f < int(m_field.size()); ++f)
        if (!fieldTaskAt.contains(m_field[size_t(f)].reference))
            fieldTaskAt.insert(m_field[size_t(f)].reference, f);
    QSet<int> restored;
    auto restore = [&](int f) -> bool {
        // Its parents deleted here with it come back too, or it would have no place.
        QList<int> chain{f};
        // Climbs the reference one level at a time: from 2.3.1 to 2.3 and then 2. It stops at the
        // first parent that the replica lacks, that is still at home, or that isn't among the
        // tasks quietly kept away; a parent with work of its own gets its own question.
        for (QString parent = AddedTaskPlacement::ParentReference(m_field[size_t(f)].reference); !parent.isEmpty();
             parent = AddedTaskPlacement::ParentReference(parent)) {
            const int p = fieldTaskAt.value(parent, -1);
            if (p < 0 || m_homeByKey.contains(m_field[size_t(p)].key))
                break;
            const auto kept = std::find(m_keptAway.begin(), m_keptAway.end(), p);
            if (kept == m_keptAway.end())
                break;
            // Taken off the list, or buildBaseline would record the parent as deleted here
            // although it comes back.
            m_keptAway.erase(kept);
            // Put in front, so that the result lists the topmost parent first.
            chain.prepend(p);
        }
        for (int c : chain) {
            if (restored.contains(c))
                continue;
            const std::optional<Named> name = m_merge.taskName(m_replica, m_field[size_t(c)].rowid);
            if (!name)
                return false;
            restored.insert(c);
            m_added.push_back(c);
            m_result.restored << name->text();
        }
        return true;
    };
    // Restoring changes m_keptAway and m_added but not the list walked here.
    for (int f : m_deletedHere) {
        const std::optional<Named> name = m_merge.taskName(m_replica, m_field[size_t(f)].rowid);
        const std::optional<QStringList> work = describeFieldWork(f);
        if (!name || !work)
            return false;
        // Without a hook the deletion stands and the field's work is reported as left in the
        // replica.
        const Choice choice = m_hooks.askConflict
                                  ? m_hooks.askConflict(DeletedHereQuestion(name->reference, name->name, *work))
                                  : Choice::Skip;
        if (choice == Choice::Cancel) {
            m_result.status = RunStatus::Stopped;
            return false;
        }
        if (choice == Choice::Merge) {
            if (!restore(f))
                return false;
            continue;
        }
        // The old baseline entry stays for such a task, and its key makes decideRows keep its
        // known rows waiting.
        ++m_result.tasksSkipped;
        m_leftDeleted.push_back(f);
        m_leftDeletedKeys.insert(m_field[size_t(f)].key);
        m_result.leftInReplica << name->text() + QStringLiteral(": ") + work->join(QStringLiteral(", "));
    }
    // Filled only now, because a restored task and its parents join m_added during the questions.
    for (int f : m_added)
        m_addedKeys.insert(m_field[size_t(f)].key);
    return true;
}

// Pairs rows through the rowids the baseline noted for each side, since the same row may have
// different rowids here and in the replica. Entries of the baseline come first, then the field
// rows no entry claims.
void ReplicaMerge::ThreeWay::decideRows(int table) {
    if (!m_tableRead[size_t(table)])
        return;
    const Baseline::RowTable& t = Baseline::RowTables()[size_t(table)];
    const std::vector<RowNow>& home = m_homeRows[size_t(table)];
    const std::vector<RowNow>& field = m_fieldRows[size_t(table)];
    QHash<qint64, int> homeAt, fieldAt;
    for (int i = 0; i < int(home.size()); ++i)
        homeAt.insert(home[size_t(i)].rowid, i);
    for (int i = 0; i < int(field.size()); ++i)
        fieldAt.insert(field[size_t(i)].rowid, i);
    std::vector<bool> fieldSeen(field.size(), false);
    // The key under which ask groups a conflict. It is empty for tables that don't belong to tasks
    // and for rows whose task is not at home; those share one question.
    auto owner = [&](const RowPlan& plan) {
        if (!t.byTask)
            return QString();
        const QString key = plan.home >= 0 ? home[size_t(plan.home)].taskKey : field[size_t(plan.field)].taskKey;
        return m_homeByKey.contains(key) ? key : QString();
    };
    for (const Baseline::Entry& e : m_base.rows[size_t(table)]) {
        RowPlan plan{table};
        plan.base = &e;
        // A rowid of 0 and a row since deleted both give -1. The entry's own parts still tell them
        // apart: empty for a row that was never there, filled for a deleted one.
        plan.home = e.homeRowid ? homeAt.value(e.homeRowid, -1) : -1;
        plan.field = e.fieldRowid ? fieldAt.value(e.fieldRowid, -1) : -1;
        if (plan.field >= 0)
            fieldSeen[size_t(plan.field)] = true;
        const Parts none;
        const Parts& homeNow = plan.home >= 0 ? home[size_t(plan.home)].parts : none;
        const Parts& fieldNow = plan.field >= 0 ? field[size_t(plan.field)].parts : none;
        // Columns are merged one by one only when the table allows it, both sides have the row now
        // and at the baseline, and the counts agree. In every other case the row is one unit with
        // a single Take.
        plan.whole = !(t.partPerColumn && !e.home.empty() && !e.field.empty() && !homeNow.empty() &&
                       !fieldNow.empty() && e.home.size() == homeNow.size() && e.field.size() == fieldNow.size());
        if (plan.whole) {
            // The same order of tests as Decide, on whole rows. A missing row counts as an empty
            // value, so a deletion is a change like others: a row gone from the field and
            // untouched here gives Field, which applyRows carries out as a delete; had it been
            // edited here, it would be a Conflict.
            plan.takes = {fieldNow == e.field   ? Take::Keep
                          : homeNow == e.home   ? Take::Field
                          : homeNow == fieldNow ? Take::Same
                                                : Take::Conflict};
        } else {
            // A change to one column here and to another in the replica both survive, since each
            // column gets its own Take.
            for (size_t p = 0; p < homeNow.size(); ++p)
                plan.takes.push_back(Decide(e.home[p], homeNow[p], e.field[p], fieldNow[p]));
        }
        // Gone on both sides: without a plan it also drops out of the next baseline.
        if (plan.home < 0 && plan.field < 0)
            continue;
        if (t.byTask && plan.whole) {
            // A task deleted in the field is kept here with its rows; one deleted here that comes back
            // from the field comes with its rows, and one left deleted keeps them waiting in the field.
            if (plan.field < 0 && m_fieldLacks.contains(home[size_t(plan.home)].taskKey)) {
                // The rows are missing there because their task is. Left to the test above, an
                // untouched row would give Field and be deleted here.
                plan.takes = {Take::Keep};
            } else if (plan.home < 0 && m_addedKeys.contains(field[size_t(plan.field)].taskKey)) {
                // A row the field didn't touch came out as Keep above, and the task would return
                // without it.
                plan.takes = {Take::Field};
            } else if (plan.home < 0 && m_leftDeletedKeys.contains(field[size_t(plan.field)].taskKey)) {
                plan.takes = {Take::Keep};
                plan.waiting = true;
            }
        }
        plan.skipped.assign(plan.takes.size(), false);
        // The plan is pushed just after, so the present size of m_rows is its index. The task
        // field is -1, as describeConflict tells the two kinds apart by the row.
        for (int p = 0; p < int(plan.takes.size()); ++p)
            if (plan.takes[size_t(p)] == Take::Conflict)
                m_conflicts.push_back({owner(plan), -1, p, int(m_rows.size())});
        m_rows.push_back(std::move(plan));
    }
    // Rows the baseline never saw on the field's side were added there.
    for (int f = 0; f < int(field.size()); ++f) {
        if (fieldSeen[size_t(f)])
            continue;
        RowPlan plan{table};
        plan.base = nullptr;
        plan.field = f;
        // A new row is taken whole. If its task stays away, applyRows leaves it waiting, and with
        // no baseline entry to keep it is found as added again next time.
        plan.takes = {Take::Field};
        plan.skipped = {false};
        m_rows.push_back(std::move(plan));
    }
}

namespace {

// The start of a version, on one line, as a question shows it.
QString excerpt(const std::optional<QString>& text) {
    // No text means there is no row on that side; a row with nothing in it is shown as empty
    // instead, so the person can tell a deletion from a cleared text.
    if (!text)
        return QStringLiteral("(deleted)");
    // Line breaks and runs of spaces become single spaces, which keeps a question's line to one
    // line. A text of 61 characters is then cut to 60 and three dots.
    const QString line = text->simplified();
    if (line.isEmpty())
        return QStringLiteral("(empty)");
    constexpr int kShown = 60;
    return QLatin1Char('"') + (line.size() > kShown ? line.left(kShown) + QStringLiteral("...") : line) +
           QLatin1Char('"');
}

// Tells partText which columns must go through ProtectedText::Read before they can be shown. The
// style columns beside the texts are left out by their ending, and the names are matched by exact
// case.
bool isProtected(const QString& column) {
    return column == QLatin1String("avName") ||
           ((column.startsWith(QLatin1String("workStep")) || column.startsWith(QLatin1String("results"))) &&
            !column.endsWith(QLatin1String("Style")));
}

} // namespace

// Needs m_captions, which ask loads before it describes the first conflict. Part 2 is the first
// text and uses caption 0, so part 4 uses caption 2; parts outside the texts use their own label.
QString ReplicaMerge::ThreeWay::partCaption(int part) const {
    // The texts are known by their tabs' captions, work steps first, then results.
    constexpr int kFirstText = 2;
    if (part >= kFirstText && part < kFirstText + TabCaptions::kCount)
        return QStringLiteral("the tab \"%1\"").arg(m_captions[size_t(part - kFirstText)]);
    return QStringLiteral("the ") + QLatin1String(Baseline::TaskParts()[size_t(part)].label);
}

// Nothing comes back when the read fails or the row is gone, and the merge then fails rather than
// ask with a text missing. Style columns are dropped first, as they hold nothing to read.
std::optional<QString> ReplicaMerge::ThreeWay::partText(fw::Database& db, qint64 rowid, int part) const {
    QStringList columns;
    for (const char* c : Baseline::TaskParts()[size_t(part)].columns)
        if (!QLatin1String(c).endsWith(QLatin1String("Style")))
            columns << QLatin1String(c);
    auto rs = db.SQLSelect(QStringLiteral("SELECT %1 FROM Ardvel WHERE rowid = ?").arg(columns.join(QLatin1Char(','))),
                           {rowid});
    if (!rs || rs->RecordCount() == 0)
        return std::nullopt;
    rs->MoveFirst();
    // Kept in scope until the last value is read below.
    const ScopedProgKey key(m_merge.m_identity.projectID);
    QStringList values;
    for (int i = 0; i < columns.size(); ++i) {
        const QString stored = rs->IdxField(i + 1).StringValue();
        QString value = isProtected(columns.at(i)) ? ProtectedText::Read(stored) : stored.trimmed();
        // A work paper's text is kept with its styles: the person reads the runs' text.
        if (AVMethods::IsStyledTextXML(value))
            value = AVMethods::LoadStyledText(value).value_or(StyledText{}).Text().trimmed();
        // Empty columns are passed over, so no stray commas appear. If all are empty the result is
        // an empty text, which excerpt shows as "(empty)".
        if (!value.isEmpty())
            values << value;
    }
    return values.join(QStringLiteral(", "));
}

// Shows the columns that make sense to a person, which may be more than the one in conflict. The
// part matters only where the entry is null: there the column of that number is shown.
std::optional<QString> ReplicaMerge::ThreeWay::rowText(fw::Database& db, int table, qint64 rowid, int part) const {
    // What a person reads of a row.
    static const char* const kShown[] = {"note",
                                         "findingTitle, findingDetail, recommendation",
                                         "Name, Description",
                                         "loginName, startDate, endDate",
                                         "category",
                                         nullptr};
    const Baseline::RowTable& t = Baseline::RowTables()[size_t(table)];
    // The entries above are picked by the table's index and must follow the order of RowTables.
    const QString columns = kShown[table] ? QLatin1String(kShown[table]) : t.columns.at(part);
    auto rs =
        db.SQLSelect(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(columns, QLatin1String(t.name)), {rowid});
    if (!rs || rs->RecordCount() == 0)
        return std::nullopt;
    rs->MoveFirst();
    QStringList values;
    for (int i = 1; i <= rs->FieldCount(); ++i)
        if (const QString v = rs->IdxField(i).StringValue().trimmed(); !v.isEmpty())
            values << v;
    return values.join(QStringLiteral(", "));
}

// Writes a caption and a line with both versions for one conflict. It returns false only when a
// row that should be there can't be read.
bool ReplicaMerge::ThreeWay::describeConflict(const Conflict& c, QString* caption, QString* both) {
    std::optional<QString> here, there;
    if (c.row < 0) {
        const TaskPlan& plan = m_pairs[size_t(c.task)];
        *caption = partCaption(c.part);
        here = partText(m_working, m_home[size_t(plan.home)].rowid, c.part);
        there = partText(m_replica, m_field[size_t(plan.field)].rowid, c.part);
        if (!here || !there)
            return false;
    } else {
        const RowPlan& plan = m_rows[size_t(c.row)];
        // 0 stands for a side without the row; that side's text then stays unset and is shown as
        // deleted.
        const qint64 homeRowid = plan.home >= 0 ? m_homeRows[size_t(plan.table)][size_t(plan.home)].rowid : 0;
        const qint64 fieldRowid = plan.field >= 0 ? m_fieldRows[size_t(plan.table)][size_t(plan.field)].rowid : 0;
        // In this table the part number is also the tab's number, so it picks the caption
        // directly.
        if (plan.table == Baseline::RowTableIndex(QStringLiteral("Tabs"))) {
            *caption = QStringLiteral("the caption of the tab \"%1\"").arg(m_captions[size_t(c.part)]);
        } else {
            // The caption comes from the home row when there is one, and from the replica's when
            // the row was deleted here.
            const std::optional<QString> named = homeRowid ? rowCaption(m_working, plan.table, homeRowid)
                                                           : rowCaption(m_replica, plan.table, fieldRowid);
            if (!named)
                return false;
            *caption = *named;
        }
        if (homeRowid)
            here = rowText(m_working, plan.table, homeRowid, c.part);
        if (fieldRowid)
            there = rowText(m_replica, plan.table, fieldRowid, c.part);
        // An unset text is right for a missing row but a failure for one that has a rowid.
        if ((homeRowid && !here) || (fieldRowid && !there))
            return false;
    }
    *both = QStringLiteral("here %1, in the replica %2").arg(excerpt(here), excerpt(there));
    return true;
}

// Turns each remaining Conflict into Field or Keep, so that no conflict is left when the writing
// starts. As in askDeleted, false means a cancel if the status is Stopped and a failure otherwise.
bool ReplicaMerge::ThreeWay::ask() {
    // One question per task, however many of its parts and rows conflict, in the replica's order.
    QStringList owners;
    // The hash finds the group and the list keeps the order in which owners first appear, which
    // the hash would lose.
    QHash<QString, std::vector<int>> byOwner;
    for (int i = 0; i < int(m_conflicts.size()); ++i) {
        const QString& owner = m_conflicts[size_t(i)].owner;
        if (!byOwner.contains(owner))
            owners << owner;
        byOwner[owner].push_back(i);
    }
    if (!owners.isEmpty())
        m_captions = TabCaptions::Load(&m_working, m_merge.m_identity.projectID);
    for (const QString& owner : owners) {
        // Used when the owner is empty, that is for conflicts not tied to a task at home.
        Named name{m_merge.m_identity.projectID, QStringLiteral("tab captions and finding categories")};
        if (!owner.isEmpty()) {
            const std::optional<Named> read =
                m_merge.taskName(m_working, m_home[size_t(m_homeByKey.value(owner).first())].rowid);
            if (!read)
                return false;
            name = *read;
        }
        QStringList what, differences;
        for (int i : byOwner.value(owner)) {
            QString caption, both;
            if (!describeConflict(m_conflicts[size_t(i)], &caption, &both))
                return false;
            if (!what.contains(caption)) {
                what << caption;
                differences << caption + QStringLiteral(": ") + both;
            }
        }
        // Without a hook each conflict is skipped, so home stays as it is and the question returns
        // at the next merge.
        const Choice choice = m_hooks.askConflict
                                  ? m_hooks.askConflict(ConflictQuestion(name.reference, name.name, differences))
                                  : Choice::Skip;
        // Answers given so far have changed only the plans in memory.
        if (choice == Choice::Cancel) {
            m_result.status = RunStatus::Stopped;
            return false;
        }
        for (int i : byOwner.value(owner)) {
            const Conflict& c = m_conflicts[size_t(i)];
            Take& take = c.row >= 0 ? m_rows[size_t(c.row)].takes[size_t(c.part)]
                                    : m_pairs[size_t(c.task)].takes[size_t(c.part)];
            // One answer covers all of the owner's conflicts. Parts that did not conflict keep the
            // Take they had, so a skipped task can still receive other changes from the field.
            take = choice == Choice::Merge ? Take::Field : Take::Keep;
            // Keep alone would count as settled. The flag makes buildBaseline keep the old
            // fingerprints, so that the conflict shows up again.
            if (choice != Choice::Merge)
                (c.row >= 0 ? m_rows[size_t(c.row)].skipped : m_pairs[size_t(c.task)].skipped)[size_t(c.part)] = true;
        }
        const QString named = name.text() + QStringLiteral(": ") + what.join(QStringLiteral(", "));
        if (choice == Choice::Merge) {
            m_result.replaced << named;
        } else {
            ++m_result.tasksSkipped;
            m_result.skipped << named;
        }
    }
    return true;
}

// The update and insert statements join home and replica rows on one connection, so this must
// succeed before applyTasks.
bool ReplicaMerge::ThreeWay::attachReplica() {
    m_attached = m_working.Attach(m_replica, kReplicaSchema);
    return m_attached;
}

void ReplicaMerge::ThreeWay::detachReplica() {
    // Nothing to undo if attaching failed or it was detached already.
    if (m_attached)
        m_working.Detach(kReplicaSchema);
    m_attached = false;
}

// Gives the next writes a piece of the bar, with nothing done yet. The total counts picks, not
// statements; applyRows sets its own once it has sorted its rows.
void ReplicaMerge::ThreeWay::beginStretch(int from, int to, size_t total) {
    m_stretch = {from, to, 0, total};
}

// Loads one batch of row pairs into the temp table that the write statements join with. The unique
// home column allows a home row once per batch, which is why grouped sets repeated ones apart. The
// count must be at least 1, or the VALUES list would be empty; writePicks sees to that.
bool ReplicaMerge::ThreeWay::fillPicks(const Pick* picks, size_t count, qint64 firstSeq) {
    if (!m_pickTable) {
        if (!m_working.SQLExecute(QStringLiteral("CREATE TEMP TABLE mergePick (seq INTEGER PRIMARY KEY, home "
                                                 "INTEGER UNIQUE, field INTEGER)")))
            return false;
        // From here on each batch empties the table and uses it again, and Run knows that it has
        // to drop it.
        m_pickTable = true;
    } else if (!m_working.SQLExecute(QStringLiteral("DELETE FROM temp.mergePick"))) {
        return false;
    }
    QString values;
    QVariantList params;
    for (size_t i = 0; i < count; ++i) {
        values += i == 0 ? QStringLiteral("(?, ?, ?)") : QStringLiteral(", (?, ?, ?)");
        // No home row (an insert): NULL, which the unique index lets stand many times.
        params << firstSeq + qint64(i) << (picks[i].home ? QVariant(picks[i].home) : QVariant()) << picks[i].field;
    }
    return m_working.SQLExecute(QStringLiteral("INSERT INTO temp.mergePick (seq, home, field) VALUES ") + values,
                                params);
}

// Runs the group's statement once per batch. 700 picks go as 300, 300 and 100, with sequence
// numbers starting at 1, 301 and 601; a full batch binds 900 parameters. The numbers run on across
// batches because the inserts work out their rowids from them.
bool ReplicaMerge::ThreeWay::writePicks(const PickGroup& group, const QVariantList& params) {
    for (size_t at = 0; at < group.picks.size(); at += kPicksPerStatement) {
        const size_t count = std::min(kPicksPerStatement, group.picks.size() - at);
        if (!fillPicks(&group.picks[at], count, qint64(at) + 1) || !m_working.SQLExecute(group.sql, params))
            return false;
        // A replica row the statement did not find: no error, but the merge is not whole.
        if (group.counted && m_working.RowsChanged() != qint64(count))
            return false;
        m_stretch.done += count;
        // With a stretch from 50 to 60 and 300 of 600 picks done this gives 50 + 10 * 300 / 600 =
        // 55. The lower bound of 1 keeps an empty total from dividing by zero.
        progress(m_stretch.from + int(qint64(m_stretch.to - m_stretch.from) * qint64(m_stretch.done) /
                                      qint64(std::max<size_t>(m_stretch.total, 1))));
    }
    return true;
}

// Puts picks that share a key, and so a statement, into one group. A home row picked more than
// once gets a group for each pick: for homes 4, 4 and 9 under one key the groups are {4}, {4} and
// {9}. These run in the order of the picks, so the last one's values stand.
std::vector<ReplicaMerge::ThreeWay::PickGroup>
ReplicaMerge::ThreeWay::grouped(const std::vector<std::pair<QString, Pick>>& picks,
                                const std::function<QString(const QString&)>& sqlOf, bool counted) {
    QHash<qint64, int> homes;
    for (const auto& p : picks)
        if (p.second.home)
            ++homes[p.second.home];
    std::vector<PickGroup> out;
    QHash<QString, size_t> at;
    for (const auto& [key, pick] : picks) {
        if (pick.home && homes.value(pick.home) > 1) {
            out.push_back({sqlOf(key), {pick}, counted});
            continue;
        }
        auto found = at.constFind(key);
        if (found == at.cend()) {
            // The map holds a position in out, not a pointer, because out may move its elements as
            // it grows.
            found = at.insert(key, out.size());
            out.push_back({sqlOf(key), {}, counted});
        }
        out[*found].picks.push_back(pick);
    }
    return out;
}

// Writes the parts taken from the replica, with one statement per combination of parts. The
// reference is left to placeReferences, as it may have to change to fit the tree.
bool ReplicaMerge::ThreeWay::applyTasks() {
    const std::vector<Baseline::Part>& parts = Baseline::TaskParts();
    std::vector<std::pair<QString, Pick>> picks;
    for (const TaskPlan& plan : m_pairs) {
        if (std::find(plan.takes.begin(), plan.takes.end(), Take::Field) == plan.takes.end())
            continue;
        // The parts taken, as the key of the statement that writes them.
        QString taken;
        // One digit per part, in their order. For three parts with takes Keep, Field, Field, the
        // last being the reference, the key is "010".
        for (size_t p = 0; p < plan.takes.size(); ++p)
            taken += plan.takes[p] == Take::Field && int(p) != Baseline::kReferencePart ? QLatin1Char('1')
                                                                                        : QLatin1Char('0');
        // A task with nothing but its reference taken needs no statement here, yet it still counts
        // as brought back below.
        if (taken.contains(QLatin1Char('1')))
            picks.push_back({taken, {m_home[size_t(plan.home)].rowid, m_field[size_t(plan.field)].rowid}});
        m_broughtBack.insert(m_home[size_t(plan.home)].key);
        if (m_hooks.replicaWins)
            m_hooks.replicaWins();
    }
    // Turns the digits back into column names; a part may cover several columns.
    const auto sqlOf = [&parts](const QString& taken) {
        QStringList columns;
        for (qsizetype p = 0; p < taken.size(); ++p)
            if (taken.at(p) == QLatin1Char('1'))
                for (const char* c : parts[size_t(p)].columns)
                    columns << QLatin1String(c);
        // The task was last saved when the later of the two sides saved it.
        return updateFromReplica(QStringLiteral("Ardvel"), columns, QStringLiteral("avDate1"),
                                 QStringLiteral("CASE WHEN main.Ardvel.avDate1 IS NULL OR main.Ardvel.avDate1 < "
                                                "f.avDate1 THEN f.avDate1 ELSE main.Ardvel.avDate1 END"));
    };
    beginStretch(50, 60, picks.size());
    // Counted, so each pick has to change exactly one home row or the merge fails.
    for (const PickGroup& group : grouped(picks, sqlOf, true))
        if (!writePicks(group, {}))
            return false;
    return true;
}

// Every task of the merge gets its reference from its parent's, so that the tree stays whole and
// no reference is held twice: a task keeps its number under its parent where that is free, then
// its number at home, then takes the next after the parent's last subtask. Tasks whose reference
// nobody changed are placed first, so they keep theirs.
bool ReplicaMerge::ThreeWay::placeReferences() {
    // One task of the merged tree. A home task has a field index only when it takes its reference
    // from the field; an added task has no home index.
    struct Node {
        int home = -1, field = -1; // the task row on each side; field alone: added
        QString wanted;
        bool fromField = false;
        int state = 0;  // 1 being placed, 2 placed
        QString placed; // empty: left out
    };
    std::vector<Node> nodes;
    QHash<int, int> fieldTaken; // field task -> its pair's home row, for reference changes
    // Looked up by home index; the value is the field task whose reference the home task takes
    // over.
    for (const TaskPlan& plan : m_pairs)
        if (plan.takes[Baseline::kReferencePart] == Take::Field)
            fieldTaken.insert(plan.home, plan.field);
    // Two ways to find a parent: by its reference at home, or by its key when the wanted reference
    // comes from the field.
    QHash<QString, int> homeNodeOf, keyNode;
    for (int h = 0; h < int(m_home.size()); ++h) {
        Node n;
        n.home = h;
        n.field = fieldTaken.value(h, -1);
        n.fromField = n.field >= 0;
        n.wanted = n.fromField ? m_field[size_t(n.field)].reference : m_home[size_t(h)].reference;
        // Where two home tasks hold the same reference or key, the first one stands for it as a
        // parent.
        if (!homeNodeOf.contains(m_home[size_t(h)].reference))
            homeNodeOf.insert(m_home[size_t(h)].reference, int(nodes.size()));
        if (!keyNode.contains(m_home[size_t(h)].key))
            keyNode.insert(m_home[size_t(h)].key, int(nodes.size()));
        nodes.push_back(n);
    }
    for (int f : m_added) {
        Node n;
        n.field = f;
        n.fromField = true;
        n.wanted = m_field[size_t(f)].reference;
        keyNode.insert(m_field[size_t(f)].key, int(nodes.size()));
        nodes.push_back(n);
    }
    // The same reference may belong to different tasks on the two sides, so a parent named by the
    // field is traced from its reference to its key and then to its node.
    QHash<QString, QString> fieldKeyOf;
    for (const TaskNow& t : m_field)
        if (!fieldKeyOf.contains(t.reference))
            fieldKeyOf.insert(t.reference, t.key);

    // Starts with no reference handed out, since the home tasks too are placed afresh, through
    // this same object.
    AddedTaskPlacement placement({});
    // Places a task's parent first, through recursion, and then the task under wherever the parent
    // landed. State 1 marks a task whose parent is still being placed, which is how a loop is
    // noticed instead of recursing without end.
    std::function<void(int)> place = [&](int i) {
        Node& n = nodes[size_t(i)];
        if (n.state != 0) {
            // A tree that loops through the two sides: the task stays where it is at home.
            if (n.state == 1 && n.home >= 0 && n.placed.isEmpty()) {
                const QString& at = m_home[size_t(n.home)].reference;
                n.placed = placement.Place(AddedTaskPlacement::ParentReference(at), at);
            }
            return;
        }
        n.state = 1;
        const QString parentRef = AddedTaskPlacement::ParentReference(n.wanted);
        // -1 means a top-level task, -2 a parent that can't be found, and 0 or more is the
        // parent's node.
        int parent = -1;
        if (!parentRef.isEmpty())
            parent = n.fromField ? keyNode.value(fieldKeyOf.value(parentRef), -2) : homeNodeOf.value(parentRef, -2);
        if (parent >= 0)
            place(parent);
        if (!nodes[size_t(i)].placed.isEmpty()) // placed meanwhile, by a loop back to it
            return;
        const bool parentPlaced = parent == -1 || (parent >= 0 && !nodes[size_t(parent)].placed.isEmpty());
        Node& self = nodes[size_t(i)];
        // With no parent to stand under, a home task goes back to its home reference. An added
        // task keeps an empty placed and is left out of the merge.
        if (!parentPlaced) {
            if (self.home >= 0) {
                const QString& at = m_home[size_t(self.home)].reference;
                self.placed = placement.Place(AddedTaskPlacement::ParentReference(at), at);
            }
            self.state = 2;
            return;
        }
        const QString parentPlacedRef = parent >= 0 ? nodes[size_t(parent)].placed : QString();
        QString number = self.wanted;
        // Only the last number of the wanted reference counts; the rest comes from where the
        // parent now is. Wanting 1.4 with the parent placed at 3.2 gives 3.2.4.
        const QString wantedRef =
            parentPlacedRef.isEmpty() ? lastNumber(number) : parentPlacedRef + QLatin1Char('.') + lastNumber(number);
        // Its number at home, when the one it was given in the field is held under its parent.
        if (self.home >= 0 && placement.Taken(wantedRef))
            number = m_home[size_t(self.home)].reference;
        self.placed = placement.Place(parentPlacedRef, number);
        // No place under the new parent: a home task tries its old reference instead, while an
        // added one stays unplaced.
        if (self.placed.isEmpty() && self.home >= 0) {
            const QString& at = m_home[size_t(self.home)].reference;
            self.placed = placement.Place(AddedTaskPlacement::ParentReference(at), at);
        }
        self.state = 2;
    };
    // Indexes are sorted rather than the nodes, because the maps above hold node positions.
    std::vector<int> order(nodes.size());
    for (int i = 0; i < int(nodes.size()); ++i)
        order[size_t(i)] = i;
    // 0 for home tasks with their own reference, 1 for home tasks that take the field's, 2 for
    // added ones. The lower rank picks its number first, though a parent is pulled forward by its
    // child.
    auto rank = [&](int i) { return nodes[size_t(i)].home < 0 ? 2 : nodes[size_t(i)].fromField ? 1 : 0; };
    // Within a rank, parents first, and siblings in the order of their numbers, so that of two
    // tasks wanting one number the lower-numbered keeps it whatever the rows' order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (rank(a) != rank(b))
            return rank(a) < rank(b);
        const int depthA = AddedTaskPlacement::Depth(nodes[size_t(a)].wanted);
        const int depthB = AddedTaskPlacement::Depth(nodes[size_t(b)].wanted);
        if (depthA != depthB)
            return depthA < depthB;
        return fw::ReferenceLess(nodes[size_t(a)].wanted, nodes[size_t(b)].wanted);
    });
    for (int i : order)
        place(i);

    for (const Node& n : nodes) {
        if (n.home >= 0) {
            const TaskNow& home = m_home[size_t(n.home)];
            // The first home row with a key speaks for it here; m_homePlaced keeps the place of
            // each row separately, for the baseline.
            if (!m_placedReference.contains(home.key))
                m_placedReference.insert(home.key, n.placed);
            m_homePlaced.insert(n.home, n.placed);
            if (n.placed != home.reference) {
                // The depth follows from the reference, so both are written together.
                if (!m_working.SQLExecute(
                        QStringLiteral("UPDATE Ardvel SET avReference = ?, avDepth = ? WHERE rowid = ?"),
                        {n.placed, AddedTaskPlacement::Depth(n.placed), home.rowid}))
                    return false;
                const std::optional<Named> name = m_merge.taskName(m_working, home.rowid);
                if (!name)
                    return false;
                m_result.renumbered << home.reference + QStringLiteral(" -- ") + name->name + QStringLiteral(": now ") +
                                           n.placed;
            }
            if (n.fromField && n.placed != home.reference)
                m_broughtBack.insert(home.key);
            continue;
        }
        const TaskNow& field = m_field[size_t(n.field)];
        // Such a task is named in the result. It gets no placed reference, so applyRows leaves its
        // rows waiting, and Run does not mark the merge as done.
        if (n.placed.isEmpty()) {
            const std::optional<Named> name = m_merge.taskName(m_replica, field.rowid);
            if (!name)
                return false;
            m_result.leftOut << name->text();
            continue;
        }
        // The whole row is read, as it is handed on to be inserted under its new reference.
        auto row = m_replica.SQLSelect(QStringLiteral("SELECT * FROM Ardvel WHERE rowid = ?"), {field.rowid});
        if (!row || row->RecordCount() == 0)
            return false;
        row->MoveFirst();
        if (!TaskRowTransfer::Insert(m_working, *row, n.placed))
            return false;
        if (n.placed != field.reference) {
            const std::optional<Named> name = m_merge.taskName(m_replica, field.rowid);
            if (!name)
                return false;
            m_result.renumbered << field.reference + QStringLiteral(" -- ") + name->name + QStringLiteral(": now ") +
                                       n.placed;
        }
        // This entry makes taskAtHome true for the task, so its rows may follow in applyRows.
        m_placedReference.insert(field.key, n.placed);
        m_addedReference.insert(n.field, n.placed);
        ++m_result.tasksAdded;
    }
    return true;
}

// Meaningful only after placeReferences. A key with an empty reference counts as not at home.
bool ReplicaMerge::ThreeWay::taskAtHome(const QString& key) const {
    return m_placedReference.contains(key) && !m_placedReference.value(key).isEmpty();
}

// Lists columns that both sides have, in the table's order, since a statement naming a column that
// one side lacks would fail. With takenOnly it narrows them to those whose Take is Field; a whole
// row has one Take for all its columns.
QStringList ReplicaMerge::ThreeWay::rowColumns(const RowPlan& plan, bool takenOnly) const {
    const Baseline::RowTable& t = Baseline::RowTables()[size_t(plan.table)];
    QStringList columns;
    for (int i = 0; i < t.columns.size(); ++i) {
        const QString& c = t.columns.at(i);
        const Take take = plan.whole ? plan.takes[0] : plan.takes[size_t(i)];
        if ((!takenOnly || take == Take::Field) && m_homeColumns[size_t(plan.table)].contains(c, Qt::CaseInsensitive) &&
            m_fieldColumns[size_t(plan.table)].contains(c, Qt::CaseInsensitive))
            columns << c;
    }
    return columns;
}

// Sorts the table's plans into deletes, updates and inserts, runs them in that order, and notes in
// each plan the rowid its row has at home afterwards, which buildBaseline needs.
bool ReplicaMerge::ThreeWay::applyRows(int table) {
    const Baseline::RowTable& t = Baseline::RowTables()[size_t(table)];
    const QString name = QLatin1String(t.name);
    std::vector<std::pair<QString, Pick>> deletes, updates, inserts;
    std::vector<RowPlan*> inserted;
    for (RowPlan& plan : m_rows) {
        if (plan.table != table)
            continue;
        const RowNow* home = plan.home >= 0 ? &m_homeRows[size_t(table)][size_t(plan.home)] : nullptr;
        const RowNow* field = plan.field >= 0 ? &m_fieldRows[size_t(table)][size_t(plan.field)] : nullptr;
        // Set before the test below, so that rows left alone also carry their rowid into the
        // baseline.
        plan.newHomeRowid = home ? home->rowid : 0;
        const bool taken = std::find(plan.takes.begin(), plan.takes.end(), Take::Field) != plan.takes.end();
        if (!taken)
            continue;
        const QString owner = t.byTask ? (field ? field->taskKey : home->taskKey) : QString();
        // Field taken with no row there means that it was deleted in the replica, so the home row
        // goes too.
        if (!field) {
            deletes.push_back({QString(), {home->rowid, 0}});
            plan.newHomeRowid = 0;
        } else if (home) {
            // The joined names serve as the grouping key and are split again by updateOf, so rows
            // with the same columns taken share a statement.
            const QStringList columns = rowColumns(plan, true);
            if (!columns.isEmpty())
                updates.push_back({columns.join(QLatin1Char(',')), {home->rowid, field->rowid}});
        } else {
            // A row of a task that did not come back waits for it.
            if (t.byTask && !taskAtHome(field->taskKey)) {
                plan.waiting = true;
                continue;
            }
            inserts.push_back({QString(), {0, field->rowid}});
            // Pointers into m_rows, good because that vector does not grow during this method.
            inserted.push_back(&plan);
        }
        // Only tasks that were already here are counted as merged; new ones were counted as added.
        if (!owner.isEmpty() && m_homeByKey.contains(owner))
            m_broughtBack.insert(owner);
    }
    // Run began this stretch with a total of 0, as the number of rows is known only now.
    m_stretch.total = deletes.size() + updates.size() + inserts.size();
    const auto deleteOf = [&name](const QString&) {
        return QStringLiteral("DELETE FROM main.%1 WHERE rowid IN (SELECT home FROM temp.mergePick)").arg(name);
    };
    const auto updateOf = [&name](const QString& columns) {
        return updateFromReplica(name, columns.split(QLatin1Char(',')), QString(), QString());
    };
    // Not counted, so a delete that finds fewer rows than picks is no failure, unlike the updates
    // and inserts.
    for (const PickGroup& group : grouped(deletes, deleteOf, false))
        if (!writePicks(group, {}))
            return false;
    for (const PickGroup& group : grouped(updates, updateOf, true))
        if (!writePicks(group, {}))
            return false;
    if (inserts.empty())
        return true;
    // New rows get the ids the engine would give them one by one, in the replica's order, so the
    // baseline knows each one.
    auto last = m_working.SQLSelect(QStringLiteral("SELECT max(rowid) FROM main.") + name);
    if (!last || last->RecordCount() != 1)
        return false;
    last->MoveFirst();
    const qint64 before = last->IdxField(1).IntegerValue();
    // Released before the inserts write to the same table.
    last.reset();
    // A stand-alone plan with one Take, just to ask rowColumns for the columns both sides share.
    RowPlan probe{table};
    probe.takes = {Take::Field};
    const QStringList columns = rowColumns(probe, false);
    if (columns.isEmpty())
        return false;
    QStringList values;
    for (const QString& c : columns)
        values << QStringLiteral("f.") + c;
    // The new rowid is the highest one before plus the sequence number: after 40, the first three
    // rows get 41, 42 and 43. The first parameter is that highest rowid, the second the project.
    const QString insert =
        QStringLiteral("INSERT INTO main.%1 (rowid, projectID, %2) SELECT ?1 + p.seq, ?2, %3 FROM "
                       "temp.mergePick AS p, %4.%1 AS f WHERE f.rowid = p.field ORDER BY p.seq")
            .arg(name, columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")), kReplicaSchema);
    // All inserts have the same empty key and no home row, so they form one group, and their
    // sequence numbers match the order of the inserted plans.
    for (const PickGroup& group : grouped(
             inserts, [&insert](const QString&) { return insert; }, true))
        if (!writePicks(group, {before, m_merge.m_identity.projectID}))
            return false;
    // The same sum as in the statement; the index starts at 0 and the sequence at 1, hence the
    // extra one.
    for (size_t i = 0; i < inserted.size(); ++i)
        inserted[i]->newHomeRowid = before + qint64(i) + 1;
    return true;
}

// Works out what each side holds after the merge from the plans and the places given out, so it
// must run after applyRows. An entry's two sides may differ, and the next merge compares each with
// its own.
void ReplicaMerge::ThreeWay::buildBaseline() {
    m_merged.replica = m_base.replica;
    m_merged.made = m_base.made;
    const size_t parts = Baseline::TaskParts().size();
    // Works on a copy, so the parts read from the tables stay as they are.
    auto withReference = [](Parts p, const QString& reference) {
        p[Baseline::kReferencePart] = Baseline::Of(reference);
        return p;
    };
    for (const TaskPlan& plan : m_pairs) {
        const TaskNow& home = m_home[size_t(plan.home)];
        const TaskNow& field = m_field[size_t(plan.field)];
        // When a key has several pairs, the first one gives the entry.
        if (m_merged.tasks.contains(field.key))
            continue;
        Baseline::Entry e;
        e.field = field.parts;
        e.home = home.parts;
        // A part taken from the field now holds the field's value at home too.
        for (size_t p = 0; p < parts; ++p) {
            if (plan.takes[p] == Take::Field)
                e.home[p] = field.parts[p];
            // A part skipped keeps what the baseline held on both sides, so it is asked about again.
            if (plan.skipped[p]) {
                e.home[p] = plan.base && plan.base->home.size() == parts ? plan.base->home[p] : 0;
                e.field[p] = plan.base && plan.base->field.size() == parts ? plan.base->field[p] : 0;
            }
        }
        // The home side gets the reference really given. If the field holds 2.5 and the task was
        // placed at 2.7, the entry keeps both, and the next merge sees no change on either side.
        if (!plan.skipped[Baseline::kReferencePart])
            e.home[Baseline::kReferencePart] = Baseline::Of(m_homePlaced.value(plan.home));
        m_merged.tasks.insert(field.key, e);
    }
    for (int f : m_added) {
        const TaskNow& field = m_field[size_t(f)];
        // Only tasks that found a place get a fresh entry. A restored one left out keeps its old
        // entry, and one new in the field gets none, so it is new again at the next merge.
        if (m_addedReference.contains(f)) {
            m_merged.tasks.insert(field.key, {withReference(field.parts, m_addedReference.value(f)), field.parts});
        } else if (const auto base = m_base.tasks.constFind(field.key); base != m_base.tasks.cend()) {
            m_merged.tasks.insert(field.key, *base);
        }
    }
    // An empty home side and the field's present parts: while the field leaves the task alone, it
    // stays deleted without a question.
    for (int f : m_keptAway)
        m_merged.tasks.insert(m_field[size_t(f)].key, {Parts(), m_field[size_t(f)].parts});
    // Left deleted with work in the field: asked about again at the next merge.
    for (int f : m_leftDeleted)
        if (const auto base = m_base.tasks.constFind(m_field[size_t(f)].key); base != m_base.tasks.cend())
            m_merged.tasks.insert(m_field[size_t(f)].key, *base);
    // Tasks known to the baseline that the field no longer has. The empty field side keeps Run
    // from reporting the same deletion again next time.
    for (int h : m_homeOnly) {
        const TaskNow& home = m_home[size_t(h)];
        if (m_base.tasks.contains(home.key) && !m_merged.tasks.contains(home.key))
            m_merged.tasks.insert(home.key, {withReference(home.parts, m_homePlaced.value(h)), Parts()});
    }

    // A table that took no part keeps its old entries, so changes made meanwhile are still found
    // once it can be read.
    for (size_t t = 0; t < m_merged.rows.size(); ++t)
        if (!m_tableRead[t])
            m_merged.rows[t] = m_base.rows[t];
    for (const RowPlan& plan : m_rows) {
        const Parts none;
        const Parts& homeNow = plan.home >= 0 ? m_homeRows[size_t(plan.table)][size_t(plan.home)].parts : none;
        const Parts& fieldNow = plan.field >= 0 ? m_fieldRows[size_t(plan.table)][size_t(plan.field)].parts : none;
        if (plan.waiting || (plan.whole && plan.skipped[0])) {
            // Asked about again, or brought back with its task, at the next merge.
            if (plan.base)
                m_merged.rows[size_t(plan.table)].push_back(*plan.base);
            continue;
        }
        Baseline::Entry e;
        // The rowid noted by applyRows: the old one, the one newly given out, or 0 when the row is
        // not at home.
        e.homeRowid = plan.newHomeRowid;
        e.fieldRowid = plan.field >= 0 ? m_fieldRows[size_t(plan.table)][size_t(plan.field)].rowid : 0;
        e.field = fieldNow;
        if (plan.whole) {
            e.home = plan.takes[0] == Take::Field ? fieldNow : homeNow;
        } else {
            e.home = homeNow;
            for (size_t p = 0; p < plan.takes.size(); ++p) {
                if (plan.takes[p] == Take::Field)
                    e.home[p] = fieldNow[p];
                if (plan.skipped[p]) {
                    // The base can be used without a test here, as plans are split by column only
                    // when they come from a baseline entry.
                    e.home[p] = plan.base->home[p];
                    e.field[p] = plan.base->field[p];
                }
            }
        }
        if (e.homeRowid == 0)
            e.home.clear();
        // An entry with nothing on either side would never match a row again.
        if (e.home.empty() && e.field.empty())
            continue;
        m_merged.rows[size_t(plan.table)].push_back(std::move(e));
    }
}

// Carries out the whole merge in order. Failures leave through failed; a cancel returns the result
// with its Stopped status. Writing starts with applyTasks and is made final by the one Commit at
// the end.
ReplicaMerge::RunResult ReplicaMerge::ThreeWay::Run() {
    progress(0);
    if (!readTasks(m_working, &m_home) || !readTasks(m_replica, &m_field))
        return failed(m_working, m_replica);
    // The forms kept before stay, so that a merge with nothing new stores the baseline it read;
    // once they far outnumber the texts held now, only these are kept.
    if (m_base.textForms.size() <= qsizetype(32 * (m_home.size() + m_field.size()) + 4096))
        m_merged.textForms.insert(m_base.textForms);
    progress(20);
    const size_t tables = Baseline::RowTables().size();
    m_homeRows.resize(tables);
    m_fieldRows.resize(tables);
    m_homeColumns.resize(tables);
    m_fieldColumns.resize(tables);
    // Every table counts as read until one of its sides says otherwise.
    m_tableRead.assign(tables, true);
    for (size_t t = 0; t < tables; ++t) {
        bool homeReadable = true, fieldReadable = true;
        if (!readRows(m_working, int(t), false, &m_homeRows[t], &homeReadable) ||
            !readRows(m_replica, int(t), true, &m_fieldRows[t], &fieldReadable))
            return failed(m_working, m_replica);
        // A table one side cannot give is left as it is at home, and named.
        if (!homeReadable || !fieldReadable) {
            m_tableRead[t] = false;
            m_result.unmergedTables << QLatin1String(Baseline::RowTables()[t].name);
        }
    }
    progress(40);
    // Must come before decideTasks, which looks for field work on tasks deleted here.
    indexFieldRows();
    decideTasks();
    if (!askDeleted()) {
        if (m_result.status == RunStatus::Stopped) {
            progress(0);
            return m_result;
        }
        return failed(m_working, m_replica);
    }
    // Must follow askDeleted: whether a row comes, stays or waits depends on which tasks return.
    for (size_t t = 0; t < tables; ++t)
        decideRows(int(t));
    // Reports tasks the field deleted and home keeps. Those unknown to the baseline are new here,
    // and those with an empty field side were reported before.
    for (int h : m_homeOnly) {
        const auto base = m_base.tasks.constFind(m_home[size_t(h)].key);
        if (base == m_base.tasks.cend() || base->field.empty())
            continue;
        const std::optional<Named> name = m_merge.taskName(m_working, m_home[size_t(h)].rowid);
        if (!name)
            return failed(m_working, m_replica);
        m_result.keptDeleted << name->text();
    }
    progress(50);
    if (!ask()) {
        if (m_result.status == RunStatus::Stopped) {
            // Nothing was done, and the bar says so.
            m_working.Rollback();
            progress(0);
            return m_result;
        }
        return failed(m_working, m_replica);
    }
    // Detached again once the merge is committed or undone: the replica's connection writes the
    // baseline into it after.
    struct DetachAtEnd {
        ThreeWay& merge;
        ~DetachAtEnd() { merge.detachReplica(); }
    } detachAtEnd{*this};
    // All questions are answered by now, so no one is asked anything while the database is being
    // written.
    if (!attachReplica() || !applyTasks())
        return failed(m_working, m_replica);
    progress(60);
    // Before the rows, because applyRows brings in a task's rows only when the task has a place
    // here.
    if (!placeReferences())
        return failed(m_working, m_replica);
    progress(70);
    for (size_t t = 0; t < tables; ++t) {
        // Shares the points from 70 to 90 among the tables: with five of them, the one at index 2
        // gets 78 to 82.
        beginStretch(70 + int(20 * t / tables), 70 + int(20 * (t + 1) / tables), 0);
        if (m_tableRead[t] && !applyRows(int(t)))
            return failed(m_working, m_replica);
    }
    progress(90);
    buildBaseline();
    // Counts distinct keys, so a task that got both parts and rows from the replica counts once.
    m_result.tasksMerged = int(m_broughtBack.size());
    // Tasks without a place or tables that could not be merged leave the replica unmarked. Skipped
    // conflicts do not.
    const bool whole = m_result.leftOut.isEmpty() && m_result.unmergedTables.isEmpty();
    // Each step runs only if the one before succeeded, so Commit is reached last, and the new
    // baseline is committed together with the data it describes. The temp table is dropped because
    // the connection outlives this object, and another merge on it would create the table anew.
    if ((m_pickTable && !m_working.SQLExecute(QStringLiteral("DROP TABLE temp.mergePick"))) ||
        !m_merged.Store(m_working, m_merge.m_identity.projectID, m_merge.m_identity.replicaNumber) ||
        (whole && !m_merge.markMerged(m_working)) || !m_working.Commit())
        return failed(m_working, m_replica);
    progress(100);
    return m_result;
}
