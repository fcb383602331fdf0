/*
 * Runs the schedule window: it lays out the controls, fills them from the working database and
 * stores the edited dates, priority and colour. The constructor makes the controls and connects
 * their signals; Open then loads the project, the task list and the team. Selecting a task loads
 * its values and narrows the team list to that task. Edits only switch an update button on, and
 * pressing it writes through ScheduleStore. The current project and the database are shared state
 * held in DatabaseMethods, so handlers test them before use.
 */
#include "schedule/wSchedule.h"

#include "app/store/DatabaseMethods.h"
#include "calendar/dailyEventsLayer.h"
#include "calendar/littleTopRightStubCanvas.h"
#include "calendar/monthlyEventsLayer.h"
#include "framework/Clock.h"
#include "framework/Resources.h"
#include "framework/UiServices.h"
#include "framework/controls/DateControl.h"
#include "framework/database/Database.h"
#include "framework/plugin/SplitterControl.h"
#include "mainwindow/ReadOnlyLock.h"
#include "schedule/ColorRectangle.h"
#include "schedule/ICalendarExport.h"
#include "schedule/ScheduleColor.h"
#include "schedule/ScheduleDates.h"
#include "schedule/ScheduleListBox.h"
#include "schedule/ScheduleStore.h"
#include "schedule/ScheduleUID.h"
#include "ui/texts/DialogStrings.h"
#include "ui/texts/Strings.h"

#include <QComboBox>
#include <QPushButton>
#include <QScrollBar>

// Outside any namespace, as the resource initialiser requires.
static void initSchedulePictures() {
    Q_INIT_RESOURCE(schedule_pictures);
}

namespace {

// The four flags stand for left, top, right and bottom, in that order.
constexpr fw::Anchors kStretch{true, true, true, true};
constexpr fw::Anchors kLeftTopBottom{true, true, false, true};
constexpr fw::Anchors kLeftTop{true, true, false, false};
constexpr fw::Anchors kTop{false, true, false, false};
constexpr fw::Anchors kTopRight{false, true, true, false};
constexpr fw::Anchors kBottom{false, false, false, true};

// Gathers what AddControl and AdoptControl need to know of a control. extra carries settings that
// only some kinds have, such as the items of a combo box or the multiline flag of a label.
fw::ControlSpec desc(const char* name, const char* kind, QRect r, const QString& caption, fw::Anchors a,
                     QVariantMap extra = {}) {
    fw::ControlSpec s;
    s.name = QLatin1String(name);
    s.kind = QLatin1String(kind);
    s.left = r.x();
    s.top = r.y();
    s.width = r.width();
    s.height = r.height();
    s.caption = caption;
    s.anchors = a;
    s.extra = std::move(extra);
    return s;
}

QPushButton* bevel(fw::Window& w, const char* name, QRect r, const QString& caption, const char* picture,
                   const char* help, fw::Anchors a) {
    // The cast is unchecked and relies on the kind BevelButton being made as a QPushButton. The
    // name matters as well: the read-only lock and the splitter code refer to controls by these
    // strings.
    auto* b = static_cast<QPushButton*>(w.AddControl(desc(name, "BevelButton", r, caption, a)));
    b->setIcon(fw::Picture(QLatin1String(picture)));
    b->setToolTip(QLatin1String(help));
    return b;
}

void label(fw::Window& w, const char* name, QRect r, const QString& caption, fw::Anchors a, const char* help = "") {
    w.AddControl(desc(name, "StaticText", r, caption, a, {{QStringLiteral("multiline"), false}}))
        ->setToolTip(QLatin1String(help));
}

fw::DateControl* dateControl(fw::Window& w, const char* name, QRect r, fw::Anchors a) {
    auto* c = new fw::DateControl(&w);
    // The kind is left empty because the widget already exists and the window only takes it over.
    w.AdoptControl(c, desc(name, "", r, {}, a));
    return c;
}

// Null when there is no database, so callers test the result before they dereference it.
fw::Database* db() {
    return DatabaseMethods::DB.get();
}

} // namespace

