/*
 * Tests adding, pasting, renaming and deleting tasks one level below the commands, with no UI:
 * each call returns a result, and the rows are then read back to see whether they agree with it. A
 * TaskPlace carries the number and depth a new task will get, worked out from counts the caller
 * supplies. IDs are built from a number, the project and the time, and the tests rely on a fixed
 * clock of 2024-03-05 09:30:15. Failing writes are provoked by letting the database fail after n
 * statements, which must leave no partial change. Results are compared with freshly loaded rows,
 * because the objects a test holds can differ from what is stored.
 */
#include "TasksFixture.h"

#include "app/store/TaskIdentity.h"
#include "mainwindow/TaskNumbering.h"
#include "mainwindow/TaskSignOff.h"
#include "mainwindow/tasks/TaskDeletion.h"
#include "mainwindow/tasks/TaskEditing.h"

namespace {

class TaskEditingTest : public TasksFixture {
protected:
    int taskRows() { return count(QStringLiteral("SELECT count(*) FROM Ardvel")); }

    // Loads the whole project again and picks the task by ID, so the result shows what is stored
    // and not what the test's own object says. It gives null when no row has the ID, and the first
    // match when two have it.
    ArdvelPtr loaded(const QString& avTaskID) {
        for (const ArdvelPtr& av : DatabaseMethods::LoadProjectArdvels(DatabaseMethods::projectID))
            if (av->avTaskID == avTaskID)
                return av;
        return nullptr;
    }

    // Number and name as one text, such as "2.3 New Task", so one comparison covers both.
    static QString caption(const Ardvel& av) { return TaskNumbering::Caption(av.avReference, av.avName); }
};

TEST_F(TaskEditingTest, FirstTaskOfAnEmptyProjectIsOneNewTaskAtDepthOne) {
    // TopLevel takes the number of top-level tasks already there, and the new one gets the next
    // number: 0 gives "1", 3 gives "4".
    const auto added = TaskEditing::AddTask(TaskPlace::TopLevel(0), kProject, kProject);
    ASSERT_TRUE(added.added()) << added.result.message.toStdString();
    EXPECT_EQ(caption(*added.av), QStringLiteral("1 New Task"));
    EXPECT_EQ(added.av->avDepth, 1);
    // The ID is made of the task's number, the project and the time. It stays with the task when
    // the number changes later.
    EXPECT_EQ(added.av->avTaskID, QStringLiteral("1-P1-2024-03-05 09:30:15"));
    EXPECT_EQ(added.av->avDate, QStringLiteral("2024-03-05 09:30:15"));

    const ArdvelPtr row = loaded(added.av->avTaskID);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->avReference, QStringLiteral("1"));
    EXPECT_EQ(row->avDepth, 1);
    EXPECT_EQ(row->avName, QStringLiteral("New Task"));
    EXPECT_EQ(row->projectID, kProject);
}

TEST_F(TaskEditingTest, ChildUnderATaskWithTwoChildrenIsItsThirdChild) {
    storeTask(QStringLiteral("1"), QStringLiteral("One"), 1);
    storeTask(QStringLiteral("2"), QStringLiteral("Two"), 1);
    storeTask(QStringLiteral("2.1"), QStringLiteral("A"), 2);
    storeTask(QStringLiteral("2.2"), QStringLiteral("B"), 2);

    // The arguments are the parent's number, its depth and how many children it has. With "2", 1
    // and 2 the new task becomes number 2.3 at depth 2.
    const auto added = TaskEditing::AddTask(TaskPlace::ChildOf(QStringLiteral("2"), 1, 2), kProject, kProject);
    ASSERT_TRUE(added.added());
    EXPECT_EQ(caption(*added.av), QStringLiteral("2.3 New Task"));
    EXPECT_EQ(added.av->avDepth, 2);
    EXPECT_TRUE(added.av->avTaskID.startsWith(QStringLiteral("2.3-P1-")));
    EXPECT_TRUE(loaded(added.av->avTaskID));
}

