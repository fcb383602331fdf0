/*
 * Drives the task tree of an open project window by toolbar, Project menu, context menu and double
 * click, then compares the captions shown with the rows stored. Many tests also check the state
 * the commands share: DatabaseMethods::av, the window's priorNodeAV and the tree's selection.
 * Tests store the project and its tasks first, then open the window. Answers to dialogs and
 * handlers for windows are set before the command that brings them up.
 */
#include "TaskWindowFixture.h"

#include "framework/Text.h"
#include "mainwindow/WorkPaperEditor.h"
#include "mainwindow/tasks/TaskClipboard.h"
#include "records/RenameTaskWindow.h"
#include "ui/texts/RoleRefusals.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <optional>
#include <ostream>

namespace {

// GoogleTest takes this as part of the test's name, so the names in the case tables must be made
// of letters, digits or underscores and be unique within a suite.
template <class Case> std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

// Add Task from the toolbar and from the Project menu run the same command.
struct Route {
    const char* name;
    bool menu;
};

// Named in a log as in the test's name.
void PrintTo(const Route& c, std::ostream* os) {
    *os << c.name;
}
const Route kRoutes[] = {{"Toolbar", false}, {"ProjectMenu", true}};

class AddTask : public TaskWindowFixture, public ::testing::WithParamInterface<Route> {
protected:
    // Toolbar button 1 adds a task; button 0, used further down, deletes one.
    void add() { GetParam().menu ? menu("ProjectAddTask") : toolbar(1); }
};

} // namespace

TEST_P(AddTask, FirstTaskOfAnEmptyProject) {
    addProject("P1");
    ArdvelsWindow* w = openProject("P1");
    add();
    EXPECT_EQ(allCaptions(), QStringList{"1 New Task"});
    const ArdvelPtr added = ArdvelsWindow::ArdvelOf(w->TaskTreeView()->Root(0));
    EXPECT_EQ(DatabaseMethods::av, added);
    // A task ID is put together from reference, project and time. The comparison calls Now()
    // again, so nothing between the add and this line may move the clock.
    EXPECT_EQ(added->avTaskID, "1-P1-" + fw::SQLDateTime(fw::Now()));
    // Reference and depth are joined into one value, so "1|1" reads as reference 1 at depth 1.
    EXPECT_EQ(value("SELECT avReference || '|' || avDepth FROM Ardvel WHERE avTaskID = ?", {added->avTaskID}), "1|1");
    EXPECT_EQ(storedText(added->avTaskID, "avName"), "New Task");
    // The new task becomes DatabaseMethods::av without being selected in the tree.
    EXPECT_EQ(w->TaskTreeView()->SelectedNode(), nullptr);
    EXPECT_TRUE(ui().messages().isEmpty());
}

TEST_P(AddTask, ChildOfASelectedTaskWithTwoChildren) {
    addProject("P1");
    addTask("P1", "1", "One", 1);
    addTask("P1", "2", "Two", 1);
    addTask("P1", "2.1", "First", 2);
    addTask("P1", "2.2", "Second", 2);
    ArdvelsWindow* w = openProject("P1");
    clickTask("2");
    add();
    fw::TreeViewNode* parent = nodeByReference("2");
    ASSERT_EQ(parent->NodeCount(), 3);
    // Two children are there already, so the new one takes number 3 at the end of the level.
    EXPECT_EQ(parent->Child(2)->Caption(), "2.3 New Task");
    EXPECT_EQ(w->TaskTreeView()->SelectedNode(), parent);
    EXPECT_TRUE(parent->Expanded());
    const ArdvelPtr added = ArdvelsWindow::ArdvelOf(parent->Child(2));
    // From here the two shared pointers differ: av is the new task, while priorNodeAV is still the
    // parent whose texts the editors show.
    EXPECT_EQ(DatabaseMethods::av, added);
    EXPECT_EQ(value("SELECT avReference || '|' || avDepth FROM Ardvel WHERE avTaskID = ?", {added->avTaskID}), "2.3|2");
    // The editors keep the task shown before.
    EXPECT_EQ(w->priorNodeAV, ArdvelsWindow::ArdvelOf(parent));
}

