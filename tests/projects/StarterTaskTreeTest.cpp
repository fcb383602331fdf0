/*
 * Checks the tasks a new project begins with as plain data, without a database or windows. Tasks
 * turns four area names into a fixed planning branch followed by one top-level task for each name
 * that is not empty. Compose turns a single task into an Ardvel with its ID, date and project,
 * taking the time from the clock.
 */
#include "projects/StarterTaskTree.h"

#include "framework/Clock.h"

#include <gtest/gtest.h>

namespace {

// Puts number, level and name into one string, such as "1.1|2|Team", so a single list comparison
// also covers the order.
QStringList describe(const QList<StarterTask>& tasks) {
    QStringList out;
    for (const StarterTask& t : tasks)
        out << QStringLiteral("%1|%2|%3").arg(t.reference).arg(t.depth).arg(t.name);
    return out;
}

// This branch comes first whatever areas are named and takes the top-level number 1, which is why
// the areas begin at 2.
const QStringList kPlanning = {
    QStringLiteral("1|1|Planning"),
    QStringLiteral("1.1|2|Announcement & Preliminary Documentation"),
    QStringLiteral("1.2|2|Team Planning & Work Plan"),
    QStringLiteral("1.3|2|Detail Scheduling & Assignments"),
};

TEST(StarterTaskTree, AreasAreNumberedFromTwoWithoutGaps) {
    // Numbers follow the names that are present, not their position: the third area alone becomes
    // 2, not 4. Only an empty string is left out. A name of blanks counts, spaces are kept, and
    // equal names each get a number, so the last case yields 2, 3 and 4.
    const struct {
        const char* what;
        std::array<QString, 4> areas;
        QStringList after;
    } cases[] = {
        {"none", {}, {}},
        {"all four",
         {QStringLiteral("Payroll"), QStringLiteral("Cash Handling"), QStringLiteral("Purchasing"),
          QStringLiteral("IT")},
         {QStringLiteral("2|1|Payroll"), QStringLiteral("3|1|Cash Handling"), QStringLiteral("4|1|Purchasing"),
          QStringLiteral("5|1|IT")}},
        {"only the third",
         {QString(), QString(), QStringLiteral("Purchasing"), QString()},
         {QStringLiteral("2|1|Purchasing")}},
        {"blanks and twins",
         {QStringLiteral("  "), QStringLiteral(" Pay "), QString(), QStringLiteral(" Pay ")},
         {QStringLiteral("2|1|  "), QStringLiteral("3|1| Pay "), QStringLiteral("4|1| Pay ")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(describe(StarterTaskTree::Tasks(c.areas)), kPlanning + c.after);
    }
}

TEST(StarterTaskTree, ComposedTasksCarryTheirProjectAndCreationTime) {
    fw::FixedClock clock(QDateTime(QDate(2024, 3, 5), QTime(9, 30, 15)));
    const Ardvel av =
        StarterTaskTree::Compose({QStringLiteral("1.2"), 2, QStringLiteral("Team")}, QStringLiteral("P'1"));
    // The ID joins reference, project and time with hyphens, and the apostrophe in the project has
    // to come through unchanged.
    EXPECT_EQ(av.avTaskID, QStringLiteral("1.2-P'1-2024-03-05 09:30:15"));
    EXPECT_EQ(av.avDate, QStringLiteral("2024-03-05 09:30:15"));
    EXPECT_EQ(av.projectID, QStringLiteral("P'1"));
    EXPECT_EQ(av.avDepth, 2);
    EXPECT_EQ(av.avName, QStringLiteral("Team"));
    EXPECT_EQ(av.avReference, QStringLiteral("1.2"));
}

} // namespace
