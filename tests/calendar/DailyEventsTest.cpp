/*
 * These tests put event records into the view, paint it, and check the boxes that painting leaves
 * in displayData. Mouse presses are matched against those boxes, so a test has to add events,
 * paint, and only then press. A box names its event by eventID, the index into eventData, and
 * selectedEventID uses the same index with -1 for no selection. The frozen clock decides whether
 * two presses form a double click.
 */
#include "calendar/CalendarDrawing.h"
#include "calendar/dailyEventsLayer.h"

#include "framework/Clock.h"

#include <QPainter>
#include <QRegularExpression>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

QDateTime at(int y, int m, int d, int h = 0, int min = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

// Leaves gUID unset, since addEvent assigns it. The blue colour lets the selection test tell the
// event's own colour from the red of a selected bar.
mcEventDataRef event(const QDateTime& s, const QDateTime& e, bool allDay,
                     const QString& subject = QStringLiteral("T")) {
    auto evt = std::make_shared<mcEventDataClass>();
    evt->startDate = s;
    evt->endDate = e;
    evt->allDay = allDay;
    evt->subject = subject;
    evt->eventColor = QColor(0, 0, 255);
    return evt;
}

class DailyEvents : public ::testing::Test {
protected:
    fw::FixedClock clock{at(2009, 1, 14, 10, 30)};
    dailyEventsLayer view;
    void SetUp() override {
        view.resize(750, 400); // seven columns of 100
        view.OpenControl();
        view.showFullWeek(at(2009, 1, 14)); // Sunday 11 to Saturday 17 January
    }
    // The image is thrown away. The call is made for its side effect, which is to fill displayData
    // and the geometry fields.
    void paint() {
        QImage img(view.size(), QImage::Format_ARGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        view.PaintCanvas(p);
    }
    // Returns copies in painting order. An event lasting several days has one box per visible day,
    // so the result can be read from left to right.
    QList<mcDisplayDataClass> boxesOf(int eventID) const {
        QList<mcDisplayDataClass> out;
        for (const auto& b : view.displayData)
            if (b.eventID == eventID)
                out.append(b);
        return out;
    }
};

// An empty GUID makes addEvent create one in upper case without braces and write it into the
// record. A GUID passed in is kept as it is.
TEST_F(DailyEvents, AddEventDrawsOrKeepsTheGuid) {
    auto evt = event(at(2009, 1, 12), at(2009, 1, 12, 23, 59), true);
    const QString guid = view.addEvent(evt, QString(), false);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"))
                    .match(guid)
                    .hasMatch())
        << guid.toStdString();
    EXPECT_EQ(evt->gUID, guid);
    auto other = event(at(2009, 1, 12), at(2009, 1, 12), true);
    EXPECT_EQ(view.addEvent(other, QStringLiteral("G-1"), false), QStringLiteral("G-1"));
    ASSERT_EQ(view.eventData.size(), 2);
    EXPECT_EQ(view.eventData[0].get(), evt.get()); // the record itself, not a copy
}

TEST_F(DailyEvents, DeleteAndSelectByGuid) {
    for (const char* g : {"A", "B", "C"})
        view.addEvent(event(at(2009, 1, 12), at(2009, 1, 12, 23, 59), true), QString::fromLatin1(g), false);
    view.selectEvent(QStringLiteral("B"));
    EXPECT_EQ(view.selectedEventID, 1);
    view.selectEvent(QStringLiteral("none"));
    // An unknown GUID leaves the earlier selection alone instead of clearing it.
    EXPECT_EQ(view.selectedEventID, 1);
    QSignalSpy cleared(&view, &dailyEventsLayer::noEventSelected);
    view.deleteEvent(QStringLiteral("none"), false);
    EXPECT_EQ(cleared.count(), 0);
    // B is selected, yet deleting C drops the selection too. The selection is an index and a
    // removal can shift indices, so it isn't kept across a successful delete. A delete that finds
    // nothing sends no signal.
    view.deleteEvent(QStringLiteral("C"), false);
    EXPECT_EQ(cleared.count(), 1);
    EXPECT_EQ(view.selectedEventID, -1);
    EXPECT_EQ(view.eventData.size(), 2);
    view.selectEvent(QStringLiteral("A"));
    view.deselectEvents();
    EXPECT_EQ(view.selectedEventID, -1);
}

// Only dates count and both ends are included. The first case starts at 23:00, after the tested
// 10:30, but on the same date, so it matches.
TEST_F(DailyEvents, IsWithin) {
    const QDateTime day = at(2009, 1, 13, 10, 30);
    EXPECT_TRUE(view.isWithin(at(2009, 1, 13, 23), at(2009, 1, 14, 23), day));
    EXPECT_TRUE(view.isWithin(at(2009, 1, 12), at(2009, 1, 14), day));
    EXPECT_TRUE(view.isWithin(at(2009, 1, 10), at(2009, 1, 13, 1), day)); // same date as the end
    EXPECT_FALSE(view.isWithin(at(2009, 1, 14), at(2009, 1, 15), day));
}

TEST_F(DailyEvents, NoEventsLeaveNoBoxesButOneColumnEntryPerDay) {
    paint();
    EXPECT_TRUE(view.displayData.isEmpty());
    EXPECT_EQ(view.heightOfAllDayEvents, 0);
    EXPECT_EQ(view.day_x1.size(), 7);
    // Column 2 starts at 50 + 200, and bars begin 3 pixels inside it. Taking 3 pixels off both
    // sides of a 100 pixel column leaves the width of 94.
    EXPECT_DOUBLE_EQ(view.day_x1[2], 50 + 200 + 3);
    EXPECT_DOUBLE_EQ(view.dayWidth[0], 94);
}

TEST_F(DailyEvents, AllDayRowsArePerDay) {
    // Tuesday 13: three all-day events, Wednesday 14: one (the two-day event of the first row).
    view.addEvent(event(at(2009, 1, 13), at(2009, 1, 13, 23, 59), true), QStringLiteral("a"), false);
    view.addEvent(event(at(2009, 1, 13), at(2009, 1, 14, 23, 59), true), QStringLiteral("b"), false);
    view.addEvent(event(at(2009, 1, 13), at(2009, 1, 13, 23, 59), true), QStringLiteral("c"), false);
    view.addEvent(event(at(2009, 2, 1), at(2009, 2, 1, 23, 59), true), QStringLiteral("off"), false);
    paint();
    // The strip is as high as the busiest day needs, here Tuesday's three rows, and the hour area
    // shrinks by the same 66 pixels. The February event is outside the shown week, so it adds
    // neither a row nor a box.
    EXPECT_DOUBLE_EQ(view.heightOfAllDayEvents, 66);
    EXPECT_DOUBLE_EQ(view.heightOfBackground, 400 - 20 - 66);
    ASSERT_EQ(view.displayData.size(), 4);
    // Rows are 20 pixels apart, and the first starts 2 pixels below the 20 pixel header.
    const double ys[] = {22, 42, 62};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(view.displayData[i].eventID, i);
        EXPECT_DOUBLE_EQ(view.displayData[i].y1, ys[i]);
        EXPECT_DOUBLE_EQ(view.displayData[i].x1, 50 + 200 + 3);
        EXPECT_DOUBLE_EQ(view.displayData[i].height, 14);
        EXPECT_DOUBLE_EQ(view.displayData[i].width, 92);
    }
    EXPECT_EQ(view.displayData[3].eventID, 1); // row 2 on Tuesday, row 1 on Wednesday
    EXPECT_DOUBLE_EQ(view.displayData[3].y1, 22);
    // eventDate holds the day the event starts, even on the box drawn in Wednesday's column.
    EXPECT_EQ(view.displayData[3].eventDate, QStringLiteral("2009-01-13"));
}

