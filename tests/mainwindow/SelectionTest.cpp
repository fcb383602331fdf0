/*
 * Checks what selecting, typing, leaving, saving and closing do to the editors, the side lists,
 * the current task and the stored rows. Selecting a task writes the one shown before it if
 * TextHasChanged is set, then loads the new one into the editors and makes it both
 * DatabaseMethods::av and priorNodeAV. The tests therefore add their rows before opening the
 * project and use a second selection or a close as the trigger for a write. Where nothing may be
 * written, the changes() counter or a stored column is compared before and after.
 */
#include "MainWindowFixture.h"

#include "framework/Text.h"
#include "mainwindow/WorkPaperEditor.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTreeWidget>

using TaskSelection = MainWindowFixture;

namespace {

// Moving the caret to the end first makes the keys append to the loaded text wherever the caret
// was.
void typeInto(WorkPaperEditor* editor, const QString& text) {
    editor->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor, text);
}

} // namespace

// Two editors are changed in one visit, so a single selection has to store both texts. Reopening
// then reads them from the database and not from objects still in memory.
TEST_F(TaskSelection, TypedEditIsStoredWhenAnotherTaskIsSelectedAndSurvivesReopening) {
    addProject("P1");
    const ArdvelPtr first = addTask("P1", "1", "First", 1, "Old step");
    addTask("P1", "2", "Second", 1);
    ArdvelsWindow* w = openProject("P1");
    clickTask("1");
    EXPECT_EQ(w->Editor(0)->toPlainText(), "Old step");
    typeInto(w->Editor(0), " and more");
    QTest::keyClicks(w->Editor(5), "Conclusion typed");
    EXPECT_TRUE(w->TextHasChanged);
    clickTask("2");
    EXPECT_FALSE(w->TextHasChanged);
    // The second task has no text, so an empty editor shows that the first one's text was not
    // carried over.
    EXPECT_EQ(w->Editor(0)->toPlainText(), "");
    closeWindow();

    // The row was added as plain text; after an edit the window stores it as styled XML.
    EXPECT_TRUE(storedText(first->avTaskID, "workStep").startsWith("<?xml"));
    // The close ended the old window, so the pointer is taken anew before it is used.
    w = openProject("P1");
    clickTask("1");
    EXPECT_EQ(w->Editor(0)->toPlainText(), "Old step and more");
    EXPECT_EQ(w->Editor(5)->toPlainText(), "Conclusion typed");
}

// Here no other task is selected, so the close alone has to store the text.
TEST_F(TaskSelection, ClosingWritesTheShownTask) {
    addProject("P1");
    const ArdvelPtr first = addTask("P1", "1", "First", 1);
    ArdvelsWindow* w = openProject("P1");
    clickTask("1");
    QTest::keyClicks(w->Editor(3), "Guidance text");
    closeWindow();
    w = openProject("P1");
    clickTask("1");
    EXPECT_EQ(w->Editor(3)->toPlainText(), "Guidance text");
    EXPECT_EQ(DatabaseMethods::av->avTaskID, first->avTaskID);
}

TEST_F(TaskSelection, BrowsingWritesNothing) {
    addProject("P1");
    addTask("P1", "1", "First", 1, "One");
    addTask("P1", "1.1", "Child", 2, "Child text");
    addTask("P1", "2", "Second", 1, "Two");
    openProject("P1");
    // Taken after the project is open, so that the setup's own writes are not counted.
    const qint64 before = changes();
    // The path goes between roots, into a child and back, and ends with a second click on the task
    // already shown.
    for (const char* reference : {"1", "2", "1.1", "1", "2", "2"})
        clickTask(reference);
    EXPECT_EQ(changes(), before);
}

TEST_F(TaskSelection, OnlyTheShownTaskHoldsItsTextsAndALeftOneShowsThemAgain) {
    addProject("P1");
    const QStringList references{"1", "1.1", "2"};
    // The depth follows from the dots in the reference: "2" has none and gets depth 1, "1.1" has
    // one and gets depth 2.
    for (const QString& r : references)
        addTask("P1", r, "Task " + r, int(r.count('.')) + 1, "Text of " + r);
    ArdvelsWindow* w = openProject("P1");
    // Lists the tasks whose texts are in memory, meaning textsInRow is false. After each click
    // this must be the clicked task alone; one more entry would mean that a left task still holds
    // its texts.
    const auto holdingTexts = [this, &references] {
        QStringList out;
        for (const QString& r : references)
            if (const ArdvelPtr a = ArdvelsWindow::ArdvelOf(nodeByReference(r)); !a->textsInRow)
                out << r;
        return out;
    };
    // Visiting every task, twice over, and typing into one of them on the way.
    for (const char* r : {"1", "1.1", "2", "1", "1.1", "2"}) {
        clickTask(r);
        EXPECT_EQ(holdingTexts(), QStringList{r});
        // Types on the first visit only. On the second the text already ends with "typed", so the
        // final text is "Text of 1.1 typed" and not typed twice.
        if (QString(r) == "1.1" && !w->Editor(0)->toPlainText().endsWith("typed"))
            typeInto(w->Editor(0), " typed");
    }
    clickTask("1.1");
    EXPECT_EQ(w->Editor(0)->toPlainText(), "Text of 1.1 typed");
    clickTask("1");
    EXPECT_EQ(w->Editor(0)->toPlainText(), "Text of 1");
}

