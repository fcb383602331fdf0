/*
 * Drives a month view under a fixed clock and checks its 42-cell grid, the selected day and the
 * handling of clicks. The fixture opens the view on 18 April 2007; tests then turn the month or
 * press the mouse and read the view's public fields. Painting into an image comes first where a
 * test needs cell sizes, since clicks are matched against the painted layout.
 */
#include "calendar/CalendarDrawing.h"
#include "calendar/monthlyEventsLayer.h"

#include "framework/Clock.h"
#include "framework/Text.h"

#include <QPainter>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

QDateTime at(int y, int m, int d, int h = 0, int min = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

class MonthlyCalendar : public ::testing::Test {
protected:
    // Declared before the view, so the clock is in place when the view is built and outlives it.
    fw::FixedClock clock{at(2007, 4, 18, 10, 30)};
    monthlyEventsLayer view;
    void SetUp() override {
        // Seven columns of 100 plus one for the closing line make 701; a header of 55, six rows of
        // 66 and one more make 452.
        view.resize(701, 452); // cells of 100 x 66
        view.OpenControl();
    }
    QImage paint() {
        QImage img(view.size(), QImage::Format_ARGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        view.PaintCanvas(p);
        return img;
    }
};

TEST_F(MonthlyCalendar, OpensOnTodaysMonth) {
    EXPECT_EQ(view.YearToShow, 2007);
    EXPECT_EQ(view.MonthToShow, 4);
    EXPECT_EQ(view.dateSelected.date(), QDate(2007, 4, 18));
    EXPECT_EQ(view.selectedEvent, -1);
    paint();
    EXPECT_DOUBLE_EQ(view.UnitH, 100);
    EXPECT_DOUBLE_EQ(view.UnitV, 66);
    EXPECT_DOUBLE_EQ(view.heightOfCalendar, 397);
    // The showing dates span the month itself, not the grid, which begins on 25 March.
    EXPECT_EQ(view.showingStartDate.date(), QDate(2007, 4, 1));
    EXPECT_EQ(view.showingEndDate.date(), QDate(2007, 4, 30));
}

TEST_F(MonthlyCalendar, GridStartsOnTheSundayBeforeTheFirst) {
    paint();
    const struct {
        int year, month;
        QDate first;
    } cases[] = {
        {2007, 4, {2007, 3, 25}}, // the 1st is a Sunday: a whole week before
        {2007, 9, {2007, 8, 26}}, // the 1st is a Saturday: six days before
        {2009, 1, {2008, 12, 28}},
    };
    for (const auto& c : cases) {
        view.ShowMonth(c.year, c.month);
        EXPECT_EQ(view.ArrayDates[0], fw::SQLDate(c.first)) << c.year << "-" << c.month;
        EXPECT_EQ(view.ArrayDates[41], fw::SQLDate(c.first.addDays(41)));
        for (int i = 0; i < 42; ++i) {
            const QDate d = c.first.addDays(i);
            EXPECT_EQ(view.ArrayNumbers[i], d.day());
            EXPECT_EQ(view.ArrayX[i], i % 7 + 1);
            EXPECT_EQ(view.arrayY[i], i / 7 + 3);
            EXPECT_EQ(view.ArrayBack[i], (i % 7 == 0 || i % 7 == 6) ? 2.0 : 1.0);
            // Today's colour 2 wins over the month test; otherwise 0 marks the month shown and 1
            // its neighbours.
            const int expected = d == QDate(2007, 4, 18) ? 2 : d.month() == c.month ? 0 : 1;
            EXPECT_EQ(view.ArrayTextColor[i], expected) << i;
        }
    }
}

TEST_F(MonthlyCalendar, TodayIsMarkedAlsoInANeighbouringMonth) {
    // The clock moves after the view has opened, so ShowMonth must read today's date afresh.
    clock.set(at(2007, 4, 30, 9));
    view.ShowMonth(2007, 5);
    const QImage img = paint();
    EXPECT_EQ(view.ArrayTextColor[1], 2); // Monday 30 April in May's first row
    EXPECT_EQ(QColor(img.pixel(100 + 5, 55 + 5)), QColor(237, 243, 250));
    EXPECT_EQ(QColor(img.pixel(200 + 5, 55 + 5)), QColor(255, 255, 255));
}

TEST_F(MonthlyCalendar, ShowMonthKeepsTheDayWithinTheMonth) {
    paint();
    view.ShowDate(at(2007, 1, 31, 9));
    // The 31st becomes 28 February, and March then keeps the 28th: the earlier day is not
    // remembered.
    view.ShowMonth(2007, 2);
    EXPECT_EQ(view.dateSelected.date(), QDate(2007, 2, 28));
    EXPECT_EQ(view.dateSelected.time(), QTime(9, 0));
    EXPECT_EQ(view.showingStartDate.date(), QDate(2007, 2, 1));
    EXPECT_EQ(view.showingEndDate.date(), QDate(2007, 2, 28));
    view.ShowMonth(2007, 3);
    EXPECT_EQ(view.dateSelected.date(), QDate(2007, 3, 28));
    // A month of 0 or 13 or a year of 0 is ignored, so March stays.
    view.ShowMonth(2007, 0);
    view.ShowMonth(0, 5);
    view.ShowMonth(2007, 13);
    EXPECT_EQ(view.MonthToShow, 3);
    EXPECT_EQ(view.dateSelected.date(), QDate(2007, 3, 28));
}

TEST_F(MonthlyCalendar, ClickSelectsTheDayAndTurnsTheMonth) {
    paint();
    QSignalSpy clicked(&view, &monthlyCalendar::dateClicked);
    view.CanvasMouseDown(50, 30); // the header
    EXPECT_EQ(clicked.count(), 0);
    // Column 5 of row 0 is cell 5, 30 March. The view turns to March, whose grid starts on 25
    // February; there the same day is cell 33, so unitX is 33 % 7 + 1 = 6 and unitY is 33 / 7 + 1
    // = 5.
    view.CanvasMouseDown(550, 55 + 10); // Friday of the first row: 30 March
    ASSERT_EQ(clicked.count(), 1);
    // Taking the signal out empties the spy, so the later count of 0 covers the two misses alone.
    EXPECT_EQ(clicked.takeFirst().at(0).toDateTime().date(), QDate(2007, 3, 30));
    EXPECT_EQ(view.MonthToShow, 3);
    EXPECT_EQ(view.userSelectedDate, QStringLiteral("2007-03-30"));
    EXPECT_EQ(view.unitX, 6);
    EXPECT_EQ(view.unitY, 5);       // in March's grid
    view.CanvasMouseDown(700, 100); // the grid's right line: no cell
    view.CanvasMouseDown(50, 451);  // below the grid
    EXPECT_EQ(clicked.count(), 0);
}

TEST_F(MonthlyCalendar, ShowDateBeforeTheFirstPaintKeepsTheSelection) {
    view.ShowDate(at(2007, 6, 3));
    EXPECT_EQ(view.MonthToShow, 6);
    EXPECT_TRUE(view.userSelectedDate.isEmpty());
}

} // namespace
