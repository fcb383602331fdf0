/*
 * These tests check the date helpers against tables of hand-worked dates, with leap years, century
 * years and year ends among them. Adding days combines the moved date with the current time of the
 * clock, so one test freezes the clock to make that time known.
 */
#include "calendar/dateExtends.h"

#include "framework/Clock.h"

#include <gtest/gtest.h>

namespace {

struct AddDaysCase {
    QDate from;
    int n;
    QDate expected;
};

// Only dates are compared, because the time is replaced. From 30 January 2005, 2 days reach 1
// February, 28 more reach 1 March, and the last 5 of 35 reach 6 March. A negative count leaves the
// date unchanged.
TEST(DateExtends, AddDaysStepsThroughEachMonthsLength) {
    const AddDaysCase cases[] = {
        {{2005, 1, 30}, 2, {2005, 2, 1}}, {{2005, 12, 31}, 1, {2006, 1, 1}}, {{2004, 2, 28}, 1, {2004, 2, 29}},
        {{2100, 2, 28}, 1, {2100, 3, 1}}, {{2005, 1, 30}, 35, {2005, 3, 6}}, {{2006, 4, 2}, 0, {2006, 4, 2}},
        {{2006, 4, 2}, -3, {2006, 4, 2}}, {{2000, 2, 28}, 1, {2000, 2, 29}},
    };
    for (const auto& c : cases) {
        const QDateTime got = dateExtends::addDays(QDateTime(c.from, QTime(8, 0)), c.n);
        EXPECT_EQ(got.date(), c.expected) << c.from.toString().toStdString() << " + " << c.n;
    }
}

TEST(DateExtends, AddDaysTakesTheClocksTimeAndIgnoresTheClocksDay) {
    // The clock's day is 31 and the tested month, April, has 30, so mixing the clock's day into
    // the result would show up.
    fw::FixedClock clock(QDateTime(QDate(2006, 5, 31), QTime(14, 25, 7)));
    const QDateTime got = dateExtends::addDays(QDateTime(QDate(2006, 4, 2), QTime(1, 0)), 3);
    EXPECT_EQ(got.date(), QDate(2006, 4, 5));
    EXPECT_EQ(got.time(), QTime(14, 25, 7));
}

TEST(DateExtends, AddDaysOfNullIsNull) {
    EXPECT_FALSE(dateExtends::addDays(QDateTime(), 3).isValid());
}

TEST(DateExtends, DaysInMonth) {
    const struct {
        int month, year, days;
    } cases[] = {{2, 2000, 29}, {2, 2024, 29}, {2, 1900, 28},  {2, 2023, 28}, {2, 2100, 28},
                 {1, 2023, 31}, {4, 2023, 30}, {12, 2023, 31}, {13, 2024, 0}, {0, 2024, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(dateExtends::daysInMonth(c.month, c.year), c.days) << c.month << "/" << c.year;
        // Months 0 and 13 give 0 in the numeric form, but no valid QDate can be built from them
        // for the other overload.
        if (c.month >= 1 && c.month <= 12) {
            EXPECT_EQ(dateExtends::daysInMonth(QDateTime(QDate(c.year, c.month, 1), QTime())), c.days);
        }
    }
}

// QDate itself counts from Monday as 1, so the two numberings must not be mixed.
TEST(DateExtends, DayOfWeekCountsFromSunday) {
    EXPECT_EQ(dateExtends::dayOfWeek(QDate(2009, 1, 4)), 1);  // Sunday
    EXPECT_EQ(dateExtends::dayOfWeek(QDate(2009, 1, 5)), 2);  // Monday
    EXPECT_EQ(dateExtends::dayOfWeek(QDate(2009, 1, 10)), 7); // Saturday
}

} // namespace
