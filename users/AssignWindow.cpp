/*
 * Pairs a user with a task of the current project and stores that pairing with a start and an end
 * date. The constructor builds the lists, date fields, buttons and splitter bars under names, and
 * the other methods look them up by those names. Selecting a user reloads the tasks and that
 * user's assignments, and selecting an assignment loads stored dates into the date fields. Adding
 * and deleting go through AssignmentStore, and the assignment list is then read again from the
 * database. The dates the window last settled itself are kept in m_shownStart and m_shownEnd, so
 * that differing dates can be recognised as input not yet added.
 */
#include "users/AssignWindow.h"

#include "app/security/Security.h"
#include "app/store/DatabaseMethods.h"
#include "framework/Resources.h"
#include "framework/UiServices.h"
#include "framework/controls/DateControl.h"
#include "framework/database/Database.h"
#include "framework/plugin/SplitterControl.h"
#include "mainwindow/ReadOnlyLock.h"
#include "ui/palette/PaletteTools.h"
#include "ui/texts/DialogStrings.h"
#include "ui/texts/Strings.h"
#include "users/AssignmentStore.h"
#include "users/CellListBox.h"
#include "users/UserAccess.h"

#include <QAbstractButton>

// Outside any namespace, as the resource initialiser requires.
static void initUsersPictures() {
    Q_INIT_RESOURCE(users_pictures);
}

namespace {

// An empty kind goes with widgets that are made by hand and passed to AdoptControl, while a kind
// such as "BevelButton" goes with those AddControl creates itself.
fw::ControlSpec desc(const char* name, const char* kind, int left, int top, int width, int height, fw::Anchors anchors,
                     const QString& caption = {}, int size = 0, bool bold = false) {
    fw::ControlSpec s;
    s.name = QLatin1String(name);
    s.kind = QLatin1String(kind);
    s.left = left;
    s.top = top;
    s.width = width;
    s.height = height;
    s.anchors = anchors;
    s.caption = caption;
    s.fontName = QStringLiteral("System");
    s.fontSize = size;
    s.bold = bold;
    return s;
}

// The four flags stand for left, top, right and bottom. A control held at the top and right keeps
// its distance from the right edge when the window is widened.
constexpr fw::Anchors kLeftTop{true, true, false, false};
constexpr fw::Anchors kTopRight{false, true, true, false};

} // namespace

