/*
 * Checks the text helpers: comparison without case, dates to and from their SQL form, and the
 * ordering of dotted task references. It also checks that a fixed clock replaces Now() only as
 * long as its object lives. The helpers are called directly, with no window or database.
 */
#include "framework/Text.h"
#include "framework/Clock.h"
#include "framework/ReferenceOrder.h"

#include <gtest/gtest.h>

using namespace fw;

TEST(Text, ComparisonIgnoresCase) {
    EXPECT_TRUE(TextEquals(QStringLiteral("Proj-A"), QStringLiteral("proj-a")));
    EXPECT_FALSE(TextEquals(QStringLiteral("a"), QStringLiteral("a ")));
    EXPECT_EQ(TextCompare(QStringLiteral("ABC"), QStringLiteral("abc")), 0);
}

TEST(Text, SqlDateTexts) {
    const QDateTime dt(QDate(2026, 3, 7), QTime(9, 5, 1));
    EXPECT_EQ(SQLDate(dt.date()), QStringLiteral("2026-03-07"));
    EXPECT_EQ(SQLDateTime(dt), QStringLiteral("2026-03-07 09:05:01"));
    EXPECT_EQ(DateTimeFromSQL(QStringLiteral("2026-03-07 09:05:01")), dt);
    EXPECT_EQ(DateFromSQL(QStringLiteral("2026-03-07 09:05:01")), dt.date());
    EXPECT_EQ(DateTimeFromSQL(QStringLiteral("2026-03-07")), QDateTime(dt.date(), QTime(0, 0)));
    EXPECT_FALSE(DateFromSQL(QStringLiteral("junk")).isValid());
    // An invalid date gives a null or empty text rather than a malformed date.
    EXPECT_EQ(SQLDate(QDate()), QString());
}

TEST(Clock, FixedClockScopesAndRestores) {
    const QDateTime at(QDate(2020, 1, 2), QTime(3, 4, 5));
    {
        FixedClock c(at);
        EXPECT_EQ(Now(), at);
        c.advanceSeconds(1);
        EXPECT_EQ(Now(), at.addSecs(1));
    }
    // With the scope left, Now() follows the machine's clock again, which is assumed not to stand
    // in 2020.
    EXPECT_NE(Now().date().year(), 2020);
}

TEST(ReferenceOrder, NumbersBySegmentAndTasksBeforeTheirSubtasks) {
    // Each list is in the order the tree shows.
    const QStringList orders[] = {
        {"1", "2", "9", "10", "11", "99", "100"},
        {"1", "1.1", "1.2", "1.9", "1.10", "1.10.1", "1.11", "2"},
        {"9", "9.9", "9.9.9", "10", "10.1"},
        {"01", "1", "1.1"},         // leading zeros: same place, text decides
        {"2", "10", "A", "b", "C"}, // words after the numbers of their level
    };
    // Compares every pair both ways, and each entry with itself, where i < j is false and the
    // result must not be negative. This catches an order that holds only between neighbours.
    for (const QStringList& order : orders)
        for (int i = 0; i < order.size(); ++i)
            for (int j = 0; j < order.size(); ++j)
                EXPECT_EQ(ReferenceCompare(order[i], order[j]) < 0, i < j)
                    << order[i].toStdString() << " / " << order[j].toStdString();
    // Twenty nines exceed the largest unsigned 64-bit number, so segments can't be compared by
    // converting them to integers of that size.
    EXPECT_TRUE(ReferenceLess(QStringLiteral("99999999999999999999"), QStringLiteral("100000000000000000000")));
    EXPECT_EQ(ParentReference(QStringLiteral("1.10.3")), QStringLiteral("1.10"));
    EXPECT_EQ(ParentReference(QStringLiteral("7")), QString());
    EXPECT_EQ(ReferenceDepth(QStringLiteral("1.10.3")), 3);
}
