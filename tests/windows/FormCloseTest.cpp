// Every form that holds typed input asks before a close drops it, whichever way it is closed, and
// closes at once when nothing was typed. Save stores, Discard closes without storing, Cancel keeps
// the form with its input.
#include "tests/mainwindow/MainWindowFixture.h"

#include "framework/SessionEnd.h"
#include "framework/database/DatabaseRecord.h"
#include "projects/PrefsWindow.h"
#include "projects/wWizard2.h"
#include "projects/wWizard3.h"
#include "records/FindingStore.h"
#include "records/FindingWindow.h"
#include "records/NoteStore.h"
#include "records/NoteWindow.h"
#include "records/RenameTabWindow.h"
#include "records/RenameTaskWindow.h"
#include "users/AssignWindow.h"
#include "users/CellListBox.h"
#include "users/ChangePasswordWindow.h"
#include "users/UserManWindow.h"
#include "users/UserStore.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTextEdit>
#include <QWindow>

namespace {

using Button = fw::MessageDialogSpec::Button;

// Gives the first column of the first row, counted from 1. A failed query or one without rows
// gives an empty value, which reads as "", 0 or false, so a check on stored input then says that
// nothing was stored.
QVariant value(const QString& sql) {
    auto rows = DatabaseMethods::DB->SQLSelect(sql);
    return rows && rows->RecordCount() > 0 ? rows->IdxField(1).Value() : QVariant();
}

// setText raises textChanged but not textEdited, so a form must follow the former, or compare its
// fields, to notice this typing.
void setLine(fw::Window* w, const char* field, const QString& text) {
    w->Control<QLineEdit>(QLatin1String(field))->setText(text);
}

struct Form {
    // Becomes part of the test's name, so it must be unique and hold only letters and digits.
    const char* name;
    // Opens the form as its caller does (filled, shown, not waited for).
    std::function<fw::Window*()> open;
    // Must leave the form with unsaved input that is complete enough to be saved, since the same
    // typing serves the Save, Discard and Cancel cases.
    std::function<void(fw::Window*)> type;
    const char* closeButton; // its own Close or Cancel; null: it has none
    // When false, Escape is expected to do nothing at all: no question, and the form stays open
    // with its input.
    bool escapeCloses;
    QString asked; // the question's message
    // What Save left: the input stored, or handed to the dialog's caller.
    std::function<bool(fw::Window*)> stored;
};

// The cases hold pointers into this table. The checks with group_concat join all rows into one
// text, so they also fail if Save stores the input twice: "Till counted,Till counted" is not "Till
// counted".
const Form kForms[] = {
    {"NoteNew", [] { return NoteWindow::Shared(); },
     [](fw::Window* w) { static_cast<NoteWindow*>(w)->NoteEditField()->setPlainText("Till counted"); }, "BevelButton1",
     false, "The note you typed has not been saved.",
     [](fw::Window*) { return value("SELECT group_concat(note) FROM Note").toString() == "Till counted"; }},
    {"NoteStored",
     [] {
         NoteStore::Note n{DatabaseMethods::av->avTaskID, "P1",         NoteStore::UnassignedCreator(), "Cash",
                           "2024-03-01 10:00:00",         "First count"};
         // The note is written and then looked up again, so the form is filled from the database's
         // own record, as a stored note would be.
         EXPECT_TRUE(NoteStore::Insert(*DatabaseMethods::DB, n).ok());
         NoteWindow* w = NoteWindow::Shared();
         const auto stored =
             NoteStore::Find(*DatabaseMethods::DB, {n.noteDate, n.avName, n.noteCreator, "P1", n.avTaskID});
         EXPECT_TRUE(stored) << "the note was not found again";
         // The expectation above only reports a miss and carries on, so the result is tested again
         // before it is dereferenced.
         if (stored)
             w->LoadStored(*stored);
         return w;
     },
     [](fw::Window* w) { static_cast<NoteWindow*>(w)->CheckBoxReviewed()->setChecked(true); }, "BevelButton1", false,
     "Your changes to this note have not been saved.",
     [](fw::Window*) { return value("SELECT reviewNote FROM Note").toBool(); }},
    {"FindingNew", [] { return FindingWindow::OpenNew(); },
     [](fw::Window* w) {
         // The title is what the final check reads back; the reference is typed along with it so
         // that the finding has both when it is saved.
         setLine(w, "FindingTitleEditField", "Till short");
         setLine(w, "FindingReferenceEditField", "F-1");
     },
     "BevelButton1", true, "The finding you typed has not been saved.",
     [](fw::Window*) { return value("SELECT group_concat(findingTitle) FROM Finding").toString() == "Till short"; }},
    {"FindingStored",
     [] {
         FindingStore::Finding f;
         f.avTaskID = DatabaseMethods::av->avTaskID;
         f.projectID = "P1";
         f.findingReference = "F-2";
         f.findingTitle = "Late deposits";
         // Both dates take the same value, so neither is left empty in the stored finding.
         f.findingDate = f.targetDate = "2024-03-01";
         EXPECT_TRUE(FindingStore::Insert(*DatabaseMethods::DB, f).ok());
         FindingWindow* w = FindingWindow::Shared();
         const auto stored = FindingStore::Find(*DatabaseMethods::DB, f.avTaskID, "F-2", "P1");
         EXPECT_TRUE(stored) << "the finding was not found again";
         if (stored)
             w->LoadStored(*stored);
         w->SetUpdateMode(true);
         return w;
     },
     [](fw::Window* w) { static_cast<FindingWindow*>(w)->FindingDetailEditField()->setPlainText("Three days late"); },
     "BevelButton1", true, "Your changes to this finding have not been saved.",
     [](fw::Window*) { return value("SELECT findingDetail FROM Finding").toString() == "Three days late"; }},
    {"UserManager",
     [] {
         auto* w = new UserManWindow();
         // Starts a new user, whose empty fields the next step types into. Until then the form
         // must report nothing unsaved, which the untyped cases confirm.
         w->bbAddUser_Action();
         return w;
     },
     [](fw::Window* w) {
         setLine(w, "FirstNameEditField", "Bob");
         setLine(w, "LastNameEditField", "Stone");
         setLine(w, "LoginIDEditField", "bob");
     },
     "BevelButton1", false, "The new user you typed has not been saved.",
     [](fw::Window*) { return value("SELECT count(*) FROM Users WHERE loginName = 'bob'").toInt() == 1; }},
    {"TaskAssignments",
     [] {
         auto* w = new AssignWindow();
         w->show();
         // Row 0 is Ann Hill, the user the fixture adds. A user chosen alone does not yet count as
         // unsaved input; choosing the task in the next step does, and row 1 there is "2 Sales",
         // as the question names it.
         w->List("UserListBox")->SetListIndex(0);
         return w;
     },
     [](fw::Window* w) { static_cast<AssignWindow*>(w)->List("TasksListBox")->SetListIndex(1); }, nullptr, false,
     "The assignment of task \"2 Sales\" to Ann Hill has not been added.",
     [](fw::Window*) { return value("SELECT count(*) FROM Assignments WHERE loginName = 'ann'").toInt() == 1; }},
    {"ChangeTaskName",
     [] {
         RenameTaskWindow* w = RenameTaskWindow::Shared();
         // The current name is filled in as part of opening and so must not count as typed input.
         w->CurrentNameEditField()->setText("Cash");
         return w;
     },
     [](fw::Window* w) { setLine(w, "NewNameEditField", "Petty cash"); }, "CancelRenameButton", true,
     "The new task name you typed has not been applied.",
     [](fw::Window* w) {
         // This dialog stores nothing itself: after Save it is hidden and keeps the new name for
         // its caller to read. A form still visible has not handed its input over, and one already
         // deleted arrives here as null.
         return w && !w->isVisible() && static_cast<RenameTaskWindow*>(w)->NewNameEditField()->text() == "Petty cash";
     }},
    {"RenameTabs",
     [] {
         RenameTabWindow* w = RenameTabWindow::Shared();
         // The four labels start as "Step 1" to "Step 4". Only the second is then typed over, so a
         // single changed label must be enough to bring the question.
         for (int n = 1; n <= 4; ++n)
             w->NewLabelEditField(n)->setText(QStringLiteral("Step %1").arg(n));
         return w;
     },
     [](fw::Window* w) { setLine(w, "NewLabelEditField2", "Testing"); }, "PushButton2", true,
     "The tab labels you typed have not been applied.",
     [](fw::Window* w) {
         // As with the task name, Save means a hidden form that still holds the typed label.
         return w && !w->isVisible() && static_cast<RenameTabWindow*>(w)->NewLabelEditField(2)->text() == "Testing";
     }},
    {"Preferences", [] { return PrefsWindow::Shared(); },
     [](fw::Window* w) { setLine(w, "DBFilePathEditField", "file:///srv/audit/ArdvelsDB.rsd"); }, "PushButton5", true,
     "The database location you typed has not been stored.",
     [](fw::Window*) {
         return value("SELECT fileLocation FROM DBPreferences").toString() == "file:///srv/audit/ArdvelsDB.rsd";
     }},
    {"ChangePassword",
     [] {
         // Set before the form is opened, and it names the fixture's user, whose row the final
         // check reads.
         Security::currentUser = "ann";
         return ChangePasswordWindow::Shared();
     },
     [](fw::Window* w) {
         // The current password has to be the one the fixture stored for this user, and the new
         // one is typed twice alike, or Save would have nothing valid to store.
         setLine(w, "CurrentPWEditField", "pw");
         setLine(w, "NewPWEditField", "new pw");
         setLine(w, "ConfirmPWEditField", "new pw");
     },
     "PushButton2", true, "Your password has not been changed.",
     [](fw::Window*) {
         // The column holds a verifier and not the typed text, so the expected value is made by
         // the same function.
         return value("SELECT password FROM Users WHERE loginName = 'ann'").toString() == UserStore::Verifier("new pw");
     }},
    {"ProjectWizard", [] { return wWizard2::Shared(); },
     [](fw::Window* w) {
         setLine(w, "efProjectName", "Desk Ltd");
         setLine(w, "efProjectID", "DESK1");
     },
     "BevelButton2", false, "The project you typed has not been created.",
     [](fw::Window*) { return value("SELECT count(*) FROM Projects WHERE projectID = 'DESK1'").toInt() == 1; }},
    {"WizardAreas", [] { return wWizard3::Shared(); }, [](fw::Window* w) { setLine(w, "efFirstArea", "Payroll"); },
     "BevelButton2", false, "The audit areas you typed have not been written as tasks.",
     [](fw::Window*) { return value("SELECT count(*) FROM Ardvel WHERE projectID = 'P1'").toInt() > 2; }},
};

// PrintTo uses these values as indexes into its names, so the order here and there must agree; the
// same goes for the answers below.
enum class Way { TitleBar, Escape, OwnButton };
// None: nothing typed, so nothing may be asked.
enum class Answer { None, Save, Discard, Cancel };

struct Case {
    const Form* form;
    Way way;
    Answer answer;
};

// GoogleTest finds this by its name and the type's namespace when it prints a parameter, and the
// test names are built from it too, for example NoteNew_TitleBar_Untyped.
void PrintTo(const Case& c, std::ostream* os) {
    static const char* ways[] = {"TitleBar", "Escape", "OwnButton"};
    static const char* answers[] = {"Untyped", "Save", "Discard", "Cancel"};
    *os << c.form->name << '_' << ways[int(c.way)] << '_' << answers[int(c.answer)];
}

// Three ways times four answers give 12 cases for a form, and 8 for one without a button of its
// own. Eleven forms with a button and one without make 140.
std::vector<Case> allCases() {
    std::vector<Case> cases;
    for (const Form& f : kForms)
        for (Way way : {Way::TitleBar, Way::Escape, Way::OwnButton})
            for (Answer answer : {Answer::None, Answer::Save, Answer::Discard, Answer::Cancel})
                if (way != Way::OwnButton || f.closeButton)
                    cases.push_back({&f, way, answer});
    return cases;
}

// A project of two tasks, the first selected, and a user.
class FormFixture : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        // A fatal failure in the base set-up only returns from that function, so it has to be
        // looked for here before its database and window are used.
        if (HasFatalFailure())
            return;
        addProject("P1");
        addTask("P1", "1", "Cash", 1);
        // With this the project has two tasks, and the check of the wizard's audit areas counts on
        // that: it takes more than 2 rows for P1 as proof that an area was written.
        addTask("P1", "2", "Sales", 1);
        fw::DatabaseRecord user;
        for (const auto& [column, text] : {std::pair{"firstName", "Ann"},
                                           {"lastName", "Hill"},
                                           {"loginName", "ann"},
                                           {"userID", "ann"},
                                           {"role", "Administrator"}})
            user.Column(QLatin1String(column), QLatin1String(text));
        // Stored as a verifier so that the password form can accept "pw" as this user's current
        // password.
        user.Column(QStringLiteral("password"), UserStore::Verifier(QStringLiteral("pw")));
        ASSERT_TRUE(DatabaseMethods::DB->InsertRecord(QStringLiteral("Users"), user));
        ASSERT_TRUE(DatabaseMethods::DB->Commit());
        ASSERT_NE(openProject("P1"), nullptr);
        window()->show();
        // Comes after the project is open and shown. The stored note and finding in the table take
        // their task ID from DatabaseMethods::av and so need a task to be current.
        clickTask("1");
    }
    fw::ScriptedUiServices& ui() { return **m_ui; }

    // The form must already be shown, because a widget has a platform window to close only once
    // that has been created. The button name is read only for OwnButton, and allCases leaves that
    // way out for forms without one.
    static void close(fw::Window* w, Way way, const char* button) {
        switch (way) {
        case Way::TitleBar:
            // The window manager's close (the title bar's x, Alt+F4) arrives as the platform window's close.
            w->windowHandle()->close();
            break;
        case Way::Escape: {
            // Pressed in the form's first field, from where the key reaches the window.
            QWidget* target = w;
            // Only fields placed directly on the form are looked at, and the first that is enabled
            // and writable gets the key. Without such a field the key goes to the form itself.
            for (QLineEdit* field : w->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly))
                if (field->isEnabled() && !field->isReadOnly()) {
                    target = field;
                    break;
                }
            QTest::keyClick(target, Qt::Key_Escape);
            break;
        }
        case Way::OwnButton:
            w->Control<QAbstractButton>(QLatin1String(button))->click();
            break;
        }
        // A form that closes through deleteLater is deleted only when such events are delivered,
        // and processEvents does not do that here. Sending them now lets the callers' QPointers
        // turn null before they are checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QStringList questions() {
        QStringList asked;
        // A question about unsaved input is known by its Discard button, so other messages, such
        // as one about a failed save, are not counted.
        for (const auto& r : (*m_ui)->requests())
            if (r.kind == "MessageDialog" && r.dialog.alternateCaption == "Discard")
                asked << r.dialog.message;
        return asked;
    }
};