TEST_F(DailyEvents, TimedBarsFromStartToEndTime) {
    view.addEvent(event(at(2009, 1, 13, 9, 30), at(2009, 1, 13, 11, 0), false), QStringLiteral("t"), false);
    view.addEvent(event(at(2009, 1, 12, 8), at(2009, 1, 14, 2), false), QStringLiteral("long"), false);
    view.addEvent(event(at(2009, 1, 15, 9), at(2009, 1, 15, 9), false), QStringLiteral("zero"), false);
    paint();
    const double hh = view.heightOfHalfHour;
    const auto one = boxesOf(0);
    ASSERT_EQ(one.size(), 1);
    // Bars sit one row lower than the half hours since midnight: 9:30 is half hour 19, so the top
    // is at row 20. The length has no such shift, and 9:30 to 11:00 is three rows.
    EXPECT_DOUBLE_EQ(one[0].y1, hh * 20);
    EXPECT_EQ(one[0].height, cal::Integer(3 * hh));
    EXPECT_DOUBLE_EQ(one[0].x1, 50 + 200 + 3);
    const auto three = boxesOf(1);
    ASSERT_EQ(three.size(), 3);
    EXPECT_DOUBLE_EQ(three[0].y1, hh * 17);
    EXPECT_EQ(three[0].height, cal::Integer(view.heightOfBackground - hh * 17 + 2 * hh)); // runs past the bottom
    EXPECT_DOUBLE_EQ(three[1].y1, 0); // continued from the day before
    // The last day's bar starts at 0 and ends at 2:00, which is half hour 4 plus the one row of
    // shift, so five rows.
    EXPECT_EQ(three[2].height, cal::Integer(hh * 5));
    for (const auto& b : three)
        EXPECT_EQ(b.eventDate, QStringLiteral("2009-01-12"));
    EXPECT_TRUE(boxesOf(2).isEmpty()); // no length, no bar
}

