/*
 * Checks that resetting the replica records of one project leaves another project alone and either
 * happens completely or not at all. Both projects start with the same replica values, so a reset
 * that reaches too far shows up in P2. The wording of the two warnings is checked separately,
 * without a database.
 */
#include "TasksFixture.h"

#include "mainwindow/tasks/ReplicaBookkeeping.h"

namespace {

class ReplicaBookkeepingTest : public TasksFixture {
protected:
    // Leaves two Merge rows for P1 and one for P2, and status 2 with count 3 in both projects. The
    // project id is set back to kProject after P2 has been opened, so it holds that value whatever
    // the opening left there.
    void SetUp() override {
        TasksFixture::SetUp();
        openProject(QStringLiteral("P2"));
        DatabaseMethods::projectID = kProject;
        for (const char* p : {"P1", "P1", "P2"})
            ASSERT_TRUE(db().SQLExecute(QStringLiteral("INSERT INTO Merge (projectID, mergeNumber, merged, mergeDate) "
                                                       "VALUES (?, 1, 0, '2024-01-01')"),
                                        {QLatin1String(p)}));
        ASSERT_TRUE(db().SQLExecute(QStringLiteral("UPDATE Projects SET replicaStatus = 2, replicaCount = 3")));
        // Makes the rows permanent, so the rollback of a failed reset returns to this state and
        // not to one before the inserts.
        ASSERT_TRUE(db().Commit());
    }
    // The column name is put into the SQL text because a placeholder can stand only for a value;
    // the project id is bound.
    QString project(const char* column, const char* id) {
        return value(QStringLiteral("SELECT %1 FROM Projects WHERE projectID = ?").arg(QLatin1String(column)),
                     {QLatin1String(id)});
    }
};

TEST_F(ReplicaBookkeepingTest, ResetClearsOnlyThisProjectsBookkeeping) {
    ASSERT_TRUE(ReplicaBookkeeping::Reset(db(), kProject).ok());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Merge WHERE projectID = 'P1'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Merge WHERE projectID = 'P2'")), 1);
    EXPECT_EQ(project("replicaCount", "P1"), QStringLiteral("0"));
    EXPECT_EQ(project("replicaStatus", "P1"), QStringLiteral("1"));
    // value() returns text, so a count stored as the text '0' would pass the comparison above;
    // typeof tells the two apart.
    EXPECT_EQ(value(QStringLiteral("SELECT typeof(replicaCount) FROM Projects WHERE projectID = 'P1'")),
              QStringLiteral("integer"));
    EXPECT_EQ(project("replicaCount", "P2"), QStringLiteral("3"));
    EXPECT_EQ(project("replicaStatus", "P2"), QStringLiteral("2"));
}

TEST_F(ReplicaBookkeepingTest, AFailureHalfWayLeavesEverythingAsItWas) {
    db().SetFailAfter(1);
    const StoreResult failed = ReplicaBookkeeping::Reset(db(), kProject);
    // Ends the forced failure before the checks run their own queries. Both Merge rows and the
    // count of 3 must still be there, so a deletion done before the failure has to be undone.
    db().SetFailAfter(-1);
    EXPECT_FALSE(failed.ok());
    EXPECT_FALSE(failed.message.isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Merge WHERE projectID = 'P1'")), 2);
    EXPECT_EQ(project("replicaCount", "P1"), QStringLiteral("3"));
}

// The second message repeats the first with a different opening, while the explanation is the same
// for both.
TEST(ReplicaWarnings, AreTheTwoCautionsWithResetAndCancel) {
    const auto first = ReplicaBookkeeping::FirstWarning();
    const auto second = ReplicaBookkeeping::SecondWarning();
    EXPECT_EQ(first.icon, fw::MessageDialogSpec::Icon::Caution);
    EXPECT_EQ(first.actionCaption, QStringLiteral("Reset Replicas"));
    EXPECT_EQ(first.cancelCaption, QStringLiteral("Cancel"));
    EXPECT_EQ(first.message, QStringLiteral("Warning! This will reset all outstanding replicas. All outstanding "
                                            "replicas will no longer be able to be imported back into the project."));
    EXPECT_EQ(second.message, QStringLiteral("This is your SECOND Warning! This will reset all outstanding replicas. "
                                             "All outstanding replicas will no longer be able to be imported back "
                                             "into the project."));
    EXPECT_EQ(first.explanation, QStringLiteral("This may result in lost work! You may cancel this action now by "
                                                "pressing the 'Cancel' button."));
    EXPECT_EQ(second.explanation, first.explanation);
}

} // namespace
