/*
 * Checks how events become boxes in the month grid and how the mouse and keyboard act on them.
 * Painting rebuilds displayData, with one entry per event and cell: a bar while there is room,
 * otherwise a "more" box at the cell's foot. Presses are matched against these boxes, so a test
 * adds its events, paints, and only then clicks. The fixed clock decides whether two presses make
 * a double click, and selectedEvent carries the selection between mouse, keyboard and deletion.
 */
#include "calendar/monthlyEventsLayer.h"

#include "framework/Clock.h"

#include <QPainter>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

QDateTime at(int y, int m, int d, int h = 0, int min = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

// Both days count: the event runs from 00:00 on the first to 23:59 on the last, so equal dates
// give an event of one day.
mcEventDataRef allDay(const QDate& from, const QDate& to) {
    auto evt = std::make_shared<mcEventDataClass>();
    evt->startDate = QDateTime(from, QTime(0, 0));
    evt->endDate = QDateTime(to, QTime(23, 59));
    evt->allDay = true;
    evt->subject = QStringLiteral("Task");
    evt->eventColor = QColor(0, 128, 0);
    return evt;
}

class MonthlyEvents : public ::testing::Test {
protected:
    fw::FixedClock clock{at(2007, 4, 18, 10, 30)};
    monthlyEventsLayer view;
    void SetUp() override {
        view.resize(701, 452); // cells of 100 x 66; April 2007 starts in cell 7
        view.OpenControl();
        // A first paint lays out the grid, so tests can read cell positions before painting again.
        paint();
    }
    QImage paint() {
        QImage img(view.size(), QImage::Format_ARGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        view.PaintCanvas(p);
        return img;
    }
    void add(const QDate& from, const QDate& to) { view.addEvent(allDay(from, to), QString(), false); }
    // Returns copies in the order of displayData, bars and "more" boxes alike; tests rely on that
    // order when they index the result.
    QList<mcDisplayDataClass> boxesIn(int cell) const {
        QList<mcDisplayDataClass> out;
        for (const auto& b : view.displayData)
            if (b.eventDateID == cell)
                out.append(b);
        return out;
    }
    // 1 April is cell 7, so the 4th is cell 10: column 3 and row 1, with its corner at x 300, y
    // 121.
    static constexpr int kApril4 = 10; // cell of Wednesday 4 April
};

TEST_F(MonthlyEvents, IsWithin) {
    // In these four cases the answer is true exactly when the third date is later than the second,
    // wherever the first lies. So 3 February gives true although both other dates are in January.
    const struct {
        QDate a, b, c;
        bool within;
    } cases[] = {{{2007, 1, 1}, {2007, 1, 31}, {2007, 2, 3}, true},
                 {{2007, 1, 10}, {2007, 1, 20}, {2007, 1, 5}, false},
                 {{2007, 1, 20}, {2007, 1, 10}, {2007, 1, 15}, true},
                 {{2007, 1, 20}, {2007, 1, 10}, {2007, 1, 5}, false}};
    for (const auto& c : cases)
        EXPECT_EQ(view.isWithin(QDateTime(c.a, QTime()), QDateTime(c.b, QTime()), QDateTime(c.c, QTime())), c.within);
}

TEST_F(MonthlyEvents, NoEventsNoBoxes) {
    paint();
    EXPECT_TRUE(view.displayData.isEmpty());
}

TEST_F(MonthlyEvents, FullCellsOverflow) {
    const double cellTop = (view.arrayY[kApril4] - 3) * 66 + 55;
    for (int i = 0; i < 6; ++i)
        add({2007, 4, 4}, {2007, 4, 4});
    const QImage img = paint();
    const auto boxes = boxesIn(kApril4);
    ASSERT_EQ(boxes.size(), 6);
    // Bars are 12 high and 14 apart. The third ends at 55, just above the "more" strip at 56; a
    // fourth would end at 69, beyond the cell's 66.
    const double tops[] = {15, 29, 43};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(boxes[i].moreBox);
        EXPECT_EQ(boxes[i].eventID, i);
        EXPECT_DOUBLE_EQ(boxes[i].y1 - cellTop, tops[i]);
        EXPECT_DOUBLE_EQ(boxes[i].x1, 303);
        EXPECT_DOUBLE_EQ(boxes[i].width, 95);
        EXPECT_DOUBLE_EQ(boxes[i].height, 12);
    }
    // Each event without room gets its own "more" box, all three at the same place. They name no
    // event but keep the date, which is what a click on them reports.
    for (int i = 3; i < 6; ++i) {
        EXPECT_TRUE(boxes[i].moreBox);
        EXPECT_EQ(boxes[i].eventID, -1);
        EXPECT_TRUE(boxes[i].gUID.isEmpty());
        EXPECT_DOUBLE_EQ(boxes[i].y1, cellTop + 66 - 10);
        EXPECT_DOUBLE_EQ(boxes[i].x1, 300);
        EXPECT_DOUBLE_EQ(boxes[i].x2, 400);
        EXPECT_EQ(boxes[i].eventDate, QStringLiteral("2007-04-04"));
    }
    EXPECT_EQ(QColor(img.pixel(390, int(cellTop) + 66 - 5)), QColor(0x7C, 0x90, 0xD2));
}

TEST_F(MonthlyEvents, CapacityFollowsTheRowHeight) {
    const struct {
        // The last bar must end above the strip of 10 at the cell's foot. With rows of 52, two
        // bars end at 41 and the strip starts at 42; with rows of 37, a single bar would end at
        // 27, exactly where the strip starts, so none is drawn.
        int height, bars;
    } cases[] = {{55 + 6 * 52 + 1, 2}, {55 + 6 * 66 + 1, 3}, {55 + 6 * 80 + 1, 4}, {55 + 6 * 37 + 1, 0}};
    for (int i = 0; i < 5; ++i)
        add({2007, 4, 4}, {2007, 4, 4});
    for (const auto& c : cases) {
        view.resize(701, c.height);
        paint();
        int bars = 0;
        for (const auto& b : boxesIn(kApril4))
            bars += b.moreBox ? 0 : 1;
        EXPECT_EQ(bars, c.bars) << c.height;
        // Bars and "more" boxes together still account for all five events, whatever the height.
        EXPECT_EQ(boxesIn(kApril4).size(), 5);
    }
}

TEST_F(MonthlyEvents, RunsOfCells) {
    add({2007, 4, 3}, {2007, 4, 5});   // 0: three cells
    add({2007, 4, 4}, {2007, 4, 4});   // 1: second place on the 4th
    add({2007, 4, 7}, {2007, 4, 8});   // 2: Saturday to Sunday, two rows
    // The grid does show 25 to 31 March, yet an event that ends before the 1st gets no box there,
    // unlike one in the first days of May.
    add({2007, 3, 20}, {2007, 3, 31}); // 3: ends before the month: not drawn
    add({2007, 5, 2}, {2007, 5, 3});   // 4: next month's days shown: drawn
    add({2007, 1, 1}, {2007, 12, 31}); // 5: every cell
    paint();
    // Collects the cells of each event under its place in the order of adding; "more" boxes go
    // under -1 so that they don't mix with event 0.
    QMap<int, QList<int>> cells;
    for (const auto& b : view.displayData)
        cells[b.moreBox ? -1 : b.eventID].append(b.eventDateID);
    EXPECT_EQ(cells[0], (QList<int>{9, 10, 11}));
    EXPECT_EQ(cells[1], (QList<int>{10}));
    EXPECT_EQ(cells[2], (QList<int>{13, 14}));
    EXPECT_FALSE(cells.contains(3));
    EXPECT_EQ(cells[4], (QList<int>{38, 39}));
    const auto second = boxesIn(10);
    EXPECT_DOUBLE_EQ(second[1].y1 - second[0].y1, 14);
    // The year-long event must be present in each of the 42 cells, by its own bar or by a "more"
    // box in its stead.
    int everyCell = 0;
    for (const auto& b : view.displayData)
        everyCell += (b.eventID == 5 || b.moreBox) ? 1 : 0;
    EXPECT_EQ(everyCell, 42);
}

TEST_F(MonthlyEvents, PressesAndReleases) {
    auto evt = allDay({2007, 4, 4}, {2007, 4, 4});
    view.addEvent(evt, QStringLiteral("G"), false);
    paint();
    const mcDisplayDataClass box = view.displayData[0];
    QSignalSpy dateClicked(&view, &monthlyCalendar::dateClicked);
    QSignalSpy clicked(&view, &monthlyEventsLayer::eventClicked);
    QSignalSpy doubled(&view, &monthlyEventsLayer::eventDoubleClicked);
    QSignalSpy none(&view, &monthlyEventsLayer::noEventSelected);
    QSignalSpy dateDoubled(&view, &monthlyEventsLayer::doubleClickedOnDate);
    QSignalSpy rightDate(&view, &monthlyEventsLayer::rightClickOnDate);

    const int x = int(box.x1), y = int(box.y1); // the edge hits here
    view.CanvasMouseDown(x, y);
    view.MouseUp(x, y);
    EXPECT_EQ(dateClicked.count(), 1);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(view.selectedEvent, 0);
    // The clock has not moved since the first press, so this one makes a double click.
    view.CanvasMouseDown(x, y);
    EXPECT_EQ(doubled.count(), 0); // raised at the release
    view.MouseUp(x, y);
    EXPECT_EQ(doubled.count(), 1);

    // Five seconds on, the next press starts afresh instead of continuing the double click.
    clock.advanceSeconds(5);
    view.CanvasMouseDown(350, 55 + 66 * 3 + 40); // an empty part of a cell
    // The release is far from the pressed cell, and the signals expected below still come: the
    // press decides what was hit.
    view.MouseUp(0, 0);
    view.CanvasMouseDown(350, 55 + 66 * 3 + 40, true);
    view.MouseUp(0, 0);
    EXPECT_EQ(none.count(), 2);
    EXPECT_EQ(rightDate.count(), 1); // the contextual event does not give way to the double click
    EXPECT_EQ(dateDoubled.count(), 1);
    EXPECT_EQ(view.selectedEvent, -1);
}

TEST_F(MonthlyEvents, OverflowPressesHitEachEntry) {
    for (int i = 0; i < 5; ++i)
        add({2007, 4, 4}, {2007, 4, 4});
    paint();
    QSignalSpy more(&view, &monthlyEventsLayer::moreClicked);
    QSignalSpy moreDoubled(&view, &monthlyEventsLayer::moreDoubleClicked);
    QSignalSpy dateDoubled(&view, &monthlyEventsLayer::doubleClickedOnDate);
    // Five above the bottom of the cell, y 182, lies in the strip where both "more" boxes overlap.
    // One click therefore raises the signal twice, once for each hidden event.
    const int y = int((view.arrayY[kApril4] - 2) * 66 + 55 - 5);
    view.CanvasMouseDown(350, y);
    view.MouseUp(350, y);
    ASSERT_EQ(more.count(), 2);
    EXPECT_EQ(more.at(0).at(0).toDateTime().date(), QDate(2007, 4, 4));
    view.CanvasMouseDown(350, y);
    view.MouseUp(350, y);
    EXPECT_EQ(moreDoubled.count(), 2);
    // A double click on a "more" box does not count as one on the date as well.
    EXPECT_EQ(dateDoubled.count(), 0);
}

TEST_F(MonthlyEvents, ReturnKeyAndSelection) {
    view.addEvent(allDay({2007, 4, 4}, {2007, 4, 4}), QStringLiteral("A"), false);
    view.addEvent(allDay({2007, 4, 5}, {2007, 4, 5}), QStringLiteral("B"), false);
    QSignalSpy onDate(&view, &monthlyEventsLayer::returnKeyOnDate);
    QSignalSpy onEvent(&view, &monthlyEventsLayer::returnKeyOnEvent);
    // Without a selected event the return key reports the date; once one is selected, it reports
    // that event instead.
    EXPECT_FALSE(view.KeyDown(QStringLiteral("\r")));
    EXPECT_EQ(onDate.count(), 1);
    view.selectEvent(QStringLiteral("B"));
    EXPECT_EQ(view.selectedEvent, 1);
    // An unknown identifier leaves the selection as it was.
    view.selectEvent(QStringLiteral("none"));
    EXPECT_EQ(view.selectedEvent, 1);
    EXPECT_FALSE(view.KeyDown(QStringLiteral("\r")));
    EXPECT_FALSE(view.KeyDown(QStringLiteral("a")));
    ASSERT_EQ(onEvent.count(), 1);
    EXPECT_EQ(onEvent.at(0).at(0).value<mcEventDataRef>()->gUID, QStringLiteral("B"));
    QSignalSpy none(&view, &monthlyEventsLayer::noEventSelected);
    // Deleting the selected event clears the selection silently: noEventSelected is not raised.
    view.deleteEvent(QStringLiteral("B"), false);
    EXPECT_EQ(view.selectedEvent, -1);
    EXPECT_EQ(none.count(), 0);
}

TEST_F(MonthlyEvents, SelectedDayIsTinted) {
    view.ShowDate(at(2007, 4, 4));
    const QImage img = paint();
    EXPECT_DOUBLE_EQ(view.dateX1, 300);
    EXPECT_DOUBLE_EQ(view.dateY1, 55 + 66);
    // Row 50 of the cell is free of bars, so the pixel shows the tint over white; the next cell
    // stays pure white.
    const QColor tinted(img.pixel(350, 55 + 66 + 50));
    EXPECT_LT(tinted.red(), 255);
    EXPECT_GT(tinted.red(), 240);
    EXPECT_EQ(QColor(img.pixel(450, 55 + 66 + 50)), QColor(255, 255, 255));
}

} // namespace
