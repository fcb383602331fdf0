// Text typed into a work paper the database no longer takes from here (another copy took over its
// lock file): the close asks to keep it beside the database, the session's end keeps it unasked, and
// the next start offers it. A file opened read-only took no typing, so nothing is asked there.
#include "MainWindowFixture.h"

#include "app/store/InputRecoveryFile.h"
#include "framework/SessionEnd.h"
#include "mainwindow/RecoveredInputOffer.h"
#include "mainwindow/WorkPaperAutosave.h"
#include "mainwindow/WorkPaperEditor.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QTextCursor>

using namespace std::chrono_literals;
using Button = fw::MessageDialogSpec::Button;

namespace {

// Passed to RefuseWrites as the reason, and looked for again in the question the person is asked.
const QString kRefusal = QStringLiteral("Another program (process 4242 on this computer) has opened the database "
                                        "since its lock file was removed, so nothing more is saved into it from here.");

// The three Close values differ in the answer given to the question. SessionEnd ends by a signal
// while writes are refused; DatabaseGone does so while the database calls fail.
enum class End { CloseKeep, CloseDiscard, CloseCancel, SessionEnd, DatabaseGone };

// After the way of ending, the flags give the expected outcome: whether the question appears,
// whether the text lands in the recovery file and whether the window is gone.
struct Case {
    const char* name;
    End end;
    bool refusedAtOpen; // the file was read-only from its open: the editors took no typing
    bool asked;
    bool kept;
    bool closes;
};

class LostHold : public MainWindowFixture, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        // Quitting closes the window, so the session's end also runs through the window's own
        // close.
        SessionEnd::ResetForTests({.quit = [this] { window()->close(); }, .closeNow = {}});
        // An hour is far longer than a test, so no autosave comes between the typing and the
        // ending.
        WorkPaperAutosave::SetPause(1h);
        // The keeper reads DB and projectID when it is called, not when it is set, so it writes
        // beside whichever database is open at that time.
        InputRecovery::SetKeeper([](const InputRecovery::RecoveredInput& input) {
            return InputRecoveryFile::Add(*DatabaseMethods::DB, DatabaseMethods::projectID, input);
        });
        addProject("P1");
        m_first = addTask("P1", "1", "First", 1, "Old step");
        addTask("P1", "2", "Second", 1);
    }
    // The keeper, the pause and the session hooks outlive the fixture object. They are reset
    // before the base class takes down what they use, or the next test would inherit them.
    void TearDown() override {
        InputRecovery::SetKeeper({});
        WorkPaperAutosave::SetPause(WorkPaperAutosave::kDefaultPause);
        SessionEnd::ResetForTests();
        MainWindowFixture::TearDown();
    }
    // Picks the question by its action button, so other dialogs do not count.
    QStringList keepQuestions() {
        QStringList asked;
        for (const auto& r : (*m_ui)->requests())
            if (r.kind == "MessageDialog" && r.dialog.actionCaption == "Keep for Next Start")
                asked << r.dialog.message;
        return asked;
    }
    ArdvelPtr m_first;
};

} // namespace

