#include "framework/Clock.h"
#include "framework/Text.h"

#include <gtest/gtest.h>

using namespace fw;

TEST(Text, ComparisonIgnoresCase) {
    EXPECT_TRUE(TextEquals(QStringLiteral("Proj-A"), QStringLiteral("proj-a")));
    EXPECT_FALSE(TextEquals(QStringLiteral("a"), QStringLiteral("a ")));
    EXPECT_TRUE(TextLess(QStringLiteral("1.10"), QStringLiteral("1.2"))); // text order, not numeric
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
    EXPECT_NE(Now().date().year(), 2020);
}
