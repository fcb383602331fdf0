/*
 * Exercises bringing a replica, a database file copied out of the working one and worked on in the
 * field, back into the working database. Most tests share a fixture that builds a small project of
 * three tasks, makes a replica of it, edits either side with SQL, then opens a ReplicaMerge on the
 * file, runs it, and compares rows, counters and account text. Two ways of deciding are covered:
 * by saved dates when neither file holds a baseline, and part by part against the baseline when
 * one does. Parameterized suites hold the decision tables, and other tests check refusals,
 * cancelling and failures by comparing snapshots or file bytes before and after.
 */
#include "ReplicaFixture.h"

#include "app/store/AVMethods.h"
#include "app/store/ArdvelRows.h"
#include "app/store/DatabaseSchema.h"
#include "app/store/ProtectedText.h"
#include "app/store/ScopedProgKey.h"
#include "app/store/avEncryptDecrypt.h"
#include "framework/Text.h"
#include "mainwindow/tasks/ReplicaBookkeeping.h"
#include "replica/ReplicaBaseline.h"
#include "replica/ReplicaMerge.h"
#include "tests/support/SampleRows.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <algorithm>
#include <ostream>
#include <sqlite3.h>

namespace {

using Rule = ReplicaMerge::Rule;
using Choice = ReplicaMerge::Choice;
using Children = ChildRowsReplacement::Comparison;

// One row of the decision table for ReplicaMerge::Decide. Both saved times are offsets from the
// moment the replica was made, so 0 means saved at that very second and a negative number means
// saved before it; only the distances matter, not the calendar date.
struct RuleCase {
    const char* name;
    int replicaSaved; // seconds after the replica was made
    int masterSaved;
    Children children;
    Rule expected;
};

// Named in a log as in the test's name.
void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << c.name;
}

class ReplicaRule : public ::testing::TestWithParam<RuleCase> {};

// Decide is called directly with no database behind it, so the table pins the rule itself. The
// fixed date merely anchors the offsets: a case with 60 and 30 passes 12:00:00, 12:01:00 and
// 12:00:30.
TEST_P(ReplicaRule, DecidesFromTheThreeDatesAndTheChildRows) {
    const QDateTime made(QDate(2024, 3, 5), QTime(12, 0, 0));
    const RuleCase& c = GetParam();
    EXPECT_EQ(ReplicaMerge::Decide(made, made.addSecs(c.replicaSaved), made.addSecs(c.masterSaved), c.children),
              c.expected);
}

// Shorthand for what comparing the child rows can report. The designated initializers name just
// the flags that differ from the defaults, and each constant that reports a difference also clears
// identical, so the flags and the summary agree in every case below.
const Children kSame{};
// A row added at home since the replica was made. In the table it turns an otherwise clean replica
// win into a conflict, but does not matter while the replica's task is unsaved and its own rows
// show nothing added.
const Children kMasterNote{.masterAdded = true, .identical = false};
const Children kReplicaNote{.replicaAdded = true, .identical = false};
const Children kBothNotes{.replicaAdded = true, .masterAdded = true, .identical = false};
const Children kMasterRowsOnly{.masterOther = true, .identical = false};   // deleted in the replica, or added at home
const Children kReplicaRowsOnly{.replicaOther = true, .identical = false}; // added in the replica, or deleted at home

// The cases sit on the edges of the rule. A replica save counts from one second after the making
// (0 keeps the master, 1 wins), and a master save likewise (0 lets the replica win, 1 is a
// conflict). Once both were saved after the making their order is irrelevant: 60 against 30, 60 or
// 61 is a conflict each time. With the replica unsaved, rows that differ without a known addition
// go to the replica if the master is unsaved too, and stay the master's if it was saved.
INSTANTIATE_TEST_SUITE_P(
    Pairs, ReplicaRule,
    ::testing::Values(RuleCase{"UnsavedInReplica", 0, 500, kSame, Rule::KeepMaster},
                      RuleCase{"SavedBeforeReplica", -10, -20, kSame, Rule::KeepMaster},
                      RuleCase{"UnsavedInReplicaChildChanged", 0, -20, kMasterNote, Rule::KeepMaster},
                      RuleCase{"OneSecondLaterCounts", 1, -100, kSame, Rule::ReplicaWins},
                      RuleCase{"MasterSavedAtTheReplicasSecond", 60, 0, kSame, Rule::ReplicaWins},
                      RuleCase{"MasterOneSecondAfterReplica", 60, 1, kSame, Rule::Conflict},
                      RuleCase{"MasterSavedInBetween", 60, 30, kSame, Rule::Conflict},
                      RuleCase{"SameSecond", 60, 60, kSame, Rule::Conflict},
                      RuleCase{"MasterLater", 60, 61, kSame, Rule::Conflict},
                      RuleCase{"MasterChildRowChanged", 60, -100, kMasterNote, Rule::Conflict},
                      RuleCase{"BothChildAndRowChanged", 60, 30, kMasterNote, Rule::Conflict},
                      RuleCase{"ReplicaNoteAlone", 0, -100, kReplicaNote, Rule::ReplicaWins},
                      RuleCase{"NotesOnBothSides", 0, -100, kBothNotes, Rule::Conflict},
                      RuleCase{"ReplicaNoteMasterSaved", 0, 30, kReplicaNote, Rule::Conflict},
                      RuleCase{"RowsDifferNeitherSaved", 0, -100, kMasterRowsOnly, Rule::ReplicaWins},
                      RuleCase{"ReplicaRowsNeitherSaved", 0, 0, kReplicaRowsOnly, Rule::ReplicaWins},
                      RuleCase{"RowsDifferMasterSaved", 0, 30, kReplicaRowsOnly, Rule::KeepMaster},
                      RuleCase{"ReplicaSavedRowsDiffer", 60, -100, kMasterRowsOnly, Rule::ReplicaWins}),
    [](const auto& info) { return std::string(info.param.name); });

// Null dates are decided, not rejected. Without the making date or the replica's saved date
// nothing proves field work, so the master stays; a null master date counts as not saved since, so
// a replica saved five seconds after the making wins.
TEST(ReplicaRuleDates, MissingReplicaDatesKeepTheMaster) {
    const QDateTime made(QDate(2024, 3, 5), QTime(12, 0, 0));
    EXPECT_EQ(ReplicaMerge::Decide(QDateTime(), made, made), Rule::KeepMaster);
    EXPECT_EQ(ReplicaMerge::Decide(made, QDateTime(), made), Rule::KeepMaster);
    EXPECT_EQ(ReplicaMerge::Decide(made, made.addSecs(5), QDateTime()), Rule::ReplicaWins);
}

// The shared ground of the merge tests: a working database with one project, a replica of it, and
// an open connection to the replica through which tests play the part of the field. This class
// leaves the baseline in place; DateRuleMergeTest removes it.
class ReplicaMergeTest : public ReplicaFixture {
protected:
    // Builds the tree 1, 1.1 and 1.2 and gives child rows, tagged "a", to task 1 alone. The
    // replica has to be made after the rows exist, since a test that adds a row later means it as
    // work done at home since the copy.
    void SetUp() override {
        ReplicaFixture::SetUp();
        addProject(QStringLiteral("P1"), QStringLiteral("First"));
        t1 = addTask(QStringLiteral("P1"), QStringLiteral("1"), QStringLiteral("Plan"));
        t2 = addTask(QStringLiteral("P1"), QStringLiteral("1.1"), QStringLiteral("Do"));
        t3 = addTask(QStringLiteral("P1"), QStringLiteral("1.2"), QStringLiteral("Check"));
        addChildRows(QStringLiteral("P1"), t1, QStringLiteral("a"));
        // Puts ten seconds between the home rows and the replica, so their dates lie before the
        // making and do not count as saved since. The time is then kept in made, from which the
        // save helpers count their offsets.
        m_clock->advanceSeconds(10);
        made = fw::Now();
        file = makeReplica(QStringLiteral("P1"));
        replica.SetDatabaseFile(file);
        // A fatal failure inside SetUp keeps GoogleTest from running the test body, so no test
        // goes on with a replica it could not connect to.
        ASSERT_TRUE(replica.Connect());
        // Moves the clock well past the making, so the offsets of 30 to 120 seconds that tests
        // pass to the save helpers after this setup lie in the past when the merge runs.
        m_clock->advanceSeconds(600);
    }

    // Enciphers text the way the task columns hold it. The key object must live while Store runs,
    // and it does: the return value is finished before the local key is destroyed.
    QString cipher(const QString& plain) {
        const ScopedProgKey key(QStringLiteral("P1"));
        return ProtectedText::Store(plain);
    }
    // A save of the task in the replica, seconds after it was made.
    void saveInReplica(const QString& taskID, int seconds, const QString& workStep) {
        // Besides the text and the date this clears prepareDate and priority, which lets a test
        // see that an emptied column travels back as well as a filled one. An assertion that fails
        // here ends this helper, not the test that called it.
        ASSERT_TRUE(
            replica.SQLExecute(QStringLiteral("UPDATE Ardvel SET avDate1 = ?, workStep = ?, prepareDate = NULL, "
                                              "priority = NULL WHERE avTaskID = ?"),
                               {fw::SQLDateTime(made.addSecs(seconds)), cipher(workStep), taskID}));
        ASSERT_TRUE(replica.Commit());
    }
    // A task made in the replica now; its avTaskID.
    QString addReplicaTask(const QString& reference, const QString& name) {
        // Gives every added task a second of its own, later than the making of the replica,
        // because the insert record below is dated with the current time.
        m_clock->advanceSeconds(1);
        const ScopedProgKey key(QStringLiteral("P1"));
        const Ardvel av = SampleTask(QStringLiteral("P1"), reference, name, QStringLiteral("field step"));
        fw::DatabaseRecord row = DatabaseMethods::ArdvelInsertRecord(av, fw::Now());
        // The insert record is built as for any task, so the replica date is set by hand to the
        // moment this replica was made.
        row.Column(QStringLiteral("replicaDate"), fw::SQLDateTime(made));
        // EXPECT and not ASSERT, because the fatal form returns without a value and cannot be used
        // in a function that returns one. The insert and the commit are joined so that either
        // failing is reported.
        EXPECT_TRUE(replica.InsertRecord(QStringLiteral("Ardvel"), row) && replica.Commit());
        return av.avTaskID;
    }
    // Moves the saved date and nothing else, so the date rule sees a save at home while the task's
    // content stays as it was. Tests that need different content at home write it themselves.
    void saveInMaster(const QString& taskID, int seconds) {
        ASSERT_TRUE(working().SQLExecute(QStringLiteral("UPDATE Ardvel SET avDate1 = ? WHERE avTaskID = ?"),
                                         {fw::SQLDateTime(made.addSecs(seconds)), taskID}));
        ASSERT_TRUE(working().Commit());
    }
    // Reads a task's workStep at home as plain text. The project's key has to be in force during
    // Read, for the column holds cipher text; setup leaves the text "step" there, which tests
    // expect wherever the field's text did not come back.
    QString masterStep(const QString& taskID) {
        const ScopedProgKey key(QStringLiteral("P1"));
        return ProtectedText::Read(
            one(working(), QStringLiteral("SELECT workStep FROM Ardvel WHERE avTaskID = ?"), {taskID}));
    }

    // Runs one whole merge with a new ReplicaMerge, opened before it is run, as the class
    // requires. The questions land in asked and explained, which are not cleared between calls:
    // after two merges in one test asked.size() is the total of both. Without an answer function
    // each question is answered with Skip.
    ReplicaMerge::RunResult merge(std::function<Choice(const fw::MessageDialogSpec&)> ask = {}) {
        ReplicaMerge m(file);
        EXPECT_EQ(m.Open(working()), ReplicaMerge::OpenStatus::Opened);
        ReplicaMerge::Hooks hooks;
        hooks.askConflict = [&](const fw::MessageDialogSpec& desc) {
            asked << desc.message;
            explained << desc.explanation;
            return ask ? ask(desc) : Choice::Skip;
        };
        // Notes the bar's value whenever the merge reports a step, so a test can check that the
        // bar moved during a long stage and not just that it ended at 100.
        hooks.step = [this] { shown << m_progress.Value(); };
        return m.Run(working(), m_progress, hooks);
    }

    // As a replica made before replicas kept a baseline.
    void forgetBaseline() {
        // Both copies of the baseline must go. Other tests here show that the one in the replica
        // or the one in the working database is enough by itself for a merge against the baseline,
        // so dropping a single table would not bring back the date rule.
        ASSERT_TRUE(working().SQLExecute(QStringLiteral("DROP TABLE ReplicaBaseline")) && working().Commit());
        ASSERT_TRUE(replica.SQLExecute(QStringLiteral("DROP TABLE ReplicaBaseline")) && replica.Commit());
    }

    QString t1, t2, t3, file;
    QDateTime made;
    // The field's own connection to the replica file. The merge opens the file for itself by its
    // path, so changes made through this connection must be committed before the merge can see
    // them.
    fw::Database replica;
    QStringList asked, explained;
    QList<int> shown; // the bar at each redraw
};