AssignWindow::AssignWindow()
    : fw::Window(nullptr, Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint) {
    initUsersPictures();
    setWindowTitle(Strings::TATitleStr());
    resize(783, 523);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);

    // The lists share the 783 wide window: 7 + 285 ends at 292, 299 + 228 at 527 and 535 + 241 at
    // 776, which leaves 7 at the right. The gaps take the splitter bars, at 294 with a width of 4
    // and at 528 with a width of 6, so a changed width here means changing those places too. Only
    // the middle list is held on both sides and takes up the extra width of a larger window.
    const struct {
        const char* name;
        int left, width;
        fw::Anchors anchors;
    } lists[] = {
        {"UserListBox", 7, 285, {true, true, false, true}},
        {"AssignmentsListBox", 299, 228, {true, true, true, true}},
        {"TasksListBox", 535, 241, {false, true, true, true}},
    };
    for (const auto& l : lists)
        AdoptControl(new CellListBox(2, this), desc(l.name, "", l.left, 32, l.width, 484, l.anchors, {}, 11));

    auto* start = new fw::DateControl(this);
    start->setToolTip(QStringLiteral("Input an assignment start date"));
    AdoptControl(start, desc("DateControl1", "", 263, 6, 115, 22, kLeftTop, {}, 12));
    auto* end = new fw::DateControl(this);
    end->setToolTip(QStringLiteral("Input an assignment end date"));
    AdoptControl(end, desc("DateControl2", "", 478, 6, 115, 23, kLeftTop, {}, 12));

    AddControl(desc("StaticText2", "StaticText", 186, 8, 72, 20, kLeftTop, Strings::SMStartDateStr(), 0, true));
    AddControl(desc("StaticText3", "StaticText", 413, 8, 62, 20, kLeftTop, Strings::SMEndDateStr(), 0, true));

    const struct {
        const char* name;
        int left, width;
        fw::Anchors anchors;
        QString caption;
        int size;
        const char* icon;
        const char* help;
    } buttons[] = {
        {"BevelButton1", 633, 70, kTopRight, Strings::TAAddAssignmentStr(), 11, "FileDocumentsNew",
         "Add an assignment to the selected project"},
        {"BevelButton2", 707, 70, kTopRight, Strings::TARemoveAssignmentStr(), 11, "FileDocumentsDelete",
         "Remove an assignment from the project"},
        {"BevelButton4", 7, 85, kLeftTop, QStringLiteral("Calendar"), 12, nullptr, nullptr},
    };
    for (const auto& b : buttons) {
        // static_cast makes no check at run time, so the "BevelButton" kind has to yield a
        // QAbstractButton.
        auto* button = static_cast<QAbstractButton*>(
            AddControl(desc(b.name, "BevelButton", b.left, 3, b.width, 28, b.anchors, b.caption, b.size, true)));
        // A click leaves the keyboard focus where it was, for instance in a list or a date field.
        button->setFocusPolicy(Qt::NoFocus);
        // A picture that cannot be found leaves the button with its caption alone.
        if (b.icon)
            if (const QPixmap icon = fw::Picture(QLatin1String(b.icon)); !icon.isNull())
                button->setIcon(icon);
        if (b.help)
            button->setToolTip(QLatin1String(b.help));
    }

    // The first bar keeps its distance from the left edge and the second from the right, matching
    // the anchors of the outer lists next to them.
    addSplitter("WindowSplitter1", 294, 4, false);
    addSplitter("WindowSplitter2", 528, 6, true);

    // Headings and user rows go in before the Change signals are connected below, so this first
    // filling cannot start a reload through them.
    UserListBox_Open();
    AssignmentsListBox_Open();
    TasksListBox_Open();
    connect(List(QStringLiteral("UserListBox")), &CellListBox::Change, this, &AssignWindow::UserListBox_Change);
    connect(List(QStringLiteral("AssignmentsListBox")), &CellListBox::Change, this,
            &AssignWindow::AssignmentsListBox_Change);
    BindHandlers();
    // The controls are named here, so this has to come after all of them have been created.
    ReadOnlyLock::Apply(*this, {"BevelButton1", "BevelButton2", "DateControl1", "DateControl2"});
    // Takes the dates the fields start with as the baseline. Without it the baseline would be two
    // null dates, and fields nobody touched could pass for input.
    noteShownDates();
}

// Belongs after each point where the dates are settled: at construction, after an assignment's
// dates are loaded, and after an add that stored the row or found it there already.
void AssignWindow::noteShownDates() {
    m_shownStart = DateControl1()->DateValue();
    m_shownEnd = DateControl2()->DateValue();
}

