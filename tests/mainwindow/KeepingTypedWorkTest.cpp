// What a person typed into a work paper and nobody saved: stored once typing pauses and when the
// session ends, kept when another program deleted its task; after Delete Task the editors take none.
#include "MainWindowFixture.h"

#include "app/store/AVMethods.h"
#include "app/store/ProtectedText.h"
#include "app/store/StyledText.h"
#include "framework/SessionEnd.h"
#include "mainwindow/WorkPaperAutosave.h"
#include "mainwindow/WorkPaperEditor.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QTest>
#include <QTextCursor>
#include <ostream>

using namespace std::chrono_literals;
using Button = fw::MessageDialogSpec::Button;

namespace {

void typeInto(WorkPaperEditor* editor, const QString& text) {
    editor->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor, text);
}

enum class Elsewhere { Nothing, Changed, Deleted };

class KeepingTypedWork : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        SessionEnd::ResetForTests({.quit = [this] { ++m_quits; }, .closeNow = {}});
        // Long enough that no pause ends unless a test says so.
        WorkPaperAutosave::SetPause(1h);
        addProject("P1");
        m_first = addTask("P1", "1", "First", 1, "Old step");
        addTask("P1", "2", "Second", 1, "Second step");
    }
    void TearDown() override {
        WorkPaperAutosave::SetPause(WorkPaperAutosave::kDefaultPause);
        SessionEnd::ResetForTests();
        MainWindowFixture::TearDown();
    }

    // The work step as stored, styled text or not.
    QString stepOf(const QString& avTaskID) const {
        const QString stored = storedText(avTaskID, "workStep");
        const std::optional<StyledText> styled =
            stored.startsWith("<?xml") ? AVMethods::LoadStyledText(stored) : std::nullopt;
        return styled ? styled->Text() : stored;
    }

    void actElsewhere(Elsewhere what) {
        if (what == Elsewhere::Nothing)
            return;
        fw::Database other(dbPath());
        ASSERT_TRUE(other.Connect());
        ASSERT_TRUE(what == Elsewhere::Deleted
                        ? other.SQLExecute("DELETE FROM Ardvel WHERE avTaskID = ?", {m_first->avTaskID})
                        : other.SQLExecute("UPDATE Ardvel SET workStep = ? WHERE avTaskID = ?",
                                           {ProtectedText::Store("Their step"), m_first->avTaskID}));
        ASSERT_TRUE(other.Commit());
    }

    QString taskIDOf(const QString& reference) const {
        auto rs = DatabaseMethods::DB->SQLSelect("SELECT avTaskID FROM Ardvel WHERE avReference = ?", {reference});
        if (!rs || rs->RecordCount() == 0)
            return {};
        rs->MoveFirst();
        return rs->IdxField(1).StringValue();
    }

    ArdvelPtr m_first;
    int m_quits = 0;
};

} // namespace

TEST_F(KeepingTypedWork, APauseInTypingStoresTheWorkPaperAndLeavesTheEditorAsItWas) {
    ArdvelsWindow* w = openProject("P1");
    clickTask("1");
    WorkPaperEditor* editor = w->Editor(0);
    editor->setFocus();
    typeInto(editor, " and more");
    QCoreApplication::processEvents();
    EXPECT_TRUE(w->AutosavePending());
    EXPECT_EQ(stepOf(m_first->avTaskID), "Old step");

    WorkPaperAutosave::SetPause(10ms);
    typeInto(editor, "!");
    const int cursor = editor->textCursor().position();
    QWidget* focused = QApplication::focusWidget();
    QTRY_COMPARE(stepOf(m_first->avTaskID), QString("Old step and more!"));

    EXPECT_FALSE(w->TextHasChanged);
    EXPECT_EQ(editor->textCursor().position(), cursor);
    EXPECT_EQ(QApplication::focusWidget(), focused);
    EXPECT_TRUE(editor->document()->isUndoAvailable());
    EXPECT_TRUE((*m_ui)->messages().isEmpty()) << (*m_ui)->lastMessage().toStdString();
    EXPECT_TRUE((*m_ui)->requests().isEmpty());
}

TEST_F(KeepingTypedWork, AFailedStoreAfterAPauseIsToldOnceAndTheTextStaysMarked) {
    ArdvelsWindow* w = openProject("P1");
    clickTask("1");
    WorkPaperAutosave::SetPause(10ms);
    for (const char* typed : {" one", " two"}) {
        DatabaseMethods::DB->SetFailAfter(0);
        typeInto(w->Editor(0), typed);
        QTRY_VERIFY(!w->AutosavePending());
        DatabaseMethods::DB->SetFailAfter(-1);
    }
    ASSERT_EQ((*m_ui)->messages().size(), 1);
    EXPECT_TRUE((*m_ui)->lastMessage().contains("\"1 First\"")) << (*m_ui)->lastMessage().toStdString();
    EXPECT_TRUE(w->TextHasChanged);
    EXPECT_EQ(stepOf(m_first->avTaskID), "Old step");
}

TEST_F(KeepingTypedWork, APauseDuringALongCommandStoresOnlyOnceTheCommandIsOver) {
    ArdvelsWindow* w = openProject("P1");
    clickTask("1");
    WorkPaperAutosave::SetPause(10ms);
    // What a long command shows while it lets timers run (fw::BusyScope).
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    typeInto(w->Editor(0), " and more");
    QTest::qWait(100);
    EXPECT_EQ(stepOf(m_first->avTaskID), "Old step");
    EXPECT_TRUE(w->AutosavePending());
    QGuiApplication::restoreOverrideCursor();
    QTRY_COMPARE(stepOf(m_first->avTaskID), QString("Old step and more"));
}