TEST_F(TaskEditingTest, DepthFiveTakesAChildAndDepthSixNone) {
    // No row exists for this parent. Number and depth come from the place alone, so a deep level
    // can be tested without building the tree above it.
    const auto atSix = TaskEditing::AddTask(TaskPlace::ChildOf(QStringLiteral("1.1.1.1.1"), 5, 0), kProject, kProject);
    ASSERT_TRUE(atSix.added());
    EXPECT_EQ(atSix.av->avDepth, 6);
    EXPECT_EQ(atSix.av->avReference, QStringLiteral("1.1.1.1.1.1"));

    const int before = taskRows();
    const auto below =
        TaskEditing::AddTask(TaskPlace::ChildOf(QStringLiteral("1.1.1.1.1.1"), 6, 0), kProject, kProject);
    EXPECT_FALSE(below.av);
    // Too deep is Skipped with an empty message, not a failure: the caller has nothing to report,
    // and the row count must not move.
    EXPECT_EQ(below.result.status, StoreResult::Status::Skipped);
    EXPECT_TRUE(below.result.message.isEmpty());
    EXPECT_EQ(taskRows(), before);
}

TEST_F(TaskEditingTest, ATaskIDIsNeverReusedWithinOneSecond) {
    storeTask(QStringLiteral("1"), QStringLiteral("One"), 1);
    // A note an older version left behind still names the ID the next task would get.
    ASSERT_TRUE(db().SQLExecute(QStringLiteral("INSERT INTO Note (avTaskID, projectID, note) VALUES (?, ?, 'n')"),
                                {QStringLiteral("2-P1-2024-03-05 09:30:15"), kProject}));
    ASSERT_TRUE(db().Commit());

    // The note already holds the ID ending in :15, so the time in the ID is moved on by a second
    // until it is free: this task gets :16.
    const auto second = TaskEditing::AddTask(TaskPlace::TopLevel(1), kProject, kProject);
    // Again TopLevel(1), so this task also starts from number 2 and the same second. With :15 and
    // :16 both taken it ends at :17.
    const auto third = TaskEditing::AddTask(TaskPlace::TopLevel(1), kProject, kProject);
    ASSERT_TRUE(second.added() && third.added());
    EXPECT_EQ(second.av->avTaskID, QStringLiteral("2-P1-2024-03-05 09:30:16"));
    EXPECT_EQ(third.av->avTaskID, QStringLiteral("2-P1-2024-03-05 09:30:17"));
    EXPECT_TRUE(TaskIdentity::IsTaken(db(), third.av->avTaskID));
}

// A leaf with a note, a finding, an attachment and an assignment, beside a sibling with a note.
class TaskDeleteTest : public TaskEditingTest {
protected:
    void SetUp() override {
        TaskEditingTest::SetUp();
        storeTask(QStringLiteral("1"), QStringLiteral("One"), 1);
        storeTask(QStringLiteral("1.1"), QStringLiteral("A"), 2);
        leaf = storeTask(QStringLiteral("1.2"), QStringLiteral("B"), 2);
        sibling = storeTask(QStringLiteral("1.3"), QStringLiteral("C"), 2);
        // Both tasks get a note, so that a delete reaching too far would show up as a missing row
        // of the sibling.
        for (const ArdvelPtr& task : {leaf, sibling}) {
            const QVariantList ids{task->avTaskID, kProject};
            ASSERT_TRUE(db().SQLExecute(
                QStringLiteral("INSERT INTO Note (avTaskID, projectID, note) VALUES (?, ?, 'n')"), ids));
        }
        // The other three kinds of row go to the leaf alone. That makes five rows for the leaf,
        // counting its own, and two for the sibling.
        const QVariantList ids{leaf->avTaskID, kProject};
        for (const char* insert : {"INSERT INTO Finding (avTaskID, projectID, findingReference) VALUES (?, ?, 'F1')",
                                   "INSERT INTO Attachments (avTaskID, projectID, Name) VALUES (?, ?, 'a.txt')",
                                   "INSERT INTO Assignments (avTaskID, projectID, loginName) VALUES (?, ?, 'ann')"})
            ASSERT_TRUE(db().SQLExecute(QLatin1String(insert), ids));
        ASSERT_TRUE(db().Commit());
    }
    // Adds up the rows that carry the task's ID in five tables. Table names cannot be bound as
    // parameters, so they are put into the text, while the ID is bound.
    int rowsOf(const ArdvelPtr& task) {
        int n = 0;
        for (const char* table : {"Ardvel", "Note", "Finding", "Attachments", "Assignments"})
            n += count(QStringLiteral("SELECT count(*) FROM %1 WHERE avTaskID = ?").arg(QLatin1String(table)),
                       {task->avTaskID});
        return n;
    }
    ArdvelPtr leaf, sibling;
};