TEST_P(LostHold, TypedTextIsKeptBesideTheDatabaseAndOfferedAtTheNextStart) {
    const Case c = GetParam();
    ArdvelsWindow* w = openProject("P1");
    // Refused before the task is selected, so the editors open read-only and the keys below change
    // nothing. In the other cases the refusal comes only after the typing.
    if (c.refusedAtOpen)
        DatabaseMethods::DB->RefuseWrites(kRefusal);
    clickTask("1");
    w->Editor(0)->setFocus();
    w->Editor(0)->moveCursor(QTextCursor::End);
    QTest::keyClicks(w->Editor(0), " and mine");
    if (c.end == End::DatabaseGone)
        DatabaseMethods::DB->SetFailAfter(0);
    else if (!c.refusedAtOpen)
        DatabaseMethods::DB->RefuseWrites(kRefusal);
    (*m_ui)->clear();

    switch (c.end) {
    case End::CloseKeep:
    case End::CloseDiscard:
    case End::CloseCancel:
        (*m_ui)->answerDialog(c.end == End::CloseKeep      ? Button::Action
                              : c.end == End::CloseDiscard ? Button::Alternate
                                                           : Button::Cancel);
        // The answer is queued beforehand because the question is asked from within close().
        w->close();
        break;
    case End::SessionEnd:
    case End::DatabaseGone:
        SessionEnd::Run(SessionEnd::Cause::Signal);
        break;
    }
    // Failing calls are switched off again, as the checks below read the database.
    DatabaseMethods::DB->SetFailAfter(-1);

    const QStringList asked = keepQuestions();
    ASSERT_EQ(asked.size(), c.asked ? 1 : 0);
    if (c.asked) {
        EXPECT_TRUE(asked[0].contains("cannot be stored in the database")) << asked[0].toStdString();
        EXPECT_TRUE(asked[0].contains(kRefusal)) << asked[0].toStdString();
    }
    // The pointer is tested first because it may be null once the window has closed.
    EXPECT_EQ(DatabaseMethods::w != nullptr && window()->isVisible(), !c.closes);
    if (!c.closes) {
        // Let go of the text: a window left open would write it into the next test's database.
        (*m_ui)->answerDialog(Button::Alternate);
        w->close();
        ASSERT_FALSE(DatabaseMethods::w != nullptr && window()->isVisible());
    }
    // However the window ended, the typed words must not have reached the task's row.
    EXPECT_EQ(storedText(m_first->avTaskID, "workStep").contains("and mine"), false);
    const std::vector<InputRecoveryFile::Entry> kept = InputRecoveryFile::Read(*DatabaseMethods::DB);
    ASSERT_EQ(kept.size(), c.kept ? 1u : 0u);
    if (!c.kept)
        return;
    EXPECT_EQ(kept[0].input.form, "Work Paper");
    EXPECT_EQ(kept[0].input.task, "1 First");
    // The entry holds the editor's whole text, the old step included, and not just the words
    // added.
    EXPECT_TRUE(kept[0].input.text.contains("Old step and mine")) << kept[0].input.text.toStdString();

    // The next start: Copy puts it on the clipboard and takes it out of the file.
    SessionEnd::ResetForTests();
    (*m_ui)->clear();
    (*m_ui)->answerDialog(Button::Cancel);
    // Button::Cancel, queued above, is the answer that copies in this dialog.
    RecoveredInputOffer::Offer();
    ASSERT_EQ((*m_ui)->requests().size(), 1);
    EXPECT_EQ((*m_ui)->requests()[0].dialog.title, "Recovered Input");
    EXPECT_TRUE((*m_ui)->requests()[0].dialog.message.contains("\"Work Paper\" for the task \"1 First\""))
        << (*m_ui)->requests()[0].dialog.message.toStdString();
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains("Old step and mine"));
    // The entry is taken out once copied, so a further start would not offer it again.
    EXPECT_TRUE(InputRecoveryFile::Read(*DatabaseMethods::DB).empty());
}

// ReadOnlyFromItsOpen queues the same answer as CloseKeeps, yet expects no question and no entry,
// since nothing could be typed. The two session cases expect an entry without a question, even
// when the database calls fail.
INSTANTIATE_TEST_SUITE_P(Cases, LostHold,
                         ::testing::Values(Case{"CloseKeeps", End::CloseKeep, false, true, true, true},
                                           Case{"CloseDiscards", End::CloseDiscard, false, true, false, true},
                                           Case{"CloseCancelled", End::CloseCancel, false, true, false, false},
                                           Case{"SessionEndKeepsUnasked", End::SessionEnd, false, false, true, true},
                                           Case{"SessionEndOverAGoneDatabase", End::DatabaseGone, false, false, true,
                                                true},
                                           Case{"ReadOnlyFromItsOpen", End::CloseKeep, true, false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });
