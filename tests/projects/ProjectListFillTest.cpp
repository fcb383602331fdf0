/*
 * Runs the four fills of the project list directly against the database, with no window involved,
 * and checks their SQL text, whether they clear first and what their rows hold. Two of the fills
 * select every column and so bring the dates along, while the other two name just the ID and the
 * name. A query that fails must stay distinguishable from one that finds no rows.
 */
#include "ProjectsFixture.h"

#include "projects/ProjectListFill.h"

namespace {

using Fill = ProjectListFill::Fill;

class ListFill : public ProjectsFixture {};

TEST_F(ListFill, QueriesAreTheChoosersOwn) {
    // The two spaces before FROM belong to the expected text, as the comparison is exact.
    EXPECT_EQ(ProjectListFill::QueryOf(Fill::Open), QStringLiteral("Select *  FROM Projects"));
    EXPECT_EQ(ProjectListFill::QueryOf(Fill::MouseEnter), QStringLiteral("Select * FROM Projects"));
    EXPECT_EQ(ProjectListFill::QueryOf(Fill::Refresh), QStringLiteral("Select projectID, projectName FROM Projects"));
    EXPECT_EQ(ProjectListFill::QueryOf(Fill::HeaderPressed),
              QStringLiteral("Select projectID, projectName FROM Projects"));
}

TEST_F(ListFill, FourColumnFillsCarryTheDatesAndTwoColumnFillsDoNot) {
    addProject(QStringLiteral("P1"), QStringLiteral("First"));
    addProject(QStringLiteral("P2"), QStringLiteral("Second"));
    const struct {
        Fill fill;
        bool dates;
        bool clears;
    } cases[] = {{Fill::Open, true, false},
                 {Fill::MouseEnter, true, true},
                 {Fill::Refresh, false, true},
                 {Fill::HeaderPressed, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.fill));
        EXPECT_EQ(ProjectListFill::ClearsFirst(c.fill), c.clears);
        const auto rows = ProjectListFill::Rows(*DatabaseMethods::DB, c.fill);
        ASSERT_TRUE(rows);
        ASSERT_EQ(rows->size(), 2);
        EXPECT_EQ(rows->at(0).projectID, QStringLiteral("P1"));
        EXPECT_EQ(rows->at(1).projectName, QStringLiteral("Second"));
        // Qt treats a null string and an empty one as equal, so a missing date passes in either
        // form.
        EXPECT_EQ(rows->at(0).startDate, c.dates ? QStringLiteral("2024-03-05") : QString());
        EXPECT_EQ(rows->at(0).endDate, c.dates ? QStringLiteral("2024-03-05") : QString());
    }
}

TEST_F(ListFill, AFailedQueryGivesNothingRatherThanAnEmptyList) {
    // With no projects the result still holds a list, an empty one.
    EXPECT_TRUE(ProjectListFill::Rows(*DatabaseMethods::DB, Fill::Open)->isEmpty());
    ASSERT_TRUE(DatabaseMethods::DB->SQLExecute(QStringLiteral("DROP TABLE Projects")));
    EXPECT_FALSE(ProjectListFill::Rows(*DatabaseMethods::DB, Fill::MouseEnter));
}

} // namespace