// The second paint settles the row height before the tops are recorded. With one paint, the later
// difference would mix the scroll of 10 steps of 10 pixels with a change of row height.
TEST_F(DailyEvents, ScrolledTimedBarsMoveAllDayBarsStay) {
    view.addEvent(event(at(2009, 1, 13, 9, 30), at(2009, 1, 13, 11, 0), false), QStringLiteral("t"), false);
    view.addEvent(event(at(2009, 1, 14), at(2009, 1, 14, 23, 59), true), QStringLiteral("d"), false);
    paint(); // the row height follows the new strip from the next paint on
    paint();
    const double timedTop = view.displayData[0].y1, allDayTop = view.displayData[1].y1;
    view.scroll(10);
    paint();
    EXPECT_EQ(view.scrollValue, -100);
    EXPECT_DOUBLE_EQ(view.displayData[0].y1, timedTop - 100);
    EXPECT_DOUBLE_EQ(view.displayData[1].y1, allDayTop);
}

TEST_F(DailyEvents, PressesOnBarsAndHeaders) {
    auto evt = event(at(2009, 1, 13), at(2009, 1, 13, 23, 59), true);
    view.addEvent(evt, QStringLiteral("a"), false);
    paint();
    // A copy, so the coordinates stay valid whatever later calls do to displayData.
    const mcDisplayDataClass box = view.displayData[0];
    QSignalSpy clicked(&view, &dailyEventsLayer::eventClicked);
    QSignalSpy doubled(&view, &dailyEventsLayer::eventDoubleClicked);
    QSignalSpy right(&view, &dailyEventsLayer::eventRightClicked);
    QSignalSpy none(&view, &dailyEventsLayer::noEventSelected);
    QSignalSpy header(&view, &dailyEventsLayer::headerDateClicked);
    QSignalSpy headerDouble(&view, &dailyEventsLayer::headerDateDoubleClicked);

    view.MouseDown(int(box.x1), int(box.y1) + 5); // on the edge: no hit
    view.MouseUp(0, 0);
    EXPECT_EQ(none.count(), 1);
    EXPECT_EQ(clicked.count(), 0);

    const int x = int(box.x1) + 10, y = int(box.y1) + 5;
    // The clock moves only when told to, so this gap keeps the press from pairing with the one
    // before. Leaving it out further down is what makes a double click.
    clock.advanceSeconds(5);
    view.MouseDown(x, y);
    view.MouseUp(x, y);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(view.selectedEventID, 0);
    EXPECT_EQ(clicked.takeFirst().at(0).value<mcEventDataRef>().get(), evt.get());
    view.MouseDown(x, y); // same pixel, no time passed
    view.MouseUp(x, y);
    EXPECT_EQ(doubled.count(), 1);
    view.MouseDown(x, y); // a third press pairs with nothing
    view.MouseUp(x, y);
    // takeFirst emptied the spy, so this one click comes from the third press. The double click
    // sent no eventClicked of its own and ended the pairing.
    EXPECT_EQ(clicked.count(), 1);
    clock.advanceSeconds(5);
    view.MouseDown(x + 1, y, true);
    view.MouseUp(x + 1, y);
    EXPECT_EQ(right.count(), 1);

    view.MouseDown(50 + 300 + 20, 10); // Wednesday's header
    // The release is far from the header, which shows that a header click doesn't depend on where
    // the button comes up.
    view.MouseUp(0, 0);
    ASSERT_EQ(header.count(), 1);
    EXPECT_EQ(header.takeFirst().at(0).toDateTime().date(), QDate(2009, 1, 14));
    EXPECT_EQ(view.selectedDay, 3);
    EXPECT_EQ(view.selectedEventID, 0); // a header press keeps the event selection
    view.MouseDown(50 + 300 + 20, 10);
    view.MouseUp(0, 0);
    EXPECT_EQ(headerDouble.count(), 1);
    view.MouseDown(20, 10); // above the time column: nothing
    view.MouseDown(60, 0);  // top pixel row: no header
    // The earlier takeFirst left the spy empty, so zero also covers the double press, which must
    // not count as a single click.
    EXPECT_EQ(header.count(), 0);
}