TEST_F(TaskDeleteTest, ALeafGoesWithItsNotesFindingsAttachmentsAndAssignments) {
    // Has to be read before the delete, as afterwards there is nothing left to count.
    const TaskDeletion::Holdings held = TaskDeletion::Of(db(), *leaf);
    EXPECT_TRUE(held.HoldsWork());
    EXPECT_EQ(held.Describe(), QStringLiteral("1 task with its texts, 1 finding, 1 note, 1 attachment, 1 assignment"));

    // The second argument is the number of children. With 0 the task is a leaf and may be deleted;
    // any child would lead to a refusal.
    const StoreResult deleted = TaskEditing::DeleteTask(*leaf, 0);
    ASSERT_TRUE(deleted.ok()) << deleted.message.toStdString();
    EXPECT_EQ(rowsOf(leaf), 0);
    EXPECT_EQ(rowsOf(sibling), 2);
    const ArdvelPtr left = loaded(sibling->avTaskID);
    ASSERT_TRUE(left);
    // Without a list of renumberings the delete leaves a gap: 1.2 is gone and 1.3 keeps its
    // number.
    EXPECT_EQ(left->avReference, QStringLiteral("1.3"));
}

TEST_F(TaskDeleteTest, AFailureHalfWayLeavesEveryRow) {
    // Four tables of the task's rows, its own row, the commit.
    for (int n = 0; n < 6; ++n) {
        SCOPED_TRACE(n);
        // The higher n is, the more deletes have run before the failure. All five rows can still
        // be there only if those deletes were rolled back.
        db().SetFailAfter(n);
        const StoreResult deleted = TaskEditing::DeleteTask(*leaf, 0);
        // Turned off before counting, because rowsOf uses the same connection and would fail too.
        db().SetFailAfter(-1);
        EXPECT_FALSE(deleted.ok());
        EXPECT_EQ(rowsOf(leaf), 5);
    }
}

// The level's renumbering is written with the delete: a failure at any statement of either, the
// commit included, leaves the task, its rows and its siblings' numbers as they were.
TEST_F(TaskDeleteTest, TheDeleteAndTheRenumberingOfItsLevelAreOneTransaction) {
    // Each entry holds a task, its new number and its depth. Here the sibling closes the gap by
    // moving from 1.3 to 1.2 and stays at depth 2.
    const std::vector<DatabaseMethods::ReferenceChange> renumbered{{sibling.get(), QStringLiteral("1.2"), 2}};
    // Asks the table for the number, since the object in memory cannot show what was rolled back.
    const auto storedReference = [this] {
        return value(QStringLiteral("SELECT avReference FROM Ardvel WHERE avTaskID = ?"), {sibling->avTaskID});
    };
    // Ends up as the number of statements that can fail. By the list below, a delete without
    // renumbering would come to seven, so at least eight means that failures also struck while the
    // sibling was being renumbered.
    int failures = 0;
    // Starts as a failure, so the check after the loop cannot pass unless a delete really
    // succeeded.
    StoreResult deleted = StoreResult::Failed(QString());
    // The bound of 20 is only a stop against running on. The loop leaves at the first n for which
    // every statement goes through.
    for (int n = 0; n < 20; ++n) {
        SCOPED_TRACE(n);
        db().SetFailAfter(n);
        deleted = TaskEditing::DeleteTask(*leaf, 0, renumbered);
        db().SetFailAfter(-1);
        if (deleted.ok())
            break;
        ++failures;
        EXPECT_FALSE(deleted.message.isEmpty());
        EXPECT_EQ(rowsOf(leaf), 5);
        EXPECT_EQ(storedReference(), QStringLiteral("1.3"));
    }
    ASSERT_TRUE(deleted.ok()) << deleted.message.toStdString();
    // The check of the ID, four tables, the task's row, the sibling's read and update, the commit.
    EXPECT_GE(failures, 8);
    EXPECT_EQ(rowsOf(leaf), 0);
    EXPECT_EQ(storedReference(), QStringLiteral("1.2"));
    EXPECT_EQ(rowsOf(sibling), 2);
}

