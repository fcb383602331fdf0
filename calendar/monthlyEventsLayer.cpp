/*
 * Lays events over the month grid and turns mouse and key input into signals. Paint walks
 * eventData across the 42 cells described by the base class's arrays, draws a bar or an overflow
 * box per matching cell and records its rectangle in displayData. MouseDown searches those
 * rectangles, so it answers to what was last painted. selectedEvent, an index into eventData or -1
 * for none, is shared by painting, mouse and keys. A press settles whether it completes a double
 * click; the release then reports that for an event or day, or notes the time for the next press.
 */
#include "monthlyEventsLayer.h"

#include "CalendarDrawing.h"
#include "EventBarPainter.h"
#include "EventsLayerCommon.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

monthlyEventsLayer::monthlyEventsLayer(QWidget* parent) : monthlyCalendar(parent) {
    // Click focus lets Return arrive after a press, while Tab passes the canvas by.
    setFocusPolicy(Qt::ClickFocus);
}

void monthlyEventsLayer::Open() {
    // The field starts at 0, which would name the first event.
    selectedEvent = -1;
}

QString monthlyEventsLayer::addEvent(const mcEventDataRef& evt, const QString& gUID, bool refresh) {
    const QString added = cal::AppendEvent(eventData, evt, gUID);
    // A null event causes no repaint; AppendEvent's result goes back to the caller either way.
    if (evt && refresh)
        update();
    return added;
}

int monthlyEventsLayer::DoubleClickInterval(int X, int Y) {
    return cal::DoubleClickInterval(dblLastX, dbLastY, X, Y);
}

void monthlyEventsLayer::deleteEvent(const QString& gUID, bool refresh) {
    for (qsizetype i = 0; i < eventData.size(); ++i) {
        if (eventData[i]->gUID != gUID)
            continue;
        eventData.removeAt(i);
        // Removal moves later events down one index, so a kept index could name another event. The
        // selection goes even when a different event was deleted.
        selectedEvent = -1;
        if (refresh)
            update();
        return;
    }
}

// The first match wins. An unknown identifier leaves the earlier selection in place but still
// repaints.
void monthlyEventsLayer::selectEvent(const QString& gUID) {
    for (qsizetype i = 0; i < eventData.size(); ++i) {
        if (eventData[i]->gUID == gUID) {
            selectedEvent = int(i);
            break;
        }
    }
    update();
}

void monthlyEventsLayer::deselectEvents() {
    selectedEvent = -1;
    update();
}

bool monthlyEventsLayer::isWithin(const QDateTime& a, const QDateTime& b, const QDateTime& c) const {
    // There is no upper limit: with a on the 10th and b on the 12th, the 9th fails, while the 11th
    // and also the 15th pass. Paint has to stop at an event's end by itself.
    const qint64 sa = a.toSecsSinceEpoch(), sb = b.toSecsSinceEpoch(), sc = c.toSecsSinceEpoch();
    return (sa <= sc && sc <= sb) || sb <= sc;
}

bool monthlyEventsLayer::MouseDown(int X, int Y) {
    // Measured from the release recorded by MouseUp to this press, and settled before the search
    // because it decides which signal a box sends.
    isDoubleClick = double(cal::Ticks()) - lastClick < DoubleClickInterval(X, Y);
    moreSelected = false;
    setFocus();
    bool hit = false;
    for (qsizetype i = 0; i < displayData.size(); ++i) {
        // A copy, since a slot called below may cause a repaint, and Paint empties displayData.
        const mcDisplayDataClass box = displayData[i];
        if (!(box.x1 <= X && X <= box.x2 && box.y1 <= Y && Y <= box.y2))
            continue;
        if (!box.moreBox) {
            // A box left from before a change of eventData names no event until the next paint.
            if (box.eventID < 0 || box.eventID >= eventData.size())
                continue;
            hit = true;
            selectedEvent = box.eventID;
            const mcEventDataRef evt = eventData[selectedEvent];
            if (!isDoubleClick) {
                if (IsCMMClick())
                    emit rightClickOnEvent(evt);
                else
                    emit eventClicked(evt);
            }
            update();
            break;
        }
        hit = true;
        // With selectedEvent at -1 the release would look like one on a plain day; this flag keeps
        // MouseUp from also reporting a double click on the date.
        moreSelected = true;
        selectedEvent = -1;
        const QDateTime day = cal::DateOfSQL(box.eventDate);
        if (isDoubleClick)
            emit moreDoubleClicked(day);
        else if (IsCMMClick())
            emit rightClickOnMore(dateSelected);
        else
            emit moreClicked(day);
        update();
    }
    if (!hit) {
        if (IsCMMClick())
            emit rightClickOnDate(dateSelected);
        // A contextual press off the boxes ends the selection too, so noEventSelected follows
        // rightClickOnDate.
        selectedEvent = -1;
        update();
        emit noEventSelected();
    }
    return true;
}

void monthlyEventsLayer::MouseUp(int X, int Y) {
    Q_UNUSED(X);
    Q_UNUSED(Y);
    if (isDoubleClick) {
        // Zero puts the last click far back, so a quick third press counts as a new single click.
        lastClick = 0;
        if (selectedEvent >= 0 && selectedEvent < eventData.size())
            emit eventDoubleClicked(eventData[selectedEvent]);
        else if (!moreSelected)
            emit doubleClickedOnDate(dateSelected);
        isDoubleClick = false;
    } else {
        lastClick = double(cal::Ticks());
    }
}