wSchedule::wSchedule(QWidget* parent) : fw::Window(parent, Qt::Window) {
    initSchedulePictures();
    setWindowTitle(QStringLiteral("Ardvels Scheduler"));
    // 1000 wide, it fits a screen of 1024 with its frame; no narrower, or the project's controls at the
    // right would slide over the task's at the left.
    setMinimumSize(kLeastWidth, 64);
    setMaximumSize(32000, 32000);
    resize(1000, 705);
    makeControls();
    // The controls' own Open events run before the window's.
    lbTaskListing_Open();
    lbUsers_Open();
    TaskStartDateControl_Open();
    TaskEndDateControl_Open();
    // Connected after the Open calls, so that the dates they set cannot reach the change handlers
    // and switch the update button on.
    connectHandlers();
    // The lock finds controls by name, so it can only be applied once makeControls has created
    // them.
    ReadOnlyLock::Apply(*this, {"bbUpdateProjects", "ProjectStartDateControl", "ProjectEndDateControl", "Rectangle1",
                                "bbUpdateTasks", "TaskPriorityComboBox", "TaskStartDateControl", "TaskEndDateControl"});
}

monthlyEventsLayer* wSchedule::MonthlySchedule() const {
    return m_month;
}
dailyEventsLayer* wSchedule::DailyView() const {
    return m_day;
}
fw::SplitterControl* wSchedule::Splitter() const {
    // Null when the splitter library could not be used.
    return m_splitter;
}