TEST_F(TaskSelection, OpeningAndClosingLeavesAnUntouchedTaskAsStored) {
    addProject("P1");
    const ArdvelPtr first = addTask("P1", "1", "First", 1, "One");
    const QString saved = storedPlain(first->avTaskID, "avDate1");
    // The clock moves on an hour, so a save made on opening, selecting or closing would leave a
    // different date.
    m_clock->advanceSeconds(3600);
    openProject("P1");
    clickTask("1");
    closeWindow();
    // Its last save stays as it was: a replica merge reads it to tell what changed at home.
    EXPECT_EQ(storedPlain(first->avTaskID, "avDate1"), saved);
}

TEST_F(TaskSelection, AnEmptiedEditorStoresTheEmptyText) {
    addProject("P1");
    const ArdvelPtr first = addTask("P1", "1", "First", 1, "To be removed");
    addTask("P1", "2", "Second", 1);
    ArdvelsWindow* w = openProject("P1");
    clickTask("1");
    w->Editor(0)->selectAll();
    QTest::keyClick(w->Editor(0), Qt::Key_Delete);
    EXPECT_EQ(w->Editor(0)->toPlainText(), "");
    clickTask("2");
    // The raw column is compared: an emptied editor must store an empty string and not a styled
    // document without characters.
    EXPECT_EQ(storedText(first->avTaskID, "workStep"), "");
    // Loading the task again shows that the empty text was kept and the old one does not come
    // back.
    clickTask("1");
    EXPECT_EQ(w->Editor(0)->toPlainText(), "");
}

TEST_F(TaskSelection, KeyboardSelectionLoadsItsTask) {
    addProject("P1");
    addTask("P1", "1", "First", 1, "One");
    addTask("P1", "2", "Second", 1, "Two");
    ArdvelsWindow* w = openProject("P1");
    clickTask("1");
    w->TaskTreeView()->setFocus();
    // The arrow key moves the selection without a mouse press, so loading has to follow from the
    // selection change and not from the click.
    QTest::keyClick(w->TaskTreeView(), Qt::Key_Down);
    EXPECT_EQ(w->TaskTreeView()->SelectedNode(), nodeByReference("2"));
    EXPECT_EQ(w->Editor(0)->toPlainText(), "Two");
    EXPECT_EQ(w->priorNodeAV, DatabaseMethods::av);
    EXPECT_EQ(DatabaseMethods::av->avReference, "2");
}

TEST_F(TaskSelection, APressBesideTheNodesChangesNothing) {
    addProject("P1");
    addTask("P1", "1", "First", 1, "One");
    ArdvelsWindow* w = openProject("P1");
    clickTask("1");
    fw::TreeView* tree = w->TaskTreeView();
    // The point lies 5 pixels above the bottom of the viewport, below the single row, so the press
    // hits no node.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(20, tree->viewport()->height() - 5));
    EXPECT_EQ(w->Editor(0)->toPlainText(), "One");
    EXPECT_EQ(DatabaseMethods::av->avReference, "1");
}