// A replica without a baseline: its tasks are decided by their dates.
class DateRuleMergeTest : public ReplicaMergeTest {
protected:
    // The order matters: the base setup makes the replica and with it both baseline tables, which
    // can be dropped only after that.
    void SetUp() override {
        ReplicaMergeTest::SetUp();
        forgetBaseline();
    }
};

// One task is changed in the field and another at home, so nothing overlaps and no question is
// due. The field's row and its child rows replace those of task 1, including a deletion, while
// task 1.1 must come through the merge untouched.
TEST_F(ReplicaMergeTest, TaskChangedOnlyInTheReplicaComesBackWithItsChildRows) {
    saveInReplica(t1, 60, QStringLiteral("done in the field"));
    saveInMaster(t2, 30); // changed at home only: stays
    // The replica adds a note to the task and drops its attachments.
    ASSERT_TRUE(replica.SQLExecute(QStringLiteral("DELETE FROM Attachments")));
    ASSERT_TRUE(replica.SQLExecute(
        QStringLiteral("INSERT INTO Note (projectID, avTaskID, noteCreator, note) VALUES ('P1', ?, 'ann', 'field')"),
        {t1}));
    ASSERT_TRUE(replica.Commit());
    // The key column av_ID is part of the comparison, so a merge that deleted the home row and
    // inserted an equal one under a new key would show as well as one that changed its dates.
    const QString masterBefore = one(
        working(),
        QStringLiteral("SELECT av_ID, avTaskID, projectID, replicaDate, avDate1 FROM Ardvel WHERE avTaskID = ?"), {t2});

    const auto result = merge();
    EXPECT_EQ(result.status, ReplicaMerge::RunStatus::Merged) << result.message.toStdString();
    // Counts tasks that took something from the replica; task 1.1, saved at home alone, is not
    // among them.
    EXPECT_EQ(result.tasksMerged, 1);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(m_progress.Value(), 100);

    EXPECT_EQ(masterStep(t1), QStringLiteral("done in the field"));
    // The two columns cleared in the field must arrive empty and the saved date must be the
    // field's own, made plus 60 seconds. The replica date stays null, since the row at home is not
    // a copy. The helper joins columns with a bar and writes null as <null>.
    EXPECT_EQ(one(working(),
                  QStringLiteral("SELECT avDate1, priority, prepareDate, replicaDate FROM Ardvel WHERE avTaskID = ?"),
                  {t1}),
              fw::SQLDateTime(made.addSecs(60)) + QStringLiteral("|<null>|<null>|<null>"));
    EXPECT_EQ(
        one(working(),
            QStringLiteral("SELECT av_ID, avTaskID, projectID, replicaDate, avDate1 FROM Ardvel WHERE avTaskID = ?"),
            {t2}),
        masterBefore);
    EXPECT_EQ(
        rows(working(), QStringLiteral("SELECT note, noteClear FROM Note WHERE avTaskID = ? ORDER BY note"), {t1}),
        (QStringList{QStringLiteral("field|<null>"), QStringLiteral("note a|<null>")}));
    // Dropped in the replica, so dropped here too.
    EXPECT_EQ(one(working(), QStringLiteral("SELECT count(*) FROM Attachments WHERE avTaskID = ?"), {t1}),
              QStringLiteral("0"));
    // The finding was not touched on either side, so it must come out exactly once: a merge that
    // copied rows without matching them would leave two.
    EXPECT_EQ(rows(working(), QStringLiteral("SELECT findingTitle, targetDate FROM Finding WHERE avTaskID = ?"), {t1}),
              QStringList{QStringLiteral("a|2024-04-01")});
    // The test clock does not run by itself, so the date of the mark can be compared for equality
    // with the current time.
    EXPECT_EQ(rows(working(), QStringLiteral("SELECT merged, mergeDate FROM Merge")),
              QStringList{QStringLiteral("TRUE|") + fw::SQLDateTime(fw::Now())});
}

TEST_F(ReplicaMergeTest, TasksAddedInTheReplicaComeBackUnderTheirParents) {
    // At home since the replica was made: a task takes 1.3, and 1.1 is deleted.
    m_clock->advanceSeconds(1);
    // Added to the working database after the replica was made, so this 1.3 is unknown to the
    // replica and competes for the number with the field's own 1.3.
    const QString home = addTask(QStringLiteral("P1"), QStringLiteral("1.3"), QStringLiteral("Home"));
    ASSERT_TRUE(working().SQLExecute(QStringLiteral("DELETE FROM Ardvel WHERE avTaskID = ?"), {t2}) &&
                working().Commit());
    // In the field: 1.3 with a note and a child of its own, a second top task, a task under the 1.1
    // that is gone at home; 1.2 deleted.
    const QString fieldTask = addReplicaTask(QStringLiteral("1.3"), QStringLiteral("Field"));
    ASSERT_TRUE(replica.SQLExecute(
        QStringLiteral("INSERT INTO Note (projectID, avTaskID, noteCreator, note) VALUES ('P1', ?, 'ann', 'seen')"),
        {fieldTask}));
    addReplicaTask(QStringLiteral("1.3.1"), QStringLiteral("Field child"));
    addReplicaTask(QStringLiteral("2"), QStringLiteral("Second"));
    addReplicaTask(QStringLiteral("1.1.1"), QStringLiteral("Orphan"));
    ASSERT_TRUE(replica.SQLExecute(QStringLiteral("DELETE FROM Ardvel WHERE avTaskID = ?"), {t3}) && replica.Commit());

    const auto result = merge();
    ASSERT_EQ(result.status, ReplicaMerge::RunStatus::Merged) << result.message.toStdString();
    // Field, Field child and Second; the orphan is not counted, being named in leftOut instead.
    // The deletion of 1.2 in the field is not carried out at home but listed in keptDeleted.
    EXPECT_EQ(result.tasksAdded, 3);
    EXPECT_EQ(result.leftOut, QStringList{QStringLiteral("1.1.1 -- Orphan")});
    EXPECT_EQ(result.keptDeleted, QStringList{QStringLiteral("1.2 -- Check")});
    EXPECT_TRUE(asked.isEmpty());
    // The deleted 1.1 leaves a gap that is not closed: existing home tasks keep their numbers. The
    // depth is checked beside each reference because a task that moves must have a depth that fits
    // its new number, as 1.4.1 has 3.
    EXPECT_EQ(rows(working(), QStringLiteral("SELECT avReference, avDepth FROM Ardvel ORDER BY avReference")),
              (QStringList{QStringLiteral("1|1"), QStringLiteral("1.2|2"), QStringLiteral("1.3|2"),
                           QStringLiteral("1.4|2"), QStringLiteral("1.4.1|3"), QStringLiteral("2|1")}));
    EXPECT_EQ(one(working(), QStringLiteral("SELECT avReference FROM Ardvel WHERE avTaskID = ?"), {home}),
              QStringLiteral("1.3"));
    EXPECT_EQ(one(working(), QStringLiteral("SELECT avReference FROM Ardvel WHERE avTaskID = ?"), {fieldTask}),
              QStringLiteral("1.4"));
    EXPECT_EQ(rows(working(), QStringLiteral("SELECT note FROM Note WHERE avTaskID = ?"), {fieldTask}),
              QStringList{QStringLiteral("seen")});
    // The orphan is still to come back, so the replica is not marked merged.
    EXPECT_EQ(one(working(), QStringLiteral("SELECT merged FROM Merge")), QStringLiteral("FALSE"));
    const QString account = ReplicaMerge::Account(result);
    EXPECT_TRUE(account.contains(QStringLiteral("Tasks added: 3"))) << account.toStdString();
    EXPECT_TRUE(account.contains(QStringLiteral("\n    1.1.1 -- Orphan"))) << account.toStdString();
    EXPECT_TRUE(account.contains(QStringLiteral("kept here:\n    1.2 -- Check"))) << account.toStdString();

    // Once back, a second merge adds nothing more.
    const auto again = merge();
    // The tasks added by the first merge are recognised by their avTaskID although two of them now
    // have other references than in the replica. The count stays at six: 1, 1.2, 1.3, 1.4, 1.4.1
    // and 2.
    EXPECT_EQ(again.tasksAdded, 0);
    EXPECT_EQ(one(working(), QStringLiteral("SELECT count(*) FROM Ardvel")), QStringLiteral("6"));
}

// The note inserted at home does not move the task's saved date, so the date comparison alone
// would let the replica win and silently drop it. The comparison of child rows is what raises the
// question. Skip leaves everything at home, and a later merge with the answer Merge takes the
// replica's set of notes as a whole, without the home note.
TEST_F(DateRuleMergeTest, MasterChildRowAddedSinceTheReplicaWasMadeGoesToThePrompt) {
    saveInReplica(t1, 60, QStringLiteral("done in the field"));
    ASSERT_TRUE(working().SQLExecute(
        QStringLiteral("INSERT INTO Note (projectID, avTaskID, noteCreator, note) VALUES ('P1', ?, 'bob', 'home')"),
        {t1}));
    ASSERT_TRUE(working().Commit());
    const QString noteSelect = QStringLiteral("SELECT note FROM Note WHERE avTaskID = ? ORDER BY note");

    // Even though no task was taken, the question was put once. The same replica can be merged
    // again afterwards, which the second call relies on.
    EXPECT_EQ(merge().tasksMerged, 0); // Skip
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(masterStep(t1), QStringLiteral("step"));
    EXPECT_EQ(rows(working(), noteSelect, {t1}), (QStringList{QStringLiteral("home"), QStringLiteral("note a")}));

    EXPECT_EQ(merge([](const fw::MessageDialogSpec&) { return Choice::Merge; }).tasksMerged, 1);
    EXPECT_EQ(masterStep(t1), QStringLiteral("done in the field"));
    EXPECT_EQ(rows(working(), noteSelect, {t1}), QStringList{QStringLiteral("note a")});
}

// The child rows of a stretch of tasks are read ahead; a task held twice at home is decided the
// second time against the rows its first merge left.
TEST_F(DateRuleMergeTest, TaskHeldTwiceAtHomeIsDecidedAgainAfterItsFirstMerge) {
    saveInReplica(t1, 60, QStringLiteral("done in the field"));
    // Makes a second home row with the same avTaskID under reference 9. The child tables refer to
    // tasks by avTaskID, so both rows share one set of notes, and what the first merge does to the
    // notes is visible when the second row is decided.
    ASSERT_TRUE(working().SQLExecute(QStringLiteral("INSERT INTO Ardvel (avTaskID, projectID, avReference, avName, "
                                                    "avDepth, avDate1, avDate) SELECT avTaskID, projectID, '9', "
                                                    "avName, avDepth, avDate1, avDate FROM Ardvel WHERE avTaskID = ?"),
                                     {t1}));
    ASSERT_TRUE(working().SQLExecute(
        QStringLiteral("INSERT INTO Note (projectID, avTaskID, noteCreator, note) VALUES ('P1', ?, 'bob', 'home')"),
        {t1}));
    ASSERT_TRUE(working().Commit());

    const auto result = merge([](const fw::MessageDialogSpec&) { return Choice::Merge; });
    // Each of the two home rows is merged, hence two for a single replica task. Had the notes read
    // ahead been used again for the second row, the home note would have seemed still present and
    // raised a second question.
    EXPECT_EQ(result.tasksMerged, 2);
    EXPECT_EQ(asked.size(), 1); // the home note is gone once the first one is back
    EXPECT_EQ(rows(working(), QStringLiteral("SELECT note FROM Note WHERE avTaskID = ?"), {t1}),
              QStringList{QStringLiteral("note a")});
}

// Repeating a merge must be harmless. The first run brings the field's text home, so the second
// finds nothing different from what it last compared with: no task counted, no question, and the
// same snapshot.
TEST_F(ReplicaMergeTest, MergingAgainAsksNothingForTasksAlreadyBack) {
    saveInReplica(t1, 60, QStringLiteral("done in the field"));
    EXPECT_EQ(merge().tasksMerged, 1);
    const QStringList after = snapshot();
    const auto again = merge();
    EXPECT_EQ(again.tasksMerged, 0);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(snapshot(), after);
}

// A file that keeps no baseline, as one made before replicas kept one.
TEST_F(DateRuleMergeTest, ReplicaWithoutAMergeRowMergesWithoutMarking) {
    // Removes the record of the replica at home, not the replica itself. Recorded() then answers
    // false, yet the merge is still carried out; what it cannot do is mark a row, and it must not
    // create one to mark.
    ASSERT_TRUE(working().SQLExecute(QStringLiteral("DELETE FROM Merge")) && working().Commit());
    saveInReplica(t1, 60, QStringLiteral("done in the field"));
    ReplicaMerge m(file);
    ASSERT_EQ(m.Open(working()), ReplicaMerge::OpenStatus::Opened);
    EXPECT_FALSE(m.Recorded());
    EXPECT_FALSE(m.AlreadyMerged());
    // Run is given empty hooks here, with no function to answer questions or report steps, so it
    // must work without them as long as the dates decide everything.
    EXPECT_EQ(m.Run(working(), m_progress, {}).tasksMerged, 1);
    EXPECT_EQ(masterStep(t1), QStringLiteral("done in the field"));
    EXPECT_EQ(one(working(), QStringLiteral("SELECT count(*) FROM Merge")), QStringLiteral("0"));
}

