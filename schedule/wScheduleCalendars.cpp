// The schedule window's calendars: the bars of the dated tasks, the view buttons, the steps and
// the day view's events.
#include "app/store/DatabaseMethods.h"
#include "calendar/dailyEventsLayer.h"
#include "calendar/littleTopRightStubCanvas.h"
#include "calendar/monthlyEventsLayer.h"
#include "framework/database/Database.h"
#include "schedule/ScheduleStore.h"
#include "schedule/wSchedule.h"

#include <QScrollBar>

// Rebuilds both calendars from the stored bars. With no project set it returns before clearing, so
// whatever is displayed stays.
void wSchedule::updateTasks() {
    if (DatabaseMethods::projectID.isEmpty())
        return;
    m_month->eventData.clear();
    // Requested before the database test too, so the old bars vanish from the screen even when
    // there is no database to refill from.
    m_month->update();
    m_day->eventData.clear();
    m_day->update();
    if (!DatabaseMethods::DB)
        return;
    for (const ScheduleBar& bar : ScheduleStore::Bars(*DatabaseMethods::DB, DatabaseMethods::projectID)) {
        auto evt = std::make_shared<mcEventDataClass>();
        // Bars carry dates rather than hours, so they go in as all-day events.
        evt->allDay = true;
        evt->startDate = bar.startDate;
        evt->endDate = bar.endDate;
        evt->eventColor = bar.color;
        evt->subject = bar.subject;
        // One record in both views under one identifier, so a click in the day view can select it in the month view.
        const QString guid = m_day->addEvent(evt, QString(), true);
        m_month->addEvent(evt, guid, true);
    }
    // One repaint after the loop covers all the bars just added.
    m_month->update();
}

// Changes only what is visible. The caller sets the mode flags first, then places the layer and
// gives it a date.
void wSchedule::showDayView() {
    m_day->setVisible(true);
    m_scroll->setVisible(true);
    m_canvas->setVisible(true);
    m_month->setVisible(false);
}

// The canvas and scroll bar belong to the day layer, so they are hidden along with it.
void wSchedule::MonthBevelButton1_Action() {
    isMonthly = true;
    isDaily = isDay = false;
    m_month->setVisible(true);
    m_day->setVisible(false);
    m_canvas->setVisible(false);
    m_scroll->setVisible(false);
}

namespace {
// A valid date selected in the day view wins; otherwise the month view's selected date is used, so
// switching views keeps the user's place.
QDateTime startDay(const dailyEventsLayer& day, const monthlyEventsLayer& month) {
    return day.selectedDate.isValid() ? day.selectedDate : month.dateSelected;
}
} // namespace

void wSchedule::WeekBevelButton1_Action() {
    isDaily = true;
    isMonthly = isDay = false;
    showDayView();
    placeDayView(false);
    m_day->showFullWeek(startDay(*m_day, *m_month));
    update();
}

void wSchedule::WeekBevelButton11_Action() {
    isDay = true;
    isMonthly = isDaily = false;
    showDayView();
    placeDayView(true);
    m_day->showDate(startDay(*m_day, *m_month));
    m_day->update();
}

// Steps back by one month, week or day, depending on the mode flag that is set.
void wSchedule::BevelButton1_Action() {
    if (isMonthly) {
        int y = m_month->dateSelected.date().year();
        int m = m_month->dateSelected.date().month() - 1;
        // Stepping back from January gives 0, which becomes December of the year before: January
        // 2024 leads to December 2023.
        if (m == 0) {
            m = 12;
            --y;
        }
        m_month->ShowMonth(y, m);
        m_month->update();
    } else if (isDaily) {
        // The day before the first one shown lies in the preceding week. With a week starting on
        // Monday 10 June, showFullWeek receives Sunday 9 June.
        m_day->showFullWeek(m_day->showingStartDate.addSecs(-86400));
    } else if (isDay) {
        m_day->showDate(m_day->showingStartDate.addSecs(-86400));
        m_day->update();
    }
}

void wSchedule::BevelButton2_Action() {
    if (isMonthly) {
        int y = m_month->dateSelected.date().year();
        int m = m_month->dateSelected.date().month() + 1;
        // The mirror of the January case: December 2023 gives 13, which becomes January 2024.
        if (m == 13) {
            m = 1;
            ++y;
        }
        m_month->ShowMonth(y, m);
        m_month->update();
    } else if (isDaily) {
        // Forward stepping starts from the last day shown, since a day added to the first would
        // still fall inside the same week.
        m_day->showFullWeek(m_day->showingEndDate.addSecs(86400));
    } else if (isDay) {
        m_day->showDate(m_day->showingStartDate.addSecs(86400));
        m_day->update();
    }
}

// Fits the canvas beside the all-day strip: the left edge is kept, the top follows the day layer,
// and the height is the strip plus 20, so a strip of 40 gives 60.
void wSchedule::dailyCalendarClass1_resizeRightFillter() {
    QRect r = m_canvas->geometry();
    r.moveTop(m_day->y());
    r.setHeight(int(m_day->heightOfAllDayEvents + 20));
    r.setWidth(16);
    PlaceControl(m_canvas, r);
}

void wSchedule::dailyCalendarClass1_noEventSelected() {
    m_month->deselectEvents();
}

// Finds the month view's bar through the identifier that updateTasks gave to both views. An empty
// reference leaves the selection alone.
void wSchedule::dailyCalendarClass1_eventClicked(const mcEventDataRef& evt) {
    if (evt)
        m_month->selectEvent(evt->gUID);
}

void wSchedule::dailyCalendarClass1_headerDateClicked(const QDateTime& d) {
    m_month->ShowDate(d);
}

void wSchedule::dailyCalendarClass1_headerDateDoubleClicked(const QDateTime& d) {
    // showDate does not repaint: as after the one-day and arrow buttons, the view is refreshed here,
    // or the day shows only at the next repaint and the double click seems to do nothing.
    m_day->showDate(d);
    m_day->update();
}

void wSchedule::dailyCalendarClass1_eventRightClicked(const mcEventDataRef&) {}
void wSchedule::dailyCalendarClass1_eventDoubleClicked(const mcEventDataRef&) {}
void wSchedule::dailyCalendarClass1_headerDateRightClicked(const QDateTime&) {}
void wSchedule::dailyCalendarClass1_MouseExit() {}
void wSchedule::dailyCalendarClass1_MouseEnter() {}