// Each task gets one combination of the six columns. The caption comes from the latest step that
// counts: its user, or its date when the user is "NonAuthUser".
TEST_F(TaskSelection, SignOffStateIsReadFromTheRow) {
    struct Case {
        const char* what;
        QVariantList columns; // prepareDate, prepareUser, reviewDate, reviewUser, completeDate, completeUser
        // When this is false the caption is not compared, since the button is hidden.
        bool visible;
        QString caption;
    } cases[] = {
        {"none", {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()}, false, ""},
        {"prepared", {"2024-01-01 10:00:00", "ann", QVariant(), QVariant(), QVariant(), QVariant()}, true, "ann"},
        {"reviewed anonymously",
         {"2024-01-01 10:00:00", "ann", "2024-01-02 11:00:00", "NonAuthUser", QVariant(), QVariant()},
         true,
         "2024-01-02 11:00:00"},
        {"completed", {"2024-01-01", "ann", "2024-01-02", "bob", "2024-01-03", "cy"}, true, "cy"},
    };
    addProject("P1");
    QList<ArdvelPtr> tasks;
    for (int i = 0; i < 4; ++i)
        tasks << addTask("P1", QString::number(i + 1), "Task", 1);
    for (int i = 0; i < 4; ++i) {
        QVariantList params = cases[i].columns;
        // The ID goes last because the WHERE clause takes the seventh parameter, after the six
        // columns.
        params << tasks[i]->avTaskID;
        ASSERT_TRUE(DatabaseMethods::DB->SQLExecute(
            "UPDATE Ardvel SET prepareDate = ?, prepareUser = ?, reviewDate = ?, reviewUser = ?, completeDate = ?, "
            "completeUser = ? WHERE avTaskID = ?",
            params));
    }
    // The rows are changed behind the task objects, so the project is opened only after this and
    // reads the new values.
    ASSERT_TRUE(DatabaseMethods::DB->Commit());
    ArdvelsWindow* w = openProject("P1");
    auto* button = w->Control<QPushButton>("SignOffBevelButton");
    for (int i = 0; i < 4; ++i) {
        clickTask(QString::number(i + 1));
        EXPECT_EQ(button->isVisible(), cases[i].visible) << cases[i].what;
        if (cases[i].visible) {
            EXPECT_EQ(button->text(), cases[i].caption) << cases[i].what;
        }
    }
}

TEST_F(TaskSelection, SideListsAndTheirCounts) {
    addProject("P1");
    addProject("P2");
    const ArdvelPtr a = addTask("P1", "1", "With rows", 1);
    addTask("P1", "2", "Without rows", 1);
    auto& db = *DatabaseMethods::DB;
    // All three notes belong to the task, but one is stored under P2. The list and its count must
    // show 2, so notes are filtered by project as well as by task.
    for (const char* p : {"P1", "P1", "P2"})
        ASSERT_TRUE(
            db.SQLExecute("INSERT INTO Note (avTaskID, projectID, avName, noteDate, note) VALUES (?, ?, ?, ?, ?)",
                          {a->avTaskID, p, "With rows", "2024-02-01 10:00:00", "text"}));
    // The findings carry P2 although the open project is P1, and all three are expected: they are
    // listed by task, whatever project they name. F3 has no date, which must leave its first
    // column empty.
    for (const char* ref : {"F1", "F2", "F3"})
        ASSERT_TRUE(db.SQLExecute("INSERT INTO Finding (avTaskID, projectID, findingReference, findingDate) "
                                  "VALUES (?, ?, ?, ?)",
                                  {a->avTaskID, "P2", ref, ref == QLatin1String("F3") ? QVariant() : "2024-02-02"}));
    ASSERT_TRUE(db.Commit());
    ArdvelsWindow* w = openProject("P1");
    clickTask("1");
    auto* notes = w->Control<QTreeWidget>("lbNotes");
    auto* findings = w->Control<QTreeWidget>("lbFindings");
    EXPECT_EQ(notes->topLevelItemCount(), 2);
    EXPECT_EQ(notes->topLevelItem(0)->text(1), "With rows");
    EXPECT_EQ(w->Control<QLabel>("stNoNotes")->text(), "2");
    EXPECT_TRUE(w->Control("stNotesLabel")->isVisible());
    EXPECT_EQ(findings->topLevelItemCount(), 3);
    EXPECT_EQ(findings->topLevelItem(2)->text(0), "");
    EXPECT_EQ(findings->topLevelItem(2)->text(1), "F3");
    EXPECT_EQ(w->Control<QLabel>("stNoFindings")->text(), "3");
    // A list without rows hides its count instead of showing a zero.
    EXPECT_FALSE(w->Control("stNoAttachments")->isVisible());
    EXPECT_EQ(w->Control<QTreeWidget>("lbAttachments")->topLevelItemCount(), 0);

    clickTask("2");
    // The lists and counts of the first task have to be cleared, as the second one has no rows to
    // replace them.
    EXPECT_EQ(notes->topLevelItemCount(), 0);
    EXPECT_FALSE(w->Control("stNoNotes")->isVisible());
    EXPECT_FALSE(w->Control("stFindingsLabel")->isVisible());
}