// lockRight chooses the window edge the bar follows, the left one when false and the right one
// when true. The bar is held at the bottom in both cases.
void AssignWindow::addSplitter(const char* name, int left, int width, bool lockRight) {
    auto* splitter = new fw::SplitterControl(this);
    if (!splitter->IsValid()) {
        // Without the splitter library the lists keep their design widths.
        delete splitter;
        return;
    }
    const std::pair<const char*, int> settings[] = {
        {"MinBeforeArea", 35}, {"MinAfterArea", 35},    {"CarbonLiveMove", 1},  {"ClassicLiveMove", 0},
        {"WinLiveMove", 0},    {"DockBefore", 0},       {"DockBeforeSize", 40}, {"DockAfter", 0},
        {"DockAfterSize", 40}, {"MacStyle", 1},         {"MacFailStyle", 0},    {"WinStyle", 1},
        {"LinuxStyle", 1},     {"DoubleClickAction", 0}};
    for (const auto& [setting, value] : settings)
        splitter->SetSetting(setting, value);
    AdoptControl(splitter->Widget(), desc(name, "", left, 490, width, 28, {!lockRight, false, lockRight, true}));
    // The name decides both the slot in m_splitters and the Open handler, and the two must agree
    // because each handler reads its own index. The pointer is stored before the signal is
    // connected, since the handlers do nothing while it is null.
    const bool first = QLatin1String(name) == QLatin1String("WindowSplitter1");
    m_splitters[first ? 0 : 1] = splitter;
    connect(splitter, &fw::SplitterControl::Open, this,
            first ? &AssignWindow::WindowSplitter1_Open : &AssignWindow::WindowSplitter2_Open);
    // The window's record of places must follow the bar, or the next resize would undo the move.
    connect(splitter, &fw::SplitterControl::SplitterMoved, this, [this] {
        // The anchors keep their values; setting them again is what renews the recorded place.
        // Moving one bar affects the lists on both its sides, so the whole row is renewed.
        for (const char* c :
             {"UserListBox", "AssignmentsListBox", "TasksListBox", "WindowSplitter1", "WindowSplitter2"})
            if (QWidget* w = Control(QLatin1String(c)))
                SetAnchors(w, AnchorsOf(w));
    });
}

// Callers use the result without testing it for null, so a name passed here must match one given
// in the constructor.
CellListBox* AssignWindow::List(const QString& name) const {
    return Control<CellListBox>(name);
}
fw::DateControl* AssignWindow::DateControl1() const {
    return Control<fw::DateControl>(QStringLiteral("DateControl1"));
}
fw::DateControl* AssignWindow::DateControl2() const {
    return Control<fw::DateControl>(QStringLiteral("DateControl2"));
}

// refillLists leaves this list alone, so the selected user survives a reload of the other two.
// Without a database only the heading is set.
void AssignWindow::UserListBox_Open() {
    CellListBox* users = List(QStringLiteral("UserListBox"));
    users->SetHeading(Strings::UMLastNameStr() + QLatin1Char('\t') + Strings::UMFirstNameStr());
    users->SetColumnsResizable(true);
    if (fw::Database* db = DatabaseMethods::DB.get())
        for (const QStringList& row : AssignmentStore::ListUsers(*db))
            users->AddRow(row);
}

// Sets up the columns only; refillAssignments supplies the rows once a user is selected. The task
// ID must stay in column 1, in this list and in the task list, because selecting, adding and
// deleting read it from there.
void AssignWindow::AssignmentsListBox_Open() {
    CellListBox* list = List(QStringLiteral("AssignmentsListBox"));
    list->SetHeading(Strings::TAAssignedTasksStr() + QLatin1Char('\t') + Strings::TATaskID());
    list->SetColumnWidths(QStringLiteral("150,80"));
    list->SetColumnsResizable(true);
}

void AssignWindow::TasksListBox_Open() {
    CellListBox* list = List(QStringLiteral("TasksListBox"));
    list->SetHeading(Strings::TAAllTasksStr() + QLatin1Char('\t') + Strings::TATaskID());
    list->SetColumnWidths(QStringLiteral("158,50"));
    list->SetColumnsResizable(false);
}

// The flag names the side of the bar, true for the list before it and false for the one after it.
// The assignment list belongs to both bars: it is after this one and before the second.
void AssignWindow::WindowSplitter1_Open() {
    if (fw::SplitterControl* s = m_splitters[0]) {
        s->AddControl(List(QStringLiteral("UserListBox")), true);
        s->AddControl(List(QStringLiteral("AssignmentsListBox")), false);
    }
}

void AssignWindow::WindowSplitter2_Open() {
    if (fw::SplitterControl* s = m_splitters[1]) {
        s->AddControl(List(QStringLiteral("AssignmentsListBox")), true);
        s->AddControl(List(QStringLiteral("TasksListBox")), false);
    }
}

void AssignWindow::Open() {
    refillLists();
}