// The parameter tells whether the replica's Note table has the two mark columns. The same result
// is expected at home both ways.
class ReplicaNoteMarks : public ReplicaMergeTest, public ::testing::WithParamInterface<bool> {};

// Checks that marks on a note set at home outlive a merge that brings new notes in. The replica
// that has the columns gives them back; the one that lacks them must not cause the marks at home
// to be cleared.
TEST_P(ReplicaNoteMarks, SurviveCreationAndMerge) {
    const bool replicaHoldsMarks = GetParam();
    // The main window adds the two columns to the file it opens.
    working().SQLExecute(QStringLiteral("ALTER TABLE Note ADD COLUMN clearNote Boolean"));
    working().SQLExecute(QStringLiteral("ALTER TABLE Note ADD COLUMN reviewNote Boolean"));
    ASSERT_TRUE(
        working().SQLExecute(
            QStringLiteral("UPDATE Note SET clearNote = 'TRUE', reviewNote = 'FALSE' WHERE avTaskID = ?"), {t1}) &&
        working().Commit());
    m_clock->advanceSeconds(5);
    // The replica from setup was made before the marks existed, so another one is made here. The
    // making time is taken anew because the save helper counts its seconds from it.
    made = fw::Now();
    file = makeReplica(QStringLiteral("P1"), QStringLiteral("marked.avr"));
    // The connection still belongs to the first replica, so it is closed before it is pointed at
    // the new file and opened again.
    replica.Close();
    replica.SetDatabaseFile(file);
    ASSERT_TRUE(replica.Connect());
    // Checks that making a replica copies the marks. In the other branch the table is copied
    // without the two columns and put back under its old name; SQLite's CREATE TABLE AS also
    // leaves out the primary key, so the merge meets a plainer table than the schema describes.
    if (replicaHoldsMarks) {
        EXPECT_EQ(
            rows(replica, QStringLiteral("SELECT note, clearNote, reviewNote FROM Note WHERE avTaskID = ?"), {t1}),
            QStringList{QStringLiteral("note a|TRUE|FALSE")});
    } else {
        // As a replica made before the marks travelled, and never opened by a main window.
        for (const char* sql :
             {"CREATE TABLE OldNote AS SELECT note_ID, avTaskID, projectID, noteCreator, avName, noteDate, note, "
              "noteClear, noteReview FROM Note",
              "DROP TABLE Note", "ALTER TABLE OldNote RENAME TO Note"})
            ASSERT_TRUE(replica.SQLExecute(QLatin1String(sql)));
    }
    ASSERT_TRUE(replica.SQLExecute(
        QStringLiteral("INSERT INTO Note (projectID, avTaskID, noteCreator, note) VALUES ('P1', ?, 'ann', 'field')"),
        {t1}));
    saveInReplica(t1, 60, QStringLiteral("done in the field"));
    EXPECT_EQ(merge().tasksMerged, 1);
    // The field's note arrives with both marks null, since nobody set them, while the note that
    // was at home before keeps TRUE and FALSE.
    EXPECT_EQ(rows(working(),
                   QStringLiteral("SELECT note, clearNote, reviewNote FROM Note WHERE avTaskID = ? ORDER BY note"),
                   {t1}),
              (QStringList{QStringLiteral("field|<null>|<null>"), QStringLiteral("note a|TRUE|FALSE")}));
}

INSTANTIATE_TEST_SUITE_P(Replicas, ReplicaNoteMarks, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "HoldingMarks" : "WithoutMarks"); });

// One answer to the conflict question and what it must lead to. The text expected for task 1.1 is
// either the field's or the "step" from setup, because the home save in this test changes only the
// date.
struct AnswerCase {
    const char* name;
    Choice answer;
    ReplicaMerge::RunStatus status;
    const char* t2Step; // the master's text of the conflicting task afterwards
};

// Named in a log as in the test's name.
void PrintTo(const AnswerCase& c, std::ostream* os) {
    *os << c.name;
}

// Built on the fixture without baselines, so the conflict comes from the dates: task 1.1 is saved
// 60 seconds after the making in the replica and 120 seconds after it at home.
class ReplicaConflict : public DateRuleMergeTest, public ::testing::WithParamInterface<AnswerCase> {};

// The conflicting task is set between two that win without a question. The one before shows
// whether Cancel takes back what was already merged, the one after whether Merge and Skip go on
// past the question.
TEST_P(ReplicaConflict, EachAnswerWritesWhatItShould) {
    const AnswerCase& c = GetParam();
    saveInReplica(t1, 30, QStringLiteral("t1 from the field")); // wins, before the conflict
    saveInReplica(t2, 60, QStringLiteral("t2 from the field"));
    saveInMaster(t2, 120);
    saveInReplica(t3, 60, QStringLiteral("t3 from the field")); // wins, after the conflict

    const auto result = merge([&](const fw::MessageDialogSpec& desc) {
        EXPECT_EQ(desc.alternateCaption, QStringLiteral("Skip"));
        EXPECT_EQ(desc.actionCaption, QStringLiteral("Merge"));
        return c.answer;
    });
    EXPECT_EQ(result.status, c.status);
    // Comparing the whole list checks the wording and also that a single question was put, so
    // neither of the two winning tasks raised one.
    EXPECT_EQ(asked, QStringList{QStringLiteral("Replication Conflict - A Ardvel document was changed on both the "
                                                "replica and master.  1.1 -- Do")});
    const bool cancelled = c.answer == Choice::Cancel;
    // Cancel keeps nothing of the merge, not even the mark.
    EXPECT_EQ(masterStep(t1), cancelled ? QStringLiteral("step") : QStringLiteral("t1 from the field"));
    EXPECT_EQ(masterStep(t2), QLatin1String(c.t2Step));
    EXPECT_EQ(masterStep(t3), cancelled ? QStringLiteral("step") : QStringLiteral("t3 from the field"));
    // A new object reads the mark from the database and not from what the first merge remembered.
    // Skip counts as a finished merge and sets the mark; only Cancel leaves the replica unmarked
    // here.
    ReplicaMerge again(file);
    ASSERT_EQ(again.Open(working()), ReplicaMerge::OpenStatus::Opened);
    EXPECT_EQ(again.AlreadyMerged(), !cancelled);
    const QString account = ReplicaMerge::Account(result);
    EXPECT_TRUE(account.contains(QStringLiteral("carries no baseline"))) << account.toStdString();
    if (c.answer == Choice::Skip) {
        // Without a baseline the merge cannot tell which part of the task differs, so the entry is
        // just the task's reference and name. For the same reason the account speaks of the whole
        // task below when the answer was Merge.
        EXPECT_EQ(result.skipped, QStringList{QStringLiteral("1.1 -- Do")});
    }
    if (c.answer == Choice::Merge) {
        EXPECT_TRUE(
            account.contains(QStringLiteral("version at the conflict question:\n    1.1 -- Do: the whole task")))
            << account.toStdString();
    }
}

// Skip ends with the status Merged like Merge does; the two differ in the text left at home.
// Stopped is reserved here for Cancel.
INSTANTIATE_TEST_SUITE_P(
    Answers, ReplicaConflict,
    ::testing::Values(AnswerCase{"Merge", Choice::Merge, ReplicaMerge::RunStatus::Merged, "t2 from the field"},
                      AnswerCase{"Skip", Choice::Skip, ReplicaMerge::RunStatus::Merged, "step"},
                      AnswerCase{"Cancel", Choice::Cancel, ReplicaMerge::RunStatus::Stopped, "step"}),
    [](const auto& info) { return std::string(info.param.name); });

// By dates alone a task deleted here whose row the field did not save stays deleted; the rows the
// replica holds of it are named, not dropped without a word.
TEST_F(DateRuleMergeTest, RowsOfATaskDeletedHereAreNamedInTheAccount) {
    // The child rows are deleted along with the task, so nothing at home points to task 1 any
    // more. The note added in the field next does not move the task's saved date, which by the
    // date rule is not enough to bring the task back.
    for (const char* table : {"Ardvel", "Note", "Finding", "Attachments"})
        ASSERT_TRUE(
            working().SQLExecute(QStringLiteral("DELETE FROM %1 WHERE avTaskID = ?").arg(QLatin1String(table)), {t1}));
    ASSERT_TRUE(working().Commit());
    ASSERT_TRUE(replica.SQLExecute(QStringLiteral("INSERT INTO Note (projectID, avTaskID, noteCreator, note) VALUES "
                                                  "('P1', ?, 'ann', 'field note')"),
                                   {t1}) &&
                replica.Commit());
    const auto result = merge();
    ASSERT_EQ(result.status, ReplicaMerge::RunStatus::Merged) << result.message.toStdString();
    // The account must name the task whose rows remain in the replica. The status is still Merged:
    // leaving them there is the decision of the date rule and not an error.
    EXPECT_EQ(result.leftInReplica,
              QStringList{QStringLiteral("1 -- Plan: its notes, findings and attachments in the replica stay there")});
    EXPECT_TRUE(ReplicaMerge::Account(result).contains(QStringLiteral("1 -- Plan: its notes")));
}

// Holds the key of another project while the merge runs. The task name in the question is
// enciphered under P1, so it comes out readable only if the merge sets the project's key itself
// and does not rely on the key the caller has in force.
TEST_F(DateRuleMergeTest, ConflictNameIsReadUnderTheMergedProjectsKey) {
    saveInReplica(t2, 60, QStringLiteral("x"));
    saveInMaster(t2, 120);
    const ScopedProgKey otherKey(QStringLiteral("SomeOtherProject"));
    merge();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.first().endsWith(QStringLiteral("1.1 -- Do")));
}

// Walks the point of failure through the whole merge. Run n is made to fail after n statements on
// the working database, and every failed run must leave the snapshot as it was. The loop ends at
// the first n large enough for the merge to finish.
TEST_F(ReplicaMergeTest, FailureAtAnyStepLeavesTheWorkingDatabaseUnchanged) {
    saveInReplica(t1, 30, QStringLiteral("t1 from the field"));
    saveInReplica(t3, 60, QStringLiteral("t3 from the field"));
    const QStringList before = snapshot();
    int failures = 0;
    // The bound keeps a merge that fails every time from looping forever. If it were reached, the
    // check of task 1.2 at the end would fail, because no run would have brought its text home.
    for (int n = 0; n < 200; ++n) {
        ReplicaMerge m(file);
        ASSERT_EQ(m.Open(working()), ReplicaMerge::OpenStatus::Opened);
        // Switched on after Open, so the failure falls in Run, the part that writes.
        working().SetFailAfter(n);
        const auto result = m.Run(working(), m_progress, {});
        // Must be switched off before the snapshot is read, since that reads the same database and
        // could otherwise run into the planned failure itself.
        working().SetFailAfter(-1);
        if (result.status == ReplicaMerge::RunStatus::Merged)
            break;
        ++failures;
        EXPECT_EQ(result.status, ReplicaMerge::RunStatus::Failed);
        EXPECT_FALSE(result.message.isEmpty());
        EXPECT_EQ(snapshot(), before) << "failing statement " << n;
    }
    // The Merge row, two task rows with their child rows, and the commit can each fail.
    EXPECT_GE(failures, 8);
    EXPECT_EQ(masterStep(t3), QStringLiteral("t3 from the field"));
}

// A file to open and the status Open must give. The text is filled in for files that count as
// damaged; where it is null the message is not looked at.
struct RefusalCase {
    const char* name;
    ReplicaMerge::OpenStatus status;
    const char* says = nullptr; // in the message that refuses it
};

