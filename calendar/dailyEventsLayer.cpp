/*
 * Draws the events of the day or week view over the base canvas's grid and turns presses into
 * signals for the owner. A paint refills the shown dates, lays out the columns and draws timed
 * bars, then the all-day strip, then the header, while placeBar records a hit box for each bar in
 * displayData. MouseDown searches those boxes, so a press is resolved against the last painted
 * picture, and MouseUp stores the time from which the next press is judged as a double click. The
 * event ids are positions in eventData, so removing a record can change what they point to.
 */
#include "dailyEventsLayer.h"

#include "CalendarDrawing.h"
#include "EventBarPainter.h"
#include "EventsLayerCommon.h"
#include "dateExtends.h"

#include <QMouseEvent>

dailyEventsLayer::dailyEventsLayer(QWidget* parent) : dailyCalendarClass(parent) {}

void dailyEventsLayer::Open() {
    // The field starts at 0, which would name the first event; -1 means no selection.
    selectedEventID = -1;
}

QString dailyEventsLayer::addEvent(const mcEventDataRef& evt, const QString& gUID, bool refresh) {
    const QString added = cal::AppendEvent(eventData, evt, gUID);
    // A null evt changes nothing on screen, so it asks for no repaint.
    if (evt && refresh)
        update();
    return added;
}

// Removes the first record with this gUID. An unknown gUID leaves the list and the selection alone
// and emits nothing.
void dailyEventsLayer::deleteEvent(const QString& gUID, bool refresh) {
    for (qsizetype i = 0; i < eventData.size(); ++i) {
        if (eventData[i]->gUID != gUID)
            continue;
        eventData.removeAt(i);
        // Removal moves every later event down one position, so a kept index could name a
        // different event. The selection is therefore dropped even when another event was the
        // selected one.
        selectedEventID = -1;
        emit noEventSelected();
        if (refresh)
            update();
        return;
    }
}

// An unknown gUID keeps the current selection. No signal is emitted here, unlike for a selection
// made by a press.
void dailyEventsLayer::selectEvent(const QString& gUID) {
    for (qsizetype i = 0; i < eventData.size(); ++i) {
        if (eventData[i]->gUID == gUID) {
            selectedEventID = int(i);
            update();
            return;
        }
    }
}

void dailyEventsLayer::deselectEvents() {
    selectedEventID = -1;
    update();
}

// The date texts are compared first because day carries a time of its own: for an event from the
// 10th 22:00 to the 12th 01:00, the 10th at 09:00 lies before the start in seconds but still
// counts. The comparison in seconds then catches the days in between, here the 11th.
bool dailyEventsLayer::isWithin(const QDateTime& start, const QDateTime& end, const QDateTime& day) const {
    const QString dayText = cal::SQLDateOf(day);
    if (cal::SQLDateOf(start) == dayText || cal::SQLDateOf(end) == dayText)
        return true;
    const qint64 s = start.toSecsSinceEpoch(), d = day.toSecsSinceEpoch(), e = end.toSecsSinceEpoch();
    return s <= d && d <= e;
}

bool dailyEventsLayer::allDayEventsExist() const {
    for (const auto& evt : eventData)
        if (evt->allDay)
            return true;
    return false;
}

int dailyEventsLayer::DoubleClickInterval(int X, int Y) {
    return cal::DoubleClickInterval(dblLastX, dbLastY, X, Y);
}

void dailyEventsLayer::resetDayCoordinates() {
    day_x1.clear();
    day_x2.clear();
    day_y1.clear();
    day_y2.clear();
    dayWidth.clear();
    displayData.clear();
}