// The rectangles are left, top, width and height for the window at its opening size of 1000 by
// 705. The month and day views share one area, of which one is shown at a time, so the day view
// and its companions start hidden.
void wSchedule::makeControls() {
    m_month = new monthlyEventsLayer(this);
    m_month->setToolTip(QStringLiteral("Monthly project view"));
    AdoptControl(m_month, desc("MonthlySchedule", "", {419, 70, 573, 630}, {}, kStretch));

    bevel(*this, "bbExport", {929, 2, 53, 37}, Strings::CWExportStr(), "", "Export to ICS format", kTopRight);
    m_updateProjects = bevel(*this, "bbUpdateProjects", {604, 2, 80, 44}, Strings::UpdateStr(), "FloppyDriveRefresh24",
                             "Update the project dates and color", kTopRight);
    // Off until a project date or the colour is touched.
    m_updateProjects->setEnabled(false);
    label(*this, "StaticText1", {401, 4, 70, 18}, Strings::SMStartDateStr(), kTopRight, "Project start date");
    label(*this, "StaticText2", {401, 26, 70, 18}, Strings::SMEndDateStr(), kTopRight, "Project end date");
    label(*this, "StaticText6", {0, 22, 110, 16}, Strings::SMStartDateStr(), kLeftTop);
    label(*this, "StaticText7", {115, 22, 110, 16}, Strings::SMEndDateStr(), kLeftTop);
    label(*this, "StaticText8", {230, 22, 70, 16}, Strings::SMPriorityStr(), kLeftTop);

    m_priority =
        static_cast<QComboBox*>(AddControl(desc("TaskPriorityComboBox", "ComboBox", {230, 40, 70, 24}, {}, kLeftTop,
                                                {{QStringLiteral("items"), QStringList{"1", "2", "3", "4"}}})));
    m_priority->setToolTip(QStringLiteral("Input task priority"));
    // No entry is chosen until a task is selected. Entry 0 stands for priority 1, which
    // lbTaskListing_Change relies on when it sets the index.
    m_priority->setCurrentIndex(-1);
    m_taskStart = dateControl(*this, "TaskStartDateControl", {0, 40, 110, 24}, kLeftTop);
    m_taskStart->setToolTip(QStringLiteral("Input task start date"));
    m_taskEnd = dateControl(*this, "TaskEndDateControl", {115, 40, 110, 24}, kLeftTop);
    m_taskEnd->setToolTip(QStringLiteral("Input task end date"));
    m_updateTasks = bevel(*this, "bbUpdateTasks", {310, 20, 80, 46}, Strings::UpdateStr(), "FloppyDriveRefresh24",
                          "Update the current task", kLeftTop);
    m_updateTasks->setEnabled(false);
    label(*this, "ProjectNameStaticText1", {0, 0, 200, 20}, Strings::SMTaskListingStr(), kLeftTop);

    // The last column, only 5 wide, holds the task ID. The handlers read it back with Cell(row, 3)
    // as the key of the selected task, so it must stay the fourth.
    m_tasks = new ScheduleListBox(4, {230, 85, 85, 5}, this);
    m_tasks->setToolTip(QStringLiteral("Project work step/task listing"));
    AdoptControl(m_tasks, desc("lbTaskListing", "", {0, 70, 401, 332}, {}, kLeftTop));
    m_users = new ScheduleListBox(5, {120, 110, 85, 85, 5}, this);
    m_users->setToolTip(QStringLiteral("Assigned users listing"));
    AdoptControl(m_users, desc("lbUsers", "", {0, 424, 401, 276}, {}, kLeftTopBottom));
    label(*this, "ProjectNameStaticText11", {0, 404, 200, 18}, QStringLiteral("Team"), kTop);

    m_scroll = static_cast<QScrollBar*>(AddControl(desc("ScrollBar1", "ScrollBar", {984, 70, 16, 630}, {}, kStretch)));
    m_scroll->setRange(0, 100);
    m_scroll->setSingleStep(1);
    m_scroll->setPageStep(20);
    // Belongs to the day view, which Open gives it as bondedVScrollBar, so it starts hidden like
    // that view.
    m_scroll->hide();

    bevel(*this, "BevelButton1", {694, 8, 30, 30}, {}, "SymbolBack", "Previous month view", kTopRight);
    bevel(*this, "BevelButton2", {729, 8, 30, 30}, {}, "SymbolForward", "Next month view", kTopRight);
    bevel(*this, "WeekBevelButton1", {821, 2, 53, 37}, Strings::CWWeekStr(), "Calendar7Week", "View by week",
          kTopRight);
    bevel(*this, "MonthBevelButton1", {875, 2, 53, 37}, Strings::CWMonthStr(), "Calendar31Day", "View by month",
          kTopRight);
    makeCalendars();
    makeSplitter();
    // Captioned like its neighbours Week and Month.
    bevel(*this, "WeekBevelButton11", {767, 2, 53, 37}, QStringLiteral("Day"), "Calendar1Week", "View by day",
          kTopRight);

    label(*this, "StaticText10", {401, 48, 70, 18}, QStringLiteral("Color:"), kTopRight, "Project display color");
    m_rectangle = new ColorRectangle(this);
    m_rectangle->setToolTip(QStringLiteral("Project display color"));
    AdoptControl(m_rectangle, desc("Rectangle1", "", {476, 48, 60, 18}, {}, kTopRight));
    m_projectEnd = dateControl(*this, "ProjectEndDateControl", {476, 24, 120, 22}, kTopRight);
    m_projectEnd->setToolTip(QStringLiteral("Project end date"));
    m_projectStart = dateControl(*this, "ProjectStartDateControl", {476, 1, 120, 22}, kTopRight);
    m_projectStart->setToolTip(QStringLiteral("Project start date"));
}

void wSchedule::makeCalendars() {
    m_canvas = new littleTopRightStubCanvas(this);
    // The day view ends at 419 + 557 = 976, so the canvas begins right beside it, in the last 16
    // columns of the month view's area.
    AdoptControl(m_canvas, desc("Canvas1", "", {976, 70, 16, 20}, {}, kStretch));
    m_canvas->hide();
    m_day = new dailyEventsLayer(this);
    m_day->setToolTip(QStringLiteral("Daily or Weekly project view"));
    AdoptControl(m_day, desc("dailyCalendarClass1", "", {419, 70, 557, 630}, {}, kStretch));
    m_day->hide();
}

