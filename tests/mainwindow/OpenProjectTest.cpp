/*
 * Opens projects from small databases and checks what the window then holds: the order and depth
 * of the tree, tab captions, texts in the editors, the title and whether editing is possible. A
 * test first stores its rows through the fixture, then calls openProject, and compares the window
 * or the rows read back with what it stored. Failed opens must leave no window and give the user a
 * message. A test that opens several windows in turn closes each before the next.
 */
#include "MainWindowFixture.h"

#include "app/store/AVMethods.h"
#include "mainwindow/DatabaseMethodsOpenProject.h"
#include "mainwindow/WorkPaperEditor.h"

#include <QTabWidget>
#include <QTextCharFormat>
#include <QTextCursor>

using OpenProject = MainWindowFixture;

namespace {

QStringList tabTexts(ArdvelsWindow* w, const char* panel) {
    auto* tabs = w->Control<QTabWidget>(QLatin1String(panel));
    QStringList out;
    for (int i = 0; i < tabs->count(); ++i)
        out << tabs->tabText(i);
    return out;
}

} // namespace

TEST_F(OpenProject, TreeInNumberOrderOfReferences) {
    addProject("P1");
    // Stored out of order on purpose: the tree must not follow the order of the rows.
    for (int i = 10; i >= 2; --i)
        addTask("P1", QString::number(i), "Root " + QString::number(i), 1);
    for (int i = 10; i >= 1; --i)
        addTask("P1", "1." + QString::number(i), "Child " + QString::number(i), 2);
    // The root is stored after its ten children and must still become their parent.
    addTask("P1", "1", "Root 1", 1);
    ArdvelsWindow* w = openProject("P1");
    ASSERT_NE(w, nullptr);

    // References are compared as numbers, part by part: 1.10 comes after 1.9 and 10 after 9.
    // Sorted as text, 1.10 would follow 1.1 directly.
    QStringList expected{"1 Root 1"};
    for (int i = 1; i <= 10; ++i)
        expected << "1." + QString::number(i) + " Child " + QString::number(i);
    for (int i = 2; i <= 10; ++i)
        expected << QString::number(i) + " Root " + QString::number(i);
    EXPECT_EQ(allCaptions(), expected);
    EXPECT_EQ(w->TaskTreeView()->RootCount(), 10);
    EXPECT_EQ(w->TaskTreeView()->Root(0)->NodeCount(), 10);
    EXPECT_EQ(w->windowTitle(), "P1");
    EXPECT_EQ(DatabaseMethods::projectID, "P1");
    EXPECT_EQ(Security::progKey, Security::ProgKeyFor("P1"));
    EXPECT_EQ(w->TaskTreeView()->SelectedNode(), nullptr);
    EXPECT_EQ(DatabaseMethods::av, nullptr);
}

TEST_F(OpenProject, DepthsOutsideTheTreeAndOrphans) {
    addProject("P1");
    addTask("P1", "0.5", "Orphan", 2); // sorts before any root: no node of depth 1 yet
    addTask("P1", "1", "Root", 1);
    addTask("P1", "1.1", "Zero", 0);
    addTask("P1", "1.2", "Seven", 7);
    addTask("P1", "2", "", 1);
    addTask("P1", "2", "Twin", 1);
    ArdvelsWindow* w = openProject("P1");
    // The orphan of depth 2 becomes a root, while the tasks of depth 0 and 7 are left out, which
    // makes four roots. An empty name leaves "2 " with its blank, and a second task with the same
    // reference is shown as well.
    EXPECT_EQ(allCaptions(), (QStringList{"0.5 Orphan", "1 Root", "2 ", "2 Twin"}));
    EXPECT_EQ(w->TaskTreeView()->RootCount(), 4);
}