bool dailyEventsLayer::MouseDown(int X, int Y, bool contextual) {
    const int oldDay = selectedDay;
    const int oldEvent = selectedEventID;
    // The time runs from the release of the previous press, stored by MouseUp, to this press. It
    // is decided before anything is emitted, since both the header and the bar branch choose their
    // signal by it.
    isDoubleClick = (cal::Ticks() - lastClick) < DoubleClickInterval(X, Y);
    setFocus();
    if (Y < 21 && X > 50) {
        for (int i = 0; i < daysOfWeek && i < dayDates.size(); ++i) {
            const double left = timeWidth + i * widthOfBackground, right = timeWidth + (i + 1) * widthOfBackground;
            // The bounds are strict, so a press exactly on a column border picks no day: with
            // timeWidth 50 and columns of 100, column 1 takes X from 151 to 249.
            if (!(left < X && X < right && 0 < Y && Y < 20))
                continue;
            selectedDay = i;
            if (selectedDay != oldDay)
                update();
            const QDateTime d = dayDates[i];
            if (isDoubleClick)
                emit headerDateDoubleClicked(d);
            else if (contextual)
                emit headerDateRightClicked(d);
            else
                emit headerDateClicked(d);
            break;
        }
    }
    if (Y > 20) {
        bool hit = false;
        for (const mcDisplayDataClass& box : std::as_const(displayData)) {
            // A box left from before a change of eventData names no event until the next paint.
            if (box.eventID < 0 || box.eventID >= eventData.size())
                continue;
            if (!(box.x1 < X && X < box.x2 && box.y1 < Y && Y < box.y2))
                continue;
            hit = true;
            selectedEventID = box.eventID;
            // This copy of the shared pointer keeps the record alive while slots run, even if one
            // of them deletes the event from eventData.
            const mcEventDataRef evt = eventData[box.eventID];
            if (isDoubleClick)
                emit eventDoubleClicked(evt);
            else if (contextual)
                emit eventRightClicked(evt);
            else
                emit eventClicked(evt);
            break;
        }
        // A press that hits no bar clears the selection and reports it, also when nothing was
        // selected before.
        if (!hit) {
            selectedEventID = -1;
            emit noEventSelected();
        }
        if (selectedEventID != oldEvent)
            update();
    }
    return true;
}

void dailyEventsLayer::MouseUp(int X, int Y) {
    Q_UNUSED(X);
    Q_UNUSED(Y);
    if (isDoubleClick) {
        // After a double click the next press is measured from 0 instead of from this release, so
        // a quick third press does not count as another double click.
        lastClick = 0;
        isDoubleClick = false;
    } else {
        lastClick = cal::Ticks();
    }
}

void dailyEventsLayer::mousePressEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    // Qt's default double-click handler calls mousePressEvent, so the second press of a pair
    // arrives here too and MouseDown can time it.
    MouseDown(at.x(), at.y(), e->button() == Qt::RightButton);
    e->accept();
}

void dailyEventsLayer::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    MouseUp(at.x(), at.y());
}

void dailyEventsLayer::enterEvent(QEnterEvent* e) {
    dailyCalendarClass::enterEvent(e);
    emit MouseEnter();
}

void dailyEventsLayer::leaveEvent(QEvent* e) {
    dailyCalendarClass::leaveEvent(e);
    emit MouseExit();
}

QImage dailyEventsLayer::drawBar(double columnWidth, double barHeight, int divisor, bool isSelected,
                                 int eventID) const {
    // The index is not checked here: unless isSelected is true, eventID must be a valid position
    // in eventData.
    const QColor fill = isSelected ? EventBarPainter::SelectionRed() : eventData[eventID]->eventColor;
    return EventBarPainter::TimedBar(columnWidth, barHeight, std::max(divisor, 1), fill);
}

// An index outside eventData gives a null image. The width is that of the last paint's columns, so
// Paint must set widthOfDay first.
QImage dailyEventsLayer::eventBarPicture(int eventID) const {
    if (eventID < 0 || eventID >= eventData.size())
        return {};
    const mcEventDataClass& evt = *eventData[eventID];
    const QColor fill = eventID == selectedEventID ? EventBarPainter::SelectionRed() : evt.eventColor;
    return EventBarPainter::DayAllDayBar(widthOfDay, fill, evt.subject);
}

QString dailyEventsLayer::truncateString(const QString& text, int width, bool flag) {
    return EventBarPainter::truncateString(text, width, flag);
}

QString dailyEventsLayer::correctForStringHeight(const QString& text, double width, double height) {
    return EventBarPainter::correctForStringHeight(text, width, height);
}

// ---- painting ----

int dailyEventsLayer::allDayRows() const {
    // Counts the all-day events of each shown day and returns the largest count, so the strip fits
    // the busiest day: days with 1, 3 and 0 such events give 3 rows.
    if (!allDayEventsExist())
        return 0;
    int most = 0;
    for (int d = 0; d < daysOfWeek && d < dayDates.size(); ++d) {
        int count = 0;
        for (const auto& evt : eventData)
            if (evt->allDay && isWithin(evt->startDate, evt->endDate, dayDates[d]))
                ++count;
        most = std::max(most, count);
    }
    return most;
}

