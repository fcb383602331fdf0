/*
 * Works the task assignment window through its lists, date controls and buttons, and checks both
 * what it shows and what ends up in the Assignments table. The fixture fills the database with
 * projects, tasks and users and sets the static current project and its key, all before a window
 * is opened. Choosing a user lists that user's assignments; choosing a task as well and pressing
 * BevelButton1 stores a new one, and BevelButton2 deletes the selected one. Refusals are read back
 * as messages from the scripted UI.
 */
#include "tests/users/UsersFixture.h"

#include "framework/controls/DateControl.h"
#include "ui/palette/PaletteTools.h"
#include "users/AssignWindow.h"
#include "users/AssignmentStore.h"
#include "users/CellListBox.h"

#include <QPushButton>

namespace {

// The expected messages are spelled out instead of being read from the text constants, so a
// changed wording fails these tests.
const QString kSelectFirst =
    QStringLiteral("Please select a user, project, and task prior to attempting an assignment.");
const QString kAlready = QStringLiteral("This task for this project is already assigned to this user.");
// The same bytes as the default of DialogStrings::UserAssignDeleteStr. They are UTF-8, so they
// need fromUtf8; in a QStringLiteral each escape would become a character of its own.
const QString kSelectToDelete = QString::fromUtf8(
    "\xE3\x82\xA2\xE3\x82\xB5\xE3\x82\xA4\xE3\x83\xB3\xE3\x82\x92\xE5\x89\x8A\xE9\x99\xA4\xE3\x81\x99\xE3\x82\x8B"
    "\xE5\x89\x8D\xE3\x80\x81\xE3\x83\xA6\xE3\x83\xBC\xE3\x82\xB6\xE3\x83\xBC\xE3\x81\xA8\xE3\x82\xA2\xE3\x82\xB5"
    "\xE3\x82\xA4\xE3\x83\xB3\xE9\xA0\x85\xE7\x9B\xAE\xE3\x82\x92\xE9\x81\xB8\xE6\x8A\x9E\xE3\x81\x99\xE3\x82\x8B"
    "\xE5\xBF\x85\xE8\xA6\x81\xE3\x81\x8C\xE3\x81\x82\xE3\x82\x8A\xE3\x81\xBE\xE3\x81\x99\xE3\x80\x82");

// Project P1 with two tasks, P2 with one; Ann O'Hara and Bob Stone.
class Assign : public UsersFixture {
protected:
    void SetUp() override {
        UsersFixture::SetUp();
        addProject(QStringLiteral("P1"));
        addProject(QStringLiteral("P2"));
        // Stored ahead of the P1 tasks, so a task list that ignored the current project would show
        // it first.
        addTask(QStringLiteral("P2"), QStringLiteral("1"), QStringLiteral("Elsewhere"), QStringLiteral("T-P2-1"));
        // The blanks around the name are there for the trimming check.
        addTask(QStringLiteral("P1"), QStringLiteral("1"), QStringLiteral(" Planning "), QStringLiteral("T-P1-1"));
        addTask(QStringLiteral("P1"), QStringLiteral("1.1"), QStringLiteral("Scope  and risks"),
                QStringLiteral("T-P1-2"));
        // The apostrophe in the last name would end an SQL string early if it weren't escaped.
        addUser(QStringLiteral("Ann"), QStringLiteral("O'Hara"), QStringLiteral("ann"), QStringLiteral("pw"));
        addUser(QStringLiteral("Bob"), QStringLiteral("Stone"), QStringLiteral("bob"), QStringLiteral("pw"));
        DatabaseMethods::projectID = QStringLiteral("P1");
        // The key must belong to the same project as projectID, or the task names wouldn't come
        // out readable.
        Security::progKey = Security::ProgKeyFor(QStringLiteral("P1"));
    }
    AssignWindow* open() {
        auto* w = new AssignWindow();
        // Fixed dates keep the stored values and the order of start and end independent of the day
        // the tests run.
        w->DateControl1()->SetDateValue(QDate(2024, 3, 1));
        w->DateControl2()->SetDateValue(QDate(2024, 3, 28));
        w->show();
        return w;
    }
    static CellListBox* users(AssignWindow* w) { return w->List(QStringLiteral("UserListBox")); }
    static CellListBox* tasks(AssignWindow* w) { return w->List(QStringLiteral("TasksListBox")); }
    static CellListBox* assigned(AssignWindow* w) { return w->List(QStringLiteral("AssignmentsListBox")); }
    static void click(AssignWindow* w, const char* button) { w->Control<QPushButton>(QLatin1String(button))->click(); }
    static void assign(AssignWindow* w, int user, int task) {
        // An index of -1 leaves a list without a selection, which the refusal cases rely on.
        users(w)->SetListIndex(user);
        tasks(w)->SetListIndex(task);
        click(w, "BevelButton1");
    }
};

TEST_F(Assign, OpensWithUsersAndTheProjectsTasks) {
    AssignWindow* w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Task Assignments"));
    ASSERT_EQ(users(w)->ListCount(), 2);
    // Column 0 holds the last name and column 1 the first name, the reverse of the order addUser
    // takes them in.
    EXPECT_EQ(users(w)->Cell(0, 0), QStringLiteral("O'Hara"));
    EXPECT_EQ(users(w)->Cell(0, 1), QStringLiteral("Ann"));
    ASSERT_EQ(tasks(w)->ListCount(), 2);
    EXPECT_EQ(tasks(w)->Cell(0, 0), QStringLiteral("1  Planning")); // deciphered and trimmed
    // Reference, two blanks, then the name. Trimming touches only the ends, so the double blank
    // inside the name stays.
    EXPECT_EQ(tasks(w)->Cell(1, 0), QStringLiteral("1.1  Scope  and risks"));
    EXPECT_EQ(tasks(w)->Cell(1, 1), QStringLiteral("T-P1-2"));
    // No user is selected yet, so there is nothing to list.
    EXPECT_EQ(assigned(w)->ListCount(), 0);
    EXPECT_EQ(assigned(w)->headerItem()->text(0), QStringLiteral("Assigned Tasks"));
}

TEST_F(Assign, TasksAreListedInTheTreesOrder) {
    // Added out of order on purpose: references sort part by part as numbers, so 1.2 comes before
    // 1.10 and 2 before 10. Sorting them as text would reverse both pairs.
    for (const char* reference : {"10", "2", "1.10", "1.2"})
        addTask(QStringLiteral("P1"), QLatin1String(reference), QStringLiteral("T"), QLatin1String("T-") + reference);
    AssignWindow* w = open();
    QStringList shown;
    // The section up to the first blank is the reference alone: "1  Planning" gives "1".
    for (int i = 0; i < tasks(w)->ListCount(); ++i)
        shown << tasks(w)->Cell(i, 0).section(QLatin1Char(' '), 0, 0);
    EXPECT_EQ(shown, (QStringList{"1", "1.1", "1.2", "1.10", "2", "10"}));
}

TEST_F(Assign, AddNeedsAUserAndATask) {
    // Neither, only a user, only a task: each must give the same message and store nothing.
    const struct { int user, task; } cases[] = {{-1, -1}, {0, -1}, {-1, 0}};
    AssignWindow* w = open();
    for (const auto& c : cases) {
        ui().clear();
        assign(w, c.user, c.task);
        EXPECT_EQ(ui().messages(), QStringList{kSelectFirst});
    }
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM Assignments")), 0);
}

TEST_F(Assign, AnEndBeforeTheStartIsRefusedWithAWord) {
    AssignWindow* w = open();
    // Two days before the start of 2024-03-01, as 2024 is a leap year. Only an end earlier than
    // the start is refused; the equal date set further down goes through.
    w->DateControl2()->SetDateValue(QDate(2024, 2, 28));
    assign(w, 0, 1);
    EXPECT_EQ(ui().messages(), QStringList{AssignWindow::EndBeforeStartMsg()});
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM Assignments")), 0);
    w->DateControl2()->SetDateValue(QDate(2024, 3, 1)); // one day is a plan
    assign(w, 0, 1);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM Assignments")), 1);
}

TEST_F(Assign, AddStoresTheTaskWithItsDatesOnce) {
    AssignWindow* w = open();
    assign(w, 0, 1);
    EXPECT_TRUE(ui().messages().isEmpty());
    auto rows = db().SQLSelect(QStringLiteral("SELECT * FROM Assignments"));
    ASSERT_EQ(rows->RecordCount(), 1);
    rows->MoveFirst();
    EXPECT_EQ(rows->Field(QStringLiteral("projectID")).StringValue(), QStringLiteral("P1"));
    // The list shows only last and first name, so the login name has to be found from those.
    EXPECT_EQ(rows->Field(QStringLiteral("loginName")).StringValue(), QStringLiteral("ann"));
    EXPECT_EQ(rows->Field(QStringLiteral("avTaskID")).StringValue(), QStringLiteral("T-P1-2"));
    // The task's label is taken apart again for storage: "1.1  Scope  and risks" becomes the
    // reference "1.1" and the name "Scope  and risks", inner blanks included.
    EXPECT_EQ(rows->Field(QStringLiteral("avReference")).StringValue(), QStringLiteral("1.1"));
    EXPECT_EQ(rows->Field(QStringLiteral("avName")).StringValue(), QStringLiteral("Scope  and risks"));
    // Dates are stored as year-month-day text.
    EXPECT_EQ(rows->Field(QStringLiteral("startDate")).StringValue(), QStringLiteral("2024-03-01"));
    EXPECT_EQ(rows->Field(QStringLiteral("endDate")).StringValue(), QStringLiteral("2024-03-28"));
    ASSERT_EQ(assigned(w)->ListCount(), 1);
    EXPECT_EQ(assigned(w)->Cell(0, 0), QStringLiteral("1.1  Scope  and risks"));

    // The refill cleared the task selection; selecting the same task again is refused.
    tasks(w)->SetListIndex(1);
    // The user is still selected after the refill, otherwise the message would be the one asking
    // for a selection. The refusal shows that the same user, project and task can't be stored
    // twice.
    click(w, "BevelButton1");
    EXPECT_EQ(ui().messages(), QStringList{kAlready});
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM Assignments")), 1);

    assign(w, 1, 1); // the same task for Bob is a second row
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM Assignments WHERE avTaskID = 'T-P1-2'")), 2);
}

TEST_F(Assign, AssignmentsOfEveryProjectAreListedAndTheirDatesLoaded) {
    // Stored directly for P2 while the window works on P1: the task list follows the current
    // project, but a user's assignments are listed across projects.
    ASSERT_EQ(AssignmentStore::Add(db(), QStringLiteral("P2"), QStringLiteral("O'Hara"), QStringLiteral("Ann"),
                                   QStringLiteral("1  Elsewhere"), QStringLiteral("T-P2-1"), QDate(2023, 5, 1),
                                   QDate(2023, 6, 30))
                  .outcome,
              AssignmentStore::Outcome::Done);
    AssignWindow* w = open();
    users(w)->SetListIndex(0);
    ASSERT_EQ(assigned(w)->ListCount(), 1);
    EXPECT_EQ(assigned(w)->Cell(0, 1), QStringLiteral("T-P2-1"));
    assigned(w)->SetListIndex(0);
    // Selecting an assignment replaces the dates that open() had set with the stored ones.
    EXPECT_EQ(w->DateControl1()->DateValue(), QDate(2023, 5, 1));
    EXPECT_EQ(w->DateControl2()->DateValue(), QDate(2023, 6, 30));
    // Dropping the user empties the assignments but leaves the tasks, which depend only on the
    // project.
    users(w)->SetListIndex(-1);
    EXPECT_EQ(assigned(w)->ListCount(), 0);
    EXPECT_EQ(tasks(w)->ListCount(), 2);
}

TEST_F(Assign, DeleteRemovesTheSelectedAssignment) {
    AssignWindow* w = open();
    assign(w, 0, 0);
    assign(w, 0, 1);
    ASSERT_EQ(assigned(w)->ListCount(), 2);
    // Nothing is selected in the assigned list after the two adds, so this click must only show
    // the message.
    click(w, "BevelButton2");
    EXPECT_EQ(ui().messages(), QStringList{kSelectToDelete});
    EXPECT_EQ(assigned(w)->ListCount(), 2);

    assigned(w)->SetListIndex(0);
    click(w, "BevelButton2");
    ASSERT_EQ(assigned(w)->ListCount(), 1);
    EXPECT_EQ(assigned(w)->Cell(0, 1), QStringLiteral("T-P1-2"));
    ASSERT_TRUE(db().Rollback()); // committed
    // A delete left in an open transaction would have been undone by the rollback, and the count
    // would be 2.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM Assignments")), 1);
}

TEST_F(Assign, ADatabaseErrorOnAddIsShownAndNothingStays) {
    AssignWindow* w = open();
    // The selections are made here and not through assign(), because the failure has to be armed
    // between them and the click. Statements run while selecting would otherwise use up the count.
    users(w)->SetListIndex(0);
    tasks(w)->SetListIndex(0);
    db().SetFailAfter(4); // four selects, then the insert fails
    click(w, "BevelButton1");
    // Switched off before the checks, since count() below needs a working database.
    db().SetFailAfter(-1);
    ASSERT_EQ(ui().messages().size(), 1);
    // A different message from the selection prompt shows that the click got past that check.
    EXPECT_NE(ui().lastMessage(), kSelectFirst);
    EXPECT_FALSE(ui().lastMessage().isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM Assignments")), 0);
    EXPECT_EQ(assigned(w)->ListCount(), 0);
}

TEST_F(Assign, CalendarOpensTheScheduleOnlyForAnAdministrator) {
    int opened = 0;
    // The opener refers to a local variable, so it must be removed before this function returns,
    // as the last line does.
    PaletteTools::SetOpener(PaletteTools::Tool::Schedule, [&opened] { ++opened; });
    // As on the palette, an empty role counts as an administrator.
    const struct {
        const char* role;
        int opens;
    } cases[] = {{"", 1}, {"Administrator", 1}, {"Editor", 0}, {"Reviewer", 0}};
    AssignWindow* w = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.role);
        opened = 0;
        Security::currentRole = QLatin1String(c.role);
        click(w, "BevelButton4");
        EXPECT_EQ(opened, c.opens);
    }
    PaletteTools::SetOpener(PaletteTools::Tool::Schedule, nullptr);
}

} // namespace