// Two rows under one ID (a file imported before IDs were checked): a write meant for one of them
// would land on both, or on the wrong one. Each is refused and stores nothing.
TEST_F(TaskEditingTest, AWriteMeantForOneOfTwoRowsOfAnIDStoresNothing) {
    const ArdvelPtr first = storeTask(QStringLiteral("1"), QStringLiteral("One"), 1);
    // The copy keeps the ID of the first task, and createAV still stores it, which gives the two
    // rows under one ID that this test needs.
    ArdvelPtr twin = std::make_shared<Ardvel>(*first);
    twin->avReference = QStringLiteral("2");
    twin->avName = QStringLiteral("Two");
    ASSERT_TRUE(DatabaseMethods::createAV(*twin).ok());
    // One text per row with number, depth and the length of workStep, joined by slashes and in a
    // fixed order. Any of the writes below would change at least one of these or remove a row.
    // IdxField counts columns from 1.
    const auto stored = [this] {
        QStringList rows;
        auto rs = db().SQLSelect(QStringLiteral("SELECT avReference, avDepth, length(workStep) FROM Ardvel ORDER BY "
                                                "av_ID"));
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
            rows << rs->IdxField(1).StringValue() + QLatin1Char('/') + rs->IdxField(2).StringValue() +
                        QLatin1Char('/') + rs->IdxField(3).StringValue();
        return rows;
    };
    const QStringList before = stored();
    // The refusal names the task by number and name and says how many rows hold its ID.
    const QString refusal = TaskIdentity::HeldByRowsMsg(QStringLiteral("2 Two"), 2);

    twin->workStep = QStringLiteral("typed into the second");
    // Even a save told to overwrite is refused, because it could not tell which of the two rows it
    // should replace.
    EXPECT_EQ(DatabaseMethods::saveAV(*twin, SaveCheck::Overwrite).message, refusal);
    EXPECT_EQ(DatabaseMethods::StoreReferences({{twin.get(), QStringLiteral("3"), 1}}).message, refusal);
    EXPECT_EQ(TaskEditing::DeleteTask(*twin, 0).message, refusal);
    EXPECT_EQ(DatabaseMethods::DeleteArdvel(*twin).message, refusal);
    EXPECT_EQ(stored(), before);
    // A refusal must not leave a transaction open, or later writes would become part of it and
    // wait for a commit that was not theirs.
    EXPECT_FALSE(db().InTransaction());
}

TEST_F(TaskEditingTest, DeletingAParentIsRefusedWithTheMessage) {
    const ArdvelPtr parent = storeTask(QStringLiteral("1"), QStringLiteral("One"), 1);
    storeTask(QStringLiteral("1.1"), QStringLiteral("A"), 2);

    const StoreResult refused = TaskEditing::DeleteTask(*parent, 1);
    EXPECT_EQ(refused.status, StoreResult::Status::Refused);
    EXPECT_EQ(refused.message, QStringLiteral("Indirect deletion of child nodes is not allowed! Please delete "
                                              "individual child nodes before deleting parent nodes."));
    // The refusal comes back as a result and not as a deletion half done: the parent's row is
    // still there.
    EXPECT_TRUE(loaded(parent->avTaskID));
}

TEST_F(TaskEditingTest, AFailedWriteAddsNothingAndSaysWhy) {
    bool failedOnce = false;
    for (int n = 0; n < 12; ++n) {
        // The same number of statements before the insert each time.
        ASSERT_TRUE(db().SQLExecute(QStringLiteral("DELETE FROM Ardvel")) && db().Commit());
        // Zero in each round, since the table has just been emptied. TopLevel(0) therefore
        // describes the true state each time.
        const int before = taskRows();
        db().SetFailAfter(n);
        const auto added = TaskEditing::AddTask(TaskPlace::TopLevel(0), kProject, kProject);
        db().SetFailAfter(-1);
        // Success does not end the loop, unlike in the delete test: the add can survive an early
        // failed statement and still be stopped by a later one. Each round must therefore end in
        // one of two ways, with exactly one more row or with none and a message.
        if (added.added()) {
            EXPECT_EQ(taskRows(), before + 1) << n;
            continue;
        }
        failedOnce = true;
        EXPECT_FALSE(added.av);
        EXPECT_FALSE(added.result.message.isEmpty()) << n;
        EXPECT_EQ(taskRows(), before) << n;
    }
    // Guards against an empty test: if no round had failed, the checks on failure would not have
    // run at all.
    EXPECT_TRUE(failedOnce);
}