TEST_F(OpenProject, TabCaptionsFallBackToTheLayoutsWhenEmpty) {
    addProject("P1");
    addProject("P2");
    // Only toptab2 is empty, so in P1 that one caption falls back to "Policy" while the other
    // seven are used as stored. No captions are stored here for P2, which shows all eight from the
    // layout.
    ASSERT_TRUE(DatabaseMethods::DB->SQLExecute(
        "INSERT INTO Tabs (toptab1, toptab2, toptab3, toptab4, bottomtab1, bottomtab2, bottomtab3, bottomtab4, "
        "projectID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {"Steps", "", "Practice", "Advice", "Answer", "Verdict", "Sources", "Misc", "P1"}));
    ASSERT_TRUE(DatabaseMethods::DB->Commit());

    ArdvelsWindow* w = openProject("P1");
    EXPECT_EQ(tabTexts(w, "TabPanel1"), (QStringList{"Steps", "Policy", "Practice", "Advice"}));
    EXPECT_EQ(tabTexts(w, "TabPanel2"), (QStringList{"Answer", "Verdict", "Sources", "Misc"}));
    closeWindow();

    w = openProject("P2");
    EXPECT_EQ(tabTexts(w, "TabPanel1"), (QStringList{"Work Step", "Policy", "Best Practice", "Guidance"}));
    EXPECT_EQ(tabTexts(w, "TabPanel2"), (QStringList{"Response", "Conclusion", "References", "Other"}));
}

TEST_F(OpenProject, TextsAreDecipheredIntoTheEditors) {
    addProject("P1");
    StyledText styled;
    styled.AppendStyleRun({"Bold part", "", 0, true, false, false, {}});
    styled.AppendStyleRun({" plain part", "", 0, false, false, false, {}});
    const ArdvelPtr a = addTask("P1", "1", "  Padded name  ", 1, AVMethods::SaveStyledText(styled));
    // This text is plain, not made by SaveStyledText, and must appear unchanged in its editor.
    a->results2 = "Legacy result";
    ASSERT_TRUE(DatabaseMethods::saveAV(*a).ok());

    ArdvelsWindow* w = openProject("P1");
    EXPECT_EQ(allCaptions(), (QStringList{"1 Padded name"}));
    clickTask("1");
    EXPECT_EQ(w->Editor(0)->toPlainText(), "Bold part plain part");
    QTextCursor c(w->Editor(0)->document());
    // charFormat describes the character before the cursor. The bold run has 9 characters, so
    // position 2 lies within it, and position 15 lies within the plain run that follows.
    c.setPosition(2);
    EXPECT_TRUE(c.charFormat().fontWeight() >= QFont::Bold);
    c.setPosition(15);
    EXPECT_FALSE(c.charFormat().fontWeight() >= QFont::Bold);
    EXPECT_EQ(w->Editor(6)->toPlainText(), "Legacy result");
    EXPECT_EQ(w->Editor(4)->toPlainText(), "");
    // The blanks around the name are gone from the current task too, not just from the caption.
    EXPECT_EQ(DatabaseMethods::av->avName, "Padded name");
}

// The tree is read without the texts: saving every task before any was shown keeps them, and a
// task shown afterwards shows them all.
TEST_F(OpenProject, SavingTasksNeverShownKeepsTheirTexts) {
    addProject("P1");
    const ArdvelPtr a = addTask("P1", "1", "One", 1, "Step one");
    const ArdvelPtr b = addTask("P1", "1.1", "Two", 2, "Step two");
    for (const ArdvelPtr& t : {a, b}) {
        // addTask sets only the work step, so a result and a style are added to show that other
        // columns survive as well.
        t->results3 = "Result of " + t->avName;
        t->workStep2Style = "style";
        ASSERT_TRUE(DatabaseMethods::saveAV(*t).ok());
    }
    ArdvelsWindow* w = openProject("P1");
    // No task has been clicked yet, so the window saves tasks whose texts it has not loaded.
    w->SaveFile("P1", false);
    clickTask("1.1");
    EXPECT_EQ(w->Editor(0)->toPlainText(), "Step two");
    EXPECT_EQ(w->Editor(7)->toPlainText(), "Result of Two");
    // The rows are read from the database again, so this checks what was stored and not what the
    // window holds in memory.
    const auto stored = DatabaseMethods::LoadProjectArdvels("P1");
    ASSERT_EQ(stored.size(), 2u);
    for (const ArdvelPtr& t : stored) {
        EXPECT_EQ(t->results3, "Result of " + t->avName);
        EXPECT_EQ(t->workStep2Style, "style");
    }
    EXPECT_EQ(stored[0]->workStep, "Step one");
}

TEST_F(OpenProject, EmptyProjectOpensWithAnEmptyTree) {
    addProject("Empty");
    ArdvelsWindow* w = openProject("Empty");
    EXPECT_EQ(w->TaskTreeView()->RootCount(), 0);
    EXPECT_EQ(w->windowTitle(), "Empty");
    EXPECT_EQ(w->projID, "Empty");
}

TEST_F(OpenProject, WithoutADatabaseNothingOpens) {
    // The fixture leaves a database open, so it is closed here to reach the message about the
    // connection.
    DatabaseMethods::DBClose();
    EXPECT_FALSE(DatabaseMethods::openProject("P1"));
    EXPECT_EQ(window(), nullptr);
    EXPECT_EQ((*m_ui)->lastMessage(), "Database Connection Error.");
}

TEST_F(OpenProject, AFailedReadOfTheTasksOpensNothing) {
    addProject("P1");
    addTask("P1", "1", "Root", 1);
    DatabaseMethods::DB->SetFailAfter(1); // the check of the file runs, the read of the tree fails
    EXPECT_FALSE(DatabaseMethods::openProject("P1"));
    DatabaseMethods::DB->SetFailAfter(-1);
    EXPECT_EQ(window(), nullptr);
    ASSERT_EQ((*m_ui)->messages().size(), 1);
    EXPECT_TRUE((*m_ui)->lastMessage().startsWith("The project P1 was not opened. The tasks cannot be read from "))
        << (*m_ui)->lastMessage().toStdString();
    // With the forced failure lifted, the same project opens with its task: the failed attempt
    // left nothing behind that gets in the way.
    ASSERT_NE(openProject("P1"), nullptr);
    EXPECT_EQ(allCaptions(), QStringList{"1 Root"});
}

TEST_F(OpenProject, NoteColumnsAreAddedOnce) {
    addProject("P1");
    openProject("P1");
    const QStringList columns = DatabaseMethods::DB->ColumnNames("Note");
    EXPECT_TRUE(columns.contains("clearNote"));
    EXPECT_TRUE(columns.contains("reviewNote"));
    closeWindow();
    // The second open finds the columns in place. SQLite rejects adding a column that exists, so
    // the empty message list shows that the repeated open went through quietly.
    openProject("P1");
    EXPECT_TRUE((*m_ui)->messages().isEmpty());
}

TEST_F(OpenProject, AnotherProgramCanWriteWhileTheWindowIsOpen) {
    addProject("P1");
    ASSERT_NE(openProject("P1"), nullptr);
    // A second connection to the same file plays the other program. SQLite allows one writer at a
    // time, so the insert or its commit would fail if the open window still held a lock that
    // blocks writers.
    fw::Database other(dbPath());
    ASSERT_TRUE(other.Connect());
    EXPECT_TRUE(other.SQLExecute("INSERT INTO FindingCategory (category, projectID) VALUES ('Other', 'P1')") &&
                other.Commit())
        << other.ErrorMessage().toStdString();
    other.Close();
    closeWindow();
}

TEST_F(OpenProject, AReviewerGetsDisabledEditors) {
    struct Case {
        const char* role;
        bool enabled;
    } cases[] = {{"Reviewer", false}, {"Editor", true}, {"", true}, {"Administrator", true}};
    addProject("P1");
    for (const auto& c : cases) {
        // The role is set before the open, and each role gets a fresh window. Of these four only
        // Reviewer is kept from editing; an empty role may edit.
        Security::currentRole = c.role;
        ArdvelsWindow* w = openProject("P1");
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(w->Editor(i)->isEnabled(), c.enabled) << c.role << " editor " << i;
        closeWindow();
    }
}