TEST_P(AddTask, NothingUnderATaskOfTheDeepestLevel) {
    addProject("P1");
    const char* refs[] = {"1", "1.1", "1.1.1", "1.1.1.1", "1.1.1.1.1", "1.1.1.1.1.1"};
    // Builds a single chain down to depth 6. The array counts from 0 and the depth from 1, hence
    // the index depth - 1.
    for (int depth = 1; depth <= 6; ++depth)
        addTask("P1", refs[depth - 1], "Level", depth);
    openProject("P1");
    clickTask("1.1.1.1.1.1");
    const int rows = count("SELECT count(*) FROM Ardvel");
    add();
    EXPECT_EQ(nodeByReference("1.1.1.1.1.1")->NodeCount(), 0);
    EXPECT_EQ(count("SELECT count(*) FROM Ardvel"), rows);
    // The command does nothing and says nothing, so the unchanged row count is the proof that no
    // row was stored.
    EXPECT_TRUE(ui().messages().isEmpty());
}

TEST_P(AddTask, AFailedInsertShowsTheDatabaseMessageAndAddsNoNode) {
    addProject("P1");
    addTask("P1", "1", "One", 1);
    openProject("P1");
    // The trigger makes the database itself refuse the insert. It has to come after addTask, which
    // inserts into the same table and would fail as well.
    ASSERT_TRUE(DatabaseMethods::DB->SQLExecute(
        "CREATE TRIGGER noInsert BEFORE INSERT ON Ardvel BEGIN SELECT RAISE(ABORT, 'tasks are locked'); END"));
    add();
    // The tree must still match the table: a node put in before the insert failed would show up
    // here as a second caption.
    EXPECT_EQ(allCaptions(), QStringList{"1 One"});
    ASSERT_EQ(ui().messages().size(), 1);
    EXPECT_TRUE(ui().lastMessage().contains("tasks are locked"));
}

INSTANTIATE_TEST_SUITE_P(Routes, AddTask, ::testing::ValuesIn(kRoutes), caseName<Route>);

namespace {

const QString kRefusal = "Indirect deletion of child nodes is not allowed! Please delete individual child nodes "
                         "before deleting parent nodes.";

// One way of pressing Delete Task: the route, the task selected, whether a refusal is expected,
// and the captions in tree order afterwards.
struct DeleteCase {
    const char* name;
    bool menu;
    const char* selected;
    bool refused;
    QStringList captions;
};

// Named in a log as in the test's name.
void PrintTo(const DeleteCase& c, std::ostream* os) {
    *os << c.name;
}

class DeleteTask : public TaskWindowFixture, public ::testing::WithParamInterface<DeleteCase> {};

} // namespace

TEST_P(DeleteTask, RemovesALeafAndRefusesAParent) {
    const DeleteCase& c = GetParam();
    addProject("P1");
    addTask("P1", "1", "One", 1);
    addTask("P1", "1.1", "First", 2);
    addTask("P1", "1.2", "Second", 2);
    addTask("P1", "2", "Two", 1);
    openProject("P1");
    // Another task is shown first, so the target is reached by a change of selection and the
    // checks of av and priorNodeAV cannot pass on the state left by opening.
    clickTask("1.2");
    clickTask(c.selected);
    // Looked up before the command, because references move on a delete: once 1.1 is gone,
    // nodeByReference("1.1") finds the former 1.2.
    const ArdvelPtr target = ArdvelsWindow::ArdvelOf(nodeByReference(c.selected));
    const int before = count("SELECT count(*) FROM Ardvel");
    c.menu ? menu("ProjectDeleteTask") : toolbar(0);
    EXPECT_EQ(ui().messages(), c.refused ? QStringList{kRefusal} : QStringList());
    EXPECT_EQ(allCaptions(), c.captions);
    EXPECT_EQ(count("SELECT count(*) FROM Ardvel"), c.refused ? before : before - 1);
    // Asked by task ID and not by reference, since the next sibling may have taken over the
    // reference of the deleted task.
    EXPECT_EQ(count("SELECT count(*) FROM Ardvel WHERE avTaskID = ?", {target->avTaskID}), c.refused ? 1 : 0);
    // A refused delete keeps the task shown; after a delete the editors hold no task, and no other
    // task is loaded in its place.
    EXPECT_EQ(DatabaseMethods::av, c.refused ? target : nullptr);
    EXPECT_EQ(window()->priorNodeAV, c.refused ? target : nullptr);
    EXPECT_EQ(window()->TaskTreeView()->SelectedNode() != nullptr, c.refused);
}