// Named in a log as in the test's name.
void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class ReplicaRefusal : public ReplicaMergeTest, public ::testing::WithParamInterface<RefusalCase> {
protected:
    // Prepares the file the case is named for and returns its path. The first cases return a file
    // other than the replica from setup; the later ones change that replica, or the working
    // database beside it, commit, and return the replica's path. A name that matches no branch
    // would get the unchanged replica.
    QString candidate() {
        const std::string name = GetParam().name;
        if (name == "TextFile") {
            QFile f(path(QStringLiteral("notes.txt")));
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            // A file of ordinary text, large enough to fill a database page, so it is its content
            // and not its shortness that makes connecting fail.
            f.write(QByteArray(4096, 'x'));
            return f.fileName();
        }
        if (name == "MissingFile")
            return path(QStringLiteral("gone.avr"));
        if (name == "WorkingDatabase")
            return working().DatabaseFile();
        // Both cases build a real database that is no replica. One has some other table and no
        // Projects, so the check must cope with a missing table; the other has a Projects table
        // without the replica count, with a row in it, and must be turned away all the same.
        if (name == "NoProjectsTable" || name == "ExportFile") {
            fw::Database db(path(QStringLiteral("other.avr")));
            EXPECT_TRUE(db.CreateDatabaseFile());
            if (name == "ExportFile") {
                EXPECT_TRUE(db.SQLExecute(DatabaseSchema::CreateProjectsWithoutReplicaCountSQL()));
                EXPECT_TRUE(
                    db.SQLExecute(QStringLiteral("INSERT INTO Projects (replicaStatus, projectID) VALUES (2, 'P1')")));
            } else {
                EXPECT_TRUE(db.SQLExecute(DatabaseSchema::CreateTableSQL(QStringLiteral("Tabs"))));
            }
            EXPECT_TRUE(db.Commit());
            return db.DatabaseFile();
        }
        if (name == "EmptyProjects") {
            EXPECT_TRUE(replica.SQLExecute(QStringLiteral("DELETE FROM Projects")));
        }
        // Adds a second Projects row after the genuine one. The case expects the file to open, so
        // the decision must rest on the first row and not on whatever follows it.
        if (name == "LaterRowsDoNotCount") {
            EXPECT_TRUE(replica.SQLExecute(QStringLiteral("INSERT INTO Projects (replicaStatus) VALUES (1)")));
        }
        // The replica now names a project other than the one the working database recorded. Open
        // still answers Opened for it; this status says what kind of file it is, not that its
        // project matches.
        if (name == "AnotherProject") {
            EXPECT_TRUE(replica.SQLExecute(QStringLiteral("UPDATE Projects SET projectID = 'P2'")));
        }
        if (name == "UnrecordedReplica") {
            EXPECT_TRUE(working().SQLExecute(QStringLiteral("DELETE FROM Merge")) && working().Commit());
        }
        // As a file written by a program that never had the column.
        const auto dropColumn = [this](const QString& table, const QString& column) {
            // Copies the table without one column and gives the copy the old name. The list of
            // columns comes from the table itself, so the rest of its columns are kept whatever
            // the schema holds; the name passed in must match in case, because removeAll compares
            // exactly.
            QStringList kept = replica.ColumnNames(table);
            kept.removeAll(column);
            for (const QString& sql :
                 {QStringLiteral("CREATE TABLE Copied AS SELECT ") + kept.join(QLatin1Char(',')) +
                      QStringLiteral(" FROM ") + table,
                  QStringLiteral("DROP TABLE ") + table, QStringLiteral("ALTER TABLE Copied RENAME TO ") + table})
                EXPECT_TRUE(replica.SQLExecute(sql)) << replica.ErrorMessage().toStdString();
        };
        if (name == "NoteWithoutCreator")
            dropColumn(QStringLiteral("Note"), QStringLiteral("noteCreator"));
        if (name == "FindingWithoutRecommendation")
            dropColumn(QStringLiteral("Finding"), QStringLiteral("recommendation"));
        // A second row with the avTaskID of task 1.1 under reference 9. The message must list both
        // references, "1.1, 9", so that a person can find the two rows.
        if (name == "TaskHeldTwice") {
            EXPECT_TRUE(replica.SQLExecute(QStringLiteral("INSERT INTO Ardvel (avTaskID, projectID, avReference) "
                                                          "SELECT avTaskID, projectID, '9' FROM Ardvel WHERE "
                                                          "avReference = '1.1'")));
        }
        if (name == "NoTaskTable") {
            EXPECT_TRUE(replica.SQLExecute(QStringLiteral("DROP TABLE Ardvel")));
        }
        // Leaves a table called Ardvel that lacks avTaskID. Without that column no row could be
        // matched with one at home, and the file is expected to count as no replica rather than as
        // a damaged one.
        if (name == "NoTaskIDColumn") {
            for (const char* sql : {"CREATE TABLE Tasks AS SELECT av_ID, projectID, avDate1, replicaDate FROM Ardvel",
                                    "DROP TABLE Ardvel", "ALTER TABLE Tasks RENAME TO Ardvel"})
                EXPECT_TRUE(replica.SQLExecute(QLatin1String(sql)));
        }
        // One commit for all changes to the replica above. Without it the merge, which opens the
        // file through its own connection, would see the replica as setup left it.
        EXPECT_TRUE(replica.Commit());
        return file;
    }
};

// Whatever the verdict, opening a file must not change the working database. This holds for the
// accepted files too, since Run is not called here.
TEST_P(ReplicaRefusal, FileIsTestedBeforeAnythingIsWritten) {
    // Has to come before the snapshot, for one case changes the working database while it prepares
    // its file.
    const QString target = candidate();
    const QStringList before = snapshot();
    ReplicaMerge m(target);
    EXPECT_EQ(m.Open(working()), GetParam().status);
    EXPECT_EQ(snapshot(), before);
    // In the cases that carry a text the target is the replica from setup, so its path in the
    // platform's own notation must be in the message beside the reason.
    if (GetParam().says) {
        EXPECT_TRUE(m.DamageMessage().contains(QLatin1String(GetParam().says))) << m.DamageMessage().toStdString();
        EXPECT_TRUE(m.DamageMessage().contains(QDir::toNativeSeparators(file)));
    }
}

using OS = ReplicaMerge::OpenStatus;
// The table draws a line between three verdicts. Files that are not databases, or do not exist,
// fail to connect. Databases without a replica's Projects row or without a usable task table are
// no replicas. A replica that lacks a column of a child table, or holds a task twice, is one, but
// damaged.
INSTANTIATE_TEST_SUITE_P(
    Files, ReplicaRefusal,
    ::testing::Values(RefusalCase{"TextFile", OS::ConnectFailed}, RefusalCase{"MissingFile", OS::ConnectFailed},
                      RefusalCase{"WorkingDatabase", OS::NotReplica}, RefusalCase{"NoProjectsTable", OS::NotReplica},
                      RefusalCase{"ExportFile", OS::NotReplica}, RefusalCase{"EmptyProjects", OS::NotReplica},
                      RefusalCase{"NoTaskTable", OS::NotReplica}, RefusalCase{"NoTaskIDColumn", OS::NotReplica},
                      RefusalCase{"AnotherProject", OS::Opened}, RefusalCase{"UnrecordedReplica", OS::Opened},
                      RefusalCase{"LaterRowsDoNotCount", OS::Opened},
                      RefusalCase{"NoteWithoutCreator", OS::Damaged, "its table Note has no column noteCreator"},
                      RefusalCase{"FindingWithoutRecommendation", OS::Damaged,
                                  "its table Finding has no column recommendation"},
                      RefusalCase{"TaskHeldTwice", OS::Damaged, "more than once (references 1.1, 9)"}),
    [](const auto& info) { return std::string(info.param.name); });

// Field work and home work that touch only a task's child rows. The replica is one made before a
// child row's save moved its task's date, so only its rows tell; at home the save moves it.
enum class Op { Add, Change, Delete };
// Which side makes the change. With Both, each side makes the same kind of change with its own
// text, "field" or "home".
enum class Side { Replica, Master, Both };
// What must be found at home: the field's rows, the home rows, or the home rows after a question
// that was answered with Skip.
enum class Outcome { BroughtBack, Kept, Prompt };

// One kind of change to one child table. The table and its telling column are given by name, so a
// single test body serves notes, findings and attachments.
struct ChildCase {
    const char* name;
    const char* table;
    const char* text; // the column that tells the rows apart
    Op op;
    Side side;
    Outcome expected;
};

// Named in a log as in the test's name.
void PrintTo(const ChildCase& c, std::ostream* os) {
    *os << c.name;
}

class ReplicaChildRows : public DateRuleMergeTest, public ::testing::WithParamInterface<ChildCase> {
protected:
    // Makes the case's change to task 1's rows in either database; the tag is the text written, so
    // the rows show afterwards which side they came from. Table and column names are put into the
    // statement as text because SQL parameters can stand for values only.
    void apply(fw::Database& db, const QString& tag) {
        const ChildCase& c = GetParam();
        const QString table = QLatin1String(c.table);
        const QString text = QLatin1String(c.text);
        bool done = false;
        switch (c.op) {
        case Op::Add:
            // A note gets its creator and date as well as its text, while the other two tables are
            // filled with just the project, the task and the telling column.
            done = table == QLatin1String("Note")
                       ? db.SQLExecute(QStringLiteral("INSERT INTO Note (projectID, avTaskID, noteCreator, noteDate, "
                                                      "note) VALUES ('P1', ?, 'ann', ?, ?)"),
                                       {t1, fw::SQLDateTime(fw::Now()), tag})
                       : db.SQLExecute(QStringLiteral("INSERT INTO %1 (projectID, avTaskID, %2) VALUES ('P1', ?, ?)")
                                           .arg(table, text),
                                       {t1, tag});
            break;
        case Op::Change:
            // The values are in the opposite order from the inserts above: here the text is the
            // first placeholder and the task the second.
            done = db.SQLExecute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE avTaskID = ?").arg(table, text), {tag, t1});
            break;
        case Op::Delete:
            done = db.SQLExecute(QStringLiteral("DELETE FROM %1 WHERE avTaskID = ?").arg(table), {t1});
            break;
        }
        ASSERT_TRUE(done) << db.ErrorMessage().toStdString();
        ASSERT_TRUE(db.Commit());
    }
    // The telling column of task 1's rows, sorted by that column, so two sides with the same rows
    // give equal lists whatever order the rows were written in.
    QStringList texts(fw::Database& db) {
        return rows(db,
                    QStringLiteral("SELECT %1 FROM %2 WHERE avTaskID = ? ORDER BY 1")
                        .arg(QLatin1String(GetParam().text), QLatin1String(GetParam().table)),
                    {t1});
    }
};

// Follows the date rule through the child rows. A change in the field alone leaves both dates old,
// and the differing rows let the replica win. A change at home moves the home date, so the home
// rows stay. When both dates moved, 60 seconds in the field and 120 at home, the question comes
// even in the case where both sides deleted the row and no longer differ.
TEST_P(ReplicaChildRows, ChangeOfAChildRowIsAChangeOfItsTask) {
    const ChildCase& c = GetParam();
    if (c.side != Side::Master)
        apply(replica, QStringLiteral("field"));
    // Moves the replica's saved date for the cases with work on both sides. The text is the "step"
    // the task already had, so the work paper itself raises no difference.
    if (c.side == Side::Both)
        saveInReplica(t1, 60, QStringLiteral("step"));
    if (c.side != Side::Replica) {
        apply(working(), QStringLiteral("home"));
        saveInMaster(t1, 120);
    }
    // Both lists are taken before the merge, since afterwards the home rows may already be the
    // field's.
    const QStringList home = texts(working());
    const QStringList field = texts(replica);

    const auto result = merge(); // a conflict is skipped
    ASSERT_EQ(result.status, ReplicaMerge::RunStatus::Merged) << result.message.toStdString();
    EXPECT_EQ(asked.size(), c.expected == Outcome::Prompt ? 1 : 0);
    EXPECT_EQ(texts(working()), c.expected == Outcome::BroughtBack ? field : home);
    EXPECT_EQ(result.tasksMerged, c.expected == Outcome::BroughtBack ? 1 : 0);
}

// Writes out every pairing of the three changes and the three sides for one table. The outcome
// follows from the side alone: brought back from the replica, kept at home, asked when both
// worked. The prefix is joined to each literal, which keeps the test names distinct between
// tables.
#define CHILD_CASES(prefix, table, text)                                                                               \
    ChildCase{prefix "AddedInReplica", table, text, Op::Add, Side::Replica, Outcome::BroughtBack},                     \
        ChildCase{prefix "ChangedInReplica", table, text, Op::Change, Side::Replica, Outcome::BroughtBack},            \
        ChildCase{prefix "DeletedInReplica", table, text, Op::Delete, Side::Replica, Outcome::BroughtBack},            \
        ChildCase{prefix "AddedAtHome", table, text, Op::Add, Side::Master, Outcome::Kept},                            \
        ChildCase{prefix "ChangedAtHome", table, text, Op::Change, Side::Master, Outcome::Kept},                       \
        ChildCase{prefix "DeletedAtHome", table, text, Op::Delete, Side::Master, Outcome::Kept},                       \
        ChildCase{prefix "AddedOnBoth", table, text, Op::Add, Side::Both, Outcome::Prompt},                            \
        ChildCase{prefix "ChangedOnBoth", table, text, Op::Change, Side::Both, Outcome::Prompt}, ChildCase {           \
        prefix "DeletedOnBoth", table, text, Op::Delete, Side::Both, Outcome::Prompt                                   \
    }

INSTANTIATE_TEST_SUITE_P(Cases, ReplicaChildRows,
                         ::testing::Values(CHILD_CASES("Note", "Note", "note"),
                                           CHILD_CASES("Finding", "Finding", "findingTitle"),
                                           CHILD_CASES("Attachment", "Attachments", "Name")),
                         [](const auto& info) { return std::string(info.param.name); });
#undef CHILD_CASES

class ReplicaManyNotes : public ReplicaMergeTest, public ::testing::WithParamInterface<int> {};

