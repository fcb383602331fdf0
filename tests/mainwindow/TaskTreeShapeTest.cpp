// Every command that changes the task tree leaves in the file the tree it shows: a reopen, and a
// second one with every branch opened, shows each task under the same parent at the same place.
#include "TaskWindowFixture.h"
#include "TreeShape.h"

#include "framework/Text.h"
#include "records/RenameTaskWindow.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

// Adds a large tree to the fixture, with levels on both sides of the step from one digit to two,
// and a check that closes and reopens the project to compare what is shown.
class TreeShapeFixture : public TaskWindowFixture {
protected:
    // Top-level tasks 1 to 12, named for the references they start with: 4 has 99 subtasks, 5 none,
    // 9, 10, 11 and 12 have 9, 10, 11 and 12, each (but 12.6) with subtasks of its own.
    void addTree(const QString& project) {
        // The project's key goes into the shared Security::progKey before any row is built,
        // because ArdvelInsertRecord is handed only the record and the time.
        Security::progKey = Security::ProgKeyFor(project);
        const auto add = [&](const QString& reference) {
            // Moves the clock for each task, so that avDate and the time within the task ID differ
            // from one task to the next.
            m_clock->advanceSeconds(1);
            Ardvel a;
            a.avReference = reference;
            a.avName = "Task " + reference;
            // One more than the number of dots: "9.9.2" has two dots and so depth 3.
            a.avDepth = int(reference.count('.')) + 1;
            a.projectID = project;
            a.avDate = fw::SQLDateTime(fw::Now());
            a.avTaskID = NewTaskID(reference, project, fw::Now());
            ASSERT_TRUE(DatabaseMethods::DB->InsertRecord("Ardvel", DatabaseMethods::ArdvelInsertRecord(a, fw::Now())));
        };
        // Subtasks per top-level task, with task 1 at index 0. With the 12 top-level tasks, these
        // 143 subtasks and 50 tasks below them, the project has 205 rows.
        const int children[] = {2, 0, 0, 99, 0, 0, 0, 0, 9, 10, 11, 12};
        for (int top = 1; top <= 12; ++top) {
            const QString parent = QString::number(top);
            add(parent);
            for (int c = 1; c <= children[top - 1]; ++c) {
                const QString child = parent + '.' + QString::number(c);
                add(child);
                // 12.6 stays without subtasks because the delete case removes it, and a task with
                // subtasks is refused. Its neighbours do have them, which shows whether whole
                // branches are renumbered.
                if (top < 9 || (top == 12 && c == 6))
                    continue;
                // Two each below task 9, one each below 10, 11 and 12.
                for (int g = 1; g <= (top == 9 ? 2 : 1); ++g)
                    add(child + '.' + QString::number(g));
            }
        }
        ASSERT_TRUE(DatabaseMethods::DB->Commit());
    }

    // What the window shows must be whole, and what two reopens show must be the same.
    void expectKeptAcrossReopens(const QString& project) {
        // ADD_FAILURE with a return reports the missing window and stops before it is used.
        if (!window()) {
            ADD_FAILURE() << "no project window to reopen";
            return;
        }
        // Taken before the first close: this is the tree both reopens are measured against.
        const QStringList shown = TreeShape::Shown(window()->TaskTreeView());
        EXPECT_EQ(TreeShape::OutOfPlace(window()->TaskTreeView()), QStringList());
        for (int reopen = 0; reopen < 2; ++reopen) {
            closeWindow();
            if (!openProject(project)) {
                ADD_FAILURE() << "the project did not open again, reopen " << reopen;
                return;
            }
            EXPECT_EQ(TreeShape::Shown(window()->TaskTreeView()), shown) << "reopen " << reopen;
            // The tree is compared once as it opens and once more with its branches open, so a
            // branch that changes when it is expanded is noticed too.
            TreeShape::ExpandAll(window()->TaskTreeView());
            EXPECT_EQ(TreeShape::Shown(window()->TaskTreeView()), shown) << "expanded, reopen " << reopen;
        }
        // Opening a tree with wrong numbers brings up a question under this title. Its absence
        // shows that the command itself stored a sound tree and that no repair at opening hid the
        // difference.
        for (const auto& r : ui().requests())
            EXPECT_NE(r.dialog.title, "Task Numbers Out of Order");
    }
};

