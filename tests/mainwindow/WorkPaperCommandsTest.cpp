/*
 * Runs the toolbar's text and sign-off commands on a real project and checks what reaches the
 * database. The style and clipboard tests select text in an editor, run a command, select another
 * task, close the window and open the project again, so they judge the stored text and not what
 * the editor still held. The sign-off tests choose a row of the Status menu and compare the stored
 * signer, the button and the message. Most cases are rows of parameter tables; role, user and
 * scripted answers are set before the command that depends on them.
 */
#include "TaskWindowFixture.h"

#include "framework/Text.h"
#include "mainwindow/WorkPaperEditor.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPushButton>
#include <QTabWidget>
#include <QTextCharFormat>
#include <QTextCursor>
#include <ostream>

namespace {

// Gives a parameterized test the name from its table row. GoogleTest accepts letters, digits and
// underscores there, and the names within one suite must be unique.
template <class Case> std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

// Task 1 holds "Plain words" in its first work-step editor; task 2 is there to select afterwards.
class WorkPaperCommands : public TaskWindowFixture {
protected:
    ArdvelsWindow* openOnTaskOne() {
        addProject("P1");
        one = addTask("P1", "1", "One", 1, "Plain words");
        addTask("P1", "2", "Two", 1);
        ArdvelsWindow* w = openProject("P1");
        // Keyboard focus goes to the active window, so the window is activated and pending events
        // are handled before a test selects text in an editor.
        w->activateWindow();
        QCoreApplication::processEvents();
        clickTask("1");
        return w;
    }
    // Gives the editor the keyboard focus and selects characters [from, to) of its text.
    void select(int i, int from, int to) {
        // The editor's own tab brings it forward first.
        window()->Control<QTabWidget>(i < 4 ? "TabPanel1" : "TabPanel2")->setCurrentIndex(i % 4);
        // The index runs over both panels: 0 to 3 are the tabs of the first and 4 to 7 those of
        // the second, so editor 5 is tab 5 % 4 = 1 of TabPanel2.
        WorkPaperEditor* editor = window()->Editor(i);
        editor->setFocus();
        QCoreApplication::processEvents();
        QTextCursor c(editor->document());
        // The first call sets the anchor and the second moves the cursor away from it. With from
        // equal to to, the selection is empty and the cursor just stands there.
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        editor->setTextCursor(c);
    }
    // Task 1 as the next open shows it, once task 2 was selected and the window closed.
    WorkPaperEditor* reopenedTaskOne() {
        // Leaving the task comes first, because the tests are about the text being stored when
        // another task is selected. The returned editor belongs to the new window; pointers to the
        // closed one must not be used afterwards.
        clickTask("2");
        closeWindow();
        ArdvelsWindow* w = openProject("P1");
        clickTask("1");
        return w->Editor(0);
    }
    // Qt gives the format of the character before the position: in "Plain words", position 3 tells
    // about the "a" and position 9 about the "r".
    static QTextCharFormat formatAt(const QTextEdit* editor, int position) {
        QTextCursor c(editor->document());
        c.setPosition(position);
        return c.charFormat();
    }
    ArdvelPtr one;
};

// One style command and how to recognise its result. The predicate must be false for plain text
// too, since the test also applies it to a word that was not selected.
struct StyleCase {
    const char* name;
    int index;
    const char* row; // Size menu row, or null
    std::function<bool(const QTextCharFormat&)> styled;
};

// Named in a log as in the test's name.
void PrintTo(const StyleCase& c, std::ostream* os) {
    *os << c.name;
}

class StyleCommand : public WorkPaperCommands, public ::testing::WithParamInterface<StyleCase> {};

} // namespace