// Sends many notes through a merge to catch rows lost or doubled when they are written in bulk.
// The notes are numbered, so the text alone tells them apart, and the merge must also carry out
// the deletion of the one note that was there before.
TEST_P(ReplicaManyNotes, AllComeBackWhole) {
    const int count = GetParam();
    auto addNotes = [&](int from, int to) {
        for (int i = from; i < to; ++i)
            ASSERT_TRUE(replica.SQLExecute(QStringLiteral("INSERT INTO Note (projectID, avTaskID, noteCreator, "
                                                          "noteDate, note) VALUES ('P1', ?, 'ann', ?, ?)"),
                                           {t1, fw::SQLDateTime(fw::Now()), QString::number(i)}));
        ASSERT_TRUE(replica.Commit());
    };
    // The plain count shows lost rows, the distinct count shows doubled ones. With 1000 notes the
    // answer must read 1000|1000, and 1001|1001 after one more.
    const QString counted = QStringLiteral("SELECT count(*), count(DISTINCT note) FROM Note WHERE avTaskID = ?");
    // The field writes them all and deletes the one the task had.
    addNotes(0, count);
    ASSERT_TRUE(replica.SQLExecute(QStringLiteral("DELETE FROM Note WHERE note = 'note a'")) && replica.Commit());
    auto result = merge();
    ASSERT_EQ(result.status, ReplicaMerge::RunStatus::Merged) << result.message.toStdString();
    // Both places marked %1 are filled by the one argument, so the two counts are compared with
    // the same number.
    EXPECT_EQ(one(working(), counted, {t1}), QStringLiteral("%1|%1").arg(count));
    EXPECT_EQ(one(working(), QStringLiteral("SELECT count(*) FROM Note WHERE note = 'note a'")), QStringLiteral("0"));
    // The bar moves while the rows are written, not only between the stages.
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](int v) { return v > 70 && v < 90; })) << shown.size();
    // Now both sides hold them all, and one more comes back.
    addNotes(count, count + 1);
    // The second merge meets a thousand or more notes that both sides hold alike. They must be
    // matched and not inserted again, and just the one new note, numbered with the old count,
    // comes in.
    result = merge();
    ASSERT_EQ(result.status, ReplicaMerge::RunStatus::Merged) << result.message.toStdString();
    EXPECT_EQ(one(working(), counted, {t1}), QStringLiteral("%1|%1").arg(count + 1));
    EXPECT_TRUE(asked.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Counts, ReplicaManyNotes, ::testing::Values(1000, 5000));

// The whole content of a file, for comparing it byte by byte before and after; an empty array if
// it cannot be opened. Unlike a snapshot of rows this also notices writes that leave the rows the
// same.
QByteArray fileBytes(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Spoils one page inside the replica while its header and schema stay readable, so the file still
// connects and its tables are still listed. The damage must be found by Open, before the merge has
// written anything at home.
TEST_F(ReplicaMergeTest, DamagedReplicaIsRefusedBeforeAnythingIsWritten) {
    saveInReplica(t1, 60, QStringLiteral("done in the field"));
    // SQLite records for each table the page where its tree begins. Finding is chosen, which the
    // merge needs to read but which the test for being a replica at all need not touch.
    const qint64 root =
        one(replica, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'Finding'")).toLongLong();
    const qint64 pageSize = one(replica, QStringLiteral("PRAGMA page_size")).toLongLong();
    // Page 1 holds the file header and the schema table. Wiping it would make the file unreadable
    // as a database, which is a different case from the one meant here.
    ASSERT_GT(root, 1);
    replica.Close();
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // SQLite counts pages from 1, so page 5 of a file with pages of 4096 bytes begins at byte
        // 16384.
        ASSERT_TRUE(f.seek((root - 1) * pageSize));
        ASSERT_EQ(f.write(QByteArray(int(pageSize), '\0')), pageSize);
    }
    const QByteArray before = fileBytes(working().DatabaseFile());
    ReplicaMerge m(file);
    EXPECT_EQ(m.Open(working()), ReplicaMerge::OpenStatus::Damaged);
    EXPECT_TRUE(m.DamageMessage().contains(QDir::toNativeSeparators(file))) << m.DamageMessage().toStdString();
    EXPECT_EQ(fileBytes(working().DatabaseFile()), before);
    EXPECT_EQ(one(working(), QStringLiteral("SELECT merged FROM Merge")), QStringLiteral("FALSE"));
}

// The engine believes a header's page count over the file's length, and its integrity check keeps
// a mark for every page counted: four billion of them took half a gigabyte.
TEST_F(ReplicaMergeTest, ReplicaCountingMorePagesThanItHoldsIsRefusedWithoutTheirMarks) {
    // The true number of pages, read before the header is altered, since the expected message
    // quotes it beside the false one.
    const qint64 pages = one(replica, QStringLiteral("PRAGMA page_count")).toLongLong();
    replica.Close();
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // SQLite keeps the page count in the four bytes at offset 28 of the header, highest byte
        // first. The bytes written next therefore read as 4,294,967,280, the number the message
        // must quote.
        ASSERT_TRUE(f.seek(28));
        ASSERT_EQ(f.write(QByteArray("\xff\xff\xff\xf0", 4)), 4);
    }
    const QByteArray before = fileBytes(working().DatabaseFile());
    // Resets SQLite's record of its highest memory use to what is in use now, so that the reading
    // after Open covers this one call. The limit of 64 << 20 is 64 MiB, far below what marks for
    // four billion pages would need.
    sqlite3_memory_highwater(1);
    ReplicaMerge m(file);
    EXPECT_EQ(m.Open(working()), ReplicaMerge::OpenStatus::Damaged);
    EXPECT_LT(sqlite3_memory_highwater(0), 64 << 20);
    // The message is compared in full: it must give both page counts, grouped in the English
    // manner, and say that nothing was changed.
    EXPECT_EQ(m.DamageMessage(), QStringLiteral("The replica \"%1\" is damaged and cannot be merged: its header counts "
                                                "4,294,967,280 pages, the file holds %2. Nothing was changed.")
                                     .arg(QDir::toNativeSeparators(file))
                                     .arg(QLocale(QLocale::English).toString(pages)));
    EXPECT_EQ(fileBytes(working().DatabaseFile()), before);
}

// Without a baseline the rows of both sides are compared directly, and a table that cannot be read
// must not pass for an empty one. The merge therefore fails as a whole; with a baseline it goes on
// and names the table, as a later test shows.
TEST_F(DateRuleMergeTest, ReplicaTableThatCannotBeReadFailsTheMerge) {
    saveInReplica(t1, 60, QStringLiteral("done in the field"));
    ReplicaMerge m(file);
    ASSERT_EQ(m.Open(working()), ReplicaMerge::OpenStatus::Opened);
    // Gone after the check: its rows would otherwise count as deleted in the field.
    ASSERT_TRUE(replica.SQLExecute(QStringLiteral("DROP TABLE Finding")) && replica.Commit());
    const QStringList before = snapshot();
    const auto result = m.Run(working(), m_progress, {});
    EXPECT_EQ(result.status, ReplicaMerge::RunStatus::Failed);
    EXPECT_TRUE(result.message.contains(QDir::toNativeSeparators(file))) << result.message.toStdString();
    EXPECT_EQ(snapshot(), before);
}

// What either side did since the baseline, part by part and row by row: one side's change is
// taken from it, the same change on both is no question, different changes on both are asked.
enum class Held { Column, ChildRow, Finding, Attachment, Assignment, Category, Caption };
// Where task 1 was deleted, with its subtasks and rows, before the other side worked on it.
enum class Gone { Nowhere, Home, Field };

// One part of the project, what each side did to it, and what home must hold after the merge. A
// null pointer and an empty string mean different things here: null in expected is "as before",
// while "" says that the value is gone because its task stays deleted.
struct ThreeWayCase {
    const char* name;
    Held what;
    const char* home;     // the value set at home; null: left as it was
    const char* field;    // the value set in the replica
    const char* expected; // at home after the merge; null: as it was
    int prompts;
    Gone gone = Gone::Nowhere;
    Choice answer = Choice::Skip;
};

// Named in a log as in the test's name.
void PrintTo(const ThreeWayCase& c, std::ostream* os) {
    *os << c.name;
}

class ReplicaThreeWayCases : public ReplicaMergeTest, public ::testing::WithParamInterface<ThreeWayCase> {
protected:
    // Writes the case's value on one side. Every statement takes two values so that one call can
    // serve them all; a category and a tab caption belong to no task, so their second placeholder
    // is spent on a condition that is true for any task id, and all their rows are set.
    void set(fw::Database& db, const QString& value) {
        const Held what = GetParam().what;
        // The task's own text is enciphered in the file and the other parts are stored as they
        // are, so the value is prepared here to match the column it goes to.
        const QVariant stored = what == Held::Column ? QVariant(cipher(value)) : QVariant(value);
        const char* sql = what == Held::Column       ? "UPDATE Ardvel SET workStep1 = ? WHERE avTaskID = ?"
                          : what == Held::ChildRow   ? "UPDATE Note SET note = ? WHERE avTaskID = ?"
                          : what == Held::Finding    ? "UPDATE Finding SET findingTitle = ? WHERE avTaskID = ?"
                          : what == Held::Attachment ? "UPDATE Attachments SET Description = ? WHERE avTaskID = ?"
                          : what == Held::Assignment ? "UPDATE Assignments SET loginName = ? WHERE avTaskID = ?"
                          : what == Held::Category   ? "UPDATE FindingCategory SET category = ? WHERE ? <> ''"
                                                     : "UPDATE Tabs SET toptab2 = ? WHERE ? <> ''";
        ASSERT_TRUE(db.SQLExecute(QLatin1String(sql), {stored, t1}) && db.Commit()) << db.ErrorMessage().toStdString();
    }
    // Reads the same part back as plain text. The child tables are read without a condition on the
    // task, joined by commas, so a doubled row or a row left behind shows up as a longer value
    // instead of passing unseen.
    QString homeValue() {
        switch (GetParam().what) {
        case Held::Column: {
            const ScopedProgKey key(QStringLiteral("P1"));
            return ProtectedText::Read(
                one(working(), QStringLiteral("SELECT workStep1 FROM Ardvel WHERE avTaskID = ?"), {t1}));
        }
        case Held::ChildRow:
            return rows(working(), QStringLiteral("SELECT note FROM Note")).join(QLatin1Char(','));
        case Held::Finding:
            return rows(working(), QStringLiteral("SELECT findingTitle FROM Finding")).join(QLatin1Char(','));
        case Held::Attachment:
            return rows(working(), QStringLiteral("SELECT Description FROM Attachments")).join(QLatin1Char(','));
        case Held::Assignment:
            return rows(working(), QStringLiteral("SELECT loginName FROM Assignments")).join(QLatin1Char(','));
        case Held::Category:
            return rows(working(), QStringLiteral("SELECT category FROM FindingCategory")).join(QLatin1Char(','));
        case Held::Caption:
            return rows(working(), QStringLiteral("SELECT toptab2 FROM Tabs")).join(QLatin1Char(','));
        }
        return QString();
    }
};

// Runs one case, then merges a second time. The first merge is checked for the value, the number
// of questions and the lists in the result, the second for having nothing left to do except to
// repeat a question that was skipped.
TEST_P(ReplicaThreeWayCases, EachSideIsComparedWithItsBaseline) {
    const ThreeWayCase& c = GetParam();
    // Taken before any deletion, so in the cases that expect "as it was" it is the value setup
    // gave.
    const QString before = homeValue();
    // The deletion covers all three tasks and their rows on one side and comes before the work on
    // the other, as when a whole branch was removed while somebody still worked on task 1.
    if (c.gone != Gone::Nowhere) {
        fw::Database& db = c.gone == Gone::Home ? working() : replica;
        for (const char* table : {"Ardvel", "Note", "Finding", "Attachments", "Assignments"})
            ASSERT_TRUE(db.SQLExecute(
                QStringLiteral("DELETE FROM %1 WHERE avTaskID IN (?, ?, ?)").arg(QLatin1String(table)), {t1, t2, t3}));
        ASSERT_TRUE(db.Commit());
    }
    if (c.home)
        set(working(), QLatin1String(c.home));
    if (c.field)
        set(replica, QLatin1String(c.field));

    const auto result = merge([&c](const fw::MessageDialogSpec&) { return c.answer; });
    ASSERT_EQ(result.status, ReplicaMerge::RunStatus::Merged) << result.message.toStdString();
    EXPECT_EQ(asked.size(), c.prompts);
    EXPECT_EQ(homeValue(), c.expected ? QLatin1String(c.expected) : before);
    // A skipped question must leave a trace in one of two lists: skipped, or leftInReplica. The
    // sum is checked, so the case need not say which of them applies.
    const int skipped = c.answer == Choice::Skip ? c.prompts : 0;
    EXPECT_EQ(result.skipped.size() + result.leftInReplica.size(), skipped);
    // Just the task that was worked on comes back. Tasks 1.1 and 1.2 were deleted at home and left
    // alone in the field, so their deletion stands.
    if (c.gone == Gone::Home && c.answer == Choice::Merge) {
        EXPECT_EQ(result.restored, QStringList{QStringLiteral("1 -- Plan")});
    }
    if (c.gone == Gone::Field) {
        // The reverse case: the field deleted all three tasks, home keeps them, and each is named.
        EXPECT_EQ(result.keptDeleted.size(), 3);
    }

    // The baseline moved on: merged again, nothing changes and only a skipped question comes back.
    const QStringList after = snapshot();
    const auto again = merge([&c](const fw::MessageDialogSpec&) { return c.answer; });
    // The list of questions runs on over both merges. A case with one question answered Skip ends
    // with two, the second being the same one again; answered Merge it stays at one, because the
    // baseline has taken in the answer.
    EXPECT_EQ(asked.size(), c.prompts + skipped);
    EXPECT_EQ(snapshot(), after);
    EXPECT_EQ(again.tasksMerged, 0);
    EXPECT_EQ(again.tasksAdded, 0);
}