// The tasks are reloaded as well, which drops the task selection. For a new assignment the user is
// therefore picked first and the task afterwards.
void AssignWindow::UserListBox_Change() {
    refillLists();
}

// The two texts are written only when a row is selected; on false they keep what the caller put in
// them.
bool AssignWindow::selectedUser(QString* lastName, QString* firstName) const {
    const CellListBox* users = List(QStringLiteral("UserListBox"));
    const int row = users->ListIndex();
    if (row < 0)
        return false;
    *lastName = users->Cell(row, 0);
    *firstName = users->Cell(row, 1);
    return true;
}

// Both lists are emptied before the database is tested, so without one they end up empty and do
// not show old rows.
void AssignWindow::refillLists() {
    CellListBox* tasks = List(QStringLiteral("TasksListBox"));
    tasks->DeleteAllRows();
    List(QStringLiteral("AssignmentsListBox"))->DeleteAllRows();
    fw::Database* db = DatabaseMethods::DB.get();
    if (!db)
        return;
    for (const QStringList& row : AssignmentStore::ListTasks(*db, DatabaseMethods::projectID))
        tasks->AddRow(row);
    refillAssignments();
}

// Assignments are stored under a loginName while the list shows names, so the name is resolved
// first. With no database, no selected user or a user who is no longer found, the list stays
// empty. It clears the list itself because adding and deleting call it directly.
void AssignWindow::refillAssignments() {
    CellListBox* list = List(QStringLiteral("AssignmentsListBox"));
    list->DeleteAllRows();
    QString lastName, firstName;
    fw::Database* db = DatabaseMethods::DB.get();
    if (!db || !selectedUser(&lastName, &firstName))
        return;
    const auto loginName = AssignmentStore::LoginNameOf(*db, lastName, firstName);
    if (!loginName)
        return;
    for (const QStringList& row : AssignmentStore::ListAssignments(*db, *loginName))
        list->AddRow(row);
}

// A cleared selection also arrives here, with row below 0, and leaves the date fields as they are.
void AssignWindow::AssignmentsListBox_Change() {
    const CellListBox* list = List(QStringLiteral("AssignmentsListBox"));
    const int row = list->ListIndex();
    fw::Database* db = DatabaseMethods::DB.get();
    if (row < 0 || !db)
        return;
    const auto dates = AssignmentStore::DatesOf(*db, list->Cell(row, 1));
    if (!dates)
        return;
    DateControl1()->SetDateValue(dates->start);
    DateControl2()->SetDateValue(dates->end);
    // Without this the dates just loaded would differ from the baseline and count as typed by the
    // person.
    noteShownDates();
}

QString AssignWindow::EndBeforeStartMsg() {
    return QStringLiteral("The end date is before the start date. Choose an end date on or after the start date.");
}

bool AssignWindow::HasUnsavedInput() const {
    const CellListBox* tasks = List(QStringLiteral("TasksListBox"));
    const int task = tasks->ListIndex();
    QString lastName, firstName;
    if (task < 0 || !selectedUser(&lastName, &firstName))
        return false;
    // If the window last showed 1 to 5 March and the end now reads 8 March, the test goes on to
    // the list below; with both dates untouched the selection alone counts as nothing.
    if (DateControl1()->DateValue() == m_shownStart && DateControl2()->DateValue() == m_shownEnd)
        return false;
    const CellListBox* assigned = List(QStringLiteral("AssignmentsListBox"));
    // Tasks are compared by ID because the texts may differ: an assignment keeps the reference and
    // name it was stored with, while the task list shows the present ones.
    for (int row = 0; row < assigned->ListCount(); ++row)
        if (assigned->Cell(row, 1) == tasks->Cell(task, 1))
            return false;
    return true;
}

bool AssignWindow::StoreUnsavedInput() {
    return add();
}