// Opening a branch or clicking the header only shows: a file's numbers, gaps included, stay as stored.
TEST_F(TaskSelection, ExpandingAndHeaderClickWriteNoNumbers) {
    addProject("P1");
    addTask("P1", "1", "Root", 1);
    const ArdvelPtr stale = addTask("P1", "1.5", "Was fifth", 2);
    addTask("P1", "1.7", "Was seventh", 2);
    addTask("P1", "3", "Three", 1);
    ArdvelsWindow* w = openProject("P1");
    clickTask("1");
    const ArdvelPtr shown = DatabaseMethods::av;
    // Reads three references from the database, joined as "1|1.7|3". The first belongs to the
    // current task, so the result is comparable only while DatabaseMethods::av stays the same,
    // which is checked below.
    const auto stored = [this] {
        return storedPlain(DatabaseMethods::av->avTaskID, "avReference") + "|" +
               storedPlain(ArdvelsWindow::ArdvelOf(nodeByReference("1.7"))->avTaskID, "avReference") + "|" +
               storedPlain(ArdvelsWindow::ArdvelOf(nodeByReference("3"))->avTaskID, "avReference");
    };
    const QString before = stored();
    // Collapsing and expanding a branch with a gap, 1.5 then 1.7, must not renumber its children
    // to 1.1 and 1.2.
    nodeByReference("1")->SetExpanded(false);
    nodeByReference("1")->SetExpanded(true);
    // The header click clears the tree's selection, but the shown task stays current, so its
    // editors still have a task to be saved to.
    w->TaskTreeView_HeaderClick(0);
    EXPECT_EQ(w->TaskTreeView()->SelectedNode(), nullptr);
    EXPECT_EQ(allCaptions(), (QStringList{"1 Root", "1.5 Was fifth", "1.7 Was seventh", "3 Three"}));
    EXPECT_EQ(DatabaseMethods::av, shown);
    EXPECT_EQ(w->priorNodeAV, shown);
    EXPECT_EQ(storedPlain(stale->avTaskID, "avReference"), "1.5");
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(before, "1|1.7|3");
}

TEST_F(TaskSelection, FocusFlagsAndSelections) {
    addProject("P1");
    addTask("P1", "1", "One", 1, "Some words here");
    ArdvelsWindow* w = openProject("P1");
    clickTask("1");
    w->activateWindow();
    w->Editor(0)->selectAll();
    // The handler is called directly. It sets its own flag and also drops the selection left in
    // Editor(0).
    w->Results1EditField_GotFocus();
    EXPECT_TRUE(w->gfR1);
    EXPECT_FALSE(w->Editor(0)->textCursor().hasSelection());
    w->Results1EditField_LostFocus();
    EXPECT_FALSE(w->gfR1);
}

TEST_F(TaskSelection, LeavingTheFirstEditorCopiesItsPlainTextIntoTheSelectedTask) {
    addProject("P1");
    addTask("P1", "1", "One", 1, "Start");
    ArdvelsWindow* w = openProject("P1");
    w->WorkStepEditField_LostFocus(); // nothing selected: only the flag
    EXPECT_EQ(DatabaseMethods::av, nullptr);
    clickTask("1");
    // The caret is not moved here: the loaded text has to leave it at the end for the key to give
    // "StartX".
    QTest::keyClicks(w->Editor(0), "X");
    w->WorkStepEditField_LostFocus();
    EXPECT_EQ(DatabaseMethods::av->workStep, "StartX");
}

TEST_F(TaskSelection, StyleChangesMarkTheWorkPaper) {
    addProject("P1");
    const ArdvelPtr first = addTask("P1", "1", "One", 1, "Plain words");
    addTask("P1", "2", "Two", 1);
    ArdvelsWindow* w = openProject("P1");
    clickTask("1");
    EXPECT_FALSE(w->TextHasChanged);
    // A new cursor starts at position 0, so the word it selects is "Plain".
    QTextCursor c(w->Editor(0)->document());
    c.select(QTextCursor::WordUnderCursor);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    // Changes the format and no character, so the flag must react to styles as well as to typing.
    c.mergeCharFormat(bold);
    EXPECT_TRUE(w->TextHasChanged);
    clickTask("2");
    EXPECT_TRUE(storedText(first->avTaskID, "workStep").contains("bold=\"true\""));
}