// The five ways two sides can relate to a baseline, for one kind of part: untouched, changed on
// one side or the other, changed alike, changed apart. Only the last raises a question, and since
// these cases answer Skip, the home value is expected to stand.
#define THREE_WAY_CASES(prefix, what)                                                                                  \
    ThreeWayCase{prefix "ChangedNowhere", what, nullptr, nullptr, nullptr, 0},                                         \
        ThreeWayCase{prefix "ChangedHere", what, "home", nullptr, "home", 0},                                          \
        ThreeWayCase{prefix "ChangedThere", what, nullptr, "field", "field", 0},                                       \
        ThreeWayCase{prefix "ChangedAlikeOnBoth", what, "same", "same", "same", 0}, ThreeWayCase {                     \
        prefix "ChangedApartOnBoth", what, "home", "field", "home", 1                                                  \
    }
// Work on a task the other side deleted is never dropped: asked about when the field did it.
#define DELETED_CASES(prefix, what)                                                                                    \
    ThreeWayCase{                                                                                                      \
        prefix "DeletedHereWorkedThereMerged", what, nullptr, "field", "field", 1, Gone::Home, Choice::Merge},         \
        ThreeWayCase{prefix "DeletedHereWorkedThereSkipped", what, nullptr, "field", "", 1, Gone::Home},               \
        ThreeWayCase {                                                                                                 \
        prefix "DeletedThereWorkedHere", what, "home", nullptr, "home", 0, Gone::Field                                 \
    }

// Categories and tab captions have no cases with a deleted task because they belong to no task.
// Findings and attachments appear only in those cases.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplicaThreeWayCases,
    ::testing::Values(THREE_WAY_CASES("Column", Held::Column), THREE_WAY_CASES("ChildRow", Held::ChildRow),
                      THREE_WAY_CASES("Assignment", Held::Assignment),
                      THREE_WAY_CASES("FindingCategory", Held::Category), THREE_WAY_CASES("TabCaption", Held::Caption),
                      DELETED_CASES("Column", Held::Column), DELETED_CASES("Note", Held::ChildRow),
                      DELETED_CASES("Finding", Held::Finding), DELETED_CASES("Attachment", Held::Attachment),
                      DELETED_CASES("Assignment", Held::Assignment)),
    [](const auto& info) { return std::string(info.param.name); });
#undef THREE_WAY_CASES
#undef DELETED_CASES

// Helpers for tests in which the baseline stays in place. They change single columns without
// moving the task's saved date, so a merge can notice the change only by comparing with the
// baseline.
class ReplicaBaselineMerge : public ReplicaMergeTest {
protected:
    // A sign-off sets the date and the name of the preparer and nothing else. It works on either
    // database, which lets tests put a sign-off on one side and text on the other side of the same
    // task.
    void signOff(fw::Database& db, const QString& taskID, const QString& user) {
        ASSERT_TRUE(
            db.SQLExecute(QStringLiteral("UPDATE Ardvel SET prepareDate = ?, prepareUser = ? WHERE avTaskID = ?"),
                          {fw::SQLDateTime(fw::Now()), user, taskID}) &&
            db.Commit());
    }
    // Unlike saveInReplica this leaves avDate1, prepareDate and priority alone. By the date rule
    // such a change would look like no field work at all.
    void typeInReplica(const QString& taskID, const QString& text) {
        ASSERT_TRUE(replica.SQLExecute(QStringLiteral("UPDATE Ardvel SET workStep = ? WHERE avTaskID = ?"),
                                       {cipher(text), taskID}) &&
                    replica.Commit());
    }
    QString preparer(const QString& taskID) {
        return one(working(), QStringLiteral("SELECT prepareUser FROM Ardvel WHERE avTaskID = ?"), {taskID});
    }
    // The tree at home as reference and depth. The order is that of text, where 1.10 would come
    // before 1.2, so expected lists must be written in that order.
    QStringList references() {
        return rows(working(), QStringLiteral("SELECT avReference, avDepth FROM Ardvel ORDER BY avReference"));
    }
};

// Every column a person writes comes back as the replica stores it, a column added later included.
TEST_F(ReplicaBaselineMerge, EveryColumnWrittenInTheFieldComesBackAsStored) {
    // The key, the task's identity, its creation, when it was copied, and its place (which the tree
    // decides) are not taken from the replica's row.
    const QStringList notCarried{QStringLiteral("av_ID"),  QStringLiteral("avTaskID"),    QStringLiteral("projectID"),
                                 QStringLiteral("avDate"), QStringLiteral("replicaDate"), QStringLiteral("avReference"),
                                 QStringLiteral("avDepth")};
    // The columns are read from the table when the test runs and only the ones not to be carried
    // are named. A column added to the schema later is thus tested without touching this list, and
    // fails here if the merge does not carry it.
    QStringList columns;
    for (const QString& c : working().ColumnNames(QStringLiteral("Ardvel")))
        if (!notCarried.contains(c, Qt::CaseInsensitive))
            columns << c;
    // Guards against the test passing with nothing to check, as it would if the list of columns
    // came back empty or nearly so.
    ASSERT_GE(columns.size(), 25);
    QStringList set;
    QVariantList values;
    for (const QString& c : columns) {
        set << c + QStringLiteral(" = ?");
        const QString text = QStringLiteral("field ") + c;
        // Each column gets a text with its own name in it, so two columns exchanged by the merge
        // would show. The saved date has to be a real date, and names, work steps and results are
        // enciphered as the files store them.
        values << (c == QLatin1String("avDate1") ? QVariant(fw::SQLDateTime(fw::Now()))
                   : c.startsWith(QLatin1String("avName")) || c.startsWith(QLatin1String("workStep")) ||
                           c.startsWith(QLatin1String("results"))
                       ? QVariant(cipher(text))
                       : QVariant(text));
    }
    // The values are bound in the order in which the assignments were collected, so the task id
    // for the condition has to be appended last.
    ASSERT_TRUE(replica.SQLExecute(QStringLiteral("UPDATE Ardvel SET ") + set.join(QStringLiteral(", ")) +
                                       QStringLiteral(" WHERE avTaskID = ?"),
                                   values << t2) &&
                replica.Commit())
        << replica.ErrorMessage().toStdString();

    const auto result = merge();
    ASSERT_EQ(result.status, ReplicaMerge::RunStatus::Merged) << result.message.toStdString();
    EXPECT_EQ(result.tasksMerged, 1);
    // SQLite's quote() writes a value as a literal, which keeps null, the text "null" and the
    // number types apart. Both sides are read alike, so the stored form itself is compared and not
    // the deciphered text.
    const QString sql = QStringLiteral("SELECT quote(%1) FROM Ardvel WHERE avTaskID = ?");
    for (const QString& c : columns)
        EXPECT_EQ(one(working(), sql.arg(c), {t2}), one(replica, sql.arg(c), {t2})) << c.toStdString();
    // Both files encipher under the project's key alone, so the bytes read the same at home.
    const ScopedProgKey key(QStringLiteral("P1"));
    EXPECT_EQ(ProtectedText::Read(one(working(), QStringLiteral("SELECT avName FROM Ardvel WHERE avTaskID = ?"), {t2})),
              QStringLiteral("field avName"));
}

// A sign-off writes no date the merge once compared; the field's text and the home sign-off both stay.
TEST_F(ReplicaBaselineMerge, HomeSignOffAndFieldTextOnOneTaskAreBothKept) {
    signOff(working(), t3, QStringLiteral("bob"));
    typeInReplica(t3, QStringLiteral("typed in the field"));
    const auto result = merge();
    EXPECT_TRUE(asked.isEmpty());
    // Two sides changed different columns of one task, and different columns are separate parts:
    // the text is taken from the field, the sign-off stays, and nothing is asked. The task counts
    // as merged because one part of it came from the replica.
    EXPECT_EQ(result.tasksMerged, 1);
    EXPECT_EQ(masterStep(t3), QStringLiteral("typed in the field"));
    EXPECT_EQ(preparer(t3), QStringLiteral("bob"));
}

// The replica stays in use after its first merge. For this to work each merge must move the
// baseline forward; compared with the first baseline, the text of the first evening would count as
// changed on both sides, and the second evening's text would raise a question.
TEST_F(ReplicaBaselineMerge, SameReplicaMergedAgainAfterMoreFieldWorkBringsItAllBack) {
    typeInReplica(t1, QStringLiteral("first evening"));
    EXPECT_EQ(merge().tasksMerged, 1);
    // The next day: more in the field, a sign-off there, and a sign-off at home on another task.
    m_clock->advanceSeconds(3600);
    typeInReplica(t1, QStringLiteral("second evening"));
    signOff(replica, t2, QStringLiteral("ann"));
    signOff(working(), t3, QStringLiteral("bob"));
    const QString added = addReplicaTask(QStringLiteral("1.3"), QStringLiteral("Field"));
    const auto second = merge();
    EXPECT_TRUE(asked.isEmpty());
    // Tasks 1 and 1.1 took something from the field. The sign-off on 1.2 was made at home, so that
    // task is left out of the count although it changed since the last merge.
    EXPECT_EQ(second.tasksMerged, 2);
    EXPECT_EQ(second.tasksAdded, 1);
    EXPECT_EQ(masterStep(t1), QStringLiteral("second evening"));
    EXPECT_EQ(preparer(t2), QStringLiteral("ann"));
    EXPECT_EQ(preparer(t3), QStringLiteral("bob"));
    // A task added in the field, brought back and worked on there again, comes back again.
    typeInReplica(added, QStringLiteral("more on the new one"));
    const auto third = merge();
    EXPECT_TRUE(asked.isEmpty());
    // After the second merge the new task is known on both sides, so further work on it is a
    // change to a task and no longer an addition.
    EXPECT_EQ(third.tasksMerged, 1);
    EXPECT_EQ(third.tasksAdded, 0);
    EXPECT_EQ(masterStep(added), QStringLiteral("more on the new one"));
    const QStringList after = snapshot();
    EXPECT_EQ(merge().tasksMerged, 0);
    EXPECT_EQ(snapshot(), after);
}

// The field deletes 1.1 and its tree renumbers 1.2 to 1.1 with its subtask; at home 1.1 is kept.
TEST_F(ReplicaBaselineMerge, RenumberingInTheFieldKeepsReferencesUniqueAndSubtasksUnderTheirParents) {
    // The subtask is added at home after setup made its replica, so a new replica is needed that
    // includes it. Only then can the field renumber it together with its parent.
    const QString child = addTask(QStringLiteral("P1"), QStringLiteral("1.2.1"), QStringLiteral("Sub"));
    replica.Close();
    file = makeReplica(QStringLiteral("P1"), QStringLiteral("renumbered.avr"));
    replica.SetDatabaseFile(file);
    ASSERT_TRUE(replica.Connect());
    ASSERT_TRUE(
        replica.SQLExecute(QStringLiteral("DELETE FROM Ardvel WHERE avTaskID = ?"), {t2}) &&
        replica.SQLExecute(QStringLiteral("UPDATE Ardvel SET avReference = '1.1' WHERE avTaskID = ?"), {t3}) &&
        replica.SQLExecute(QStringLiteral("UPDATE Ardvel SET avReference = '1.1.1' WHERE avTaskID = ?"), {child}) &&
        replica.Commit());
    typeInReplica(child, QStringLiteral("sub done"));
    // In the field's tree 1.1 is now the task Check, so the new 1.1.2 belongs under Check and not
    // under the home task that still bears 1.1. At home Check is 1.2 and already has 1.2.1, which
    // makes the new one 1.2.2.
    const QString added = addReplicaTask(QStringLiteral("1.1.2"), QStringLiteral("New sub"));

    const auto result = merge();
    ASSERT_EQ(result.status, ReplicaMerge::RunStatus::Merged) << result.message.toStdString();
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(result.keptDeleted, QStringList{QStringLiteral("1.1 -- Do")});
    // The field's renumbering is not taken over, since 1.1 is still in use at home. Had the
    // references been copied, two tasks would have ended up as 1.1.
    EXPECT_EQ(references(), (QStringList{QStringLiteral("1|1"), QStringLiteral("1.1|2"), QStringLiteral("1.2|2"),
                                         QStringLiteral("1.2.1|3"), QStringLiteral("1.2.2|3")}));
    EXPECT_EQ(one(working(), QStringLiteral("SELECT avReference FROM Ardvel WHERE avTaskID = ?"), {added}),
              QStringLiteral("1.2.2"));
    EXPECT_EQ(masterStep(child), QStringLiteral("sub done"));
    // The field's numbers are the field's: a second merge moves nothing.
    const QStringList after = snapshot();
    merge();
    EXPECT_EQ(snapshot(), after);
}