enum class Command { Add, Delete, Paste, HeaderClick, Expand, Rename };

// A command, the task it is used on, and one place in the tree where its effect can be read from
// the caption.
struct ShapeCase {
    const char* name;
    Command command;
    const char* target;    // the selected task ("" for none)
    const char* reference; // a task's place after the command
    const char* caption;   // and the task at that place
};

void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

class CommandKeepsTheShape : public TreeShapeFixture, public ::testing::WithParamInterface<ShapeCase> {
protected:
    void run(const ShapeCase& c) {
        // An empty target skips the click, so the command runs with nothing selected, as after
        // opening.
        if (*c.target)
            clickTask(c.target);
        switch (c.command) {
        case Command::Add:
            toolbar(1);
            break;
        case Command::Delete:
            toolbar(0);
            break;
        case Command::Paste:
            // Copies the target, then selects task 10 and pastes there. The target is only the
            // source; the copy appears below 10.
            rightClickTree(c.target);
            chooseRow("TaskListContextualMenu", "Copy");
            clickTask("10");
            rightClickTree("10");
            chooseRow("TaskListContextualMenu", "Paste");
            break;
        case Command::HeaderClick:
            clickHeader();
            break;
        case Command::Expand:
            // Task 9 comes before 9.9, so the parent is already open when its subtask is expanded.
            for (const char* r : {"9", "9.9", "12", "4"}) {
                fw::TreeViewNode* node = nodeByReference(r);
                EXPECT_NE(node, nullptr) << r;
                if (!node)
                    continue;
                // Closed first, so that the next line is a real change even for a node that is
                // already open.
                node->SetExpanded(false);
                node->SetExpanded(true);
            }
            break;
        case Command::Rename:
            // Has to be in place before Rename is chosen below, as it fills in and applies the
            // window that command opens.
            whenShown<RenameTaskWindow>([](RenameTaskWindow* d) {
                d->NewNameEditField()->setText("Cash");
                d->Control<QPushButton>("ApplyRenameButton")->click();
            });
            rightClickTree(c.target);
            chooseRow("TaskListContextualMenu", "Rename");
            break;
        }
    }
};

const ShapeCase kCases[] = {
    {"AddToALevelOf9", Command::Add, "9", "9.10", "9.10 New Task"},
    {"AddToALevelOf10", Command::Add, "10", "10.11", "10.11 New Task"},
    {"AddToALevelOf11", Command::Add, "11", "11.12", "11.12 New Task"},
    {"AddToALevelOf99", Command::Add, "4", "4.100", "4.100 New Task"},
    {"AddAtTheTopLevel", Command::Add, "", "13", "13 New Task"},
    {"DeleteInTheMiddleOfALevelOf12", Command::Delete, "12.6", "12.6.1", "12.6.1 Task 12.7.1"},
    {"DeleteATopLevelTaskInTheMiddle", Command::Delete, "5", "8.9.2", "8.9.2 Task 9.9.2"},
    {"Paste", Command::Paste, "9.3", "10.11", "10.11 Task 9.3"},
    {"HeaderClick", Command::HeaderClick, "9.2", "9.2.1", "9.2.1 Task 9.2.1"},
    {"Expand", Command::Expand, "", "9.9.2", "9.9.2 Task 9.9.2"},
    {"Rename", Command::Rename, "10", "10", "10 Cash"},
};

} // namespace