void dailyEventsLayer::Paint(QPainter& g) {
    const int W = width(), H = height();
    // The divisor is at least 1, which avoids a division by zero while no days are shown.
    widthOfDay = double(W - 50) / std::max(daysOfWeek, 1);
    heightOfHalfHour = sizeY;
    // Hit boxes and column edges are appended during the paint, so the old ones must go first or
    // they would pile up.
    resetDayCoordinates();
    // dayDates is refilled before the rows are counted so a view moved since the last paint
    // counts its own days.
    pri_setDayDates();
    const double hH = heightOfHeader;
    // Each all-day row takes 22 pixels: two rows give hA = 44, and the grid then starts at gT =
    // 64. Without all-day events hA is 0 and the grid starts right under the header at 20.
    const double hA = 22.0 * allDayRows();
    heightOfAllDayEvents = hA;
    const int gT = cal::Integer(20 + hA);
    // The grid picture gets what the header and strip leave: a height of 600 with a 20-pixel
    // header and a 44-pixel strip leaves 536. It must be sized before the pri_ methods draw.
    heightOfBackground = H - hH - hA;
    heightOfDay = heightOfBackground;
    background = cal::NewPicture(W - 50, heightOfBackground);

    for (int d = 0; d < daysOfWeek; ++d) {
        // A column without a date gets weekday 0 and is drawn as a working day.
        const int weekday = d < dayDates.size() ? dateExtends::dayOfWeek(dayDates[d]) : 0;
        pri_drawDayGrid(d, weekday == 1 || weekday == 7);
    }
    pri_drawTimes();
    pri_drawDateHeader();

    g.drawImage(0, gT, timeHeader);
    g.drawImage(50, gT, background);
    g.setPen(colorHalfHourLine);
    cal::DrawRect(g, 0, 0, W, H);

    // The brightness of colorSelectedDayTransparency sets how faint the wash is: gray 200 gives
    // alpha 55, black gives an opaque 255. Pure white would give 0, so that case is skipped, as is
    // a view of one day.
    if (daysOfWeek > 1 && colorSelectedDayTransparency != QColor(255, 255, 255)) {
        QColor wash = colorSelectedDay;
        wash.setAlpha(255 - qGray(colorSelectedDayTransparency.rgb()));
        cal::FillRect(g, 50 + selectedDay * sizeX, gT, widthOfBackground + 1, heightOfBackground + hA, wash);
    }

    for (int d = 0; d < daysOfWeek; ++d) {
        // Bars keep a margin of 3 percent on both sides: with widthOfDay 100, column 0 has its
        // bars from 53 and 94 wide.
        day_x1.append(50 + d * widthOfDay + 0.03 * widthOfDay);
        day_x2.append(50 + d * widthOfDay + widthOfDay);
        dayWidth.append(widthOfDay - 0.06 * widthOfDay);
        day_y1.append(gT);
        day_y2.append(gT + heightOfBackground);
    }

    // The order hides scrolled bars: timed bars may reach above the grid, the strip is filled over
    // them, and the header picture comes last to cover whatever reaches its area.
    paintTimedBars(g, hA);
    if (hA > 0)
        paintAllDayStrip(g, hA);
    g.drawImage(50, 0, header);
    emit resizeRightFillter();
}

// Draws and records in one step, so that displayData matches the screen. eventID must be a valid
// position in eventData.
void dailyEventsLayer::placeBar(QPainter& g, const QImage& bar, double x1, double y1, int eventID) {
    const mcEventDataClass& evt = *eventData[eventID];
    g.drawImage(cal::Integer(x1), cal::Integer(y1), bar);
    mcDisplayDataClass box;
    cal::SetBarBounds(box, x1, y1, bar);
    box.eventID = eventID;
    // This is the date the event starts, also for a bar drawn on one of its later days.
    box.eventDate = cal::SQLDateOf(evt.startDate);
    box.gUID = evt.gUID;
    displayData.append(box);
}

