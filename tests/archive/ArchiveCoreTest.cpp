/*
 * Runs the archive's writer, import, marks and opening against real database files and reads the
 * outcome back with SQL. ArchiveCoreTest stores three tasks of P1 with their records in the
 * working database; ArchiveWriter carries them into the archive under new IDs, and ArchiveImport
 * brings one back as a task of another project. The key in use is program-wide state, which the
 * import tests switch to P2's before they import. The clock stands still until a test moves it,
 * which makes IDs built from the time exact. The failure tests compare snapshots of a whole
 * database taken before and after a run.
 */
#include "ArchiveFixture.h"

#include "app/store/DatabaseMethods.h"
#include "app/store/ProtectedText.h"
#include "app/store/ScopedProgKey.h"
#include "app/store/avEncryptDecrypt.h"
#include "archive/ArchiveDatabase.h"
#include "archive/ArchiveImport.h"
#include "archive/ArchiveMarks.h"
#include "archive/ArchiveTaskList.h"
#include "archive/ArchiveWriter.h"

#include <QFile>

#include <ostream>
#include <utility>

namespace {

const QString P1 = QStringLiteral("P1");
const QString P2 = QStringLiteral("P2");

// P1 starts with 3 tasks, 3 notes, 3 findings and 1 attachment, the totals the tests count on: "1"
// has 2 notes, the 3 findings and the attachment, "1.1" has no records, "2" has 1 note. P2 gets a
// project row and no tasks, so a task found under it comes from the test itself.
class ArchiveCoreTest : public ArchiveFixture {
protected:
    void SetUp() override {
        ArchiveFixture::SetUp();
        addProject(P1, QStringLiteral("First"));
        addProject(P2, QStringLiteral("Second"));
        t1 = addTask(P1, "1", "Cash", 1, "  count the cash  ");
        t11 = addTask(P1, "1.1", "Petty cash", 2);
        t2 = addTask(P1, "2", "Bank", 1);
        addRecords(*t1, "Note", 2);
        addRecords(*t1, "Finding", 3);
        addRecords(*t1, "Attachments", 1);
        addRecords(*t2, "Note", 1);
        // addTask takes the key of the task's own project for itself, so the open project and its
        // key can wait until here, ready for the runs under test.
        DatabaseMethods::projectID = P1;
        Security::progKey = Security::ProgKeyFor(P1);
    }

    // A new writer over the same two databases for each call. A test that asks the writer
    // something after a run, as with LastTaskID, must keep the one it used. The first call also
    // makes the archive file, through archive().
    ArchiveWriter writer() { return ArchiveWriter(archive(), working()); }
    // The table name goes into the SQL text because a bound parameter can stand for a value but
    // not for a table. One project's rows are counted, so rows planted for another do not disturb
    // the figure.
    qint64 archived(const QString& table, const QString& projectID = QStringLiteral("P1")) {
        return count(archive(), QStringLiteral("SELECT count(*) FROM %1 WHERE projectID = ?").arg(table), {projectID});
    }
    // Empty when P1 has no such row in the archive. Two tasks may share a reference, and then this
    // gives just the first row found; tests with such twins read the whole column for "2" instead.
    QString archivedID(const QString& reference) {
        return column(archive(), "SELECT avTaskID FROM Ardvel WHERE projectID = ? AND avReference = ?", {P1, reference})
            .value(0);
    }