// Tasks added on both sides under one parent, the field's out of their numbers' order: each keeps
// its number where it is free, the others take the next numbers in order, and every subtask stays
// under its parent.
TEST_F(ReplicaBaselineMerge, TasksAddedOnBothSidesGetUniqueNumbersInTheirOrder) {
    const QString home = addTask(QStringLiteral("P1"), QStringLiteral("1.3"), QStringLiteral("Home"));
    // The tenth is created before the third on purpose: its row comes first in the replica, but
    // numbers must be handed out in the order of the references, and 1.3 comes before 1.10 when
    // compared number by number.
    const QString tenth = addReplicaTask(QStringLiteral("1.10"), QStringLiteral("Tenth"));
    const QString third = addReplicaTask(QStringLiteral("1.3"), QStringLiteral("Third"));
    const QString sub = addReplicaTask(QStringLiteral("1.10.1"), QStringLiteral("Sub"));
    const auto result = merge();
    ASSERT_EQ(result.status, ReplicaMerge::RunStatus::Merged) << result.message.toStdString();
    const QString sql = QStringLiteral("SELECT avReference FROM Ardvel WHERE avTaskID = ?");
    EXPECT_EQ(one(working(), sql, {home}), QStringLiteral("1.3"));
    // The number 1.3 went to the home task, so the field's third takes the next one, 1.4. The
    // tenth finds 1.10 free and keeps it with its subtask, although 1.5 to 1.9 are empty.
    EXPECT_EQ(one(working(), sql, {third}), QStringLiteral("1.4"));
    EXPECT_EQ(one(working(), sql, {tenth}), QStringLiteral("1.10"));
    EXPECT_EQ(one(working(), sql, {sub}), QStringLiteral("1.10.1"));
    // A change of number is reported with the old reference and the new one, because the field
    // knows the task by its old number.
    EXPECT_EQ(result.renumbered, QStringList{QStringLiteral("1.3 -- Third: now 1.4")});
    // SQLite gives a comparison as 1 or 0, so "1" says there are as many different references as
    // there are tasks.
    EXPECT_EQ(one(working(), QStringLiteral("SELECT count(DISTINCT avReference) = count(*) FROM Ardvel")),
              QStringLiteral("1"));
}

// At home 1.2 and its subtask move to 1.3 and 1.3.1, while the field adds a subtask under 1.2 and a
// task 1.3: the home numbers stand, the field's subtask follows its parent to 1.3, and every
// reference is held once with its parent present.
TEST_F(ReplicaBaselineMerge, AHomeRenumberingAndTasksAddedInTheFieldKeepTheTreeWhole) {
    // The subtask must exist before the replica is made, since the case needs a branch that both
    // sides know and that is then moved at home alone.
    const QString child = addTask(QStringLiteral("P1"), QStringLiteral("1.2.1"), QStringLiteral("Sub"));
    replica.Close();
    file = makeReplica(QStringLiteral("P1"), QStringLiteral("branch.avr"));
    replica.SetDatabaseFile(file);
    ASSERT_TRUE(replica.Connect());
    ASSERT_TRUE(
        working().SQLExecute(QStringLiteral("UPDATE Ardvel SET avReference = '1.3' WHERE avTaskID = ?"), {t3}) &&
        working().SQLExecute(QStringLiteral("UPDATE Ardvel SET avReference = '1.3.1' WHERE avTaskID = ?"), {child}) &&
        working().Commit());
    // Written under the number the parent has in the field. At home that parent is 1.3 by then,
    // with a subtask 1.3.1, so this one lands at 1.3.2; the field's own 1.3 finds its number taken
    // and goes to 1.4.
    const QString sub = addReplicaTask(QStringLiteral("1.2.2"), QStringLiteral("Field sub"));
    const QString third = addReplicaTask(QStringLiteral("1.3"), QStringLiteral("Field third"));
    const auto result = merge();
    ASSERT_EQ(result.status, ReplicaMerge::RunStatus::Merged) << result.message.toStdString();
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(references(),
              (QStringList{QStringLiteral("1|1"), QStringLiteral("1.1|2"), QStringLiteral("1.3|2"),
                           QStringLiteral("1.3.1|3"), QStringLiteral("1.3.2|3"), QStringLiteral("1.4|2")}));
    const QString sql = QStringLiteral("SELECT avReference FROM Ardvel WHERE avTaskID = ?");
    EXPECT_EQ(one(working(), sql, {sub}), QStringLiteral("1.3.2"));
    EXPECT_EQ(one(working(), sql, {third}), QStringLiteral("1.4"));
    const QStringList after = snapshot();
    merge();
    EXPECT_EQ(snapshot(), after);
}

// A digest of a file's content, to show that the file was not written to without keeping its
// bytes; empty if the file cannot be opened.
QByteArray sha256(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                       : QByteArray();
}

// Task 1 is taken before the question about 1.1 comes up, so Cancel has something to undo. Neither
// side may keep a trace: the home rows are compared by snapshot and the replica file by its
// digest.
TEST_F(ReplicaBaselineMerge, CancelAtAConflictLeavesBothFilesAsTheyWere) {
    typeInReplica(t1, QStringLiteral("field, comes back before the question"));
    typeInReplica(t2, QStringLiteral("field"));
    ASSERT_TRUE(working().SQLExecute(QStringLiteral("UPDATE Ardvel SET workStep = ? WHERE avTaskID = ?"),
                                     {cipher(QStringLiteral("home")), t2}) &&
                working().Commit());
    // The field's connection is closed first, so that no later work of its own on the file can
    // alter the digest.
    replica.Close();
    const QByteArray replicaBefore = sha256(file);
    const QStringList before = snapshot();
    const auto result = merge([](const fw::MessageDialogSpec&) { return Choice::Cancel; });
    EXPECT_EQ(result.status, ReplicaMerge::RunStatus::Stopped);
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(sha256(file), replicaBefore);
    EXPECT_EQ(one(working(), QStringLiteral("SELECT merged FROM Merge")), QStringLiteral("FALSE"));
}

TEST_F(ReplicaBaselineMerge, AMergeAnswerIsNamedWithWhatItReplaced) {
    typeInReplica(t2, QStringLiteral("field"));
    ASSERT_TRUE(replica.SQLExecute(QStringLiteral("UPDATE Note SET note = 'field note'")) && replica.Commit());
    ASSERT_TRUE(working().SQLExecute(QStringLiteral("UPDATE Ardvel SET workStep = ? WHERE avTaskID = ?"),
                                     {cipher(QStringLiteral("home")), t2}) &&
                working().Commit());
    const auto result = merge([](const fw::MessageDialogSpec&) { return Choice::Merge; });
    EXPECT_EQ(asked, QStringList{QStringLiteral("Replication Conflict - A Ardvel document was changed on both the "
                                                "replica and master.  1.1 -- Do")});
    // With a baseline the account can say which part was overwritten at home, by the caption of
    // its tab. The note of task 1 is missing from the list because it was changed in the field
    // alone and replaced nothing that home had written.
    EXPECT_EQ(result.replaced, QStringList{QStringLiteral("1.1 -- Do: the tab \"a\"")});
    EXPECT_EQ(masterStep(t2), QStringLiteral("field"));
    // Changed in the field alone: taken without a question.
    EXPECT_EQ(rows(working(), QStringLiteral("SELECT note FROM Note")), QStringList{QStringLiteral("field note")});
    EXPECT_TRUE(ReplicaMerge::Account(result).contains(QStringLiteral("1.1 -- Do: the tab \"a\"")));
}

// The question names each part changed on both sides as the person knows it, with the start of
// both versions; the account names it alike.
struct QuestionCase {
    const char* name;
    const char* sql; // sets the value of task 1's part
    // True for a part that is kept as styled text and enciphered, false for one that is stored as
    // plain text.
    bool cipher;
    const char* named;    // in the question and the account
    const char* versions; // in the question
};

// Named in a log as in the test's name.
void PrintTo(const QuestionCase& c, std::ostream* os) {
    *os << c.name;
}

class ReplicaConflictQuestion : public ReplicaBaselineMerge, public ::testing::WithParamInterface<QuestionCase> {};

// Both sides change the same part of task 1 to different texts, and the test compares the
// explanation under the question word for word. The default answer is Skip, so the named part must
// also appear in the list of what was skipped.
TEST_P(ReplicaConflictQuestion, NamesThePartAndShowsBothVersions) {
    const QuestionCase& c = GetParam();
    // Longer than the question will show, so the expected version ends in three dots. The home
    // text has a double space and a line break, which must come out as single spaces.
    const QString longText = QStringLiteral("typed in the field ") + QString(100, QLatin1Char('x'));
    // A work paper's text is stored with its styles, as the editor saves it.
    const auto stored = [&c, this](const QString& text) {
        // The text is split into two runs of different style after six characters, inside the
        // words the question quotes. If the quotation were made from the stored form and not from
        // the text, the style data would show up in it.
        StyledText styled;
        styled.AppendStyleRun({text.left(6), QString(), 0, true});
        styled.AppendStyleRun({text.mid(6)});
        return c.cipher ? QVariant(cipher(AVMethods::SaveStyledText(styled))) : QVariant(text);
    };
    // Each database gets its own text through the same statement, home the short one and the
    // replica the long one, so the question can be checked for showing them on the right sides.
    for (auto [db, value] : {std::pair<fw::Database*, QString>{&working(), QStringLiteral("typed  at\nhome")},
                             std::pair<fw::Database*, QString>{&replica, longText}})
        ASSERT_TRUE(db->SQLExecute(QLatin1String(c.sql), {stored(value), t1}) && db->Commit());
    const auto result = merge();
    ASSERT_EQ(explained.size(), 1);
    const QString expected = QStringLiteral("Changed on both sides:\n- ") + QLatin1String(c.named) +
                             QStringLiteral(": ") + QLatin1String(c.versions) +
                             QStringLiteral("\n\nSelect 'Cancel' to stop the merge, 'Skip' to skip this item only, or "
                                            "'Merge' to merge item anyway. ");
    EXPECT_EQ(explained.first(), expected);
    // Against a baseline the skipped entry adds the part to the task, where the date rule can give
    // just the task's name.
    EXPECT_EQ(result.skipped, QStringList{QStringLiteral("1 -- Plan: ") + QLatin1String(c.named)});
}

// Each part is named in its own way: a work paper by the caption of its tab, a finding by its
// title, a note by its creator. The finding's versions begin with the title "a", so less of the
// typed text fits before the cut.
INSTANTIATE_TEST_SUITE_P(
    Parts, ReplicaConflictQuestion,
    ::testing::Values(QuestionCase{"WorkPaper", "UPDATE Ardvel SET workStep = ? WHERE avTaskID = ?", true,
                                   "the tab \"a\"",
                                   "here \"typed at home\", in the replica \"typed in the field "
                                   "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...\""},
                      QuestionCase{"Finding", "UPDATE Finding SET findingDetail = ? WHERE avTaskID = ?", false,
                                   "a finding titled \"a\"",
                                   "here \"a, typed at home\", in the replica \"a, typed in the field "
                                   "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...\""},
                      QuestionCase{"Note", "UPDATE Note SET note = ? WHERE avTaskID = ?", false, "a note of ann",
                                   "here \"typed at home\", in the replica \"typed in the field "
                                   "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...\""}),
    [](const auto& info) { return std::string(info.param.name); });

// The baseline shows what findings there were, so a table that is gone is not mistaken for
// findings deleted in the field. The rest is merged, the home findings stay as they are, and the
// replica is not marked because a part of it is still to come.
TEST_F(ReplicaBaselineMerge, ReplicaTableThatCannotBeReadIsNamedAndTheReplicaStaysUnmarked) {
    typeInReplica(t1, QStringLiteral("done in the field"));
    ASSERT_TRUE(replica.SQLExecute(QStringLiteral("DROP TABLE Finding")) && replica.Commit());
    const QStringList findings = rows(working(), QStringLiteral("SELECT * FROM Finding"));
    const auto result = merge();
    ASSERT_EQ(result.status, ReplicaMerge::RunStatus::Merged) << result.message.toStdString();
    EXPECT_EQ(result.unmergedTables, QStringList{QStringLiteral("Finding")});
    EXPECT_EQ(masterStep(t1), QStringLiteral("done in the field"));
    EXPECT_EQ(rows(working(), QStringLiteral("SELECT * FROM Finding")), findings);
    EXPECT_EQ(one(working(), QStringLiteral("SELECT merged FROM Merge")), QStringLiteral("FALSE"));
    EXPECT_TRUE(ReplicaMerge::Account(result).contains(
        QStringLiteral("cannot be read (the replica stays unmerged):\n    Finding")));
}

