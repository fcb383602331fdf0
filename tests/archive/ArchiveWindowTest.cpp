/*
 * Drives the archive window as a user would, by ticking boxes, selecting nodes and clicking
 * buttons, and checks messages, trees and both databases afterwards. The fixture stores tasks for
 * P1 and P2, and openArchive makes one of them the open project and finds the window. Tests of
 * import first archive P1, then open P2's main window and a second archive window, because the
 * imported task has to appear in that main tree. Messages and progress are collected by the
 * scripted UI, so no dialog waits for an answer.
 */
#include "ArchiveFixture.h"
#include "tests/mainwindow/TreeShape.h"

#include "app/store/DatabaseMethods.h"
#include "archive/AVArchiveWindow.h"
#include "archive/ArchiveDatabase.h"
#include "archive/ArchiveWindows.h"
#include "framework/controls/TreeView.h"
#include "mainwindow/ArdvelsWindow.h"
#include "mainwindow/DatabaseMethodsOpenProject.h"
#include "ui/palette/PaletteTools.h"
#include "ui/texts/DialogStrings.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

const QString P1 = QStringLiteral("P1");
const QString P2 = QStringLiteral("P2");

// Lists a node before its children and the children in order, so the list reads like the tree with
// all its branches open.
QStringList captions(fw::TreeView* tree) {
    QStringList out;
    // A std::function because the lambda has to call itself, which it does through the captured
    // variable.
    std::function<void(fw::TreeViewNode*)> walk = [&](fw::TreeViewNode* n) {
        out << n->Caption();
        for (int i = 0; i < n->NodeCount(); ++i)
            walk(n->Child(i));
    };
    for (int i = 0; i < tree->RootCount(); ++i)
        walk(tree->Root(i));
    return out;
}

// Returns the first node with exactly this caption at any depth, or null. The cast relies on the
// tree's items being TreeViewNode objects.
fw::TreeViewNode* find(fw::TreeView* tree, const QString& caption) {
    for (QTreeWidgetItem* item : tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive))
        return static_cast<fw::TreeViewNode*>(item);
    return nullptr;
}

class ArchiveWindowTest : public ArchiveFixture {
protected:
    void SetUp() override {
        ArchiveFixture::SetUp();
        addProject(P1, "First");
        addProject(P2, "Second");
        // Stored out of order on purpose, so that the order seen in the window cannot come from
        // the order of storing. The depth is the number of dots plus one: "1.10" has depth 2.
        const QStringList refs{"2", "1", "10", "1.2", "1.10", "1.1"};
        for (const QString& r : refs)
            addTask(P1, r, "Task " + r, r.count('.') + 1);
        const ArdvelPtr p2root = addTask(P2, "1", "Other", 1);
        m_cash = addTask(P1, "3", "Cash", 1);
        addRecords(*m_cash, "Note", 2);
        addRecords(*m_cash, "Finding", 1);
        addRecords(*m_cash, "Attachments", 1);
        RegisterArchiveWindows();
    }

    // The open project and its key are set before the window opens, because it builds its tree
    // from them. Returns null when no window is found.
    AVArchiveWindow* openArchive(const QString& project) {
        DatabaseMethods::projectID = project;
        Security::progKey = Security::ProgKeyFor(project);
        EXPECT_TRUE(PaletteTools::Open(PaletteTools::Tool::Archive));
        AVArchiveWindow* found = nullptr;
        // A window closed earlier can still be in the list until its deletion is delivered, so
        // closing and hidden ones are passed over.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* a = qobject_cast<AVArchiveWindow*>(w); a && a->isVisible() && !a->IsClosing())
                found = a;
        return found;
    }
    // setChecked sends toggled, and just when the state changes; it does not send clicked as a
    // mouse click would.
    static void tick(AVArchiveWindow* w, const QString& box, bool on = true) { w->CheckBox(box)->setChecked(on); }
    static void click(AVArchiveWindow* w, const char* button) {
        QTest::mouseClick(w->Control<QPushButton>(QLatin1String(button)), Qt::LeftButton);
    }
    // The ASSERT ends this helper alone, so after a missing node the test goes on with the old
    // selection and the failure recorded.
    static void select(fw::TreeView* tree, fw::TreeViewNode* node) {
        ASSERT_NE(node, nullptr);
        tree->SetSelectedNode(node);
    }

    ArdvelPtr m_cash;
};