namespace {

TEST_F(Assign, WideningTheWindowWidensOnlyTheAssignments) {
    AssignWindow* w = open();
    // Taken before resizing, so the checks compare changes instead of fixed positions.
    const QRect usersBefore = users(w)->geometry(), assignedBefore = assigned(w)->geometry(),
                tasksBefore = tasks(w)->geometry();
    const QRect addBefore = w->Control(QStringLiteral("BevelButton1"))->geometry();
    // The window is already visible, so the resize event is handled within this call and the new
    // geometry can be read right after it.
    w->resize(w->width() + 100, w->height() + 40);
    EXPECT_EQ(users(w)->geometry(), usersBefore.adjusted(0, 0, 0, 40));
    // This list takes all of the extra 100 in width, with its left edge staying put.
    EXPECT_EQ(assigned(w)->geometry(), assignedBefore.adjusted(0, 0, 100, 40));
    // The task list moves right by 100 and keeps its width, which makes room for the wider
    // assignments list; only its height grows, by 40.
    EXPECT_EQ(tasks(w)->geometry(), tasksBefore.translated(100, 0).adjusted(0, 0, 0, 40));
    EXPECT_EQ(w->Control(QStringLiteral("BevelButton1"))->geometry(), addBefore.translated(100, 0));
    // The date control neither moves nor grows, so its fixed position is given outright.
    EXPECT_EQ(w->DateControl1()->geometry(), QRect(263, 6, 115, 22));
}

} // namespace
