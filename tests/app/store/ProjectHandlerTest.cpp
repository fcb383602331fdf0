/*
 * Adds and deletes projects through ProjectHandler on a fresh working database and compares the
 * StoreResult it returns with the rows left in the tables. Handler and tests work through the same
 * DB connection, so a test closes and reopens it where it must prove that a change was committed.
 * SetFailAfter makes a chosen statement fail, which shows what the handler reports and whether it
 * undoes the steps before.
 */
#include "app/store/ProjectHandler.h"
#include "StoreFixture.h"

using namespace DatabaseMethods;

namespace {

class Projects : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        createWorkingDatabase();
    }
    ProjectHandler handler;

    // SQL cannot bind a table name, so that is put into the text, while the ID is bound. The
    // comparison is exact: asking for GONE does not count the rows of gone.
    QStringList projectRows(const QString& table, const QString& id) {
        return column(QStringLiteral("SELECT projectID FROM %1 WHERE projectID = ?").arg(table), {id});
    }
};

TEST_F(Projects, AddWritesTheRowAndCommits) {
    // The quotes would break a statement pasted together from the values; both must come back
    // unchanged.
    ASSERT_TRUE(handler.AddProject(QStringLiteral("O'Brien-1"), QStringLiteral("Audit 'A'")));
    DBClose(); // no later commit: the row must already be lasting
    ASSERT_TRUE(DBConnect());
    auto rs = DB->SQLSelect(QStringLiteral("SELECT * FROM Projects"));
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Field(QStringLiteral("projectID")).StringValue(), QStringLiteral("O'Brien-1"));
    EXPECT_EQ(rs->Field(QStringLiteral("projectName")).StringValue(), QStringLiteral("Audit 'A'"));
    EXPECT_EQ(rs->Field(QStringLiteral("replicaStatus")).IntegerValue(), 1);
    EXPECT_EQ(rs->Field(QStringLiteral("projectStartDate")).StringValue(), QStringLiteral("2024-03-05"));
    EXPECT_EQ(rs->Field(QStringLiteral("projectEndDate")).StringValue(), QStringLiteral("2024-03-05"));
    // Compared as a QVariant so that a null does not pass for zero: a new project has a count of
    // 0, but no colour at all.
    EXPECT_EQ(rs->Field(QStringLiteral("replicaCount")).Value(), QVariant(qint64(0)));
    EXPECT_TRUE(rs->Field(QStringLiteral("projectColor")).IsNull());
}

TEST_F(Projects, TakenIdInAnotherLetterCaseIsRefused) {
    ASSERT_TRUE(handler.AddProject(QStringLiteral("Audit2024"), QStringLiteral("First")));
    // The engine's own comparison would take these for two different IDs, so the refusal depends
    // on a test that ignores letter case.
    const StoreResult again = handler.AddProject(QStringLiteral("AUDIT2024"), QStringLiteral("Second"));
    EXPECT_EQ(again.status, StoreResult::Status::Refused);
    EXPECT_EQ(again.message, QStringLiteral("A project with this same project ID already exists. Operation aborted."));
    EXPECT_EQ(column(QStringLiteral("SELECT projectName FROM Projects")), QStringList{QStringLiteral("First")});
}

TEST_F(Projects, AddWithoutADatabaseReportsTheUpdateError) {
    DBClose();
    const StoreResult r = handler.AddProject(QStringLiteral("P"), QStringLiteral("N"));
    EXPECT_EQ(r.status, StoreResult::Status::Failed);
    EXPECT_EQ(r.message, QStringLiteral("Error occurred while updating database file."));
}

TEST_F(Projects, FailedInsertIsReportedAndLeavesNoRow) {
    DB->SetFailAfter(1); // the select of the ID test runs, the insert fails
    const StoreResult r = handler.AddProject(QStringLiteral("P"), QStringLiteral("N"));
    // Switched off before the table is read below, so that the check itself meets no injected
    // failure.
    DB->SetFailAfter(-1);
    EXPECT_EQ(r.status, StoreResult::Status::Failed);
    // The fixed text comes first, then the database's own error on a new line; without a
    // connection, as in the test above, there is only the fixed text.
    EXPECT_EQ(r.message, QStringLiteral("Error occurred while updating database file.\nInjected failure."));
    EXPECT_TRUE(column(QStringLiteral("SELECT projectID FROM Projects")).isEmpty());
}

// The tables whose rows go with a project, and the ones that keep theirs.
const char* const kDeleted[] = {"Assignments", "Attachments", "Note", "Ardvel", "Projects", "Finding", "Tabs"};
const char* const kKept[] = {"FindingCategory", "Merge"};

TEST_F(Projects, DeleteRemovesTheProjectsRowsOfEveryTable) {
    ASSERT_TRUE(handler.AddProject(QStringLiteral("GONE"), QStringLiteral("To delete")));
    ASSERT_TRUE(handler.AddProject(QStringLiteral("STAYS"), QStringLiteral("Other")));
    // Projects is not in this list because AddProject has already written its rows; "gone" has
    // rows in the other tables only.
    for (const QString& id : {QStringLiteral("GONE"), QStringLiteral("STAYS"), QStringLiteral("gone")})
        for (const char* table :
             {"Assignments", "Attachments", "Note", "Ardvel", "Finding", "Tabs", "FindingCategory", "Merge"})
            ASSERT_TRUE(DB->SQLExecute(QStringLiteral("INSERT INTO %1 (projectID) VALUES (?)").arg(table), {id}));
    ASSERT_TRUE(DB->Commit());

    ASSERT_TRUE(handler.DeleteProject(QStringLiteral("GONE")));
    DBClose();
    ASSERT_TRUE(DBConnect());
    for (const char* table : kDeleted) {
        EXPECT_TRUE(projectRows(QLatin1String(table), QStringLiteral("GONE")).isEmpty()) << table;
        EXPECT_EQ(projectRows(QLatin1String(table), QStringLiteral("STAYS")).size(), 1) << table;
    }
    // These rows outlive their project, so the ID can still be found here after the delete.
    for (const char* table : kKept)
        EXPECT_EQ(projectRows(QLatin1String(table), QStringLiteral("GONE")).size(), 1) << table;
    // The delete matches the ID as the engine compares: another letter case is another project.
    EXPECT_EQ(projectRows(QStringLiteral("Note"), QStringLiteral("gone")).size(), 1);
}

TEST_F(Projects, FailedDeleteLeavesEverythingInPlace) {
    ASSERT_TRUE(handler.AddProject(QStringLiteral("P"), QStringLiteral("N")));
    ASSERT_TRUE(DB->SQLExecute(QStringLiteral("INSERT INTO Note (projectID) VALUES ('P')")));
    // Without this commit a rollback in DeleteProject would also take back the Note row, and the
    // check below would fail for the wrong reason.
    ASSERT_TRUE(DB->Commit());
    DB->SetFailAfter(3); // Assignments, Attachments and Note go, Ardvel fails
    const StoreResult r = handler.DeleteProject(QStringLiteral("P"));
    DB->SetFailAfter(-1);
    EXPECT_EQ(r.status, StoreResult::Status::Failed);
    // Note was already emptied when Ardvel failed, so finding its row again proves the rollback.
    EXPECT_EQ(projectRows(QStringLiteral("Note"), QStringLiteral("P")).size(), 1);
    EXPECT_EQ(projectRows(QStringLiteral("Projects"), QStringLiteral("P")).size(), 1);
}

TEST_F(Projects, DeletingAnUnknownIdChangesNothing) {
    ASSERT_TRUE(handler.AddProject(QStringLiteral("P"), QStringLiteral("N")));
    // Deleting no rows counts as success, not as an error.
    EXPECT_TRUE(handler.DeleteProject(QStringLiteral("NOPE")));
    EXPECT_EQ(projectRows(QStringLiteral("Projects"), QStringLiteral("P")).size(), 1);
}

} // namespace