TEST_F(ArchiveWindowTest, OpensOnTheProjectsTreeInReferenceOrderAndMakesTheArchive) {
    AVArchiveWindow* w = openArchive(P1);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Ardvels Archive/Import");
    EXPECT_EQ(w->TabPanel1()->tabText(0), "Archive");
    EXPECT_EQ(w->TabPanel1()->tabText(1), "Import");
    EXPECT_EQ(w->ImportProjectsListBox()->headerItem()->text(0), "Project ID");
    // References are compared number by number: 1.10 comes after 1.2, and 10 after 3, where a
    // comparison as text would put them first.
    EXPECT_EQ(captions(w->ArchiveImportTreeView()),
              QStringList(
                  {"1 Task 1", "1.1 Task 1.1", "1.2 Task 1.2", "1.10 Task 1.10", "2 Task 2", "3 Cash", "10 Task 10"}));
    EXPECT_FALSE(w->Control("ProgressWheel1")->isVisible());
    EXPECT_FALSE(w->Control("ProgressWheel2")->isVisible());
    EXPECT_TRUE(QFile::exists(archivePath()));
    EXPECT_EQ(Security::progKey, Security::ProgKeyFor(P1));
}

// The window shows how far the tree has come from the moment it opens: a beat for each row read
// and one for each node made.
TEST_F(ArchiveWindowTest, OpeningShowsItsProgressWhileTheTreeFills) {
    AVArchiveWindow* w = openArchive(P1);
    ASSERT_NE(w, nullptr);
    const QList<fw::ScriptedUiServices::ProgressReport> progress = (*m_ui)->progress();
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.first().caption, QStringLiteral("Reading the tasks of project P1…"));
    // P1 has 7 tasks, and 7 rows read plus 7 nodes made give 14.
    EXPECT_EQ(progress.first().maximum, 14);
    EXPECT_EQ(progress.last().value, 14);
    EXPECT_EQ((*m_ui)->progressEnds(), 1);
}

TEST_F(ArchiveWindowTest, ChildOfAnUnarchivedParentIsRefused) {
    AVArchiveWindow* w = openArchive(P1);
    select(w->ArchiveImportTreeView(), find(w->ArchiveImportTreeView(), "1.2 Task 1.2"));
    tick(w, "ArchiveDetailsCheckBox");
    click(w, "BevelButton2");
    // Task "1" is not in the archive yet, so its child is refused with a message and no task row
    // is written. The project's row is there all the same.
    EXPECT_EQ((*m_ui)->lastMessage(), DialogStrings::TreeWarningStr());
    EXPECT_EQ(count(archive(), "SELECT count(*) FROM Ardvel"), 0);
    EXPECT_EQ(column(archive(), "SELECT projectID FROM Projects"), QStringList{P1});

    // With the parent archived first, the same click on the child goes through. The details box is
    // still ticked from above.
    select(w->ArchiveImportTreeView(), find(w->ArchiveImportTreeView(), "1 Task 1"));
    click(w, "BevelButton2");
    select(w->ArchiveImportTreeView(), find(w->ArchiveImportTreeView(), "1.2 Task 1.2"));
    click(w, "BevelButton2");
    EXPECT_EQ(column(archive(), "SELECT avReference FROM Ardvel ORDER BY avReference"), QStringList({"1", "1.2"}));
}