TEST_P(CommandKeepsTheShape, StoredAsShown) {
    const ShapeCase& c = GetParam();
    addProject("P1");
    addTree("P1");
    ASSERT_NE(openProject("P1"), nullptr);
    run(c);
    // Stops here when no task has the expected reference, since the next line uses the node.
    ASSERT_NE(nodeByReference(c.reference), nullptr);
    EXPECT_EQ(nodeByReference(c.reference)->Caption(), c.caption);
    EXPECT_TRUE(ui().messages().isEmpty()) << qPrintable(ui().messages().join('\n'));
    expectKeptAcrossReopens("P1");
}

INSTANTIATE_TEST_SUITE_P(Commands, CommandKeepsTheShape, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An export file written from a tree stored out of shape, under another project: the import
// stores the tree its rows make, numbered by its places.
TEST_F(TreeShapeFixture, AnImportedExportFileOpensWhole) {
    addProject("P1");
    addTree("P1");
    ASSERT_NE(openProject("P1"), nullptr);
    const QString file = m_dir.filePath("tasks.avx");
    // The file dialog takes its answer from here, so it is given before each of the two menu
    // commands.
    ui().answerFile(file);
    menu("ExportWorkSteps");
    {
        // The inner block ends the life of this second Database object before the same file is
        // imported.
        fw::Database exported(file);
        ASSERT_TRUE(exported.Connect());
        // Moves the file to project P9 so the import does not meet P1, then damages the tree
        // twice: two tasks now hold 9.2, and the subtasks of 10 have lost their parent.
        for (const char* sql : {"UPDATE Ardvel SET projectID = 'P9'", "UPDATE Projects SET projectID = 'P9'",
                                "UPDATE Ardvel SET avReference = '9.2' WHERE avReference = '9.3'",
                                "DELETE FROM Ardvel WHERE avReference = '10'"})
            ASSERT_TRUE(exported.SQLExecute(sql)) << sql;
        ASSERT_TRUE(exported.Commit());
    }
    ui().answerFile(file);
    menu("ImportWorkSteps");
    closeWindow();
    ASSERT_NE(openProject("P9"), nullptr);
    EXPECT_EQ(TreeShape::OutOfPlace(window()->TaskTreeView()), QStringList());
    // One row fewer than P1 has, for the task 10 deleted from the file. Neither the doubled number
    // nor the orphans may cost a row.
    EXPECT_EQ(count("SELECT count(*) FROM Ardvel WHERE projectID = 'P9'"),
              count("SELECT count(*) FROM Ardvel WHERE projectID = 'P1'") - 1);
    // The subtasks of the task left out stay after the task before it.
    const fw::TreeViewNode* moved = nodeByReference("9.10");
    // Task 9 has nine subtasks, so 10.1, left without its parent, follows them as the tenth and
    // becomes 9.10 with its name unchanged.
    EXPECT_NE(moved, nullptr);
    EXPECT_EQ(moved ? moved->Caption() : QStringLiteral("<none>"), "9.10 Task 10.1");
    expectKeptAcrossReopens("P9");
}

namespace {

// A file an older renumbering left out of shape: two tasks numbered 2, and a subtask numbered for
// a task 4 that hangs, by the order of the numbers, under the second 2.
struct DamagedCase {
    // How the damaged project is opened, which answer is prepared, and the captions expected after
    // that.
    const char* name;
    bool readOnly;
    fw::MessageDialogSpec::Button answer;
    QStringList captions;
};

void PrintTo(const DamagedCase& c, std::ostream* os) {
    *os << c.name;
}

class DamagedTree : public TaskWindowFixture, public ::testing::WithParamInterface<DamagedCase> {};

// The captions in tree order without a repair. The test also compares with this list to tell
// whether a case expects the numbers to be changed.
const QStringList kAsStored{"1 One", "2 Two", "2 Other two", "2.1 Under", "2.2 Also", "4.1 Stray"};

} // namespace

TEST_P(DamagedTree, IsRepairedOnlyOnThePersonsWord) {
    const DamagedCase& c = GetParam();
    addProject("P1");
    addTask("P1", "1", "One", 1);
    addTask("P1", "2", "Two", 1);
    addTask("P1", "2", "Other two", 1);
    const ArdvelPtr under = addTask("P1", "2.1", "Under", 2);
    addTask("P1", "2.2", "Also", 2);
    addTask("P1", "4.1", "Stray", 2);
    ASSERT_TRUE(DatabaseMethods::DB->SQLExecute("INSERT INTO Note (avTaskID, projectID, note) VALUES (?, 'P1', 'n')",
                                                {under->avTaskID}) &&
                DatabaseMethods::DB->Commit());
    // Refused only after the tasks and the note are stored, since the setup has to write, and
    // before opening, so that the window finds the project read-only.
    if (c.readOnly)
        DatabaseMethods::DB->RefuseWrites("Another copy works on it.");
    // Condenses the whole table into one text of reference:depth pairs, which makes any changed
    // number visible in a single comparison.
    const QString stored = "SELECT group_concat(avReference || ':' || avDepth, ' ') FROM Ardvel ORDER BY av_ID";
    const QString before = value(stored);
    // Given before opening, because opening the project is what raises the question.
    ui().answerDialog(c.answer);
    ASSERT_NE(openProject("P1"), nullptr);
    // Asked once the window is in front.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !ui().requests().isEmpty(); }, 5000));

    const QString said = "The task numbers of the project P1 are out of order: 2 tasks share their numbers with "
                         "other tasks, and 1 task is numbered as if it belonged under another task.";
    ASSERT_FALSE(ui().requests().isEmpty());
    const auto& asked = ui().requests().first();
    // A project that can be written gets a dialog with a choice; a read-only one gets a plain
    // message, as nothing could be stored.
    EXPECT_EQ(asked.kind, c.readOnly ? "MsgBox" : "MessageDialog");
    // The two tasks are the holders of number 2; the one numbered for another task is 4.1, which
    // hangs under the second 2. Only the beginning is compared, as the rest of the text may differ
    // between the two kinds.
    EXPECT_TRUE(asked.text.startsWith(said)) << qPrintable(asked.text);
    if (!c.readOnly) {
        EXPECT_EQ(asked.dialog.actionCaption, "Repair");
        EXPECT_EQ(asked.dialog.cancelCaption, "Open As It Is");
    }
    EXPECT_EQ(allCaptions(), c.captions);
    const bool repaired = c.captions != kAsStored;
    // The second 2 becomes 3 and takes its subtasks along: 2.1, 2.2 and 4.1 turn into 3.1, 3.2 and
    // 3.3. The depths stay as they were.
    EXPECT_EQ(value(stored), repaired ? "1:1 2:1 3:1 3.1:2 3.2:2 3.3:2" : before);
    // Nothing goes with the numbers: the note stays with its task.
    EXPECT_EQ(count("SELECT count(*) FROM Note WHERE avTaskID = ?", {under->avTaskID}), 1);
    if (repaired) {
        // Empties the list of requests, so that anything found after the second opening was asked
        // by that opening.
        ui().clear();
        closeWindow();
        openProject("P1");
        // The question arrives only after the window is up, so pending events are handled before
        // its absence is checked.
        QCoreApplication::processEvents();
        EXPECT_TRUE(ui().requests().isEmpty());
        EXPECT_EQ(allCaptions(), c.captions);
    }
}

// The read-only case has the repairing answer prepared and must still keep the stored numbers,
// which shows that the answer has no effect there.
INSTANTIATE_TEST_SUITE_P(
    Answers, DamagedTree,
    ::testing::Values(DamagedCase{"Repair",
                                  false,
                                  fw::MessageDialogSpec::Button::Action,
                                  {"1 One", "2 Two", "3 Other two", "3.1 Under", "3.2 Also", "3.3 Stray"}},
                      DamagedCase{"OpenAsItIs", false, fw::MessageDialogSpec::Button::Cancel, kAsStored},
                      DamagedCase{"ReadOnly", true, fw::MessageDialogSpec::Button::Action, kAsStored}),
    [](const auto& info) { return std::string(info.param.name); });