void wSchedule::makeSplitter() {
    auto* splitter = new fw::SplitterControl(this);
    if (!splitter->IsValid()) {
        // Without the splitter library the lists and calendars keep their layout sizes.
        delete splitter;
        // m_splitter is not set on this path, which is why WindowSplitter1_Open tests it first.
        return;
    }
    const std::pair<const char*, int> settings[] = {
        {"MinBeforeArea", 35}, {"MinAfterArea", 35},    {"CarbonLiveMove", 1},  {"ClassicLiveMove", 0},
        {"WinLiveMove", 0},    {"DockBefore", 0},       {"DockBeforeSize", 40}, {"DockAfter", 0},
        {"DockAfterSize", 40}, {"MacStyle", 1},         {"MacFailStyle", 1},    {"WinStyle", 1},
        {"LinuxStyle", 3},     {"DoubleClickAction", 0}};
    for (const auto& [name, value] : settings)
        splitter->SetSetting(name, value);
    // Set before the Open signal is connected, because WindowSplitter1_Open works on m_splitter.
    m_splitter = splitter;
    AdoptControl(splitter->Widget(), desc("WindowSplitter1", "", {408, 663, 11, 38}, {}, kBottom));
    connect(splitter, &fw::SplitterControl::Open, this, &wSchedule::WindowSplitter1_Open);
    // The window's record of places must follow the bar, or the next resize would undo the move.
    connect(splitter, &fw::SplitterControl::SplitterMoved, this, [this] {
        // Setting a control's own anchors again changes none of them; it is done so that the
        // window records the control's present place. The names are those of the controls handed
        // over in WindowSplitter1_Open and the bar itself, so a control added there belongs here
        // too.
        for (const char* name : {"lbUsers", "lbTaskListing", "MonthlySchedule", "Canvas1", "dailyCalendarClass1",
                                 "ScrollBar1", "WindowSplitter1"})
            if (QWidget* c = Control(QLatin1String(name)))
                SetAnchors(c, AnchorsOf(c));
    });
}

void wSchedule::connectHandlers() {
    BindHandlers();
    connect(m_tasks, &ScheduleListBox::Change, this, &wSchedule::lbTaskListing_Change);
    // The handler can claim the press by returning true; on false the list does its own sorting.
    connect(m_tasks, &ScheduleListBox::HeaderPressed, this, [this](int column) {
        if (!lbTaskListing_HeaderPressed(column))
            m_tasks->SortByColumn(column);
    });
    connect(m_users, &ScheduleListBox::HeaderPressed, m_users, &ScheduleListBox::SortByColumn);
    // These are the columns with "name-reference" cells, the first in the task list and the second
    // in the team list. They must match the order of the cells in listTasks and fillAssignments,
    // or references would sort as plain text.
    m_tasks->SetTaskColumn(0);
    m_users->SetTaskColumn(1);
    // A typed priority counts as a change too.
    connect(m_priority, &QComboBox::editTextChanged, this, &wSchedule::TaskPriorityComboBox_Change);
    connect(m_taskStart, &fw::DateControl::Change, this, &wSchedule::TaskStartDateControl_ValueChanged);
    connect(m_taskEnd, &fw::DateControl::Change, this, &wSchedule::TaskEndDateControl_ValueChanged);
    connect(m_projectStart, &fw::DateControl::Change, this, &wSchedule::ProjectStartDateControl_ValueChanged);
    connect(m_projectEnd, &fw::DateControl::Change, this, &wSchedule::ProjectEndDateControl_ValueChanged);
    connect(m_rectangle, &ColorRectangle::MouseDown, this, &wSchedule::Rectangle1_MouseDown);
    connect(m_day, &dailyEventsLayer::resizeRightFillter, this, &wSchedule::dailyCalendarClass1_resizeRightFillter);
    connect(m_day, &dailyEventsLayer::noEventSelected, this, &wSchedule::dailyCalendarClass1_noEventSelected);
    connect(m_day, &dailyEventsLayer::eventRightClicked, this, &wSchedule::dailyCalendarClass1_eventRightClicked);
    connect(m_day, &dailyEventsLayer::eventClicked, this, &wSchedule::dailyCalendarClass1_eventClicked);
    connect(m_day, &dailyEventsLayer::eventDoubleClicked, this, &wSchedule::dailyCalendarClass1_eventDoubleClicked);
    connect(m_day, &dailyEventsLayer::headerDateRightClicked, this,
            &wSchedule::dailyCalendarClass1_headerDateRightClicked);
    connect(m_day, &dailyEventsLayer::headerDateClicked, this, &wSchedule::dailyCalendarClass1_headerDateClicked);
    connect(m_day, &dailyEventsLayer::headerDateDoubleClicked, this,
            &wSchedule::dailyCalendarClass1_headerDateDoubleClicked);
    connect(m_day, &dailyEventsLayer::MouseExit, this, &wSchedule::dailyCalendarClass1_MouseExit);
    connect(m_day, &dailyEventsLayer::MouseEnter, this, &wSchedule::dailyCalendarClass1_MouseEnter);
}