// P1's work archived, then brought into P2: the Import tab deciphers under P1's key only while it
// builds the tree, and the new task is stored under P2's.
TEST_F(ArchiveWindowTest, ArchivedTaskOfAnotherProjectIsImportedUnderTheOpenProject) {
    AVArchiveWindow* archiving = openArchive(P1);
    tick(archiving, "AllTasksCheckBox");
    tick(archiving, "ArchiveAllCheckBox");
    click(archiving, "BevelButton2");
    // The notes box was not ticked by the test; it came with the All box.
    EXPECT_TRUE(archiving->CheckBox("ArchiveNotesCheckBox")->isChecked());
    EXPECT_EQ(count(archive(), "SELECT count(*) FROM Ardvel"), 7);
    archiving->close();

    ASSERT_TRUE(DatabaseMethods::openProject(P2));
    ArdvelsWindow* main = DatabaseMethods::w.data();
    ASSERT_NE(main, nullptr);
    // The 100 seconds show up in the imported task's ID below: 09:30:00 becomes 09:31:40.
    m_clock->advanceSeconds(100);
    AVArchiveWindow* w = openArchive(P2);
    EXPECT_EQ(captions(w->ArchiveImportTreeView()), QStringList{"1 Other"});

    w->TabPanel1()->setCurrentIndex(1);
    // Building the import tree needs P1's key, and P2's must be back in force afterwards, or later
    // texts of the open project would be stored under the wrong one.
    EXPECT_EQ(Security::progKey, Security::ProgKeyFor(P2));
    EXPECT_FALSE(w->CheckBox("AllTasksCheckBox")->isVisible());
    EXPECT_EQ(w->ImportProjectsListBox()->topLevelItemCount(), 1);
    EXPECT_EQ(captions(w->ArchiveImportTreeView()).value(5), "3 Cash");

    w->ImportProjectsListBox()->setCurrentItem(w->ImportProjectsListBox()->topLevelItem(0));
    EXPECT_EQ(Security::progKey, Security::ProgKeyFor(P2));
    select(w->ArchiveImportTreeView(), find(w->ArchiveImportTreeView(), "3 Cash"));
    // Selecting the task leaves All ticked and the notes box not. To bring in the notes alone the
    // test has to untick All first.
    EXPECT_TRUE(w->CheckBox("ImportAllCheckBox")->isChecked());
    EXPECT_FALSE(w->CheckBox("ImportNotesCheckBox")->isChecked());

    tick(w, "ImportAllCheckBox", false);
    tick(w, "ImportNotesCheckBox");
    click(w, "BevelButton3");
    // The click brought details along with the ticked notes.
    EXPECT_TRUE(w->CheckBox("ImportDetailsCheckBox")->isChecked());

    // Nothing is selected in the main tree and P2's one root is "1", so the task becomes root "2".
    const QString newID = "2-P2-2024-03-05 09:31:40";
    EXPECT_EQ(captions(main->TaskTreeView()), QStringList({"1 Other", "2 Cash"}));
    EXPECT_EQ(DatabaseMethods::av->avTaskID, newID);
    const QString storedName = column(working(), "SELECT avName FROM Ardvel WHERE avTaskID = ?", {newID}).value(0);
    EXPECT_EQ(readUnder(P2, storedName), "Cash");
    // The texts came with it, for the main window and in the row.
    EXPECT_EQ(DatabaseMethods::av->results, "result of Cash");
    EXPECT_FALSE(DatabaseMethods::av->textsInRow);
    const QString storedResults = column(working(), "SELECT results FROM Ardvel WHERE avTaskID = ?", {newID}).value(0);
    EXPECT_EQ(readUnder(P2, storedResults), "result of Cash");
    EXPECT_EQ(column(working(), "SELECT projectID FROM Ardvel WHERE avTaskID = ?", {newID}), QStringList{P2});
    // Both notes came along under P2. The finding was archived too but not chosen, so the next
    // count is 0.
    EXPECT_EQ(count(working(), "SELECT count(*) FROM Note WHERE avTaskID = ? AND projectID = ?", {newID, P2}), 2);
    EXPECT_EQ(count(working(), "SELECT count(*) FROM Finding WHERE avTaskID = ?", {newID}), 0);

    // Again, as a second task of its own, under the selected task this time.
    select(main->TaskTreeView(), main->TaskTreeView()->Root(0));
    m_clock->advanceSeconds(1);
    click(w, "BevelButton3");
    EXPECT_EQ(captions(main->TaskTreeView()), QStringList({"1 Other", "1.1 Cash", "2 Cash"}));
    EXPECT_EQ(count(working(),
                    "SELECT count(*) FROM Ardvel WHERE projectID = ? AND avReference = '1.1' AND avDepth = 2", {P2}),
              1);

    // A wrong key is put in force on purpose, to see that closing the window sets the open
    // project's key again.
    Security::progKey = Security::ProgKeyFor(P1);
    w->close();
    EXPECT_EQ(Security::progKey, Security::ProgKeyFor(P2));
}

// Brought in under a task whose subtasks keep a gap (1.8, then 1.10 with its subtask): the level is
// numbered by its places first, each subtask with its branch, and the task comes last; two reopens
// show the same tree.
TEST_F(ArchiveWindowTest, ImportedTaskLeavesTheStoredTreeAsShown) {
    for (const char* r : {"1.1", "1.2", "1.3", "1.4", "1.5", "1.6", "1.7", "1.8", "1.10", "1.10.1", "2"})
        addTask(P2, QLatin1String(r), QStringLiteral("Task ") + QLatin1String(r), int(QString(r).count('.')) + 1);
    AVArchiveWindow* archiving = openArchive(P1);
    tick(archiving, "AllTasksCheckBox");
    tick(archiving, "ArchiveAllCheckBox");
    click(archiving, "BevelButton2");
    archiving->close();

    ASSERT_TRUE(DatabaseMethods::openProject(P2));
    ArdvelsWindow* main = DatabaseMethods::w.data();
    m_clock->advanceSeconds(100);
    AVArchiveWindow* w = openArchive(P2);
    w->TabPanel1()->setCurrentIndex(1);
    w->ImportProjectsListBox()->setCurrentItem(w->ImportProjectsListBox()->topLevelItem(0));
    select(w->ArchiveImportTreeView(), find(w->ArchiveImportTreeView(), "3 Cash"));
    select(main->TaskTreeView(), main->TaskTreeView()->Root(0));
    click(w, "BevelButton3");
    w->close();

    // Places 0 to 8 are "1" and its children 1.1 to 1.8. The old 1.10 moves up into the gap as 1.9
    // and takes 1.10.1 along as 1.9.1, which leaves 1.10 for the imported task.
    EXPECT_EQ(captions(main->TaskTreeView()).mid(9, 3),
              (QStringList{"1.9 Task 1.10", "1.9.1 Task 1.10.1", "1.10 Cash"}));
    EXPECT_EQ(TreeShape::OutOfPlace(main->TaskTreeView()), QStringList());
    const QStringList shown = TreeShape::Shown(main->TaskTreeView());
    for (int reopen = 0; reopen < 2; ++reopen) {
        main->close();
        // Delivers the deletion of the closed main window before the project is opened again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(DatabaseMethods::openProject(P2));
        main = DatabaseMethods::w.data();
        TreeShape::ExpandAll(main->TaskTreeView());
        EXPECT_EQ(TreeShape::Shown(main->TaskTreeView()), shown);
    }
    main->close();
}

