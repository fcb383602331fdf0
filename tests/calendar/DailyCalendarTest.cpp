/*
 * These tests drive the calendar view without a window and read its public fields and painted
 * pixels directly. The fixture freezes the clock on Wednesday 14 January 2009 and opens a 750 by
 * 400 view, so dates and column positions are the same on every run. Tests choose a range with the
 * show methods, then paint before they check geometry or colours, because painting works out the
 * sizes. The last test paints the small corner canvas on its own.
 */
#include "calendar/CalendarDrawing.h"
#include "calendar/dailyEventsLayer.h"
#include "calendar/littleTopRightStubCanvas.h"

#include "framework/Clock.h"
#include "framework/plugin/LocaleInfoProxy.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

QDateTime at(int y, int m, int d, int h = 0, int min = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

// Calls PaintCanvas directly, with no event loop. The image has the view's exact size, so pixel
// coordinates in the tests equal view coordinates. The white fill matters because a new QImage
// holds undefined pixels.
QImage paint(dailyCalendarClass& view) {
    QImage img(view.size(), QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    view.PaintCanvas(p);
    return img;
}

class DailyCalendar : public ::testing::Test {
protected:
    // Declared before the view so that it is constructed first and destroyed last. The view is
    // never handed the clock, so the clock has to be in place before OpenControl reads the current
    // date.
    fw::FixedClock clock{at(2009, 1, 14, 10, 30)};
    dailyEventsLayer view;
    void SetUp() override {
        // The 50 pixel time column leaves 700 pixels, which gives seven day columns of exactly
        // 100. The pixel and width checks below depend on this size.
        view.resize(750, 400);
        view.OpenControl();
    }
};

TEST_F(DailyCalendar, OpensOnTheCurrentWeekFromSunday) {
    EXPECT_EQ(view.daysOfWeek, 7);
    EXPECT_EQ(view.timeWidth, 50);
    EXPECT_EQ(view.scaleAmount, 50);
    EXPECT_EQ(view.selectedEventID, -1);
    EXPECT_EQ(view.showingStartDate.date(), QDate(2009, 1, 11));
    EXPECT_EQ(view.showingEndDate.date(), QDate(2009, 1, 17));
    EXPECT_EQ(view.selectedDay, 3); // Wednesday
    EXPECT_EQ(view.colorSelectedDay, QColor(0x5E, 0xA3, 0xED));
}

TEST_F(DailyCalendar, ShowFullWeekFindsTheSunday) {
    const struct {
        QDate from, first, last;
        int selected;
    } cases[] = {
        {{2009, 1, 11}, {2009, 1, 11}, {2009, 1, 17}, 0}, // Sunday
        {{2009, 1, 17}, {2009, 1, 11}, {2009, 1, 17}, 6}, // Saturday
        {{2009, 1, 1}, {2008, 12, 28}, {2009, 1, 3}, 4},  // across the year's end
        {{2008, 3, 1}, {2008, 2, 24}, {2008, 3, 1}, 6},   // leap February
    };
    // The cases run on one view, and the last one leaves it on the week of 24 February 2008. The
    // call with a null date after the loop relies on that, so a new last row changes its expected
    // result.
    for (const auto& c : cases) {
        view.showFullWeek(QDateTime(c.from, QTime(9, 0)));
        EXPECT_EQ(view.showingStartDate.date(), c.first) << c.from.toString().toStdString();
        EXPECT_EQ(view.showingEndDate.date(), c.last);
        EXPECT_EQ(view.startingDate.date(), c.first);
        // The index counts from the first shown day: 1 January 2009 is four days after Sunday 28
        // December, hence 4.
        EXPECT_EQ(view.selectedDay, c.selected);
        EXPECT_EQ(view.daysOfWeek, 7);
    }
    view.showFullWeek(QDateTime()); // no date: the week it shows
    EXPECT_EQ(view.showingStartDate.date(), QDate(2008, 2, 24));
}

// Here selectedDay counts from Monday, so Thursday 2 April 2009 is 3. Weekend dates fall outside
// the five columns 0 to 4: Saturday gives 5 and keeps the week before it, while Sunday gives -1
// and moves on to the next one.
TEST_F(DailyCalendar, ShowWorkWeekFindsTheMonday) {
    const struct {
        QDate from, first, last;
        int selected;
    } cases[] = {
        {{2009, 1, 11}, {2009, 1, 12}, {2009, 1, 16}, -1}, // Sunday: the week after it, nothing selected
        {{2009, 1, 12}, {2009, 1, 12}, {2009, 1, 16}, 0},
        {{2009, 1, 17}, {2009, 1, 12}, {2009, 1, 16}, 5},
        {{2009, 4, 2}, {2009, 3, 30}, {2009, 4, 3}, 3},
    };
    for (const auto& c : cases) {
        view.showWorkWeek(QDateTime(c.from, QTime(9, 0)));
        EXPECT_EQ(view.showingStartDate.date(), c.first) << c.from.toString().toStdString();
        EXPECT_EQ(view.showingEndDate.date(), c.last);
        EXPECT_EQ(view.selectedDay, c.selected);
        EXPECT_EQ(view.daysOfWeek, 5);
    }
}

TEST_F(DailyCalendar, ShowDateFollowsTheCallersDate) {
    QDateTime d = at(2009, 3, 1, 9);
    view.showDate(d);
    EXPECT_EQ(view.daysOfWeek, 1);
    // In the one-day view the number is the weekday counted from Sunday as 1, not a column index.
    // 1 March 2009 is a Sunday, which showFullWeek would number 0.
    EXPECT_EQ(view.selectedDay, 1);
    d = d.addDays(-1);
    view.showDate(d);
    // Whole QDateTime values are compared, so the 9:00 time must survive as well as the date in
    // all four fields.
    for (const QDateTime& f : {view.startingDate, view.selectedDate, view.showingStartDate, view.showingEndDate})
        EXPECT_EQ(f, d);
    EXPECT_EQ(view.dayDates.first().date(), QDate(2009, 2, 28));
}

// The list holds one day more than a week. From 30 December 2008, index 7 lands on 6 January 2009,
// so both the leap day and the change of year are crossed.
TEST_F(DailyCalendar, DayDatesAreEightConsecutiveDays) {
    view.startingDate = at(2008, 2, 29);
    view.pri_setDayDates();
    ASSERT_EQ(view.dayDates.size(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(view.dayDates[i].date(), QDate(2008, 2, 29).addDays(i));
    view.startingDate = at(2008, 12, 30);
    view.pri_setDayDates();
    EXPECT_EQ(view.dayDates[7].date(), QDate(2009, 1, 6));
}

TEST_F(DailyCalendar, GeometryAfterOnePaint) {
    QScrollBar bar(Qt::Vertical);
    view.bondedVScrollBar = &bar;
    paint(view);
    EXPECT_DOUBLE_EQ(view.heightOfBackground, 380);
    // The 380 pixels below the header grow by 50 steps of 10 pixels to 880. The row height is then
    // 879 / 48 = 18.3125, one row for each half hour of the day. The scroll check uses the same
    // step: 3 gives -30.
    EXPECT_EQ(view.scaleHeight, 880);
    EXPECT_DOUBLE_EQ(view.sizeY, 18.3125);
    EXPECT_DOUBLE_EQ(view.widthOfBackground, 100);
    EXPECT_EQ(bar.minimum(), 0);
    EXPECT_EQ(bar.maximum(), 50);
    view.scroll(3);
    EXPECT_EQ(view.scrollValue, -30);
    view.scale(20);
    // The bar's range follows the scale at once, without another paint.
    EXPECT_EQ(bar.maximum(), 20);
    // The bar is local to this test while the fixture's view outlives it, so the pointer must be
    // cleared before the bar is destroyed.
    view.bondedVScrollBar = nullptr;
}

TEST_F(DailyCalendar, HourLabels) {
    const struct {
        int hour;
        bool h24;
        const char* label;
    } cases[] = {{0, false, "12 AM"}, {1, false, "1 AM"},   {11, false, "11 AM"}, {12, false, "Noon"},
                 {13, false, "1 PM"}, {23, false, "11 PM"}, {0, true, "0:00"},    {9, true, "9:00"},
                 {12, true, "Noon"},  {13, true, "13:00"},  {23, true, "23:00"}};
    for (const auto& c : cases)
        EXPECT_EQ(dailyCalendarClass::HourLabel(c.hour, c.h24), QString::fromLatin1(c.label)) << c.hour;
}

// Every hour label, at the scales the view offers, lies inside its own hour in the time column.
TEST_F(DailyCalendar, HourLabelsFitTheirHour) {
    const QFont font = cal::TextFont(10);
    const QFontMetricsF fm(font);
    for (int amount : {0, 20, 50}) {
        view.scale(amount);
        paint(view);
        // sizeY is the height of half an hour, so hour h spans 2 * h * s to 2 * (h + 1) * s. With
        // 18.3125, hour 1 runs from 36.625 to 73.25. The loop repaints after each scale call
        // because this value is worked out while painting.
        const double s = view.sizeY;
        for (bool h24 : {false, true}) {
            for (int h = 0; h < 24; ++h) {
                const QString label = dailyCalendarClass::HourLabel(h, h24);
                const double baseline = dailyCalendarClass::HourLabelBaseline(h, s, 0, font);
                EXPECT_GE(baseline - fm.ascent(), 2 * h * s) << label.toStdString() << " at " << amount;
                EXPECT_LE(baseline + fm.descent(), 2 * (h + 1) * s) << label.toStdString() << " at " << amount;
                EXPECT_LE(fm.horizontalAdvance(label) + 3, view.timeWidth) << label.toStdString();
            }
        }
    }
}

TEST_F(DailyCalendar, DayNamesShortenStepByStep) {
    fw::LocaleInfoProxy names;
    const QDateTime wed = at(2006, 9, 27);
    const QString form1 = names.DayName(4) + ", " + names.MonthName(9) + " 27";
    const QString form2 = names.DayNameAbbrev(4) + ", " + names.MonthNameAbbrev(9) + " 27";
    const QString form3 = names.DayNameAbbrev(4) + " 27";
    // Must match the font the view measures with, or the widths below would miss the exact points
    // where one form gives way to the next. The expected texts come from the locale, so the test
    // isn't tied to English names.
    const QFont f = cal::TextFont(10);
    EXPECT_EQ(view.pri_getDayNames(wed, 1000), form1);
    EXPECT_EQ(view.pri_getDayNames(wed, cal::StringWidth(f, form1)), form2); // exactly as wide is shortened
    EXPECT_EQ(view.pri_getDayNames(wed, cal::StringWidth(f, form2)), form3);
    EXPECT_EQ(view.pri_getDayNames(wed, cal::StringWidth(f, form3)), names.DayNameAbbrev(4));
    // The abbreviated day name is the last resort and is returned even when it can't fit.
    EXPECT_EQ(view.pri_getDayNames(wed, 0), names.DayNameAbbrev(4));
    EXPECT_EQ(view.pri_getDayNames(QDateTime(), 1000), QString());
}

TEST_F(DailyCalendar, HeaderHighlightsTheSelectedColumn) {
    view.showFullWeek(at(2009, 1, 14)); // Wednesday: column 3
    const QImage img = paint(view);
    // Header cells sit at x = 50 + 100 i; read the blend at each cell's left part.
    EXPECT_EQ(QColor(img.pixel(50 + 300 + 2, 0)), QColor(187, 252, 255));
    EXPECT_EQ(QColor(img.pixel(50 + 300 + 2, 19)), QColor(187, 252, 255));
    EXPECT_EQ(QColor(img.pixel(50 + 300 + 2, 10)), QColor(145, 210, 244));
    EXPECT_EQ(QColor(img.pixel(50 + 200 + 2, 0)), QColor(247, 247, 247));
    EXPECT_EQ(QColor(img.pixel(50 + 200 + 2, 10)), QColor(251, 251, 251));
    // The corner above the time column.
    EXPECT_EQ(QColor(img.pixel(40, 0)), QColor(229, 229, 229)); // the view's frame
    EXPECT_EQ(QColor(img.pixel(40, 1)), QColor(247, 247, 247));
    EXPECT_EQ(QColor(img.pixel(40, 10)), QColor(251, 251, 251));
}

TEST_F(DailyCalendar, OneDayViewHighlightsOnlyWhileSelectedDayIsItsWeekday) {
    view.showDate(at(2009, 1, 14));
    QImage img = paint(view);
    EXPECT_EQ(QColor(img.pixel(52, 0)), QColor(187, 252, 255));
    // Only the field changes between the two paints, so the highlight is decided while painting
    // and not stored by showDate.
    view.selectedDay = 0;
    img = paint(view);
    EXPECT_EQ(QColor(img.pixel(52, 0)), QColor(247, 247, 247));
}

TEST(CornerFiller, BlendAndBottomBand) {
    littleTopRightStubCanvas stub;
    stub.resize(16, 20);
    QImage img(16, 20, QImage::Format_ARGB32);
    img.fill(Qt::black);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter p(&img);
        stub.PaintCanvas(p);
    }
    EXPECT_EQ(QColor(img.pixel(5, 0)), QColor(247, 247, 247));
    EXPECT_EQ(QColor(img.pixel(5, 10)), QColor(251, 251, 251));
    EXPECT_EQ(img.pixel(5, 19), img.pixel(5, 1));
    EXPECT_EQ(QColor(img.pixel(0, 10)), QColor(197, 197, 197));

    // At height 20 the blend fills the canvas and row 19 mirrors row 1. At 42 there is room for a
    // grey band at the bottom, which is drawn after the left edge line.
    stub.resize(16, 42);
    QImage tall(16, 42, QImage::Format_ARGB32);
    {
        QPainter p(&tall);
        stub.PaintCanvas(p);
    }
    EXPECT_EQ(QColor(tall.pixel(5, 37)), QColor(180, 180, 180));
    EXPECT_EQ(QColor(tall.pixel(0, 39)), QColor(220, 220, 220)); // covers the edge line
    EXPECT_EQ(QColor(tall.pixel(5, 41)), QColor(180, 180, 180));
}

} // namespace