class FormClose : public FormFixture, public ::testing::WithParamInterface<Case> {};
class ProjectClose : public FormFixture {};

} // namespace

TEST_P(FormClose, AsksExactlyWhenTypedInputWouldBeLost) {
    const Case c = GetParam();
    // Turns null if closing deletes the form, so the checks afterwards can tell a deleted form
    // from one that is merely hidden.
    QPointer<fw::Window> w = c.form->open();
    ASSERT_TRUE(w);
    // Some entries of the table only build their form, and showing one that is already visible
    // changes nothing.
    w->show();
    QCoreApplication::processEvents();
    if (c.answer != Answer::None)
        c.form->type(w);
    // Stops the test if the form misjudges its own state, since every expectation below rests on
    // it.
    ASSERT_EQ(w->HasUnsavedInput(), c.answer != Answer::None);
    // When nothing was typed the scripted answer is Cancel, so a question asked by mistake would
    // also keep the form open and fail the check on visibility.
    const Button button = c.answer == Answer::Save      ? Button::Action
                          : c.answer == Answer::Discard ? Button::Alternate
                                                        : Button::Cancel;
    ui().answerDialog(button);
    // Drops the requests recorded while the form was opened and filled, so that questions() sees
    // only those of the close.
    ui().clear();

    close(w, c.way, c.form->closeButton);

    const bool closes = c.way != Way::Escape || c.form->escapeCloses;
    // For a form that ignores Escape, pressing it with typed input gives closes false, hence asks
    // false and staysOpen true, and nothing may be stored whatever answer was prepared.
    const bool asks = closes && c.answer != Answer::None;
    EXPECT_EQ(questions(), asks ? QStringList{c.form->asked} : QStringList{});
    const bool staysOpen = !closes || (asks && c.answer == Answer::Cancel);
    // A deleted form counts as closed just like a hidden one.
    EXPECT_EQ(w && w->isVisible(), staysOpen);
    if (staysOpen && w) {
        EXPECT_EQ(w->HasUnsavedInput(), c.answer != Answer::None);
    }
    // Checked for every answer, not just Save: after Discard, Cancel or an untyped close the input
    // must not be found stored. The form may be gone by now, so the table's checks can receive
    // null.
    EXPECT_EQ(c.form->stored(w), asks && c.answer == Answer::Save);
    // A form left open, as after Cancel, would carry its input into later tests where the same
    // shared form is used again.
    if (w)
        w->CloseWithoutAsking();
}