TEST_F(TaskSelection, LeavingTheFirstEditorDoesNotCostItsStylesAtTheNextSelection) {
    addProject("P1");
    const ArdvelPtr first = addTask("P1", "1", "One", 1, "Plain words");
    addTask("P1", "2", "Two", 1);
    ArdvelsWindow* w = openProject("P1");
    clickTask("1");
    QTextCursor c(w->Editor(0)->document());
    c.select(QTextCursor::WordUnderCursor);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    c.mergeCharFormat(bold);
    // Leaving stores the bold word and coming back loads it, so the styles now come from the row.
    clickTask("2");
    clickTask("1");
    // A click into the editor and away again, with nothing typed.
    w->WorkStepEditField_MouseDown(0, 0);
    w->WorkStepEditField_LostFocus();
    // Leaving the editor puts plain text into workStep. The next selection must not write that
    // copy over the styled text in the row, which the last check proves.
    EXPECT_EQ(DatabaseMethods::av->workStep, "Plain words");
    clickTask("2");
    EXPECT_TRUE(storedText(first->avTaskID, "workStep").contains("bold=\"true\""));
}

TEST_F(TaskSelection, NewNodeIsNotInTheTreeAndNotYetCurrent) {
    addProject("P1");
    ArdvelsWindow* w = openProject("P1");
    // The node is made but not placed: it has no tree, depth 0 and no reference, and the current
    // task stays unset.
    fw::TreeViewNode* node = w->newNode("New Task", w->Picture("Folder"));
    EXPECT_EQ(node->Caption(), "New Task");
    EXPECT_EQ(node->treeWidget(), nullptr);
    const ArdvelPtr a = ArdvelsWindow::ArdvelOf(node);
    EXPECT_EQ(a->avName, "New Task");
    EXPECT_EQ(a->projectID, "P1");
    EXPECT_EQ(a->avDate, fw::SQLDateTime(fw::Now()));
    EXPECT_EQ(a->avDepth, 0);
    EXPECT_TRUE(a->avReference.isEmpty());
    EXPECT_EQ(DatabaseMethods::av, nullptr);
    // No tree owns the node, so the test has to delete it.
    delete node;
}

// Covers both uses of saving: writing changed papers into the open file, and asking for a new file
// once something was typed.
TEST_F(TaskSelection, SaveFileWritesRootsAndChildrenAndAsksForAFileOnlyAfterChanges) {
    addProject("P1");
    addTask("P1", "1", "One", 1);
    addTask("P1", "1.1", "Child", 2);
    addTask("P1", "1.1.1", "Grandchild", 3);
    ArdvelsWindow* w = openProject("P1");
    qint64 before = changes();
    w->_FileSave_Action();
    EXPECT_EQ(changes() - before, 0); // nothing differs from what is stored
    // Every paper changed: the root and its child are written, not the grandchild.
    for (const char* reference : {"1", "1.1", "1.1.1"})
        ArdvelsWindow::ArdvelOf(nodeByReference(reference))->avName += " renamed";
    before = changes();
    w->_FileSave_Action();
    // Two of the three renamed papers are written, the root "1" and its child "1.1"; "1.1.1" lies
    // one level too deep.
    EXPECT_EQ(changes() - before, 2);
    EXPECT_TRUE((*m_ui)->requests().isEmpty());

    clickTask("1");
    QTest::keyClicks(w->Editor(0), "changed");
    const QString copy = m_dir.filePath("Saved copy.rsd");
    (*m_ui)->answerFile(copy);
    // The typed change makes this call ask for a file. Afterwards the window title, Document and
    // the database connection all point to the copy, so later saves go there.
    w->SaveFile(w->windowTitle(), false);
    EXPECT_EQ(w->windowTitle(), "Saved copy.rsd");
    EXPECT_EQ(w->Document, copy);
    EXPECT_EQ(DatabaseMethods::DB->DatabaseFile(), copy);
    EXPECT_TRUE(DatabaseMethods::DB->IsConnected());
    (*m_ui)->clear();
    // The same call again finds no change and must not ask a second time.
    w->SaveFile(w->windowTitle(), false);
    EXPECT_TRUE((*m_ui)->requests().isEmpty());
}

TEST_F(TaskSelection, AFailedCopyOfTheDatabaseIsReportedAndKeepsTheOpenFile) {
    addProject("P1");
    addTask("P1", "1", "One", 1);
    ArdvelsWindow* w = openProject("P1");
    clickTask("1");
    QTest::keyClicks(w->Editor(0), "changed");
    const QString open = DatabaseMethods::DB->DatabaseFile();
    (*m_ui)->answerFile(m_dir.filePath("no such folder/copy.rsd"));
    w->SaveFile(w->windowTitle(), false);
    // The copy cannot be made in a folder that does not exist. The connection must end up on the
    // file that was open, or the typed text would have nowhere to be saved.
    EXPECT_EQ(DatabaseMethods::DB->DatabaseFile(), open);
    EXPECT_TRUE(DatabaseMethods::DB->IsConnected());
    EXPECT_EQ((*m_ui)->messages(), QStringList{"Cannot find the Database " + DatabaseMethods::DBName});
}