// Brings the window to its first state: month view in front, project values loaded, both lists
// filled. It works on controls and connections the constructor has already made.
void wSchedule::Open() {
    isMonthly = true;
    isDaily = isDay = false;
    // The views open as the framework places them: the month on today, the day view on this week.
    m_month->OpenControl();
    m_day->OpenControl();
    // The day view needs a first date to show; if opening the control gave it none, it gets the
    // week of the present moment.
    if (!m_day->showingStartDate.isValid())
        m_day->showFullWeek(fw::Now());

    const auto project = db() ? ScheduleStore::Project(*db(), DatabaseMethods::projectID) : std::nullopt;
    // The working date is carried from the start to the end control. With a start of 2005-03-07
    // and an unreadable end, both show 2005-03-07; with neither readable, both show today.
    QDate working = fw::Today();
    if (project) {
        // A text that does not parse leaves the working date as it was.
        if (const QDate d = ScheduleDates::Parse(project->startDate); d.isValid())
            working = d;
        m_projectStart->SetDateValue(working);
        if (const QDate d = ScheduleDates::Parse(project->endDate); d.isValid())
            working = d;
        m_projectEnd->SetDateValue(working);
        m_rectangle->SetFillColor(ScheduleColor::FromStored(project->color));
    }
    m_day->bondedVScrollBar = m_scroll;

    m_month->setVisible(true);
    m_day->setVisible(false);
    m_canvas->setVisible(false);
    m_scroll->setVisible(false);
    placeDayView(true);

    updateTasks();
    listTasks();
    listUsers();
}

// Lays the day view over the month view's area and the scroll bar at the window's right edge. With
// alignLeftAndWidth the left edge and width are taken over as well: a month view at 419, 573 wide,
// gives a day view 557 wide and the canvas at 976. Without it only top and height follow and the
// canvas stays where it is.
void wSchedule::placeDayView(bool alignLeftAndWidth) {
    const QRect month = m_month->geometry();
    QRect day = m_day->geometry();
    if (alignLeftAndWidth) {
        // QRect::setLeft keeps the right edge and so changes the width; the width therefore has to
        // be set after it. The same holds for top and height below.
        day.setLeft(month.left());
        day.setWidth(month.width() - 16);
    }
    day.setTop(month.top());
    day.setHeight(month.height());
    PlaceControl(m_day, day);
    PlaceControl(m_scroll, QRect(width() - 16, day.top(), 16, day.height()));
    if (alignLeftAndWidth)
        PlaceControl(m_canvas, QRect(day.left() + day.width(), day.top(), 16, 20));
}

void wSchedule::ScrollBar1_ValueChanged() {
    m_day->scroll(m_scroll->value());
}

void wSchedule::WindowSplitter1_Open() {
    if (!m_splitter)
        return;
    // True marks the controls left of the bar, false those on its right.
    m_splitter->AddControl(m_users, true);
    m_splitter->AddControl(m_tasks, true);
    m_splitter->AddControl(m_month, false);
    m_splitter->AddControl(m_canvas, false);
    m_splitter->AddControl(m_day, false);
    m_splitter->AddControl(m_scroll, false);
}

// Lists (task list and team).

void wSchedule::lbTaskListing_Open() {
    // The order must match the cells that listTasks adds.
    const char* headings[] = {"Tasks", "Start Date", "End Date", "Task ID"};
    for (int i = 0; i < 4; ++i)
        m_tasks->SetHeading(i, QLatin1String(headings[i]));
}

void wSchedule::lbUsers_Open() {
    // The order must match the cells that fillAssignments adds.
    const char* headings[] = {"Login Name", "Task", "Start Date", "End Date", "ID"};
    for (int i = 0; i < 5; ++i)
        m_users->SetHeading(i, QLatin1String(headings[i]));
}