INSTANTIATE_TEST_SUITE_P(EveryForm, FormClose, ::testing::ValuesIn(allCases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::ostringstream name;
                             PrintTo(info.param, &name);
                             return name.str();
                         });

// The project's window closes its forms: it asks for each form's typed input once, before anything
// closes; going back keeps the project open, and an answer is not asked again when the form closes.
TEST_F(ProjectClose, AsksOnceForAFormsTypedInput) {
    // Cancel has to come first, since it leaves the project window open for the second round,
    // while Discard closes it.
    for (const Button answer : {Button::Cancel, Button::Alternate}) {
        SCOPED_TRACE(answer == Button::Cancel ? "Cancel" : "Discard");
        // Gone after the first answer, which should have kept it: the second has nothing to close.
        if (!window()) {
            ADD_FAILURE() << "the project window is gone";
            break;
        }
        auto* assign = new AssignWindow();
        assign->show();
        assign->List("UserListBox")->SetListIndex(0);
        // User and task together make the unsaved assignment, as in the table's TaskAssignments
        // entry.
        assign->List("TasksListBox")->SetListIndex(1);
        const QPointer<AssignWindow> form(assign);
        ui().clear();
        ui().answerDialog(answer);
        window()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Exactly one: none would mean the input was dropped in silence, and two that the form
        // asked again after the project window already had.
        EXPECT_EQ(questions().size(), 1);
        const bool back = answer == Button::Cancel;
        EXPECT_EQ(window() != nullptr && window()->isVisible(), back);
        EXPECT_EQ(form && form->isVisible(), back);
        // After Cancel the form is still open with its input. It is put away here so that the
        // second round meets only the form it makes itself.
        if (form)
            form->CloseWithoutAsking();
    }
    // Going back and discarding both store nothing, so the table is still empty after the two
    // rounds.
    EXPECT_EQ(value("SELECT count(*) FROM Assignments").toInt(), 0);
}

// At the session's end nobody answers: each form's typed input is stored through its own save, and
// the forms give way to the quit without a question.
TEST_F(ProjectClose, TheSessionsEndStoresTypedForms) {
    QPointer<fw::Window> note = NoteWindow::Shared();
    note->show();
    static_cast<NoteWindow*>(note.data())->NoteEditField()->setPlainText("Till counted");
    bool quit = false;
    // The hook stands in for quitting the program: it notes that it was called and closes the
    // project window, which would bring up the question if the note were still unsaved.
    SessionEnd::ResetForTests({[&] {
                                   quit = true;
                                   window()->close();
                               },
                               {}});
    ui().clear();
    SessionEnd::Run(SessionEnd::Cause::Signal);
    // Has the closed forms really deleted, so that the check on the note below sees the final
    // state.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(quit);
    EXPECT_EQ(questions(), QStringList{});
    // The joined text equals the typed one only if the note was stored exactly once.
    EXPECT_EQ(value("SELECT group_concat(note) FROM Note").toString(), "Till counted");
    EXPECT_FALSE(note && note->isVisible());
    // The hook refers to this test's local variables, so it is removed before they go out of
    // scope.
    SessionEnd::ResetForTests();
}
