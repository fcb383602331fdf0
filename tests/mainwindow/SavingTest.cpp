/*
 * Drives the main window through typed edits and through blocked, failing or conflicting writes,
 * and checks that the text reaches the database or stays in the editor with the person told. The
 * tests add rows, open the project, select a task and type; a write is then set off by selecting
 * another task, closing the window or running the report command. Failures are armed and dialog
 * answers queued before that trigger, because both are used up while it runs. Afterwards the
 * recorded messages, the stored row and the editor with its TextHasChanged flag are compared.
 */
#include "MainWindowFixture.h"

#include "app/store/AVMethods.h"
#include "app/store/ProtectedText.h"
#include "app/store/StyledText.h"
#include "mainwindow/WorkPaperEditor.h"

#include <QDir>
#include <QTest>
#include <QTextCursor>
#include <chrono>
#include <future>
#include <ostream>
#include <thread>

using WorkPaperSaving = MainWindowFixture;
using Button = fw::MessageDialogSpec::Button;

namespace {

// The caret goes to the end first, so the keys append: " and more" typed over "Old step" gives
// "Old step and more".
void typeInto(WorkPaperEditor* editor, const QString& text) {
    editor->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor, text);
}

// The characters of a stored styled text.
QString plainOf(const QString& stored) {
    // A text that does not load as styled comes back inside a marker, so the comparison fails and
    // prints what the column held instead of reading an empty optional.
    const std::optional<StyledText> styled = AVMethods::LoadStyledText(stored);
    return styled ? styled->Text() : QStringLiteral("<not styled text: %1>").arg(stored);
}

} // namespace

TEST_F(WorkPaperSaving, ASaveWaitsForAnotherProgramToLetGoOfTheFile) {
    addProject("P1");
    const ArdvelPtr first = addTask("P1", "1", "First", 1, "Old step");
    addTask("P1", "2", "Second", 1);
    // The rows are committed before the second connection starts, so that this one holds no write
    // lock that would block the other's update.
    ASSERT_TRUE(DatabaseMethods::DB->Commit());
    ArdvelsWindow* w = openProject("P1");
    clickTask("1");
    typeInto(w->Editor(0), " and more");

    // Tells the main thread that the other connection has done its update. Without it the click
    // could save before the lock is taken, and the test would pass without any waiting.
    std::promise<void> holding;
    // The path is copied into the thread; the promise is captured by reference, so the thread has
    // to be joined before this scope ends.
    std::thread other([&, path = dbPath()] {
        fw::Database db(path);
        // An open write keeps the file's write lock until the commit.
        EXPECT_TRUE(db.Connect() && db.SQLExecute(QStringLiteral("UPDATE Projects SET projectName = 'Held'")));
        // The checks above do not stop the thread when they fail, so this is still reached and the
        // main thread is not left waiting.
        holding.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        EXPECT_TRUE(db.Commit());
    });
    holding.get_future().wait();
    // Selecting the second task saves the first. The lock is held for about 400 ms more, so the
    // save has to outlast it.
    clickTask("2");
    other.join();

    // No message means the wait was not reported as a failure; the two checks below show that the
    // selection moved on and the text was written.
    EXPECT_TRUE((*m_ui)->messages().isEmpty()) << (*m_ui)->lastMessage().toStdString();
    EXPECT_EQ(DatabaseMethods::av, ArdvelsWindow::ArdvelOf(nodeByReference("2")));
    EXPECT_EQ(plainOf(storedText(first->avTaskID, "workStep")), "Old step and more");
}

