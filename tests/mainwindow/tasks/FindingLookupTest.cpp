/*
 * Checks that a finding is looked up by task and reference together, and that an optional index
 * picks among findings sharing both.
 */
#include "TasksFixture.h"

#include "mainwindow/tasks/FindingLookup.h"

namespace {

class FindingLookupTest : public TasksFixture {
protected:
    // Leaves owner out of the insert, so the lookup has to return it as empty text.
    void addFinding(const char* task, const char* reference, const char* title) {
        ASSERT_TRUE(db().SQLExecute(QStringLiteral("INSERT INTO Finding (avTaskID, projectID, findingReference, "
                                                   "findingTitle, findingDate) VALUES (?, 'P1', ?, ?, '2024-02-03')"),
                                    {QLatin1String(task), QLatin1String(reference), QLatin1String(title)}));
    }
};

TEST_F(FindingLookupTest, FindsTheTasksFirstFindingOfThatReference) {
    addFinding("t1", "F-1", "first");
    addFinding("t1", "F-1", "second");
    addFinding("t2", "F-2", "other task");
    const auto f = FindingLookup::FindingOfTask(db(), QStringLiteral("t1"), QStringLiteral("F-1"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->findingTitle, QStringLiteral("first"));
    EXPECT_EQ(f->findingDate, QStringLiteral("2024-02-03"));
    EXPECT_EQ(f->owner, QString());
    // F-2 exists, but under t2, so a lookup for t1 must not return it.
    EXPECT_FALSE(FindingLookup::FindingOfTask(db(), QStringLiteral("t1"), QStringLiteral("F-2")));
    // Its twin is found by its place among them, with its own row.
    const auto twin = FindingLookup::FindingOfTask(db(), QStringLiteral("t1"), QStringLiteral("F-1"), 1);
    // The index starts at 0, which is also the default: 1 gives "second", and 2 is past the end
    // and gives no finding. The differing rowid proves that the twins are separate rows.
    ASSERT_TRUE(twin);
    EXPECT_EQ(twin->findingTitle, QStringLiteral("second"));
    EXPECT_NE(twin->rowid, f->rowid);
    EXPECT_FALSE(FindingLookup::FindingOfTask(db(), QStringLiteral("t1"), QStringLiteral("F-1"), 2));
}

} // namespace