// A working database that lost the baseline beside its Merge row merges with the replica's.
// The merge reads the replica beside the working database: under the replica's own key, or none.
struct KeyCase {
    const char* name;
    const char* working; // its password; empty: plain
    // Empty again means plain. The two are set independently, so the cases can protect either file
    // alone or both.
    const char* replica;
};

// Named in a log as in the test's name.
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

class ReplicaUnderAKey : public ReplicaBaselineMerge, public ::testing::WithParamInterface<KeyCase> {};

// The file's password and the project's key are separate layers: the step text is enciphered under
// the project's key whether or not the file around it is protected.
TEST_P(ReplicaUnderAKey, ComesBackWhateverEitherFileIsProtectedBy) {
    const KeyCase& c = GetParam();
    if (*c.working) {
        ASSERT_TRUE(avEncryptDecrypt().AVDBEncrypt(QLatin1String(c.working)));
    }
    if (*c.replica) {
        // The replica is encrypted through the field's open connection, which then goes on to
        // write the step text into the protected file.
        ASSERT_TRUE(replica.Encrypt(QLatin1String(c.replica)));
    }
    typeInReplica(t2, QStringLiteral("typed under a key"));
    // The merge may ask for the replica's password, and the test answers in place of a person. The
    // former prompt is put back straight after the merge and before the fatal assertion, which
    // would otherwise leave the test's prompt in place for the tests that follow.
    const auto previous = DatabaseMethods::SetPasswordPrompt([&c] { return QString::fromLatin1(c.replica); });
    const auto result = merge();
    DatabaseMethods::SetPasswordPrompt(previous);
    ASSERT_EQ(result.status, ReplicaMerge::RunStatus::Merged) << result.message.toStdString();
    EXPECT_EQ(masterStep(t2), QStringLiteral("typed under a key"));
}

INSTANTIATE_TEST_SUITE_P(Keys, ReplicaUnderAKey,
                         ::testing::Values(KeyCase{"PlainReplicaBesideAnEncryptedDatabase", "Working-Secret7", ""},
                                           KeyCase{"ReplicaWithAPasswordOfItsOwn", "", "Field-Secret7"},
                                           KeyCase{"BothUnderOnePassword", "Shared-Secret7", "Shared-Secret7"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReplicaBaselineMerge, ReplicaKeepsTheBaselineForAWorkingDatabaseWithoutIt) {
    signOff(working(), t3, QStringLiteral("bob"));
    typeInReplica(t3, QStringLiteral("typed in the field"));
    // Empties the baseline table at home but leaves the table and the Merge row. The replica's own
    // copy must then serve, which the result reports as a merge with a baseline; by dates neither
    // the sign-off nor the typed text would have been seen.
    ASSERT_TRUE(working().SQLExecute(QStringLiteral("DELETE FROM ReplicaBaseline")) && working().Commit());
    const auto result = merge();
    EXPECT_TRUE(result.baseline);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(masterStep(t3), QStringLiteral("typed in the field"));
    EXPECT_EQ(preparer(t3), QStringLiteral("bob"));
}

// A task deleted on one side only keeps its rows with it: kept here when the field deleted it, and
// brought back with it when the field went on working on one deleted here.
TEST_F(ReplicaBaselineMerge, ATaskDeletedOnOneSideKeepsItsRows) {
    // Four counts joined into one text, in the order notes, findings, attachments and assignments,
    // so "1111" means one row of each. The numbered parameter ?1 is bound once and used in all
    // four places.
    const QString rowsOfT1 = QStringLiteral("SELECT (SELECT count(*) FROM Note WHERE avTaskID = ?1) || (SELECT "
                                            "count(*) FROM Finding WHERE avTaskID = ?1) || (SELECT count(*) FROM "
                                            "Attachments WHERE avTaskID = ?1) || (SELECT count(*) FROM Assignments "
                                            "WHERE avTaskID = ?1)");
    for (const char* table : {"Ardvel", "Note", "Finding", "Attachments", "Assignments"})
        ASSERT_TRUE(
            replica.SQLExecute(QStringLiteral("DELETE FROM %1 WHERE avTaskID = ?").arg(QLatin1String(table)), {t1}));
    ASSERT_TRUE(replica.Commit());
    auto result = merge();
    EXPECT_EQ(result.keptDeleted, QStringList{QStringLiteral("1 -- Plan")});
    EXPECT_EQ(one(working(), rowsOfT1, {t1}), QStringLiteral("1111"));

    // Made again, then deleted here with its rows while the field works on it.
    replica.Close();
    // The first replica no longer holds the task, so it cannot be worked on there. A new one is
    // made from home, where the task was kept.
    file = makeReplica(QStringLiteral("P1"), QStringLiteral("again.avr"));
    replica.SetDatabaseFile(file);
    ASSERT_TRUE(replica.Connect());
    for (const char* table : {"Ardvel", "Note", "Finding", "Attachments", "Assignments"})
        ASSERT_TRUE(
            working().SQLExecute(QStringLiteral("DELETE FROM %1 WHERE avTaskID = ?").arg(QLatin1String(table)), {t1}));
    ASSERT_TRUE(working().Commit());
    typeInReplica(t1, QStringLiteral("still at it"));
    result = merge([](const fw::MessageDialogSpec&) { return Choice::Merge; });
    EXPECT_EQ(asked.size(), 1);
    // A task brought back counts as added, since there was no row at home to merge into. The
    // single question is the one about the deletion; its rows follow the task without questions of
    // their own.
    EXPECT_EQ(result.tasksAdded, 1);
    EXPECT_EQ(masterStep(t1), QStringLiteral("still at it"));
    EXPECT_EQ(one(working(), rowsOfT1, {t1}), QStringLiteral("1111"));
}

// A reset clears the baselines with the Merge rows: a file made before it names no replica here,
// before and after the next replica takes its number, and merging it writes nothing anywhere.
TEST_F(ReplicaBaselineMerge, AfterAResetAnOlderFileIsRefusedAndWritesNothing) {
    typeInReplica(t1, QStringLiteral("first replica's work"));
    replica.Close();
    // The old replica is closed and keeps its work, so its file stays the same through all that
    // follows. Only the working database forgets it.
    ASSERT_TRUE(ReplicaBookkeeping::Reset(working(), QStringLiteral("P1")).ok());
    const QString working_file = working().DatabaseFile();
    // The older file is tried twice. The second time a new replica has been recorded at home, and
    // the old file must not be taken for it although the numbering began again at 1.
    for (const char* step : {"reset", "new replica"}) {
        if (QLatin1String(step) == QLatin1String("new replica"))
            makeReplica(QStringLiteral("P1"), QStringLiteral("second.avr"));
        const QStringList before = snapshot();
        // Taken after the new replica is made, as making one writes to the working database; the
        // comparison is to cover the opening of the old file alone.
        const QByteArray oldFile = sha256(file), home = sha256(working_file);
        ReplicaMerge m(file);
        // Open still says Opened, because the file is a sound replica by its form. That it no
        // longer belongs here is told by Refusal(), which a caller has to ask before going on.
        ASSERT_EQ(m.Open(working()), ReplicaMerge::OpenStatus::Opened) << step;
        EXPECT_TRUE(m.Refusal().contains(QStringLiteral("reset"))) << m.Refusal().toStdString();
        EXPECT_EQ(snapshot(), before) << step;
        EXPECT_EQ(sha256(file), oldFile) << step;
        EXPECT_EQ(sha256(working_file), home) << step;
    }
    EXPECT_EQ(rows(working(), QStringLiteral("SELECT mergeNumber, merged FROM Merge")),
              QStringList{QStringLiteral("1|FALSE")});
    // The counterpart: the replica made after the reset is known here, so it has no refusal and is
    // not yet merged.
    ReplicaMerge second(path(QStringLiteral("second.avr")));
    ASSERT_EQ(second.Open(working()), ReplicaMerge::OpenStatus::Opened);
    EXPECT_EQ(second.Refusal(), QString());
    EXPECT_FALSE(second.AlreadyMerged());
}

// A replica whose own baseline is lost merges against the one kept here for it, as with its own.
class ReplicaBaselineLost : public ReplicaBaselineMerge, public ::testing::WithParamInterface<const char*> {};

// Task 1.2 carries a sign-off from home and text from the field. The dates call it a conflict, so
// both surviving without a question proves that the baseline kept at home was used in place of the
// lost one.
TEST_P(ReplicaBaselineLost, MergesWithTheOneKeptHere) {
    signOff(working(), t3, QStringLiteral("bob"));
    typeInReplica(t3, QStringLiteral("typed in the field"));
    // Saved on both sides, home later: the dates alone would ask and then drop one side.
    ASSERT_TRUE(replica.SQLExecute(QStringLiteral("UPDATE Ardvel SET avDate1 = ? WHERE avTaskID = ?"),
                                   {fw::SQLDateTime(made.addSecs(60)), t3}) &&
                working().SQLExecute(QStringLiteral("UPDATE Ardvel SET avDate1 = ? WHERE avTaskID = ?"),
                                     {fw::SQLDateTime(made.addSecs(120)), t3}) &&
                replica.Commit() && working().Commit());
    // A parameter may hold several statements separated by semicolons, as the case that drops the
    // table and makes another in its place does. They are run one by one.
    for (const QString& sql : QString::fromLatin1(GetParam()).split(QLatin1Char(';')))
        ASSERT_TRUE(replica.SQLExecute(sql)) << replica.ErrorMessage().toStdString();
    ASSERT_TRUE(replica.Commit());
    const auto result = merge();
    ASSERT_EQ(result.status, ReplicaMerge::RunStatus::Merged) << result.message.toStdString();
    EXPECT_TRUE(result.baseline);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(masterStep(t3), QStringLiteral("typed in the field"));
    EXPECT_EQ(preparer(t3), QStringLiteral("bob"));
    EXPECT_TRUE(ReplicaMerge::Account(result).contains(QStringLiteral("the one this database keeps for it was used")))
        << ReplicaMerge::Account(result).toStdString();
}

// The ways of losing a baseline: its data cut to the first 40 bytes, its data replaced, the table
// gone, and a table of that name without the expected column. Each must lead to the copy kept at
// home and not to the date rule.
INSTANTIATE_TEST_SUITE_P(Damage, ReplicaBaselineLost,
                         ::testing::Values("UPDATE ReplicaBaseline SET baseline = substr(baseline, 1, 40)",
                                           "UPDATE ReplicaBaseline SET baseline = x'0000ffff00'",
                                           "DROP TABLE ReplicaBaseline",
                                           "DROP TABLE ReplicaBaseline;CREATE TABLE ReplicaBaseline (other)"));

} // namespace

// A damaged replica's baseline is refused, not believed: neither the size it claims unpacked nor the
// number of tasks it claims makes the merge allocate that much.
TEST(ReplicaBaselineBlob, ADamagedBlobIsRefusedWithoutAllocatingWhatItClaims) {
    // A sound baseline is read back first. Without that the refusals below would prove little,
    // since a reader that refused everything would pass them too.
    ReplicaBaseline made = ReplicaBaseline::ForNewReplica();
    const QByteArray good = made.Serialize();
    ASSERT_TRUE(ReplicaBaseline::Deserialize(good));

    QByteArray hugeUnpacked = good;
    // qCompress puts the unpacked length in front of its data as four bytes, highest first, so
    // changing the first byte alters the claim and leaves the packed data alone.
    hugeUnpacked[0] = char(0x7f); // claims about two gigabytes unpacked
    QByteArray manyTasks;
    {
        QByteArray raw;
        QDataStream out(&raw, QIODevice::WriteOnly);
        // The stream version is fixed so that the bytes written here do not depend on the Qt the
        // test is built with.
        out.setVersion(QDataStream::Qt_6_0);
        // Builds the beginning of a baseline with a plausible part count and then a task count of
        // 4,294,967,280, with no task behind it. The reader must notice that the data ends, not
        // reserve room for the number first.
        out << quint32(1) << quint32(ReplicaBaseline::TaskParts().size()) << QString() << quint32(0xfffffff0);
        // Packed properly, so the unpacked length is true and this blob gets past the check that
        // the one before it fails; what is left to refuse is the number of tasks.
        manyTasks = qCompress(raw);
    }
    // Runs from no data at all through two bytes, fewer than the length in front needs, to the two
    // false claims. The two-byte array is given its length because it begins with a zero byte,
    // which would otherwise end the string.
    for (const QByteArray& blob : {QByteArray(), QByteArray("\x00\x01", 2), hugeUnpacked, manyTasks})
        EXPECT_FALSE(ReplicaBaseline::Deserialize(blob)) << blob.toHex().left(40).toStdString();
}