// Sets up three top-level tasks, with 1.1 and 1.2 below the first and 2.1 below the second. So a
// copy at the top becomes 4 and a copy under 2 becomes 2.2. The source, 1.2 Planning, has texts,
// sign-offs, a priority and an end date, which lets the tests tell what a copy takes along from
// what it leaves behind.
class PasteTest : public TaskEditingTest {
protected:
    void SetUp() override {
        TaskEditingTest::SetUp();
        storeTask(QStringLiteral("1"), QStringLiteral("One"), 1);
        storeTask(QStringLiteral("1.1"), QStringLiteral("A"), 2);
        planning = storeTask(QStringLiteral("1.2"), QStringLiteral("Planning"), 2);
        storeTask(QStringLiteral("2"), QStringLiteral("Two"), 1);
        storeTask(QStringLiteral("2.1"), QStringLiteral("B"), 2);
        storeTask(QStringLiteral("3"), QStringLiteral("Three"), 1);
        // Planning is prepared, reviewed and completed.
        ASSERT_TRUE(db().SQLExecute(
            QStringLiteral("UPDATE Ardvel SET prepareUser = 'ann', prepareDate = '2024-02-01 10:00:00', reviewUser = "
                           "'bob', reviewDate = '2024-02-02 10:00:00', completeUser = 'cy', completeDate = "
                           "'2024-02-03 10:00:00', priority = 2, endDate = '2024-04-01' WHERE avTaskID = ?"),
            {planning->avTaskID}));
        ASSERT_TRUE(db().Commit());
    }
    // The object from before the UPDATE in SetUp; the sign-offs are written by SQL and so are
    // found in the row only.
    ArdvelPtr planning;
};

TEST_F(PasteTest, CopyOfOnePointTwoWithNothingSelectedIsFourPlanning) {
    const auto pasted = TaskEditing::PasteTask(*planning, TaskPlace::TopLevel(3), kProject);
    ASSERT_TRUE(pasted.added()) << pasted.result.message.toStdString();
    EXPECT_EQ(caption(*pasted.av), QStringLiteral("4 Planning"));
    EXPECT_EQ(pasted.av->avDepth, 1);
    // The ID is built from the source's number, 1.2, although the copy itself is number 4. Don't
    // read a task's position from its ID.
    EXPECT_EQ(pasted.av->avTaskID, QStringLiteral("1.2-P1-2024-03-05 09:30:15"));
    EXPECT_NE(pasted.av->avTaskID, planning->avTaskID);

    const ArdvelPtr row = loaded(pasted.av->avTaskID);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->avReference, QStringLiteral("4"));
    EXPECT_EQ(row->avName, QStringLiteral("Planning"));
    EXPECT_EQ(row->workStep, QStringLiteral("Step of Planning"));
    EXPECT_EQ(row->results2, QStringLiteral("Result of Planning"));
    EXPECT_EQ(row->workStep1Style, QStringLiteral("style-1"));
    // The source stays as it was.
    EXPECT_EQ(loaded(planning->avTaskID)->avReference, QStringLiteral("1.2"));
}

// A task copied in the tree may not have had its texts read; the copy gets them all the same.
TEST_F(PasteTest, ACopyOfATaskWhoseTextsWereNotReadHasThemAll) {
    ArdvelPtr unread;
    for (const ArdvelPtr& a : DatabaseMethods::LoadProjectTree(kProject))
        if (a->avTaskID == planning->avTaskID)
            unread = a;
    // Makes sure the texts are really still unread; otherwise this test would repeat the one above
    // and prove nothing more.
    ASSERT_TRUE(unread && unread->textsInRow);
    const auto pasted = TaskEditing::PasteTask(*unread, TaskPlace::TopLevel(3), kProject);
    ASSERT_TRUE(pasted.added());
    const ArdvelPtr row = loaded(pasted.av->avTaskID);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->workStep, QStringLiteral("Step of Planning"));
    EXPECT_EQ(row->results2, QStringLiteral("Result of Planning"));
    EXPECT_EQ(row->workStep1Style, QStringLiteral("style-1"));
}