bool wSchedule::lbTaskListing_HeaderPressed(int column) {
    Q_UNUSED(column);
    // False leaves the press unclaimed, so the list sorts by the column.
    return false;
}

void wSchedule::listTasks() {
    // Emptied before the checks, so without a project or database no rows of an earlier one
    // remain. Clearing also drops a selection, and the Change this raises makes
    // lbTaskListing_Change list the whole project's team again.
    m_tasks->DeleteAllRows();
    m_tasks->update();
    if (DatabaseMethods::projectID.isEmpty() || !db())
        return;
    // Name and reference are joined as in Cash-1.2, the form that the list's task column takes
    // apart again for sorting.
    for (const ScheduleTask& t : ScheduleStore::Tasks(*db(), DatabaseMethods::projectID))
        m_tasks->AddRow({t.name + QLatin1Char('-') + t.reference, t.startDate, t.endDate, t.taskID});
}

namespace {
// Replaces the team list's rows, whether they come from the whole project or from one task.
void fillAssignments(ScheduleListBox& list, const QList<ScheduleAssignment>& rows) {
    list.DeleteAllRows();
    for (const ScheduleAssignment& a : rows)
        list.AddRow({a.loginName, a.avName + QLatin1Char('-') + a.avReference, a.startDate, a.endDate, a.avTaskID});
}
} // namespace

void wSchedule::listUsers() {
    // Without a database the list is emptied rather than left as it was.
    fillAssignments(*m_users, db() ? ScheduleStore::ProjectAssignments(*db(), DatabaseMethods::projectID)
                                   : QList<ScheduleAssignment>());
}

void wSchedule::lbTaskListing_Change() {
    const int row = m_tasks->ListIndex();
    if (row < 0) {
        // With no task selected the team list goes back to the whole project.
        listUsers();
        return;
    }
    const QString key = m_tasks->Cell(row, 3);
    // If the task's row can no longer be read, the controls and the team list keep what they
    // showed.
    if (const auto values = db() ? ScheduleStore::TaskValues(*db(), key) : std::nullopt) {
        // Each date falls back to today by itself; unlike in Open, a readable start is not carried
        // over to the end.
        QDate start = fw::Today(), end = fw::Today();
        if (const QDate d = ScheduleDates::Parse(values->startDate); d.isValid())
            start = d;
        if (const QDate d = ScheduleDates::Parse(values->endDate); d.isValid())
            end = d;
        m_taskStart->SetDateValue(start);
        m_taskEnd->SetDateValue(end);
        // Stored priorities count from 1 and entries from 0, so 3 selects entry 2. NULL and 0 both
        // give -1, no choice.
        m_priority->setCurrentIndex(values->priority.isNull() ? -1 : int(values->priority.toLongLong() - 1));
        fillAssignments(*m_users, ScheduleStore::TaskAssignments(*db(), key));
    }
    m_tasks->update();
    // Comes last because filling the controls above can raise their change signals, which switch
    // the button on although the user has edited nothing.
    m_updateTasks->setEnabled(false);
}

// Task and project dates.

void wSchedule::TaskStartDateControl_Open() {
    m_taskStart->SetDateValue(fw::Today());
}
void wSchedule::TaskEndDateControl_Open() {
    m_taskEnd->SetDateValue(fw::Today());
}
void wSchedule::TaskStartDateControl_ValueChanged() {
    // lbTaskListing_Change and bbUpdateTasks_Action switch the button off again.
    m_updateTasks->setEnabled(true);
}
void wSchedule::TaskEndDateControl_ValueChanged() {
    m_updateTasks->setEnabled(true);
}
void wSchedule::TaskPriorityComboBox_Change() {
    m_updateTasks->setEnabled(true);
}
void wSchedule::ProjectStartDateControl_ValueChanged() {
    // The button stays on until bbUpdateProjects_Action ends without a failed write.
    m_updateProjects->setEnabled(true);
}
void wSchedule::ProjectEndDateControl_ValueChanged() {
    m_updateProjects->setEnabled(true);
}