TEST_F(ArchiveWindowTest, ImportWithoutASelectedTaskOnlyAsks) {
    AVArchiveWindow* w = openArchive(P1);
    const QStringList before = snapshot(working());
    click(w, "BevelButton3");
    // The whole list of messages is compared, so one question and nothing else was shown.
    EXPECT_EQ((*m_ui)->messages(), QStringList{DialogStrings::NodeImportStr()});
    EXPECT_EQ(snapshot(working()), before);
}

TEST_F(ArchiveWindowTest, UnreadableArchiveIsReportedAndTheWindowCloses) {
    {
        QFile f(archivePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The spoiled file has to lie there before the window opens, because opening would make a
        // missing archive.
        f.write(QByteArray(4096, 'x'));
    }
    DatabaseMethods::listTasks(P1);
    EXPECT_EQ((*m_ui)->messages(), QStringList{DialogStrings::DBConnectErrorStr()});
    // Lets the window's closing run its course before the visible windows are looked through.
    QCoreApplication::processEvents();
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<AVArchiveWindow*>(w) && w->isVisible());
}

} // namespace

// All Tasks with no record ticked archives nothing, and says so rather than "Archived 0 tasks".
TEST_F(ArchiveWindowTest, ArchivingAllTasksWithNothingTickedSaysWhatToTick) {
    AVArchiveWindow* w = openArchive(P2);
    tick(w, "AllTasksCheckBox");
    click(w, "BevelButton2");
    EXPECT_EQ((*m_ui)->lastMessage(), AVArchiveWindow::NothingTickedMsg());
}

// A whole project goes into the archive with its progress measured in tasks up to the last one,
// and ends saying what was done; a run that fails says why instead.
TEST_F(ArchiveWindowTest, ArchivingAllTasksShowsProgressAndEndsWithWhatWasDone) {
    // With "1 Other" from SetUp this makes 300 tasks in P2.
    for (int i = 2; i <= 300; ++i)
        addTask(P2, QString::number(i), QStringLiteral("Task %1").arg(i), 1);
    AVArchiveWindow* w = openArchive(P2);
    // The open showed its own progress.
    const qsizetype opening = (*m_ui)->progress().size();
    const int opened = (*m_ui)->progressEnds();
    tick(w, "AllTasksCheckBox");
    tick(w, "ArchiveAllCheckBox");
    click(w, "BevelButton2");
    EXPECT_EQ((*m_ui)->lastMessage(), QStringLiteral("Archived 300 tasks of project P2 to avArchiveDB.rsd."));
    const auto progress = (*m_ui)->progress().mid(opening);
    ASSERT_GE(progress.size(), 2); // at least one beat during the run, and the end
    EXPECT_EQ(progress.first().caption, QStringLiteral("Archiving the tasks of project P2…"));
    EXPECT_EQ(progress.last().value, 300);
    EXPECT_EQ(progress.last().maximum, 300);
    EXPECT_EQ((*m_ui)->progressEnds(), opened + 1);

    // Without its Note table the archive makes the next run fail, with the same boxes still
    // ticked.
    ASSERT_TRUE(archive().SQLExecute(QStringLiteral("DROP TABLE Note")) && archive().Commit());
    (*m_ui)->clear();
    click(w, "BevelButton2");
    ASSERT_EQ((*m_ui)->messages().size(), 1);
    EXPECT_FALSE((*m_ui)->lastMessage().startsWith(QStringLiteral("Archived")));
    // The failed run ended its progress as well. The count of ends goes on across the clear()
    // above, hence opened + 2.
    EXPECT_EQ((*m_ui)->progressEnds(), opened + 2);
}