// Expects a selected user and task, which HasUnsavedInput has established when it returns true.
// simplified() turns the two blanks of "1.2  Survey" into one. The three texts go into a single
// arg call, so a "%2" inside a task name is not taken for a place marker.
fw::UnsavedInputQuestion AssignWindow::DropQuestion() const {
    const CellListBox* tasks = List(QStringLiteral("TasksListBox"));
    QString lastName, firstName;
    selectedUser(&lastName, &firstName);
    return {QStringLiteral("The assignment of task \"%1\" to %2 %3 has not been added.")
                .arg(tasks->Cell(tasks->ListIndex(), 0).simplified(), firstName, lastName),
            Strings::TAAddAssignmentStr()};
}

void AssignWindow::BevelButton1_Action() {
    add();
}

// The return value serves StoreUnsavedInput; the button ignores it. False means that the
// assignment is still not added.
bool AssignWindow::add() {
    const CellListBox* tasks = List(QStringLiteral("TasksListBox"));
    const int task = tasks->ListIndex();
    QString lastName, firstName;
    if (task < 0 || !selectedUser(&lastName, &firstName)) {
        fw::Ui().MsgBox(DialogStrings::SelectProjTaskAssignStr());
        return false;
    }
    const QDate start = DateControl1()->DateValue(), end = DateControl2()->DateValue();
    // The order is tested only when both dates are valid. 10 May to 10 May passes as a single day,
    // and 10 May to 9 May is refused.
    if (start.isValid() && end.isValid() && end < start) {
        // Stored, such a plan put the task's bar nowhere in the calendars, and nothing said why.
        fw::Ui().MsgBox(EndBeforeStartMsg());
        return false;
    }
    fw::Database* db = DatabaseMethods::DB.get();
    if (!db)
        return false;
    // The first cell is handed over whole, reference and name together, and AssignmentStore::Add
    // splits it.
    const auto result =
        AssignmentStore::Add(*db, DatabaseMethods::projectID, lastName, firstName, tasks->Cell(task, 0),
                             tasks->Cell(task, 1), DateControl1()->DateValue(), DateControl2()->DateValue());
    switch (result.outcome) {
    // Nothing is written, yet nothing is left to add either, hence true. The list on screen may be
    // older than the table, so the new baseline is what makes HasUnsavedInput answer false.
    case AssignmentStore::Outcome::AlreadyAssigned:
        fw::Ui().MsgBox(DialogStrings::TaskProjectAlreadyStr());
        noteShownDates();
        return true;
    case AssignmentStore::Outcome::NotFound:
        // The user, task or project has gone since the lists were filled.
        fw::Ui().MsgBox(DialogStrings::SelectProjTaskAssignStr());
        refillAssignments();
        return false;
    case AssignmentStore::Outcome::Failed:
        fw::Ui().MsgBox(result.error);
        refillAssignments();
        return false;
    case AssignmentStore::Outcome::Done:
        break;
    }
    refillAssignments();
    // The dates stay in the fields for the next task but are now the baseline, so selecting
    // another task with the same dates does not count as unsaved input.
    noteShownDates();
    return true;
}

// NotFound brings no message. The list is read again on each path, so it shows what is stored
// after a failure as well.
void AssignWindow::BevelButton2_Action() {
    const CellListBox* assignments = List(QStringLiteral("AssignmentsListBox"));
    const int row = assignments->ListIndex();
    QString lastName, firstName;
    fw::Database* db = DatabaseMethods::DB.get();
    if (row < 0 || !selectedUser(&lastName, &firstName)) {
        fw::Ui().MsgBox(DialogStrings::UserAssignDeleteStr());
    } else if (db) {
        const auto result = AssignmentStore::Delete(*db, lastName, firstName, assignments->Cell(row, 1));
        if (result.outcome == AssignmentStore::Outcome::Failed)
            fw::Ui().MsgBox(result.error);
    }
    refillAssignments();
}

void AssignWindow::BevelButton4_Action() {
    // The palette's schedule opener makes a new schedule window without waiting, as this button does.
    if (UserAccess::MayManage(Security::currentRole))
        PaletteTools::Open(PaletteTools::Tool::Schedule);
}