// The result is false in every case, so keyPressEvent passes each key on to the base class, Return
// included. An index past the end of eventData sends neither signal.
bool monthlyEventsLayer::KeyDown(const QString& key) {
    const bool isReturn = key == QString(QChar(13));
    if (isReturn && dateSelected.isValid() && selectedEvent == -1)
        emit returnKeyOnDate(dateSelected);
    else if (isReturn && selectedEvent >= 0 && selectedEvent < eventData.size())
        emit returnKeyOnEvent(eventData[selectedEvent]);
    return false;
}

void monthlyEventsLayer::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    MouseUp(at.x(), at.y());
}

void monthlyEventsLayer::keyPressEvent(QKeyEvent* e) {
    if (!KeyDown(e->text()))
        monthlyCalendar::keyPressEvent(e);
}

QImage monthlyEventsLayer::eventBarPicture(int eventID) const {
    // An index outside eventData gives a null image.
    if (eventID < 0 || eventID >= eventData.size())
        return {};
    const mcEventDataClass& evt = *eventData[eventID];
    return EventBarPainter::MonthBar(UnitH, evt.eventColor, eventID == selectedEvent, evt.allDay, evt.subject);
}

QString monthlyEventsLayer::truncateString(const QString& text, int width, bool flag) {
    return EventBarPainter::truncateString(text, width, flag);
}

// ---- painting ----

void monthlyEventsLayer::paintSelectedDay(QPainter& g) {
    const QDate selectedDay = cal::DateOfSQL(userSelectedDate).date();
    if (!selectedDay.isValid() || selectedDay.month() != showingStartDate.date().month() ||
        selectedDay.year() != showingStartDate.date().year())
        return;
    // unitX and unitY count from 1: with UnitH 100, a unitX of 3 gives a left edge of 200, and a
    // unitY of 1 lies directly below the header.
    dateX1 = unitX * UnitH - UnitH;
    dateY1 = unitY * UnitV - (UnitV - heightOfHeader);
    dateWidth = UnitH;
    dateHeight = UnitV;
    // Grey at an opacity of 25 of 255.
    cal::FillRect(g, dateX1 + 1, dateY1 + 1, cal::Integer(dateWidth), cal::Integer(dateHeight - 1),
                  QColor(200, 200, 200, 25));
}

void monthlyEventsLayer::Paint(QPainter& g) {
    int stack[42] = {};
    int overflow[42] = {};
    // Boxes and per-cell counts are rebuilt on each paint; old boxes would let presses hit bars no
    // longer drawn.
    displayData.clear();
    paintSelectedDay(g);
    for (int i = 0; i < eventData.size(); ++i) {
        const mcEventDataClass& evt = *eventData[i];
        // Drops events that both start and end before the range. Later ones pass, and are drawn
        // only if a trailing cell reaches their start.
        if (!isWithin(showingStartDate, showingEndDate, evt.startDate) &&
            !isWithin(showingStartDate, showingEndDate, evt.endDate))
            continue;
        const QString endText = cal::SQLDateOf(evt.endDate);
        for (int c = 0; c < 42; ++c) {
            if (!isWithin(evt.startDate, evt.endDate, cal::DateOfSQL(ArrayDates[c])))
                continue;
            const double cellLeft = ArrayX[c] * UnitH - UnitH;
            // Rows count from 3 here, so an arrayY of 3 is the row just below the header.
            const double cellTop = (arrayY[c] - 3) * UnitV + heightOfHeader;
            const double barTop = cellTop + 15 + 14 * stack[c];
            mcDisplayDataClass box;
            box.eventDate = ArrayDates[c];
            box.eventDateID = c;
            // With UnitV 80 the limit is cellTop + 57: bars at 15, 29, 43 and 57 fit, and a fifth
            // at 71 goes to the overflow box.
            if (barTop <= cellTop + 10 + (UnitV - 25) - 8) {
                const QImage bar = eventBarPicture(i);
                g.drawImage(cal::Integer(cellLeft + 3), cal::Integer(barTop), bar);
                ++stack[c];
                cal::SetBarBounds(box, cellLeft + 3, barTop, bar);
                box.eventID = i;
                box.gUID = evt.gUID;
            } else {
                // A strip along the cell's bottom edge. Each further event fills it again,
                // covering the smaller count before writing the new one.
                const double boxTop = (arrayY[c] - 2) * UnitV + heightOfHeader - 10;
                cal::FillRect(g, cellLeft + 1, boxTop, UnitH, 10, QColor(0x7C, 0x90, 0xD2));
                const int n = ++overflow[c];
                g.setFont(cal::TextFont(10));
                g.setPen(Qt::white);
                cal::DrawString(g, QStringLiteral("More (") + QString::number(n) + QStringLiteral(")..."), cellLeft + 5,
                                boxTop + 9);
                ++stack[c];
                box.x1 = cellLeft;
                box.x2 = cellLeft + UnitH;
                box.y1 = boxTop;
                box.y2 = boxTop + 10;
                box.width = UnitH;
                box.height = 10;
                box.eventID = -1;
                box.moreBox = true;
            }
            displayData.append(box);
            // This stop ends a multi-day event, as isWithin would accept all later cells. If no
            // cell carries the end date, the event runs on to the last cell.
            if (ArrayDates[c] == endText)
                break;
        }
    }
}