void wSchedule::showWriteFailure(const QString& error) {
    fw::Ui().MsgBox(error);
}

void wSchedule::bbUpdateTasks_Action() {
    m_updateTasks->setEnabled(false);
    const int row = m_tasks->ListIndex();
    if (row < 0) {
        fw::Ui().MsgBox(DialogStrings::SelectTaskAssignStr());
    } else if (db()) {
        // The key and the edited values are read here, before listTasks below clears the rows and
        // the selection. The priority comes from the combo box's text, not its index, so a typed
        // value counts: "2 high" stores 2 and "high" stores 0.
        const ScheduleWrite w =
            ScheduleStore::StoreTask(*db(), m_tasks->Cell(row, 3), m_taskStart->DateValue(), m_taskEnd->DateValue(),
                                     ScheduleStore::PriorityFromText(m_priority->currentText()));
        // Reported, where the stored program let a failed write pass in silence.
        if (w.outcome == ScheduleWrite::Outcome::Failed)
            showWriteFailure(w.error);
    }
    // The list is read again whatever the outcome, so it shows what the database holds, not what
    // was typed.
    listTasks();
    updateTasks();
}

void wSchedule::bbUpdateProjects_Action() {
    if (DatabaseMethods::projectID.isEmpty() || !db())
        return;
    // Both dates and the colour are written together, even when only one of them was edited.
    const ScheduleWrite w = ScheduleStore::StoreProject(*db(), DatabaseMethods::projectID, m_projectStart->DateValue(),
                                                        m_projectEnd->DateValue(), m_rectangle->FillColor());
    if (w.outcome == ScheduleWrite::Outcome::Failed) {
        // The edits stay in the controls and the button stays on, so the store can be tried again.
        showWriteFailure(w.error);
        return;
    }
    m_updateProjects->setEnabled(false);
}

bool wSchedule::Rectangle1_MouseDown(int X, int Y) {
    Q_UNUSED(X);
    Q_UNUSED(Y);
    m_updateProjects->setEnabled(true);
    const std::optional<QColor> c = fw::Ui().SelectColor(QColor(255, 255, 255), QStringLiteral("Select a Text Color"));
    // A cancelled dialog gives no colour, and the rectangle keeps the one it has.
    if (c)
        m_rectangle->SetFillColor(*c);
    return c.has_value();
}

// iCalendar export.

QString wSchedule::generateUID(const QString& a, const QString& b) {
    // Each call takes the present time and a new random draw, so a repeated identifier can be
    // replaced by calling again. The UID member keeps the latest one.
    UID = ScheduleUID::Generate(a, b, fw::Now(), ScheduleUID::Random());
    return UID;
}

QString wSchedule::returnFormattedTextDate(const QDateTime& d, bool withTime) const {
    return ScheduleUID::FormattedTextDate(d, withTime);
}

// Builds the calendar first, then asks for the file, then writes it. A project without a row
// therefore ends before any dialog appears.
void wSchedule::bbExport_Action() {
    if (DatabaseMethods::projectID.isEmpty() || !db())
        return;
    // The lambda uses this window, which is fine because Build takes it by reference for the call.
    // Both parts are constant, so identifiers made within one second differ only by their random
    // number.
    const auto calendar = ICalendarExport::Build(*db(), DatabaseMethods::projectID, [this] {
        return generateUID(QStringLiteral("A2DB"), QStringLiteral("000A86CE0D75"));
    });
    if (!calendar)
        return;
    fw::FileDialogSpec dialog;
    dialog.suggestedName = ICalendarExport::SuggestedFileName(DatabaseMethods::projectID);
    const QString path = fw::Ui().SaveFile(dialog);
    // An empty path means that no file was chosen; the calendar is dropped and nothing is written.
    if (path.isEmpty())
        return;
    QString error;
    // Only one message can appear: the reason when saving failed, otherwise the note on reordered
    // dates if there were some.
    if (!ICalendarExport::Save(path, calendar->text, &error))
        fw::Ui().MsgBox(error);
    else if (const QString told = ICalendarExport::ReorderedMessage(path, calendar->reordered); !told.isEmpty())
        fw::Ui().MsgBox(told);
}