    ArdvelPtr t1, t11, t2;
};

TEST_F(ArchiveCoreTest, MissingArchiveIsMadeWithItsNineTables) {
    // The archive does not exist yet: the fixture makes it at the first call of archive(), which
    // SetUp does not need and this test avoids by using connections of its own.
    ASSERT_FALSE(QFile::exists(archivePath()));
    fw::Database db;
    EXPECT_EQ(ArchiveDatabase::Open(db, archivePath()), ArchiveDatabase::OpenResult::Created);
    for (const QString& table : ArchiveDatabase::TableNames())
        EXPECT_TRUE(db.TableExists(table)) << table.toStdString();
    EXPECT_FALSE(db.TableExists("DBPreferences"));
    EXPECT_FALSE(db.ColumnNames("Projects").contains("replicaCount"));
    EXPECT_EQ(ArchiveDatabase::ArchivedProjectIDs(db), QStringList());
    db.Close();

    fw::Database again;
    // The same call finds the file this time, so the result tells an archive just made from one
    // that was there.
    EXPECT_EQ(ArchiveDatabase::Open(again, archivePath()), ArchiveDatabase::OpenResult::Connected);
}

TEST_F(ArchiveCoreTest, ForeignFileIsNeitherOpenedNorReplaced) {
    {
        // The block closes the file before Open is called; until then the bytes may still sit in
        // the buffer of f.
        QFile f(archivePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    fw::Database db;
    EXPECT_EQ(ArchiveDatabase::Open(db, archivePath()), ArchiveDatabase::OpenResult::ConnectFailed);
    QFile f(archivePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray(4096, 'x'));
}

TEST_F(ArchiveCoreTest, ProjectRowIsAddedOnceWithTheFirstName) {
    EXPECT_TRUE(writer().RecordProject(P1).ok());
    // The new name is committed before the second call, yet the archive keeps "First". The select
    // below has no WHERE, so its one-element list also shows that no second row was added.
    ASSERT_TRUE(working().SQLExecute("UPDATE Projects SET projectName = 'Renamed' WHERE projectID = ?", {P1}));
    working().Commit();
    EXPECT_TRUE(writer().RecordProject(P1).ok());
    EXPECT_EQ(column(archive(), "SELECT projectName FROM Projects"), QStringList{"First"});
    EXPECT_EQ(ArchiveDatabase::ArchivedProjectIDs(archive()), QStringList{P1});
}

TEST_F(ArchiveCoreTest, AllTasksMoveTheStoredTextsAndRecordsUnderNewIDs) {
    // Compared again at the end: archiving reads the working database and must leave its rows as
    // they are.
    const QStringList workingBefore = snapshot(working());
    ArchiveChoice choice;
    choice.details = true;
    ASSERT_TRUE(writer().ArchiveAllTasks(P1, choice, fw::Now()).ok());

    EXPECT_EQ(archived("Ardvel"), 3);
    EXPECT_EQ(archived("Note"), 3);
    EXPECT_EQ(archived("Finding"), 3);
    EXPECT_EQ(archived("Attachments"), 1);
    const QString id = archivedID("1");
    // The ID is made of reference, project and the fixed clock's second. Working IDs end in "-w",
    // so a row that had kept its old ID would not match.
    EXPECT_EQ(id, "1-P1-2024-03-05 09:30:00");
    EXPECT_EQ(count(archive(), "SELECT count(*) FROM Note WHERE avTaskID = ?", {id}), 2);
    // Byte for byte the working ciphertext.
    EXPECT_EQ(column(archive(), "SELECT avName FROM Ardvel WHERE avTaskID = ?", {id}),
              column(working(), "SELECT avName FROM Ardvel WHERE avTaskID = ?", {t1->avTaskID}));
    // SetUp gave this work step blanks on both sides; it reads back without them.
    EXPECT_EQ(readUnder(P1, column(archive(), "SELECT workStep FROM Ardvel WHERE avTaskID = ?", {id}).value(0)),
              "count the cash");
    // addTask sets avDate on the tasks it stores, so an empty date here shows that the archive
    // does not take it over. The count is compared as text because column() returns strings.
    EXPECT_EQ(column(archive(), "SELECT count(*) FROM Ardvel WHERE priority IS NOT NULL OR avDate IS NOT NULL"),
              QStringList{"0"});
    EXPECT_EQ(column(archive(), "SELECT Attachment FROM Attachments"),
              column(working(), "SELECT Attachment FROM Attachments"));
    EXPECT_EQ(snapshot(working()), workingBefore);
}

// Each run writes 3 notes and 3 findings for P1. Without the All box those of the first run stay
// under their old IDs, which makes 3 + 3 = 6; with it they are cleared first, which leaves 3.
struct TwiceCase {
    const char* name;
    bool all;
    int notes, findings; // archived for P1 after the second run
};

// Named in a log as in the test's name.
void PrintTo(const TwiceCase& c, std::ostream* os) {
    *os << c.name;
}

// The parameter comes in through WithParamInterface because ArchiveCoreTest already derives from
// ::testing::Test; TestWithParam would bring in that base a second time.
class ArchiveAllTwiceTest : public ArchiveCoreTest, public ::testing::WithParamInterface<TwiceCase> {};

TEST_P(ArchiveAllTwiceTest, SecondRunFollowsTheAllBox) {
    ArchiveChoice first;
    first.details = true;
    ASSERT_TRUE(writer().ArchiveAllTasks(P1, first, fw::Now()).ok());
    // Five seconds on, the second run gives new IDs, so it cannot overwrite the first run's
    // records by using their IDs again. The task rows are replaced in both cases: still 3, now
    // stamped 09:30:05.
    m_clock->advanceSeconds(5);
    ArchiveChoice second;
    second.details = true;
    second.all = GetParam().all;
    ASSERT_TRUE(writer().ArchiveAllTasks(P1, second, fw::Now()).ok());
    EXPECT_EQ(archived("Ardvel"), 3);
    EXPECT_EQ(archivedID("2"), "2-P1-2024-03-05 09:30:05");
    EXPECT_EQ(archived("Note"), GetParam().notes);
    EXPECT_EQ(archived("Finding"), GetParam().findings);
    // ArchiveAllTasks settles the caller's own choice: the test ticked details and All, and the
    // three kinds are ticked when the call returns.
    if (GetParam().all) {
        EXPECT_TRUE(second.notes && second.findings && second.attachments);
    }
}

// The case name becomes the end of the test's name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ArchiveAllTwiceTest,
                         ::testing::Values(TwiceCase{"EarlierRecordsStay", false, 6, 6},
                                           TwiceCase{"AllClearsFirst", true, 3, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// For all tasks a ticked kind does not bring details with it: nothing is written, and the run
// still counts as a success. ArchiveTask differs, as there a ticked kind turns details on.
TEST_F(ArchiveCoreTest, AllTasksWithoutDetailsWritesNothing) {
    ArchiveChoice choice;
    choice.notes = choice.findings = choice.attachments = true;
    ASSERT_TRUE(writer().ArchiveAllTasks(P1, choice, fw::Now()).ok());
    EXPECT_EQ(archived("Ardvel"), 0);
    EXPECT_EQ(archived("Note"), 0);
}

TEST_F(ArchiveCoreTest, TasksSharingAReferenceKeepTheirRecordsApart) {
    // addTask builds the ID from reference, project and second, so another "2" at 09:30:00 would
    // get the ID of t2. The clock then goes back, and the run starts at 09:30:00 like the others.
    m_clock->advanceSeconds(1); // its own working ID
    const ArdvelPtr twin = addTask(P1, "2", "Bank twin", 1);
    m_clock->advanceSeconds(-1);
    addRecords(*twin, "Note", 2);
    ArchiveChoice choice;
    choice.details = true;
    ASSERT_TRUE(writer().ArchiveAllTasks(P1, choice, fw::Now()).ok());
    const QStringList ids = column(archive(), "SELECT avTaskID FROM Ardvel WHERE avReference = '2' ORDER BY avTaskID");
    ASSERT_EQ(ids.size(), 2);
    EXPECT_NE(ids[0], ids[1]);
    // t2 has 1 note and its twin 2. The sum of 3 shows that none was lost or left under some other
    // ID.
    EXPECT_EQ(count(archive(), "SELECT count(*) FROM Note WHERE avTaskID = ?", {ids[0]}) +
                  count(archive(), "SELECT count(*) FROM Note WHERE avTaskID = ?", {ids[1]}),
              3);
    EXPECT_NE(count(archive(), "SELECT count(*) FROM Note WHERE avTaskID = ?", {ids[0]}),
              count(archive(), "SELECT count(*) FROM Note WHERE avTaskID = ?", {ids[1]}));
}

// Rows the clearing keeps (another project's, or left under an old ID) still hold their IDs.
TEST_F(ArchiveCoreTest, AnIDTakenInAnyTableOfTheArchiveMovesTheTaskOnASecond) {
    m_clock->advanceSeconds(1); // its own working ID
    addTask(P1, "2", "Bank twin", 1);
    m_clock->advanceSeconds(-1);
    // Each round plants the ID that "1" would get at 09:30:00 in the named table. The first three
    // rows belong to P2, which a clearing for P1 keeps; the Assignments row is P1's own and holds
    // its ID all the same.
    const struct {
        const char* table;
        const char* projectID;
    } takers[] = {{"Note", "P2"}, {"Finding", "P2"}, {"Attachments", "P2"}, {"Assignments", "P1"}};
    for (const auto& t : takers) {
        SCOPED_TRACE(t.table);
        ASSERT_TRUE(archive().SQLExecute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t.table))));
        ASSERT_TRUE(archive().SQLExecute(
            QStringLiteral("INSERT INTO %1 (projectID, avTaskID) VALUES (?, ?)").arg(QLatin1String(t.table)),
            {QLatin1String(t.projectID), "1-P1-2024-03-05 09:30:00"}));
        // Taken for the twins of "2": the first moves on a second, the second on two.
        ASSERT_TRUE(archive().SQLExecute(QStringLiteral("INSERT INTO Ardvel (projectID, avTaskID) VALUES (?, ?)"),
                                         {P2, "2-P1-2024-03-05 09:30:00"}));
        // An ID of an earlier moment can no longer be given.
        ASSERT_TRUE(archive().SQLExecute(QStringLiteral("INSERT INTO Ardvel (projectID, avTaskID) VALUES (?, ?)"),
                                         {P2, "1.1-P1-2024-03-05 09:29:59"}));
        ASSERT_TRUE(archive().Commit());
        ArchiveChoice choice;
        choice.all = true;
        ASSERT_TRUE(writer().ArchiveAllTasks(P1, choice, fw::Now()).ok());
        // For "1" the second 09:30:00 is taken, so it gets 09:30:01. For "1.1" just 09:29:59 is
        // taken, which does not matter at 09:30:00. The first "2" passes over P2's ID and takes
        // 09:30:01, which leaves 09:30:02 for its twin.
        EXPECT_EQ(archivedID("1"), "1-P1-2024-03-05 09:30:01");
        EXPECT_EQ(archivedID("1.1"), "1.1-P1-2024-03-05 09:30:00");
        EXPECT_EQ(
            column(archive(), "SELECT avTaskID FROM Ardvel WHERE projectID = ? AND avReference = '2' ORDER BY 1", {P1}),
            QStringList({"2-P1-2024-03-05 09:30:01", "2-P1-2024-03-05 09:30:02"}));
        // Removes the archived tasks and the rows planted for P2, so that the next round can plant
        // the same IDs and expect the same results.
        ASSERT_TRUE(archive().SQLExecute(QStringLiteral("DELETE FROM Ardvel")) && archive().Commit());
    }
}

TEST_F(ArchiveCoreTest, SelectedTaskIsEncipheredAnewFromItsTrimmedTexts) {
    const auto tree = ArchiveTaskList::Load(working(), P1);
    ASSERT_TRUE(tree);
    ASSERT_EQ(tree->size(), 3u);
    // The first entry is task "1", Cash; other tests take it from the list in the same way.
    const ArdvelPtr cash = tree->front();
    // The tree holds what it shows; the archive reads the texts from the row.
    EXPECT_EQ(cash->avName, "Cash");
    EXPECT_TRUE(cash->textsInRow);
    EXPECT_TRUE(cash->workStep.isEmpty());
    ArchiveChoice choice;
    choice.notes = true;
    // Kept in a variable because LastTaskID is asked of the writer that did the run.
    ArchiveWriter w = writer();
    ASSERT_TRUE(w.ArchiveTask(*cash, choice, fw::Now()).ok());
    // Ticking notes was enough: ArchiveTask turned details on in the caller's choice and left
    // findings alone, so the task's 3 findings stay behind.
    EXPECT_TRUE(choice.details);
    EXPECT_FALSE(choice.findings);
    const QString id = archivedID("1");
    EXPECT_EQ(id, w.LastTaskID());
    // Compared after deciphering, since a text enciphered anew need not equal the working
    // ciphertext byte for byte.
    EXPECT_EQ(readUnder(P1, column(archive(), "SELECT avName FROM Ardvel WHERE avTaskID = ?", {id}).value(0)), "Cash");
    EXPECT_EQ(readUnder(P1, column(archive(), "SELECT workStep FROM Ardvel WHERE avTaskID = ?", {id}).value(0)),
              "count the cash");
    EXPECT_EQ(column(archive(), "SELECT typeof(workStepStyle) FROM Ardvel"), QStringList{"text"});
    EXPECT_EQ(count(archive(), "SELECT count(*) FROM Note WHERE avTaskID = ?", {id}), 2);
    EXPECT_EQ(archived("Finding"), 0);
}

// Records follow the ID. Within one second the second run gets the same ID and replaces the 2
// notes; three seconds later it gets a new one, and the first 2 stay under the old ID, which makes
// 4.
struct RepeatCase {
    const char* name;
    int secondsLater;
    int notes; // archived for P1 after both runs
};

// Named in a log as in the test's name.
void PrintTo(const RepeatCase& c, std::ostream* os) {
    *os << c.name;
}

class ArchiveTaskTwiceTest : public ArchiveCoreTest, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(ArchiveTaskTwiceTest, RowIsReplacedAndRecordsFollowTheID) {
    // The shared pointer keeps the task alive after the temporary list is gone.
    const ArdvelPtr cash = ArchiveTaskList::Load(working(), P1)->front();
    for (int run = 0; run < 2; ++run) {
        // A new choice for each run, because ArchiveTask may tick further boxes in the one it is
        // given.
        ArchiveChoice choice;
        choice.notes = true;
        ASSERT_TRUE(writer().ArchiveTask(*cash, choice, fw::Now()).ok());
        m_clock->advanceSeconds(GetParam().secondsLater);
    }
    EXPECT_EQ(archived("Ardvel"), 1);
    EXPECT_EQ(archived("Note"), GetParam().notes);
    // The ID the task has now carries 2 notes in both cases; in the later one the other 2 belong
    // to an ID whose task row was replaced.
    EXPECT_EQ(count(archive(), "SELECT count(*) FROM Note WHERE avTaskID = ?", {archivedID("1")}), 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, ArchiveTaskTwiceTest,
                         ::testing::Values(RepeatCase{"WithinOneSecond", 0, 2}, RepeatCase{"SecondsApart", 3, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ArchiveCoreTest, ParentCheckLooksForProjectReferenceAndDepth) {
    const ArdvelPtr cash = ArchiveTaskList::Load(working(), P1)->front();
    // The task handed in is itself the parent looked for, not the child whose parent is wanted.
    EXPECT_EQ(writer().ParentArchived(*cash), false);
    ArchiveChoice choice;
    choice.details = true;
    ASSERT_TRUE(writer().ArchiveTask(*cash, choice, fw::Now()).ok());
    EXPECT_EQ(writer().ParentArchived(*cash), true);
    // Project and reference still match, but the archived row has depth 1, so it does not count as
    // this parent.
    Ardvel deeper = *cash;
    deeper.avDepth = 2;
    EXPECT_EQ(writer().ParentArchived(deeper), false);
}

// The choices are written by position: details first, All fifth, the three kinds of record between
// them. A box left out keeps its default.
struct SettleCase {
    ArchiveChoice in, out;
};

class SettleTest : public ::testing::TestWithParam<SettleCase> {};

TEST_P(SettleTest, AllAndKindsBringTheirBoxes) {
    ArchiveChoice c = GetParam().in;
    // Works in place. A ticked kind brings details, All brings the other four, while details alone
    // or no box at all stays as it was.
    c.Settle();
    const ArchiveChoice& e = GetParam().out;
    EXPECT_EQ(c.details, e.details);
    EXPECT_EQ(c.findings, e.findings);
    EXPECT_EQ(c.notes, e.notes);
    EXPECT_EQ(c.attachments, e.attachments);
    EXPECT_EQ(c.all, e.all);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettleTest,
                         ::testing::Values(SettleCase{{}, {}}, SettleCase{{false, false, true}, {true, false, true}},
                                           SettleCase{{false, true}, {true, true}},
                                           SettleCase{{false, false, false, true}, {true, false, false, true}},
                                           SettleCase{{false, false, false, false, true},
                                                      {true, true, true, true, true}},
                                           SettleCase{{true}, {true}}));

TEST_F(ArchiveCoreTest, MarksTellWhatTheArchiveHolds) {
    ArchiveChoice choice;
    choice.details = true;
    ASSERT_TRUE(writer().ArchiveAllTasks(P1, choice, fw::Now()).ok());
    // Task "1" has notes, findings and an attachment beside its texts, so the four marks are set;
    // "2" has its texts and one note.
    const auto cash = ArchiveMarks::Lookup(archive(), P1, archivedID("1"));
    ASSERT_TRUE(cash);
    EXPECT_TRUE(cash->AllFour());
    const auto bank = ArchiveMarks::Lookup(archive(), P1, archivedID("2"));
    ASSERT_TRUE(bank);
    EXPECT_TRUE(bank->details && bank->notes);
    EXPECT_FALSE(bank->findings || bank->attachments);
    // An ID of P1 asked for under P2: the lookup succeeds and finds nothing, so the project counts
    // as well as the ID.
    const auto other = ArchiveMarks::Lookup(archive(), P2, archivedID("2"));
    ASSERT_TRUE(other);
    EXPECT_FALSE(other->details || other->notes);
    // The task row and its ID remain. The details mark goes out because work step and results are
    // gone, so the row alone is not enough for it.
    ASSERT_TRUE(archive().SQLExecute("UPDATE Ardvel SET workStep = NULL, results = NULL"));
    EXPECT_FALSE(ArchiveMarks::Lookup(archive(), P1, archivedID("2"))->details);
}

// Each statement of a run in turn is made to fail: a run that fails leaves the archive as the run
// before it left it. (A failing lookup of a free task ID is not a failure of the run.)
TEST_F(ArchiveCoreTest, FailureHalfWayLeavesTheArchiveAsItWas) {
    // The archive and its project row are made first, so the first snapshot already holds them.
    ASSERT_TRUE(writer().RecordProject(P1).ok());
    const ArdvelPtr cash = ArchiveTaskList::Load(working(), P1)->front();
    int failures = 0;
    // Rounds 0 to 29 archive all tasks, rounds 30 to 59 the single one, and n % 30 starts the
    // fault again from 0. Round 34, for example, runs ArchiveTask with the fault set after 4.
    for (int n = 0; n < 60; ++n) {
        m_clock->advanceSeconds(1);
        // Taken anew in each round, because a round that succeeds changes the archive.
        const QStringList before = snapshot(archive());
        ArchiveChoice choice;
        choice.all = true;
        archive().SetFailAfter(n % 30);
        const StoreResult r =
            n < 30 ? writer().ArchiveAllTasks(P1, choice, fw::Now()) : writer().ArchiveTask(*cash, choice, fw::Now());
        // Switched off before the next snapshot, whose reads go through the same connection.
        archive().SetFailAfter(-1);
        if (r.ok())
            continue;
        ++failures;
        EXPECT_FALSE(r.message.isEmpty());
        EXPECT_EQ(snapshot(archive()), before) << "failing after " << n;
    }
    // Guards the loop itself: rounds that succeed skip the comparison, so without enough failures
    // the test would show nothing.
    EXPECT_GT(failures, 15);
}

// The working database is read all through the run: a read that fails anywhere leaves the archive as it was.
TEST_F(ArchiveCoreTest, AFailedReadOfTheWorkingDatabaseLeavesTheArchiveAsItWas) {
    ASSERT_TRUE(writer().RecordProject(P1).ok());
    bool failedOnce = false;
    // The fault moves one step later in each round until a run gets through. If 40 rounds were too
    // few, the archive would still be without tasks and the counts below would be 0 instead of 3.
    for (int n = 0; n < 40; ++n) {
        const QStringList before = snapshot(archive());
        ArchiveChoice choice;
        choice.all = true;
        working().SetFailAfter(n);
        const StoreResult r = writer().ArchiveAllTasks(P1, choice, fw::Now());
        working().SetFailAfter(-1);
        if (r.ok())
            break;
        failedOnce = true;
        EXPECT_FALSE(r.message.isEmpty()) << n;
        EXPECT_EQ(snapshot(archive()), before) << "failing after " << n;
    }
    EXPECT_TRUE(failedOnce);
    EXPECT_EQ(archived("Ardvel"), 3);
    EXPECT_EQ(archived("Note"), 3);
}

class ArchiveImportTest : public ArchiveCoreTest {
protected:
    // t1 of P1 archived, then read back as the Import tab shows it.
    ArdvelPtr archivedCash() {
        ArchiveChoice choice;
        choice.details = true;
        // EXPECT and not ASSERT, because GoogleTest's ASSERT needs a function that returns void.
        EXPECT_TRUE(writer().ArchiveAllTasks(P1, choice, fw::Now()).ok());
        // The stored names are enciphered under P1's key, so it is put in force for the reading
        // and holds until the function returns.
        ScopedProgKey key(P1);
        return ArchiveTaskList::Load(archive(), P1)->front();
    }
    // Keeps the texts of the archived task and gives it a new place. Reference, project and ID
    // must agree, as the ID is built from the other two, and depth 1 fits a reference without
    // dots.
    Ardvel asNewTaskOf(const Ardvel& archived, const QString& projectID) {
        Ardvel task = archived;
        task.projectID = projectID;
        task.avReference = "4";
        task.avDepth = 1;
        task.avTaskID = NewTaskID("4", projectID, fw::Now());
        return task;
    }
};

TEST_F(ArchiveImportTest, TaskComesBackUnderTheOpenProjectsKeyWithTheChosenRecords) {
    const ArdvelPtr cash = archivedCash();
    EXPECT_EQ(cash->avName, "Cash");
    m_clock->advanceSeconds(60);
    // From here P2 is the open project: the import has to store the texts under its key, although
    // they were archived under P1's.
    DatabaseMethods::projectID = P2;
    Security::progKey = Security::ProgKeyFor(P2);
    const Ardvel task = asNewTaskOf(*cash, P2);
    ArchiveChoice choice;
    choice.findings = true;
    choice.Settle();
    // The archived ID and P1 tell where to read in the archive; the task carries the ID and
    // project to write under.
    ASSERT_TRUE(ArchiveImport::Import(archive(), working(), task, cash->avTaskID, P1, choice, fw::Now()).ok());

    const QString stored = column(working(), "SELECT avName FROM Ardvel WHERE avTaskID = ?", {task.avTaskID}).value(0);
    EXPECT_EQ(readUnder(P2, stored), "Cash");
    // If the old key still gave the name, the archive's ciphertext would have been copied without
    // being enciphered for P2.
    EXPECT_NE(readUnder(P1, stored), "Cash");
    EXPECT_EQ(column(working(), "SELECT projectID FROM Ardvel WHERE avTaskID = ?", {task.avTaskID}), QStringList{P2});
    EXPECT_EQ(column(working(), "SELECT projectID FROM Finding WHERE avTaskID = ?", {task.avTaskID}),
              QStringList({P2, P2, P2}));
    // The archive holds notes and an attachment for this task too; they were not chosen and so
    // stay there.
    EXPECT_EQ(count(working(), "SELECT count(*) FROM Note WHERE avTaskID = ?", {task.avTaskID}), 0);
    EXPECT_EQ(count(working(), "SELECT count(*) FROM Attachments WHERE avTaskID = ?", {task.avTaskID}), 0);
}

// Beside an encrypted working database the archive is made under the same password and opens only
// with it; a task archived into it comes back all the same.
class ArchiveProtection : public ArchiveImportTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ArchiveProtection, ArchiveIsProtectedAsTheWorkingDatabaseAndATaskComesBack) {
    const bool encrypted = GetParam();
    const QString password = QStringLiteral("Archive-Secret7");
    // Encrypting comes before archivedCash, which makes the archive: the working database must
    // have its password by the time the file beside it is made.
    if (encrypted) {
        ASSERT_TRUE(avEncryptDecrypt().AVDBEncrypt(password));
    }
    const ArdvelPtr cash = archivedCash();
    ASSERT_TRUE(cash);
    QFile file(archivePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A plain SQLite file begins with these 16 bytes, the last of them zero. The length is given
    // because QByteArray would otherwise stop before that zero.
    EXPECT_EQ(file.read(16) == QByteArray("SQLite format 3\0", 16), !encrypted);
    // Both keys are tried in both cases: the plain file opens without a key, the encrypted one
    // with the password, and the opposite attempts must fail.
    for (const auto& [key, opens] : {std::pair{QString(), !encrypted}, std::pair{password, encrypted}}) {
        fw::Database db(archivePath());
        db.SetEncryptionKey(key);
        EXPECT_EQ(db.Connect(), opens) << key.toStdString();
    }

    m_clock->advanceSeconds(60);
    DatabaseMethods::projectID = P2;
    Security::progKey = Security::ProgKeyFor(P2);
    const Ardvel task = asNewTaskOf(*cash, P2);
    ArchiveChoice choice;
    choice.notes = true;
    choice.Settle();
    ASSERT_TRUE(ArchiveImport::Import(archive(), working(), task, cash->avTaskID, P1, choice, fw::Now()).ok());
    const QString stored = column(working(), "SELECT avName FROM Ardvel WHERE avTaskID = ?", {task.avTaskID}).value(0);
    EXPECT_EQ(readUnder(P2, stored), "Cash");
    EXPECT_EQ(count(working(), "SELECT count(*) FROM Note WHERE avTaskID = ?", {task.avTaskID}), 2);
}

// A run of Encrypt or Decrypt stopped between the archive's change and the working database's (or
// an archive made before the working database was encrypted) leaves the archive under another key:
// it opens, asking for its password when the program does not hold it, and follows the working
// database from then on.
TEST_P(ArchiveProtection, AnArchiveUnderAnotherKeyFollowsTheWorkingDatabase) {
    const bool workingEncrypted = GetParam();
    const QString password = QStringLiteral("Archive-Secret7");
    archivedCash();
    // Closes the fixture's connection before the file is changed to another key.
    m_archive.reset();
    if (workingEncrypted) {
        ASSERT_TRUE(avEncryptDecrypt().AVDBEncrypt(password));
    }
    {
        // After AVDBEncrypt the archive opens with the password as well, so the two databases
        // agree at this point. The last step of the block then turns the archive alone to the
        // opposite state, and the end of the block drops the connection before Open.
        fw::Database db(archivePath());
        db.SetEncryptionKey(workingEncrypted ? password : QString());
        ASSERT_TRUE(db.Connect());
        ASSERT_TRUE(workingEncrypted ? db.Decrypt() : db.Encrypt(password));
    }
    int prompts = 0;
    DatabaseMethods::SetPasswordPrompt([&] {
        ++prompts;
        return password;
    });
    fw::Database db;
    EXPECT_EQ(ArchiveDatabase::Open(db, archivePath()), ArchiveDatabase::OpenResult::Connected);
    // The prompt captures a local variable by reference, so it has to be taken out before the test
    // returns.
    DatabaseMethods::SetPasswordPrompt({});
    // Beside an encrypted working database the archive is plain here, and nobody is asked. Beside
    // a plain one it is encrypted, and the password has to be asked for once.
    EXPECT_EQ(prompts, workingEncrypted ? 0 : 1);
    EXPECT_EQ(count(db, "SELECT count(*) FROM Ardvel WHERE projectID = ?", {P1}), 3);
    QFile file(archivePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.read(16) == QByteArray("SQLite format 3\0", 16), !workingEncrypted);
}

INSTANTIATE_TEST_SUITE_P(Working, ArchiveProtection, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Encrypted" : "Plain"; });

TEST_F(ArchiveImportTest, FailureHalfWayLeavesTheWorkingDatabaseAsItWas) {
    const ArdvelPtr cash = archivedCash();
    Security::progKey = Security::ProgKeyFor(P2);
    const Ardvel task = asNewTaskOf(*cash, P2);
    ArchiveChoice choice;
    choice.all = true;
    choice.Settle();
    const QStringList before = snapshot(working());
    int failures = 0;
    // Rounds 0 to 7 fail and round 8 gets through. The task has 2 notes, 3 findings and 1
    // attachment; these 6 rows, the task row and the commit give 8 places to fail.
    for (int n = 0; n < 30; ++n) {
        working().SetFailAfter(n);
        const StoreResult r = ArchiveImport::Import(archive(), working(), task, cash->avTaskID, P1, choice, fw::Now());
        working().SetFailAfter(-1);
        if (r.ok())
            break;
        ++failures;
        EXPECT_EQ(snapshot(working()), before) << "failing after " << n;
    }
    // The task row and its seven records, then the commit.
    EXPECT_EQ(failures, 8);
    // The run that got through wrote one full set of records, with nothing added by the failed
    // runs before it.
    EXPECT_EQ(count(working(), "SELECT count(*) FROM Note WHERE avTaskID = ?", {task.avTaskID}), 2);
    EXPECT_EQ(count(working(), "SELECT count(*) FROM Finding WHERE avTaskID = ?", {task.avTaskID}), 3);
}

} // namespace