// The captions also pin the renumbering: without 1.1, "1.2 Second" moves up to "1.1 Second", while
// tasks outside that level keep their numbers.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeleteTask,
    ::testing::Values(DeleteCase{"ParentFromToolbar", false, "1", true, {"1 One", "1.1 First", "1.2 Second", "2 Two"}},
                      DeleteCase{"ParentFromMenu", true, "1", true, {"1 One", "1.1 First", "1.2 Second", "2 Two"}},
                      DeleteCase{"LeafFromToolbar", false, "1.1", false, {"1 One", "1.1 Second", "2 Two"}},
                      DeleteCase{"TopLevelLeafFromMenu", true, "2", false, {"1 One", "1.1 First", "1.2 Second"}}),
    caseName<DeleteCase>);

namespace {

// What a leaf holds when Delete Task is pressed, and how the question is answered.
struct HeldCase {
    const char* name;
    // Whether a Note row is stored for the leaf.
    bool note;
    const char* stored;                                  // the leaf's stored work step
    const char* typed;                                   // typed into the shown leaf's first editor, not stored yet
    std::optional<fw::MessageDialogSpec::Button> answer; // none: no question expected
    // Whether the leaf should be gone afterwards.
    bool gone;
};

// Named in a log as in the test's name.
void PrintTo(const HeldCase& c, std::ostream* os) {
    *os << c.name;
}

class DeleteHeldTask : public TaskWindowFixture, public ::testing::WithParamInterface<HeldCase> {};

} // namespace

TEST_P(DeleteHeldTask, AsksBeforeWorkGoesAndLeavesNoRowBehind) {
    const HeldCase& c = GetParam();
    addProject("P1");
    addTask("P1", "1", "One", 1);
    const ArdvelPtr leaf = addTask("P1", "2", "Two", 1, QLatin1String(c.stored));
    if (c.note) {
        // A note belongs to its task through avTaskID alone, so the leaf's ID is taken from the
        // record addTask returned.
        ASSERT_TRUE(DatabaseMethods::DB->SQLExecute(
                        "INSERT INTO Note (avTaskID, projectID, note) VALUES (?, 'P1', 'n')", {leaf->avTaskID}) &&
                    DatabaseMethods::DB->Commit());
    }
    openProject("P1");
    clickTask("2");
    // An empty string types nothing. In the TypedText case the stored work step is empty, so a
    // question can come only from what the editor holds at that moment.
    if (*c.typed)
        QTest::keyClicks(window()->Editor(0), QLatin1String(c.typed));
    // The answer has to be waiting before the command runs, because the dialog comes up inside it.
    if (c.answer)
        ui().answerDialog(*c.answer);
    menu("ProjectDeleteTask");

    ASSERT_EQ(ui().requests().size(), c.answer ? 1 : 0);
    if (c.answer) {
        const fw::MessageDialogSpec& asked = ui().requests().first().dialog;
        // The wording follows what would be lost: a note is counted beside the task, and without
        // one the message speaks of the task's texts.
        EXPECT_EQ(asked.message, c.note ? "Delete the task \"2 Two\"? This deletes 1 task, 1 note. It cannot be undone."
                                        : "Delete the task \"2 Two\"? This deletes 1 task with its texts. It cannot "
                                          "be undone.");
        EXPECT_TRUE(asked.cancelIsDefault);
    }
    EXPECT_EQ(allCaptions(), c.gone ? QStringList{"1 One"} : QStringList({"1 One", "2 Two"}));
    // Adds the task's row and its notes. A cancelled delete with a note leaves 1 + 1 = 2, one with
    // text alone leaves 1, and a delete carried out must leave 0, so a note without its task would
    // fail the test.
    const int rows = count("SELECT count(*) FROM Ardvel WHERE avTaskID = ?", {leaf->avTaskID}) +
                     count("SELECT count(*) FROM Note WHERE avTaskID = ?", {leaf->avTaskID});
    EXPECT_EQ(rows, c.gone ? 0 : 1 + int(c.note));
}