TEST_F(WorkPaperSaving, AFailedSaveKeepsTheTaskShownWithItsChangesUntilTheNextSelectionStoresThem) {
    addProject("P1");
    const ArdvelPtr first = addTask("P1", "1", "First", 1, "Old step");
    addTask("P1", "2", "Second", 1, "Second step");
    ArdvelsWindow* w = openProject("P1");
    clickTask("1");
    typeInto(w->Editor(0), " and more");
    // Taken before the failure is armed, as the value the row must still have after the failed
    // save.
    const QString stored = storedPlain(first->avTaskID, "workStep");

    // With 0 the save set off by the next click fails with "Injected failure.". The later click
    // succeeds with no call in between to disarm it.
    DatabaseMethods::DB->SetFailAfter(0);
    clickTask("2");
    ASSERT_EQ((*m_ui)->messages().size(), 1);
    const QString told = (*m_ui)->lastMessage();
    EXPECT_TRUE(told.contains("\"1 First\"")) << told.toStdString();
    EXPECT_TRUE(told.contains(QDir::toNativeSeparators(dbPath()))) << told.toStdString();
    EXPECT_TRUE(told.contains("Injected failure.")) << told.toStdString();
    // The window has to look as if the click had not happened: flag still set, typed text in the
    // editor, and both priorNodeAV and the tree selection back on the first task. Otherwise the
    // next save would miss the text or write it to another task.
    EXPECT_TRUE(w->TextHasChanged);
    EXPECT_EQ(w->Editor(0)->toPlainText(), "Old step and more");
    EXPECT_EQ(w->priorNodeAV->avTaskID, first->avTaskID);
    EXPECT_EQ(w->TaskTreeView()->SelectedNode(), nodeByReference("1"));
    EXPECT_EQ(storedPlain(first->avTaskID, "workStep"), stored);

    // The same click again now stores the kept text before it loads task 2. The message count
    // stays at 1, so this save reports nothing.
    clickTask("2");
    EXPECT_EQ((*m_ui)->messages().size(), 1);
    EXPECT_FALSE(w->TextHasChanged);
    EXPECT_EQ(w->Editor(0)->toPlainText(), "Second step");
    EXPECT_EQ(plainOf(storedText(first->avTaskID, "workStep")), "Old step and more");
}

// A close while the shown work paper cannot be written asks, and goes the way the person answers.
struct CloseCase {
    const char* name;
    Button answer;
    // Whether the window is gone after the answer.
    bool closes;
    // Whether the row holds the typed text after the answer; if not, it must equal its value from
    // before the close.
    bool stored;
};

// Named in a log as in the test's name.
void PrintTo(const CloseCase& c, std::ostream* os) {
    *os << c.name;
}

class ClosingUnsaved : public MainWindowFixture, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ClosingUnsaved, AsksAndGoesThePersonsWay) {
    const CloseCase& c = GetParam();
    addProject("P1");
    const ArdvelPtr first = addTask("P1", "1", "First", 1, "Old step");
    ArdvelsWindow* w = openProject("P1");
    clickTask("1");
    typeInto(w->Editor(0), " and more");
    const QString before = storedPlain(first->avTaskID, "workStep");

    // Armed last, after the rows are read, so that the failure hits the write made by the close.
    DatabaseMethods::DB->SetFailAfter(0);
    (*m_ui)->answerDialog(c.answer);
    w->close();
    // A window deleted with deleteLater is destroyed only when this event is delivered. It is sent
    // by hand because no event loop runs here, and window() is checked below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    ASSERT_EQ((*m_ui)->requests().size(), 1);
    const fw::MessageDialogSpec& asked = (*m_ui)->requests().front().dialog;
    EXPECT_TRUE(asked.message.contains(QDir::toNativeSeparators(dbPath()))) << asked.message.toStdString();
    EXPECT_TRUE(asked.message.contains("Injected failure.")) << asked.message.toStdString();
    EXPECT_EQ(asked.actionCaption, "Try Again");
    EXPECT_EQ(asked.alternateCaption, "Discard Changes");
    EXPECT_EQ(asked.cancelCaption, "Cancel");
    EXPECT_EQ(window() != nullptr, !c.closes);
    if (c.stored)
        EXPECT_EQ(plainOf(storedText(first->avTaskID, "workStep")), "Old step and more");
    else
        EXPECT_EQ(storedPlain(first->avTaskID, "workStep"), before);
    // w may be used only in this branch: in the other cases the window has been destroyed and the
    // pointer dangles.
    if (!c.closes) {
        EXPECT_TRUE(w->TextHasChanged);
        EXPECT_EQ(w->Editor(0)->toPlainText(), "Old step and more");
        // The next close stores what the window kept.
        closeWindow();
        EXPECT_EQ(window(), nullptr);
        EXPECT_EQ(plainOf(storedText(first->avTaskID, "workStep")), "Old step and more");
    }
}

