/*
 * Declares a window that keeps its state in three mode flags and in guarded pointers to its child
 * widgets. The view buttons set the flags and show either the month layer or the day layer with
 * its canvas and scroll bar; the arrow buttons then read the same flags to decide how far to step.
 * updateTasks puts the same records in both layers, and clicks in the day layer are passed on to
 * the month layer by identifier.
 */
#pragma once
#include "calendar/mcEventDataClass.h"
#include "framework/Window.h"

#include <QPointer>

class QComboBox;
class QPushButton;
class QScrollBar;
class ColorRectangle;
class ScheduleListBox;
class dailyEventsLayer;
class monthlyEventsLayer;
class littleTopRightStubCanvas;
namespace fw {
class DateControl;
class SplitterControl;
} // namespace fw

// The schedule of the current project: its dates and colour, each task's dates and priority, the
// task and assignment lists, the month, week and one-day calendars and the iCalendar export. Each
// opening makes a new window; it reads everything from the working database and the project globals.
class wSchedule : public fw::Window {
    Q_OBJECT
public:
    // The least width at which the project's controls keep clear of the task's.
    static constexpr int kLeastWidth = 990;

    explicit wSchedule(QWidget* parent = nullptr);

    // isDaily stands for the full week and isDay for the single day. Each view button sets its own
    // flag and clears the other two, and while all three are false the arrow buttons do nothing.
    bool isMonthly = false;
    bool isDaily = false;
    bool isDay = false;
    QString UID;

    void listTasks();
    void listUsers();
    // Empties both calendars before refilling them, so a repeated call does not double the bars.
    void updateTasks();
    QString generateUID(const QString& a, const QString& b);
    QString returnFormattedTextDate(const QDateTime& d, bool withTime) const;
    QString getTimeZoneName() const { return {}; }

    monthlyEventsLayer* MonthlySchedule() const;
    dailyEventsLayer* DailyView() const;
    fw::SplitterControl* Splitter() const;

public slots:
    void bbExport_Action();

    void bbUpdateProjects_Action();
    void TaskPriorityComboBox_Change();
    void TaskStartDateControl_ValueChanged();
    void TaskStartDateControl_Open();
    void TaskEndDateControl_ValueChanged();
    void TaskEndDateControl_Open();
    void bbUpdateTasks_Action();

    bool lbTaskListing_HeaderPressed(int column);
    void lbTaskListing_Change();
    void lbTaskListing_Open();
    void lbUsers_Open();

    void ScrollBar1_ValueChanged();

    void BevelButton1_Action();
    void BevelButton2_Action();
    void WeekBevelButton1_Action();
    void MonthBevelButton1_Action();
    void dailyCalendarClass1_resizeRightFillter();
    void dailyCalendarClass1_noEventSelected();
    void dailyCalendarClass1_eventRightClicked(const mcEventDataRef& evt);
    void dailyCalendarClass1_eventClicked(const mcEventDataRef& evt);
    void dailyCalendarClass1_eventDoubleClicked(const mcEventDataRef& evt);
    void dailyCalendarClass1_headerDateRightClicked(const QDateTime& d);
    void dailyCalendarClass1_headerDateClicked(const QDateTime& d);
    void dailyCalendarClass1_headerDateDoubleClicked(const QDateTime& d);
    void dailyCalendarClass1_MouseExit();
    void dailyCalendarClass1_MouseEnter();

    void WindowSplitter1_Open();

    void WeekBevelButton11_Action();

    bool Rectangle1_MouseDown(int X, int Y);
    void ProjectEndDateControl_ValueChanged();
    void ProjectStartDateControl_ValueChanged();

protected:
    void Open() override;

private:
    void makeControls();
    void makeCalendars();
    void makeSplitter();
    void connectHandlers();
    // The week button passes false and the one-day button true, after showDayView and before the
    // layer gets its date.
    void placeDayView(bool alignLeftAndWidth);
    void showDayView();
    void showWriteFailure(const QString& error);

    // QPointer turns null when its widget is destroyed. The calendar code uses these without
    // testing them, so the controls must exist before updateTasks or a view button runs.
    QPointer<monthlyEventsLayer> m_month;
    QPointer<dailyEventsLayer> m_day;
    QPointer<littleTopRightStubCanvas> m_canvas;
    QPointer<QScrollBar> m_scroll;
    QPointer<ScheduleListBox> m_tasks;
    QPointer<ScheduleListBox> m_users;
    QPointer<fw::DateControl> m_taskStart, m_taskEnd, m_projectStart, m_projectEnd;
    QPointer<QComboBox> m_priority;
    QPointer<QPushButton> m_updateTasks, m_updateProjects;
    QPointer<ColorRectangle> m_rectangle;
    QPointer<fw::SplitterControl> m_splitter;
};