// A leaf without note or text goes at once; the other cases expect the question, and only the
// confirmed one loses the task.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeleteHeldTask,
    ::testing::Values(HeldCase{"EmptyGoesWithoutAQuestion", false, "", "", std::nullopt, true},
                      HeldCase{"NoteCancelled", true, "", "", fw::MessageDialogSpec::Button::Cancel, false},
                      HeldCase{"NoteConfirmed", true, "", "", fw::MessageDialogSpec::Button::Action, true},
                      HeldCase{"StoredText", false, "Counted cash", "", fw::MessageDialogSpec::Button::Cancel, false},
                      HeldCase{"TypedText", false, "", "Typed", fw::MessageDialogSpec::Button::Cancel, false}),
    caseName<HeldCase>);

TEST_F(TaskWindowFixture, DeleteWithNothingSelectedDoesNothing) {
    addProject("P1");
    addTask("P1", "1", "One", 1);
    openProject("P1");
    // Both routes are pressed in turn, and neither may fall back on task 1 when no task is
    // selected.
    toolbar(0);
    menu("ProjectDeleteTask");
    EXPECT_EQ(allCaptions(), QStringList{"1 One"});
    EXPECT_TRUE(ui().messages().isEmpty());
}

namespace {

// Where a copy of 1.2 is pasted, and the caption and stored depth it must get there.
struct PasteCase {
    const char* name;
    const char* pasteInto; // empty: nothing selected
    const char* caption;
    int depth;
};

// Named in a log as in the test's name.
void PrintTo(const PasteCase& c, std::ostream* os) {
    *os << c.name;
}

class CopyPaste : public TaskWindowFixture, public ::testing::WithParamInterface<PasteCase> {};

} // namespace

TEST_P(CopyPaste, MakeAStoredCopyWhereTheSelectionSays) {
    const PasteCase& c = GetParam();
    addProject("P1");
    addTask("P1", "1", "One", 1);
    addTask("P1", "1.1", "First", 2);
    // The work step gives the copy a text to carry along, which is read back from the stored row
    // below.
    const ArdvelPtr planning = addTask("P1", "1.2", "Planning", 2, "Plan the audit");
    addTask("P1", "2", "Two", 1);
    addTask("P1", "2.1", "Child", 2);
    addTask("P1", "3", "Three", 1);
    ArdvelsWindow* w = openProject("P1");
    clickTask("1.2");
    rightClickTree("1.2");
    chooseRow("TaskListContextualMenu", "Copy");
    if (QString(c.pasteInto).isEmpty())
        clickHeader();
    else
        clickTask(c.pasteInto);
    // Kept so that the checks know where to look and can tell that pasting left the selection
    // alone. It is null when the header was clicked.
    fw::TreeViewNode* selected = w->TaskTreeView()->SelectedNode();
    // Without a reference the right-click must not pick another task, or the paste would land
    // somewhere else.
    rightClickTree();
    chooseRow("TaskListContextualMenu", "Paste");

    // A paste goes to the end of its level: the last child of the selected task, or the last
    // top-level task without a selection.
    fw::TreeViewNode* pasted = selected ? selected->Child(selected->NodeCount() - 1)
                                        : w->TaskTreeView()->Root(w->TaskTreeView()->RootCount() - 1);
    EXPECT_EQ(pasted->Caption(), c.caption);
    const ArdvelPtr copy = ArdvelsWindow::ArdvelOf(pasted);
    EXPECT_EQ(DatabaseMethods::av, copy);
    // The ID starts with the reference of the task copied, not with that of the new place: pasted
    // as 2.2 it still begins with 1.2.
    EXPECT_TRUE(copy->avTaskID.startsWith("1.2-P1-")) << copy->avTaskID.toStdString();
    // Notes are found by avTaskID, so a copy with the ID of its source would share the notes too.
    EXPECT_NE(copy->avTaskID, planning->avTaskID);
    // The depth comes from the new place: 1.2 has depth 2, and pasted at the top level it is
    // stored with depth 1.
    EXPECT_EQ(value("SELECT avDepth FROM Ardvel WHERE avTaskID = ?", {copy->avTaskID}), QString::number(c.depth));
    EXPECT_EQ(storedText(copy->avTaskID, "workStep"), "Plan the audit");
    EXPECT_EQ(w->TaskTreeView()->SelectedNode(), selected);
    if (selected) {
        EXPECT_TRUE(selected->Expanded());
    }
    EXPECT_TRUE(ui().messages().isEmpty());
}