// Try Again writes a second time, now without a failure, and closes. Discard closes and leaves the
// row as it was. Cancel leaves the row too but keeps the window and its typed text.
INSTANTIATE_TEST_SUITE_P(Answers, ClosingUnsaved,
                         ::testing::Values(CloseCase{"TryAgain", Button::Action, true, true},
                                           CloseCase{"Discard", Button::Alternate, true, false},
                                           CloseCase{"Cancel", Button::Cancel, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorkPaperSaving, NothingCanBeTypedBeforeATaskIsSelected) {
    addProject("P1");
    addTask("P1", "1", "First", 1, "Old step");
    ArdvelsWindow* w = openProject("P1");
    // Before a selection there is no task to store a text in, so each of these editors has to
    // ignore the keys instead of showing text that would be lost.
    for (int i = 0; i < 8; ++i) {
        QTest::keyClicks(w->Editor(i), "lost");
        EXPECT_EQ(w->Editor(i)->toPlainText(), "") << i;
    }
    clickTask("1");
    typeInto(w->Editor(0), " kept");
    EXPECT_EQ(w->Editor(0)->toPlainText(), "Old step kept");
}

// A report, an export or another window reads the project from the database: what the person typed
// into the shown work paper is written first, or they are told it could not be.
class BeforeReading : public MainWindowFixture, public ::testing::WithParamInterface<bool> {};

// Runs with a working and with a failing write. The command has to write the shown task first,
// since it reads the database and not the editors.
TEST_P(BeforeReading, TypingIsStoredBeforeACommandReadsTheProject) {
    const bool fails = GetParam();
    addProject("P1");
    const ArdvelPtr first = addTask("P1", "1", "First", 1, "Old step");
    ArdvelsWindow* w = openProject("P1");
    clickTask("1");
    typeInto(w->Editor(0), " and more");
    (*m_ui)->clear();
    if (fails)
        DatabaseMethods::DB->SetFailAfter(0);
    w->_ReportsStandard_Action();
    // Disarms the failure, so that none is left for the database reads below.
    DatabaseMethods::DB->SetFailAfter(-1);
    if (fails) {
        ASSERT_EQ((*m_ui)->messages().size(), 1);
        EXPECT_TRUE((*m_ui)->lastMessage().contains("does not hold your latest changes"));
        EXPECT_TRUE(w->TextHasChanged);
        EXPECT_EQ(storedText(first->avTaskID, "workStep"), "Old step"); // as the fixture stored it
        // Gives up the typed text, so that a later close finds no changes to store.
        w->TextHasChanged = false;
    } else {
        EXPECT_TRUE((*m_ui)->messages().isEmpty()) << (*m_ui)->lastMessage().toStdString();
        EXPECT_FALSE(w->TextHasChanged);
        EXPECT_EQ(plainOf(storedText(first->avTaskID, "workStep")), "Old step and more");
    }
}

INSTANTIATE_TEST_SUITE_P(Writes, BeforeReading, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Failing" : "Working"; });

// Another program (one that ignores the file's hold, or on a shared disk) changes the shown task's
// row while the person types: their save asks, and neither text is lost until they choose.
struct ChangedElsewhereCase {
    const char* name;
    Button answer;
    // The characters in the first task's row after the answer, whether kept plain or as styled
    // text.
    const char* storedAfter;
    // What the editor shows for the first task: checked at once if the selection stayed, or after
    // coming back to it if it moved on.
    const char* shownAfter;
    bool movesOn;
};

// Named in a log as in the test's name.
void PrintTo(const ChangedElsewhereCase& c, std::ostream* os) {
    *os << c.name;
}

class ChangedElsewhere : public MainWindowFixture, public ::testing::WithParamInterface<ChangedElsewhereCase> {};

TEST_P(ChangedElsewhere, ASaveAsksAndKeepsBothTextsUntilThePersonChooses) {
    const ChangedElsewhereCase& c = GetParam();
    addProject("P1");
    const ArdvelPtr first = addTask("P1", "1", "First", 1, "Old step");
    addTask("P1", "2", "Second", 1);
    ArdvelsWindow* w = openProject("P1");
    clickTask("1");
    typeInto(w->Editor(0), " and mine");
    {
        // The task was loaded and edited before this write, so the window's idea of the stored
        // text is out of date when it saves. The block closes the second connection before the
        // click.
        fw::Database other(dbPath());
        ASSERT_TRUE(other.Connect());
        ASSERT_TRUE(other.SQLExecute(QStringLiteral("UPDATE Ardvel SET workStep = ? WHERE avTaskID = ?"),
                                     {ProtectedText::Store(QStringLiteral("Their step")), first->avTaskID}));
        ASSERT_TRUE(other.Commit());
    }
    (*m_ui)->clear();
    // Filled while the dialog is open. It shows that the row still held "Their step" when the
    // question was asked, so nothing was overwritten before the answer.
    QString storedWhileAsked;
    (*m_ui)->onDialog(
        [&](const fw::MessageDialogSpec&) { storedWhileAsked = storedText(first->avTaskID, "workStep"); });
    (*m_ui)->answerDialog(c.answer);
    clickTask("2");

    ASSERT_EQ((*m_ui)->requests().size(), 1);
    const fw::MessageDialogSpec& asked = (*m_ui)->requests().front().dialog;
    EXPECT_TRUE(asked.message.contains("\"1 First\"")) << asked.message.toStdString();
    EXPECT_TRUE(asked.message.contains(QDir::toNativeSeparators(dbPath()))) << asked.message.toStdString();
    EXPECT_EQ(asked.actionCaption, "Keep Mine");
    EXPECT_EQ(asked.alternateCaption, "Keep Stored");
    EXPECT_EQ(storedWhileAsked, "Their step");
    const QString stored = storedText(first->avTaskID, "workStep");
    // Keep Mine makes the window write styled XML, while the other answers leave the plain "Their
    // step" in place, so the stored form decides how it is read.
    EXPECT_EQ(stored.startsWith("<?xml") ? plainOf(stored) : stored, c.storedAfter);
    EXPECT_EQ(w->priorNodeAV == ArdvelsWindow::ArdvelOf(nodeByReference("2")), c.movesOn);
    if (!c.movesOn) {
        EXPECT_EQ(w->Editor(0)->toPlainText(), c.shownAfter);
        EXPECT_TRUE(w->TextHasChanged); // asked again at the next selection or the close
        w->TextHasChanged = false;
    } else {
        // Coming back loads the first task again, which shows that the window took over the chosen
        // text and not just the row.
        clickTask("1");
        EXPECT_EQ(w->Editor(0)->toPlainText(), c.shownAfter);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ChangedElsewhere,
    ::testing::Values(ChangedElsewhereCase{"KeepMine", Button::Action, "Old step and mine", "Old step and mine", true},
                      ChangedElsewhereCase{"KeepStored", Button::Alternate, "Their step", "Their step", true},
                      ChangedElsewhereCase{"Cancel", Button::Cancel, "Their step", "Old step and mine", false}),
    [](const auto& info) { return std::string(info.param.name); });