void dailyEventsLayer::paintTimedBars(QPainter& g, double hA) {
    const double hh = heightOfHalfHour;
    const auto sameDate = [](const QDateTime& a, const QDateTime& b) { return cal::SQLDateOf(a) == cal::SQLDateOf(b); };
    for (int i = 0; i < eventData.size(); ++i) {
        const mcEventDataClass& evt = *eventData[i];
        if (evt.allDay)
            continue;
        const QTime start = evt.startDate.time(), end = evt.endDate.time();
        for (int d = 0; d < daysOfWeek && d < dayDates.size(); ++d) {
            if (!isWithin(evt.startDate, evt.endDate, dayDates[d]))
                continue;
            const bool startsToday = sameDate(evt.startDate, dayDates[d]);
            const bool endsToday = sameDate(evt.endDate, dayDates[d]);
            // Positions count half-hour rows: with hh 20, scrollValue -100 and hA 0, a 9:30 start
            // gives 20 * (18 + 1 + 1) - 100 = 300. On a day the event continues into, the bar
            // starts at the scrolled top instead.
            const double top =
                startsToday ? hh * (2 * start.hour() + 1 + start.minute() / 30.0) + scrollValue + hA : scrollValue + hA;
            double barHeight;
            // The end uses the same formula as the start, so the scroll and strip offsets cancel
            // out: 9:30 to 10:45 with hh 20 gives 350 - 300 = 50, two and a half rows.
            if (sameDate(evt.startDate, evt.endDate) || endsToday)
                barHeight = hh * (2 * end.hour() + 1 + end.minute() / 30.0) + scrollValue + hA - top;
            else
                barHeight = heightOfBackground - (top + scrollValue) + 2 * hh + hA;
            // An event that ends when it starts, or earlier the same day, gets neither a bar nor a
            // hit box.
            if (barHeight <= 0)
                continue;
            const QImage bar = drawBar(dayWidth[d], barHeight, 1, i == selectedEventID, i);
            const double x1 = day_x1[d];
            placeBar(g, bar, x1, top, i);

            g.setPen(Qt::white);
            g.setFont(cal::TextFont(10));
            cal::DrawString(g, truncateString(QLocale().toString(start, QLocale::ShortFormat), bar.width() - 4, false),
                            x1 + 5, top + 11);
            // The subject sits lower on a continued day. A midnight start still lies one row below
            // this top, so it gets 28.
            const double k = top == hA + scrollValue ? 35 : 28;
            cal::DrawString(g, correctForStringHeight(evt.subject, bar.width() - 6, bar.height()), x1 + 5, top + k,
                            bar.width() - 6);
            if (endsToday)
                break;
        }
    }
}

void dailyEventsLayer::paintAllDayStrip(QPainter& g, double hA) {
    const double hH = heightOfHeader;
    const int W = width();
    // The opaque fill must come before the lines and bars, as it wipes out the timed bars that
    // were scrolled into the strip.
    cal::FillRect(g, 0, hH, W, hA, QColor(252, 252, 252));
    g.setPen(colorDayLines);
    g.setFont(cal::TextFont(9, true));
    cal::DrawString(g, QStringLiteral("All Day"), 10, hH + 13);
    g.setFont(cal::TextFont(9));
    cal::DrawLine(g, 0, hH, W, hH);
    g.setPen(QColor(180, 180, 180));
    cal::DrawLine(g, 0, hH + hA - 5, W, hH + hA - 5);
    cal::FillRect(g, 0, hH + hA - 4, W, 3, QColor(220, 220, 220));
    g.setPen(QColor(180, 180, 180));
    cal::DrawLine(g, 0, hH + hA - 1, W, hH + hA - 1);
    g.setPen(colorDayLines);
    for (int d = 0; d < daysOfWeek; ++d)
        cal::DrawLine(g, 50 + d * widthOfDay, hH, 50 + d * widthOfDay, hA + hH);

    for (int d = 0; d < daysOfWeek && d < dayDates.size(); ++d) {
        // Rows are counted anew for each day, so an event over several days gets a bar and hit box
        // on each of them and may change rows between them.
        int row = 0;
        for (int i = 0; i < eventData.size(); ++i) {
            const mcEventDataClass& evt = *eventData[i];
            if (!evt.allDay || !isWithin(evt.startDate, evt.endDate, dayDates[d]))
                continue;
            ++row;
            // row is already 1 for the first bar: with a 20-pixel header the bars start at 22,
            // then 42.
            placeBar(g, eventBarPicture(i), day_x1[d], hH * row + 2, i);
        }
    }
}