// Three top-level tasks make the first copy number 4; task 2 has one child, so the second copy
// becomes 2.2.
INSTANTIATE_TEST_SUITE_P(Cases, CopyPaste,
                         ::testing::Values(PasteCase{"NothingSelected", "", "4 Planning", 1},
                                           PasteCase{"UnderTaskWithOneChild", "2", "2.2 Planning", 2}),
                         caseName<PasteCase>);

TEST_F(TaskWindowFixture, PasteNeedsATaskCopiedInThisWindow) {
    addProject("P1");
    addTask("P1", "1", "One", 1);
    openProject("P1");
    // The text equals the caption of a task in this tree, so a paste that went by the clipboard
    // text alone would find something to copy.
    TaskClipboard::Put("1 One"); // from earlier work, not this window
    rightClickTree();
    chooseRow("TaskListContextualMenu", "Paste");
    EXPECT_EQ(allCaptions(), QStringList{"1 One"});
}

namespace {

// A role and whether the tree's context menu opens for it.
struct RoleCase {
    const char* name;
    const char* role;
    bool opens;
};

// Named in a log as in the test's name.
void PrintTo(const RoleCase& c, std::ostream* os) {
    *os << c.name;
}

class TreeMenu : public TaskWindowFixture, public ::testing::WithParamInterface<RoleCase> {};

} // namespace

TEST_P(TreeMenu, OpensOnlyForAnAdministrator) {
    Security::currentRole = GetParam().role;
    addProject("P1");
    addTask("P1", "1", "One", 1);
    openProject("P1");
    rightClickTree("1");
    QMenu* m = contextMenu("TaskListContextualMenu");
    EXPECT_EQ(m->isVisible(), GetParam().opens);
    // An allowed role gets no message, a refused one the text of RoleRefusals::TaskMenu().
    EXPECT_EQ(ui().lastMessage(), GetParam().opens ? QString() : RoleRefusals::TaskMenu());
    // With the menu or without, the task under the pointer is the one selected.
    EXPECT_EQ(window()->TaskTreeView()->SelectedNode(), nodeByReference("1"));
    // The rows are read in the refused cases as well: the menu object exists with its four entries
    // even when it is not shown.
    QStringList rows;
    for (QAction* a : m->actions())
        rows << (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(rows, (QStringList{"Rename", "-", "Copy", "Paste"}));
    m->close();
}

// An empty role, which stands for no login, is admitted just like the administrator.
INSTANTIATE_TEST_SUITE_P(Roles, TreeMenu,
                         ::testing::Values(RoleCase{"NoLogin", "", true},
                                           RoleCase{"Administrator", "Administrator", true},
                                           RoleCase{"Editor", "Editor", false},
                                           RoleCase{"Reviewer", "Reviewer", false}),
                         caseName<RoleCase>);

// The menu's commands act on the selected task: the right-click picks the one under the pointer.
TEST_F(TaskWindowFixture, TheTreeMenuActsOnTheTaskUnderThePointer) {
    addProject("P1");
    const ArdvelPtr one = addTask("P1", "1", "One", 1);
    addTask("P1", "1.1", "First", 2);
    openProject("P1");
    // Selects the subtask first, so the right-click on 1 has to move the selection. If it did not,
    // the rename window would show "First" and not "One".
    clickTask("1.1");
    QString shownName;
    // Set up before Rename is chosen, so that it is in place when the window appears. The name it
    // reads is kept outside and compared after the window has closed.
    whenShown<RenameTaskWindow>([&](RenameTaskWindow* d) {
        shownName = d->CurrentNameEditField()->text();
        d->NewNameEditField()->setText("Planning");
        d->Control<QPushButton>("ApplyRenameButton")->click();
    });
    rightClickTree("1");
    chooseRow("TaskListContextualMenu", "Rename");
    EXPECT_EQ(shownName, "One");
    EXPECT_EQ(storedText(one->avTaskID, "avName"), "Planning");
    EXPECT_EQ(DatabaseMethods::av->avTaskID, one->avTaskID);
}

namespace {

// One rename: how the window is opened, the role, the text typed, whether it is applied or
// cancelled, and the caption and stored name expected.
struct RenameCase {
    const char* name;
    bool byMenu;
    const char* role;
    const char* typed;
    bool ok;
    const char* caption;
    const char* stored;
};

// Named in a log as in the test's name.
void PrintTo(const RenameCase& c, std::ostream* os) {
    *os << c.name;
}

class RenameTask : public TaskWindowFixture, public ::testing::WithParamInterface<RenameCase> {};

} // namespace

TEST_P(RenameTask, WritesTheTypedNameOnlyAfterOK) {
    const RenameCase& c = GetParam();
    Security::currentRole = c.role;
    addProject("P1");
    addTask("P1", "1", "One", 1);
    const ArdvelPtr first = addTask("P1", "1.1", "First", 2);
    ArdvelsWindow* w = openProject("P1");
    clickTask("1.1");
    QString shownName;
    whenShown<RenameTaskWindow>([&](RenameTaskWindow* d) {
        shownName = d->CurrentNameEditField()->text();
        d->NewNameEditField()->setText(c.typed);
        // Cancel over a typed name asks first; Discard confirms it.
        ui().answerDialog(fw::MessageDialogSpec::Button::Alternate);
        d->Control<QPushButton>(c.ok ? "ApplyRenameButton" : "CancelRenameButton")->click();
    });
    if (c.byMenu) {
        rightClickTree("1.1");
        chooseRow("TaskListContextualMenu", "Rename");
    } else {
        // visualItemRect gives viewport coordinates, so the double click has to go to the viewport
        // and not to the tree widget itself.
        const QRect r = w->TaskTreeView()->visualItemRect(nodeByReference("1.1"));
        QTest::mouseDClick(w->TaskTreeView()->viewport(), Qt::LeftButton, {}, r.center());
    }
    EXPECT_EQ(shownName, "First");
    EXPECT_EQ(nodeByReference("1.1")->Caption(), c.caption);
    EXPECT_EQ(storedText(first->avTaskID, "avName"), c.stored);
    EXPECT_TRUE(OpenWindowsOf<RenameTaskWindow>().isEmpty());
    // The question about the discarded name is expected in the cancelled case only; the answer
    // prepared above stays unused after OK.
    EXPECT_EQ(ui().messages(), c.ok ? QStringList{} : QStringList{"The new task name you typed has not been applied."});
}

// The role that is refused the context menu can still rename by double click. In the caption, the
// blank after the reference and the two typed blanks add up to three. An empty name leaves caption
// and stored name as they were.
INSTANTIATE_TEST_SUITE_P(
    Cases, RenameTask,
    ::testing::Values(
        RenameCase{"DoubleClickByReviewer", false, "Reviewer", "Fieldwork", true, "1.1 Fieldwork", "Fieldwork"},
        // Reading a protected text back trims it.
        RenameCase{"MenuKeepsLeadingBlanks", true, "", "  Blanks first", true, "1.1   Blanks first", "Blanks first"},
        RenameCase{"MenuCancelled", true, "", "Never stored", false, "1.1 First", "First"},
        RenameCase{"EmptyNameChangesNothing", false, "", "", true, "1.1 First", "First"}),
    caseName<RenameCase>);