TEST_P(StyleCommand, IsStoredWhenAnotherTaskIsSelected) {
    const StyleCase& c = GetParam();
    ArdvelsWindow* w = openOnTaskOne();
    ASSERT_TRUE(w->Editor(0)->isActiveWindow());
    // Selects "Plain", characters 0 to 4, and leaves " words" as it was.
    select(0, 0, 5);
    // Scripted beforehand so that the answer is ready when the Color case needs it; the other
    // cases run with the same setting.
    ui().answerColor(QColor(Qt::red));
    // A case with a row goes through the item's menu, as Size24 does with "24"; the others press
    // the button itself.
    c.row ? toolbarRow(c.index, c.row) : toolbar(c.index);
    EXPECT_TRUE(w->TextHasChanged);
    WorkPaperEditor* shown = reopenedTaskOne();
    EXPECT_EQ(shown->toPlainText(), "Plain words");
    // Position 3 lies in the styled word and position 9 in the untouched one, so a command that
    // styled the whole text would fail as well.
    EXPECT_TRUE(c.styled(formatAt(shown, 3)));
    EXPECT_FALSE(c.styled(formatAt(shown, 9)));
    EXPECT_TRUE(ui().messages().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Commands, StyleCommand,
    ::testing::Values(
        StyleCase{"Bold", 9, nullptr, [](const QTextCharFormat& f) { return f.fontWeight() >= QFont::Bold; }},
        StyleCase{"Italics", 10, nullptr, [](const QTextCharFormat& f) { return f.fontItalic(); }},
        StyleCase{"Underline", 11, nullptr, [](const QTextCharFormat& f) { return f.fontUnderline(); }},
        StyleCase{"Size24", 8, "24", [](const QTextCharFormat& f) { return int(f.fontPointSize()) == 24; }},
        StyleCase{"Color", 12, nullptr,
                  [](const QTextCharFormat& f) { return f.foreground().color() == QColor(Qt::red); }}),
    caseName<StyleCase>);

namespace {

// One clipboard command, the editor it acts on and the texts expected after a reopen. For editor 0
// the result stands in shown, and pasted has to be empty, because the test takes a text in pasted
// as a sign of change.
struct ClipboardCase {
    const char* name;
    const char* role;
    int index;
    int editor;         // the editor that has the focus
    int from, to;       // its selection
    const char* shown;  // task 1's first editor at the next open
    const char* pasted; // the text the chosen editor shows at the next open
};

// Named in a log as in the test's name.
void PrintTo(const ClipboardCase& c, std::ostream* os) {
    *os << c.name;
}

class ClipboardCommand : public WorkPaperCommands, public ::testing::WithParamInterface<ClipboardCase> {};

} // namespace

TEST_P(ClipboardCommand, ChangesMarkTheWorkPaper) {
    const ClipboardCase& c = GetParam();
    Security::currentRole = c.role;
    ArdvelsWindow* w = openOnTaskOne();
    // A known text for the Paste case. Its trailing space must survive storing and reopening too.
    QGuiApplication::clipboard()->setText("Clipped ");
    select(c.editor, c.from, c.to);
    // A reviewer's editor does not raise its focus flag even though select gave it the focus.
    EXPECT_EQ(*w->FocusFlag(c.editor), QString(c.role) != "Reviewer");
    toolbar(c.index);
    // Derived from the expected texts: Cut leaves "words" and Paste adds "Clipped ", so both count
    // as changes, while Copy and the reviewer's Cut leave "Plain words" and an empty text, so the
    // flag must stay false.
    const bool changed = QString(c.shown) != "Plain words" || QString(c.pasted) != "";
    EXPECT_EQ(w->TextHasChanged, changed);
    clickTask("2");
    closeWindow();
    w = openProject("P1");
    clickTask("1");
    EXPECT_EQ(w->Editor(0)->toPlainText(), c.shown);
    // Editor 0 was compared with shown just above; pasted says nothing about it.
    if (c.editor != 0) {
        EXPECT_EQ(w->Editor(c.editor)->toPlainText(), c.pasted);
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, ClipboardCommand,
                         ::testing::Values(ClipboardCase{"Cut", "", 15, 0, 0, 6, "words", ""},
                                           ClipboardCase{"Copy", "", 14, 0, 0, 6, "Plain words", ""},
                                           ClipboardCase{"PasteIntoTheFocusedEditor", "", 16, 3, 0, 0, "Plain words",
                                                         "Clipped "},
                                           // A reviewer's editors are read-only, for the toolbar too.
                                           ClipboardCase{"CutByReviewer", "Reviewer", 15, 0, 0, 6, "Plain words", ""}),
                         caseName<ClipboardCase>);

TEST_F(WorkPaperCommands, CopyPutsTheSelectionOnTheClipboard) {
    openOnTaskOne();
    // Emptied first, so that a text left by an earlier test cannot make this one pass.
    QGuiApplication::clipboard()->clear();
    select(0, 6, 11);
    toolbar(14);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "words");
}

namespace {

// One attempt to sign off: who signs, what was stored before, and what the database, the button
// and the message must say afterwards. An empty storedPreparer means that the task is not yet
// prepared, and an empty message that none may appear.
struct SignOffCase {
    const char* name;
    const char* role;
    const char* user;
    const char* storedPreparer; // before the sign-off
    const char* row;
    bool failingWrite;
    const char* column;   // the stage's user column
    const char* expected; // its value afterwards
    const char* caption;  // the button's, empty while hidden; "<now>" for the moment's text
    const char* message;
};

// Named in a log as in the test's name.
void PrintTo(const SignOffCase& c, std::ostream* os) {
    *os << c.name;
}

class SignOff : public TaskWindowFixture, public ::testing::WithParamInterface<SignOffCase> {};

} // namespace

TEST_P(SignOff, StoresTheSignerAndThenShowsTheButton) {
    const SignOffCase& c = GetParam();
    Security::currentRole = c.role;
    Security::currentUser = c.user;
    addProject("P1");
    const ArdvelPtr one = addTask("P1", "1", "One", 1);
    // Written straight to the database before the window opens, so the window meets a task that
    // someone has already prepared.
    if (*c.storedPreparer) {
        ASSERT_TRUE(DatabaseMethods::DB->SQLExecute(
            "UPDATE Ardvel SET prepareUser = ?, prepareDate = '2024-01-02 10:00:00' WHERE avTaskID = ?",
            {c.storedPreparer, one->avTaskID}));
    }
    if (c.failingWrite) {
        // The trigger makes SQLite abort updates of the table with this text, which the test then
        // expects in the message. It must come after the stored preparer, whose own update it
        // would abort.
        ASSERT_TRUE(DatabaseMethods::DB->SQLExecute(
            "CREATE TRIGGER noSignOff BEFORE UPDATE ON Ardvel BEGIN SELECT RAISE(ABORT, 'signing is locked'); END"));
    }
    ArdvelsWindow* w = openProject("P1");
    clickTask("1");
    auto* button = w->Control<QPushButton>("SignOffBevelButton");
    // A hidden button counts as an empty caption, so one string covers both its visibility and its
    // text.
    const QString before = button->isHidden() ? QString() : button->text();
    toolbarRow(2, c.row);

    EXPECT_EQ(value(QString("SELECT %1 FROM Ardvel WHERE avTaskID = ?").arg(c.column), {one->avTaskID}), c.expected);
    const QString caption = QString(c.caption) == "<now>" ? fw::SQLDateTime(fw::Now()) : QString(c.caption);
    // An empty caption in the table stands for "unchanged": a refused or failed sign-off must
    // leave the button as it was, whether hidden or showing an earlier signer.
    EXPECT_EQ(button->isHidden() ? QString() : button->text(), caption.isEmpty() ? before : caption);
    EXPECT_TRUE(ui().lastMessage().contains(c.message)) << ui().lastMessage().toStdString();
    // Each text contains the empty string, so the check above proves nothing for cases without a
    // message; these must have produced none at all.
    if (!*c.message) {
        EXPECT_TRUE(ui().messages().isEmpty());
    }
    EXPECT_EQ(DatabaseMethods::av->avTaskID, one->avTaskID);
}

// Without a user, "NonAuthUser" is stored and the button shows the time instead of a name; with
// the user ann, both hold "ann". For a review, bob may sign what ann prepared, but ann may not
// sign her own work.
INSTANTIATE_TEST_SUITE_P(
    Cases, SignOff,
    ::testing::Values(
        SignOffCase{"NoLoginPrepares", "", "", "", "Prepared", false, "prepareUser", "NonAuthUser", "<now>", ""},
        SignOffCase{"EditorPrepares", "Editor", "ann", "", "Prepared", false, "prepareUser", "ann", "ann", ""},
        SignOffCase{"ReviewerMayNotPrepare", "Reviewer", "rita", "", "Prepared", false, "prepareUser", "", "",
                    "You are currently logged into this project as a reviewer."},
        SignOffCase{"AnotherUserReviews", "Editor", "bob", "ann", "Reviewed", false, "reviewUser", "bob", "bob", ""},
        SignOffCase{"PreparerMayNotReview", "Editor", "ann", "ann", "Reviewed", false, "reviewUser", "", "",
                    "The current user is the same as the preparing user, or the task has not yet been marked as "
                    "prepared."},
        SignOffCase{"FailedWriteLeavesTheButton", "", "", "", "Prepared", true, "prepareUser", "", "",
                    "signing is locked"}),
    caseName<SignOffCase>);

TEST_F(TaskWindowFixture, SignOffNeedsASelectedTask) {
    addProject("P1");
    addTask("P1", "1", "One", 1);
    openProject("P1");
    // No task was clicked after opening, so the command has nothing to sign. It must say so once
    // and leave the table without a signer.
    toolbarRow(2, "Prepared");
    EXPECT_EQ(ui().messages(), QStringList{"Please select a task prior to performing sign-off"});
    EXPECT_EQ(count("SELECT count(*) FROM Ardvel WHERE prepareUser IS NOT NULL"), 0);
}

// The strip takes no clicks, yet its dot must keep the stage's colour rather than Qt's disabled grey.
TEST_F(TaskWindowFixture, TheInertSignOffStripKeepsTheDotsColour) {
    addProject("P1");
    addTask("P1", "1", "One", 1);
    ArdvelsWindow* w = openProject("P1");
    clickTask("1");
    toolbarRow(2, "Prepared");
    auto* button = w->Control<QPushButton>("SignOffBevelButton");
    // The colour check below is meaningful only if the sign-off has brought the button up.
    ASSERT_FALSE(button->isHidden());
    EXPECT_FALSE(button->isEnabled());
    const QImage shown = button->grab().toImage();
    int coloured = 0;
    // Counts the pixels with a strong colour. Saturation runs from 0 to 255 and is 0 for grey, so
    // a dot drawn in grey would add nothing and the count would stay at or below 10.
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            coloured += QColor(shown.pixel(x, y)).hsvSaturation() > 120;
    EXPECT_GT(coloured, 10);
    // Qt draws a disabled button from the Disabled colour group, so that group has to hold the
    // same text colour as the Active one.
    EXPECT_EQ(button->palette().color(QPalette::Disabled, QPalette::ButtonText),
              button->palette().color(QPalette::Active, QPalette::ButtonText));
}