TEST_F(DailyEvents, StaleBoxesAreNotFollowedPastTheEvents) {
    view.addEvent(event(at(2009, 1, 13), at(2009, 1, 13, 23, 59), true), QStringLiteral("a"), false);
    paint();
    const mcDisplayDataClass box = view.displayData[0];
    view.eventData.clear(); // the owner empties the view without a repaint
    QSignalSpy none(&view, &dailyEventsLayer::noEventSelected);
    // The old box still carries eventID 0 while eventData is empty. The index has to be checked
    // against the list before use, and the press then counts as hitting no event.
    view.MouseDown(int(box.x1) + 10, int(box.y1) + 5);
    EXPECT_EQ(none.count(), 1);
}

TEST_F(DailyEvents, SelectedAllDayBarIsRedAndResizeSignalled) {
    view.addEvent(event(at(2009, 1, 13), at(2009, 1, 13, 23, 59), true), QStringLiteral("a"), false);
    view.selectEvent(QStringLiteral("a"));
    QSignalSpy resized(&view, &dailyEventsLayer::resizeRightFillter);
    QImage img(view.size(), QImage::Format_ARGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        view.PaintCanvas(p);
    }
    // The spy is created after the event is added and selected, so the single signal comes from
    // the paint that first gives the all-day strip a height.
    EXPECT_EQ(resized.count(), 1);
    // The bar spans x 253 to 345 and y 22 to 36, so this pixel is inside it, well away from its
    // left end.
    EXPECT_EQ(QColor(img.pixel(253 + 80, 22 + 7)), QColor(200, 0, 0));
}

} // namespace