TEST_F(PasteTest, APastedSignedTaskShowsNoSignOff) {
    // The source must show a sign-off first, or its absence on the copy would mean nothing.
    ASSERT_TRUE(TaskSignOff::Read(&db(), planning->avTaskID).Visible());
    const auto pasted = TaskEditing::PasteTask(*planning, TaskPlace::TopLevel(3), kProject);
    ASSERT_TRUE(pasted.added());
    EXPECT_FALSE(TaskSignOff::Read(&db(), pasted.av->avTaskID).Visible());
    // Counts the copy's row only if all five columns are NULL, so "1" also shows that priority and
    // end date were not taken over.
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM Ardvel WHERE avTaskID = ? AND prepareUser IS NULL AND "
                                   "reviewUser IS NULL AND completeUser IS NULL AND priority IS NULL AND endDate IS "
                                   "NULL"),
                    {pasted.av->avTaskID}),
              QStringLiteral("1"));
}

TEST_F(PasteTest, ChildCopyIsTheLastChildOfTheSelectedTask) {
    const auto pasted = TaskEditing::PasteTask(*planning, TaskPlace::ChildOf(QStringLiteral("2"), 1, 1), kProject);
    ASSERT_TRUE(pasted.added());
    EXPECT_EQ(caption(*pasted.av), QStringLiteral("2.2 Planning"));
    EXPECT_EQ(pasted.av->avDepth, 2);
}

TEST_F(PasteTest, TwoPastesInOneSecondGetTwoIDsAndNothingGoesBelowDepthSix) {
    const auto a = TaskEditing::PasteTask(*planning, TaskPlace::TopLevel(3), kProject);
    // Both pastes start from number 1.2 in the same second and would get the same ID, so the
    // second one has to move on to a free time. The different places, 4 and 5, do not help here.
    const auto b = TaskEditing::PasteTask(*planning, TaskPlace::TopLevel(4), kProject);
    ASSERT_TRUE(a.added() && b.added());
    EXPECT_NE(a.av->avTaskID, b.av->avTaskID);

    const int before = taskRows();
    // The depth limit holds for pasting as it does for adding: below depth 6 there is no task and
    // no row.
    const auto deep =
        TaskEditing::PasteTask(*planning, TaskPlace::ChildOf(QStringLiteral("1.1.1.1.1.1"), 6, 0), kProject);
    EXPECT_FALSE(deep.av);
    EXPECT_EQ(taskRows(), before);
}

TEST_F(PasteTest, ACopyCarriesTheSourcesStateAtTheMomentOfPasting) {
    // Changed in memory and not saved. The copy must take the name from the object it is given,
    // while texts that were not read come from the row.
    planning->avName = QStringLiteral("Renamed");
    const auto pasted = TaskEditing::PasteTask(*planning, TaskPlace::TopLevel(3), kProject);
    ASSERT_TRUE(pasted.added());
    EXPECT_EQ(loaded(pasted.av->avTaskID)->avName, QStringLiteral("Renamed"));
}

TEST_F(TaskEditingTest, RenameWritesTheRowAndAnEmptyNameChangesNothing) {
    const ArdvelPtr task = storeTask(QStringLiteral("1"), QStringLiteral("One"), 1);
    ASSERT_TRUE(TaskEditing::RenameTask(*task, QStringLiteral("Field work")).ok());
    EXPECT_EQ(loaded(task->avTaskID)->avName, QStringLiteral("Field work"));

    // An empty name is skipped before anything changes, so the object keeps its name as well.
    const StoreResult empty = TaskEditing::RenameTask(*task, QString());
    EXPECT_EQ(empty.status, StoreResult::Status::Skipped);
    EXPECT_EQ(task->avName, QStringLiteral("Field work"));
}

TEST_F(TaskEditingTest, RenamingADeletedTaskKeepsTheOldNameAndSaysWhy) {
    const ArdvelPtr task = storeTask(QStringLiteral("1"), QStringLiteral("One"), 1);
    // The row is gone but the object lives on, as it would in a tree that has not been refreshed.
    ASSERT_TRUE(TaskEditing::DeleteTask(*task, 0).ok());
    const StoreResult renamed = TaskEditing::RenameTask(*task, QStringLiteral("Gone"));
    EXPECT_FALSE(renamed.ok());
    EXPECT_FALSE(renamed.message.isEmpty());
    // With no row to take the new name, the object must go on showing the old one, or the screen
    // would claim a rename that was not stored.
    EXPECT_EQ(task->avName, QStringLiteral("One"));
}

} // namespace