// The session ends (a signal) while the person's text is unsaved: it is stored without a question,
// whatever another program did to the row meanwhile, and then the program quits.
struct SessionEndCase {
    const char* name;
    Elsewhere elsewhere;
    const char* storedFirst; // the task's own row afterwards
    const char* newTask;     // the work step of a task 3 stored beside it; empty: none
};

// Named in a log as in the test's name.
void PrintTo(const SessionEndCase& c, std::ostream* os) {
    *os << c.name;
}

class SessionEnding : public KeepingTypedWork, public ::testing::WithParamInterface<SessionEndCase> {};

TEST_P(SessionEnding, StoresTheTypedTextWithoutAskingAndQuits) {
    const SessionEndCase& c = GetParam();
    ArdvelsWindow* w = openProject("P1");
    clickTask("1");
    typeInto(w->Editor(0), " and mine");
    actElsewhere(c.elsewhere);

    SessionEnd::Run(SessionEnd::Cause::Signal);

    EXPECT_TRUE((*m_ui)->requests().isEmpty());
    EXPECT_EQ(m_quits, 1);
    EXPECT_FALSE(w->TextHasChanged);
    EXPECT_EQ(stepOf(m_first->avTaskID), c.storedFirst);
    const QString third = taskIDOf("3");
    EXPECT_EQ(third.isEmpty() ? QString() : stepOf(third), c.newTask);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SessionEnding,
    ::testing::Values(SessionEndCase{"RowAsRead", Elsewhere::Nothing, "Old step and mine", ""},
                      SessionEndCase{"RowChangedElsewhere", Elsewhere::Changed, "Their step", "Old step and mine"},
                      SessionEndCase{"RowDeletedElsewhere", Elsewhere::Deleted, "Old step and mine", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeepingTypedWork, AfterDeleteTaskTheEditorsAreEmptyAndTakeNoTypingUntilATaskIsSelected) {
    ArdvelsWindow* w = openProject("P1");
    clickTask("2");
    typeInto(w->Editor(4), "Counted");
    (*m_ui)->answerDialog(Button::Action); // the task holds texts: delete all the same
    w->_ProjectDeleteTask_Action();
    ASSERT_EQ(taskIDOf("2"), QString());

    for (int i = 0; i < WorkPaperEditors::Count(); ++i) {
        EXPECT_TRUE(w->Editor(i)->document()->isEmpty()) << i;
        EXPECT_TRUE(w->Editor(i)->isReadOnly()) << i;
    }
    typeInto(w->Editor(0), "lost");
    EXPECT_TRUE(w->Editor(0)->document()->isEmpty());
    EXPECT_FALSE(w->TextHasChanged);
    EXPECT_EQ(w->priorNodeAV, nullptr);

    clickTask("1");
    EXPECT_FALSE(w->Editor(0)->isReadOnly());
    EXPECT_EQ(w->Editor(0)->toPlainText(), "Old step");
}

// Another program deleted the task while the person typed on it: the next selection says so and
// keeps the text the way they choose.
struct DeletedCase {
    const char* name;
    Button answer;
    const char* stored; // the task's row afterwards
    bool movesOn;
    bool onClipboard;
};

// Named in a log as in the test's name.
void PrintTo(const DeletedCase& c, std::ostream* os) {
    *os << c.name;
}

class DeletedElsewhere : public KeepingTypedWork, public ::testing::WithParamInterface<DeletedCase> {};

TEST_P(DeletedElsewhere, TheTypedTextIsKeptThePersonsWay) {
    const DeletedCase& c = GetParam();
    ArdvelsWindow* w = openProject("P1");
    clickTask("1");
    typeInto(w->Editor(0), " and mine");
    actElsewhere(Elsewhere::Deleted);
    QGuiApplication::clipboard()->clear();
    (*m_ui)->answerDialog(c.answer);
    clickTask("2");

    ASSERT_EQ((*m_ui)->requests().size(), 1);
    const fw::MessageDialogSpec& asked = (*m_ui)->requests().front().dialog;
    EXPECT_TRUE(asked.message.contains("\"1 First\"")) << asked.message.toStdString();
    EXPECT_TRUE(asked.message.contains(QDir::toNativeSeparators(dbPath()))) << asked.message.toStdString();
    EXPECT_EQ(asked.actionCaption, "Store Again");
    EXPECT_EQ(asked.alternateCaption, "Copy to Clipboard");
    EXPECT_EQ(stepOf(m_first->avTaskID), c.stored);
    EXPECT_EQ(w->priorNodeAV == ArdvelsWindow::ArdvelOf(nodeByReference("2")), c.movesOn);
    const QString clipboard = QGuiApplication::clipboard()->text();
    EXPECT_EQ(clipboard.contains("1 First") && clipboard.contains("Old step and mine"), c.onClipboard)
        << clipboard.toStdString();
    if (!c.movesOn) {
        EXPECT_EQ(w->Editor(0)->toPlainText(), "Old step and mine");
        EXPECT_TRUE(w->TextHasChanged); // asked again at the next selection or the close
        w->TextHasChanged = false;
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, DeletedElsewhere,
                         ::testing::Values(DeletedCase{"StoreAgain", Button::Action, "Old step and mine", true, false},
                                           DeletedCase{"CopyToClipboard", Button::Alternate, "<no row>", true, true},
                                           DeletedCase{"Cancel", Button::Cancel, "<no row>", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });
