// Every form that holds typed input asks before a close drops it, whichever way it is closed, and
// closes at once when nothing was typed. Save stores, Discard closes without storing, Cancel keeps
// the form with its input.
#include "tests/mainwindow/MainWindowFixture.h"

#include "app/store/InputRecoveryFile.h"
#include "framework/SessionEnd.h"
#include "framework/controls/DateControl.h"
#include "framework/database/DatabaseRecord.h"
#include "mainwindow/RecoveredInputOffer.h"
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
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTextEdit>
#include <QWindow>

namespace {

using Button = fw::MessageDialogSpec::Button;

QVariant value(const QString& sql) {
    auto rows = DatabaseMethods::DB->SQLSelect(sql);
    return rows && rows->RecordCount() > 0 ? rows->IdxField(1).Value() : QVariant();
}

void setLine(fw::Window* w, const char* field, const QString& text) {
    w->Control<QLineEdit>(QLatin1String(field))->setText(text);
}

// Selects the second task and sets the assignment's end date; the user is selected already.
void setUpAssignment(AssignWindow* w) {
    w->List("TasksListBox")->SetListIndex(1);
    w->DateControl2()->SetDateValue(w->DateControl1()->DateValue().addDays(14));
}

struct Form {
    const char* name;
    // Opens the form as its caller does (filled, shown, not waited for).
    std::function<fw::Window*()> open;
    std::function<void(fw::Window*)> type;
    const char* closeButton; // its own Close or Cancel; null: it has none
    bool escapeCloses;
    QString asked; // the question's message
    // What Save left: the input stored, or handed to the dialog's caller.
    std::function<bool(fw::Window*)> stored;
};

const Form kForms[] = {
    {"NoteNew", [] { return NoteWindow::Shared(); },
     [](fw::Window* w) { static_cast<NoteWindow*>(w)->NoteEditField()->setPlainText("Till counted"); }, "BevelButton1",
     true, "The note you typed has not been saved.",
     [](fw::Window*) { return value("SELECT group_concat(note) FROM Note").toString() == "Till counted"; }},
    {"NoteStored",
     [] {
         NoteStore::Note n{DatabaseMethods::av->avTaskID, "P1",         NoteStore::UnassignedCreator(), "Cash",
                           "2024-03-01 10:00:00",         "First count"};
         EXPECT_TRUE(NoteStore::Insert(*DatabaseMethods::DB, n).ok());
         NoteWindow* w = NoteWindow::Shared();
         const auto stored =
             NoteStore::Find(*DatabaseMethods::DB, {n.noteDate, n.avName, n.noteCreator, "P1", n.avTaskID});
         EXPECT_TRUE(stored) << "the note was not found again";
         if (stored)
             w->LoadStored(*stored);
         return w;
     },
     [](fw::Window* w) { static_cast<NoteWindow*>(w)->CheckBoxReviewed()->setChecked(true); }, "BevelButton1", true,
     "Your changes to this note have not been saved.",
     [](fw::Window*) { return value("SELECT reviewNote FROM Note").toBool(); }},
    {"FindingNew", [] { return FindingWindow::OpenNew(); },
     [](fw::Window* w) {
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
         w->bbAddUser_Action();
         return w;
     },
     [](fw::Window* w) {
         setLine(w, "FirstNameEditField", "Bob");
         setLine(w, "LastNameEditField", "Stone");
         setLine(w, "LoginIDEditField", "bob");
     },
     "BevelButton1", true, "The new user you typed has not been saved.",
     [](fw::Window*) { return value("SELECT count(*) FROM Users WHERE loginName = 'bob'").toInt() == 1; }},
    {"TaskAssignments",
     [] {
         auto* w = new AssignWindow();
         w->show();
         w->List("UserListBox")->SetListIndex(0);
         return w;
     },
     [](fw::Window* w) { setUpAssignment(static_cast<AssignWindow*>(w)); }, nullptr, false,
     "The assignment of task \"2 Sales\" to Ann Hill has not been added.",
     [](fw::Window*) { return value("SELECT count(*) FROM Assignments WHERE loginName = 'ann'").toInt() == 1; }},
    {"ChangeTaskName",
     [] {
         RenameTaskWindow* w = RenameTaskWindow::Shared();
         w->CurrentNameEditField()->setText("Cash");
         return w;
     },
     [](fw::Window* w) { setLine(w, "NewNameEditField", "Petty cash"); }, "CancelRenameButton", true,
     "The new task name you typed has not been applied.",
     [](fw::Window* w) {
         return w && !w->isVisible() && static_cast<RenameTaskWindow*>(w)->NewNameEditField()->text() == "Petty cash";
     }},
    {"RenameTabs",
     [] {
         RenameTabWindow* w = RenameTabWindow::Shared();
         for (int n = 1; n <= 4; ++n)
             w->NewLabelEditField(n)->setText(QStringLiteral("Step %1").arg(n));
         return w;
     },
     [](fw::Window* w) { setLine(w, "NewLabelEditField2", "Testing"); }, "PushButton2", true,
     "The tab labels you typed have not been applied.",
     [](fw::Window* w) {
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
         Security::currentUser = "ann";
         return ChangePasswordWindow::Shared();
     },
     [](fw::Window* w) {
         setLine(w, "CurrentPWEditField", "pw");
         setLine(w, "NewPWEditField", "new pw");
         setLine(w, "ConfirmPWEditField", "new pw");
     },
     "PushButton2", true, "Your password has not been changed.",
     [](fw::Window*) {
         return value("SELECT password FROM Users WHERE loginName = 'ann'").toString() == UserStore::Verifier("new pw");
     }},
    {"ProjectWizard", [] { return wWizard2::Shared(); },
     [](fw::Window* w) {
         setLine(w, "efProjectName", "Desk Ltd");
         setLine(w, "efProjectID", "DESK1");
     },
     "BevelButton2", true, "The project you typed has not been created.",
     [](fw::Window*) { return value("SELECT count(*) FROM Projects WHERE projectID = 'DESK1'").toInt() == 1; }},
    {"WizardAreas", [] { return wWizard3::Shared(); }, [](fw::Window* w) { setLine(w, "efFirstArea", "Payroll"); },
     "BevelButton2", true, "The audit areas you typed have not been written as tasks.",
     [](fw::Window*) { return value("SELECT count(*) FROM Ardvel WHERE projectID = 'P1'").toInt() > 2; }},
};

enum class Way { TitleBar, Escape, OwnButton };
// None: nothing typed, so nothing may be asked.
enum class Answer { None, Save, Discard, Cancel };

struct Case {
    const Form* form;
    Way way;
    Answer answer;
};

void PrintTo(const Case& c, std::ostream* os) {
    static const char* ways[] = {"TitleBar", "Escape", "OwnButton"};
    static const char* answers[] = {"Untyped", "Save", "Discard", "Cancel"};
    *os << c.form->name << '_' << ways[int(c.way)] << '_' << answers[int(c.answer)];
}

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
        if (HasFatalFailure())
            return;
        addProject("P1");
        addTask("P1", "1", "Cash", 1);
        addTask("P1", "2", "Sales", 1);
        fw::DatabaseRecord user;
        for (const auto& [column, text] : {std::pair{"firstName", "Ann"},
                                           {"lastName", "Hill"},
                                           {"loginName", "ann"},
                                           {"userID", "ann"},
                                           {"role", "Administrator"}})
            user.Column(QLatin1String(column), QLatin1String(text));
        user.Column(QStringLiteral("password"), UserStore::Verifier(QStringLiteral("pw")));
        ASSERT_TRUE(DatabaseMethods::DB->InsertRecord(QStringLiteral("Users"), user));
        ASSERT_TRUE(DatabaseMethods::DB->Commit());
        ASSERT_NE(openProject("P1"), nullptr);
        window()->show();
        clickTask("1");
    }
    fw::ScriptedUiServices& ui() { return **m_ui; }

    static void close(fw::Window* w, Way way, const char* button) {
        switch (way) {
        case Way::TitleBar:
            // The window manager's close (the title bar's x, Alt+F4) arrives as the platform window's close.
            w->windowHandle()->close();
            break;
        case Way::Escape: {
            // Pressed in the form's first field, from where the key reaches the window.
            QWidget* target = w;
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
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QStringList questions() {
        QStringList asked;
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
    QPointer<fw::Window> w = c.form->open();
    ASSERT_TRUE(w);
    w->show();
    QCoreApplication::processEvents();
    if (c.answer != Answer::None)
        c.form->type(w);
    ASSERT_EQ(w->HasUnsavedInput(), c.answer != Answer::None);
    const Button button = c.answer == Answer::Save      ? Button::Action
                          : c.answer == Answer::Discard ? Button::Alternate
                                                        : Button::Cancel;
    ui().answerDialog(button);
    ui().clear();

    close(w, c.way, c.form->closeButton);

    const bool closes = c.way != Way::Escape || c.form->escapeCloses;
    const bool asks = closes && c.answer != Answer::None;
    EXPECT_EQ(questions(), asks ? QStringList{c.form->asked} : QStringList{});
    const bool staysOpen = !closes || (asks && c.answer == Answer::Cancel);
    EXPECT_EQ(w && w->isVisible(), staysOpen);
    if (staysOpen && w) {
        EXPECT_EQ(w->HasUnsavedInput(), c.answer != Answer::None);
    }
    EXPECT_EQ(c.form->stored(w), asks && c.answer == Answer::Save);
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
        setUpAssignment(assign);
        const QPointer<AssignWindow> form(assign);
        ui().clear();
        ui().answerDialog(answer);
        window()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(questions().size(), 1);
        const bool back = answer == Button::Cancel;
        EXPECT_EQ(window() != nullptr && window()->isVisible(), back);
        EXPECT_EQ(form && form->isVisible(), back);
        if (form)
            form->CloseWithoutAsking();
    }
    EXPECT_EQ(value("SELECT count(*) FROM Assignments").toInt(), 0);
}

// At the session's end nobody answers: each form's typed input is stored through its own save, and
// the forms give way to the quit without a question.
TEST_F(ProjectClose, TheSessionsEndStoresTypedForms) {
    QPointer<fw::Window> note = NoteWindow::Shared();
    note->show();
    static_cast<NoteWindow*>(note.data())->NoteEditField()->setPlainText("Till counted");
    bool quit = false;
    SessionEnd::ResetForTests({[&] {
                                   quit = true;
                                   window()->close();
                               },
                               {}});
    ui().clear();
    SessionEnd::Run(SessionEnd::Cause::Signal);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(quit);
    EXPECT_EQ(questions(), QStringList{});
    EXPECT_EQ(value("SELECT group_concat(note) FROM Note").toString(), "Till counted");
    EXPECT_FALSE(note && note->isVisible());
    SessionEnd::ResetForTests();
}

namespace {

// A form typed into when the session ends, and what the database and the recovery file hold after.
struct EndForm {
    const char* name;
    std::function<fw::Window*()> open;
    std::function<void(fw::Window*)> type;
    const char* query; // its answer is the same as before the session end unless stored is set
    QVariant stored;   // what the database holds afterwards; null: what it held before
    QStringList kept;  // texts the recovery file keeps; empty: no entry
};

const EndForm kEndForms[] = {
    {"FindingWithoutReference",
     [] { return FindingWindow::OpenNew(); },
     [](fw::Window* w) {
         setLine(w, "FindingTitleEditField", "Till short");
         static_cast<FindingWindow*>(w)->FindingDetailEditField()->setPlainText("Three days late");
     },
     "SELECT count(*) FROM Finding",
     {},
     {"Till short", "Three days late"}},
    {"Note",
     [] { return NoteWindow::Shared(); },
     [](fw::Window* w) { static_cast<NoteWindow*>(w)->NoteEditField()->setPlainText("Till counted"); },
     "SELECT group_concat(note) FROM Note",
     "Till counted",
     {}},
    {"NewUser",
     [] {
         auto* w = new UserManWindow();
         w->bbAddUser_Action();
         return w;
     },
     [](fw::Window* w) {
         setLine(w, "FirstNameEditField", "Bob");
         setLine(w, "LastNameEditField", "Stone");
         setLine(w, "LoginIDEditField", "bob");
         setLine(w, "PasswordEditField", "s3cret");
     },
     "SELECT group_concat(loginName) FROM Users ORDER BY loginName",
     "ann,bob",
     {}},
    {"UserWithTakenLogin",
     [] {
         auto* w = new UserManWindow();
         w->bbAddUser_Action();
         return w;
     },
     [](fw::Window* w) {
         setLine(w, "FirstNameEditField", "Bob");
         setLine(w, "LastNameEditField", "Stone");
         setLine(w, "LoginIDEditField", "ann");
         setLine(w, "PasswordEditField", "s3cret");
     },
     "SELECT count(*) FROM Users",
     {},
     {"Bob", "Stone"}},
    {"PreferencesHalfTyped",
     [] { return PrefsWindow::Shared(); },
     [](fw::Window* w) { setLine(w, "DBFilePathEditField", "/srv/audit/wo"); },
     "SELECT group_concat(fileLocation) FROM DBPreferences",
     {},
     {}},
    {"ChangePasswordHalfTyped",
     [] {
         Security::currentUser = "ann";
         return ChangePasswordWindow::Shared();
     },
     [](fw::Window* w) {
         setLine(w, "CurrentPWEditField", "pw");
         setLine(w, "NewPWEditField", "s3cret");
     },
     "SELECT password FROM Users WHERE loginName = 'ann'",
     {},
     {}},
};

struct EndCase {
    SessionEnd::Cause cause;
    const EndForm* form;
};

void PrintTo(const EndCase& c, std::ostream* os) {
    *os << (c.cause == SessionEnd::Cause::Signal ? "Signal_" : "LostDisplay_") << c.form->name;
}

std::vector<EndCase> endCases() {
    std::vector<EndCase> cases;
    for (const SessionEnd::Cause cause : {SessionEnd::Cause::Signal, SessionEnd::Cause::LostDisplay})
        for (const EndForm& f : kEndForms)
            cases.push_back({cause, &f});
    return cases;
}

class SessionEndForms : public FormFixture, public ::testing::WithParamInterface<EndCase> {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        InputRecovery::SetKeeper([](const InputRecovery::RecoveredInput& input) {
            return InputRecoveryFile::Add(*DatabaseMethods::DB, DatabaseMethods::projectID, input);
        });
    }
    void TearDown() override {
        InputRecovery::SetKeeper({});
        SessionEnd::ResetForTests();
        FormFixture::TearDown();
    }
    static QByteArray bytesOf(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

} // namespace

// Signals (SIGTERM, SIGHUP, SIGINT) and a broken display end the session alike: work is stored,
// input its own save refuses is kept beside the database and offered at the next start, and settings
// nobody confirmed change nothing. No password reaches a file.
TEST_P(SessionEndForms, StoresWorkKeepsWhatItCannotStoreAndDropsSettings) {
    const EndCase c = GetParam();
    const QVariant before = value(c.form->query);
    QPointer<fw::Window> w = c.form->open();
    w->show();
    QCoreApplication::processEvents();
    c.form->type(w);
    ASSERT_TRUE(w->HasUnsavedInput());
    int ends = 0;
    const auto end = [&] {
        ++ends;
        window()->close();
    };
    SessionEnd::ResetForTests({end, end});
    ui().clear();
    SessionEnd::Run(c.cause);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(ends, 1);
    EXPECT_EQ(questions(), QStringList{});
    EXPECT_FALSE(w && w->isVisible());
    EXPECT_EQ(value(c.form->query), c.form->stored.isNull() ? before : c.form->stored);
    const std::vector<InputRecoveryFile::Entry> kept = InputRecoveryFile::Read(*DatabaseMethods::DB);
    ASSERT_EQ(kept.size(), c.form->kept.isEmpty() ? 0u : 1u);
    const QString recoveryFile = InputRecoveryFile::PathBeside(DatabaseMethods::DB->DatabaseFile());
    EXPECT_FALSE(bytesOf(recoveryFile).contains("s3cret"));
    EXPECT_FALSE(bytesOf(dbPath()).contains("s3cret"));
    if (kept.empty())
        return;
    for (const QString& text : c.form->kept) {
        EXPECT_TRUE(kept[0].input.text.contains(text)) << kept[0].input.text.toStdString();
        EXPECT_FALSE(bytesOf(recoveryFile).contains(text.toUtf8()));
    }
    EXPECT_FALSE(kept[0].input.text.contains("s3cret"));
    EXPECT_EQ(kept[0].input.form, w ? w->windowTitle() : kept[0].input.form);

    // The next start offers it; Discard lets it go.
    SessionEnd::ResetForTests();
    ui().clear();
    ui().answerDialog(Button::Alternate);
    ASSERT_NE(openProject("P1"), nullptr);
    QTRY_VERIFY(!ui().requests().isEmpty());
    ASSERT_EQ(ui().requests().size(), 1);
    EXPECT_EQ(ui().requests()[0].dialog.title, "Recovered Input");
    EXPECT_TRUE(ui().requests()[0].dialog.message.contains(kept[0].input.form));
    EXPECT_TRUE(InputRecoveryFile::Read(*DatabaseMethods::DB).empty());
}

INSTANTIATE_TEST_SUITE_P(EveryEnd, SessionEndForms, ::testing::ValuesIn(endCases()),
                         [](const ::testing::TestParamInfo<EndCase>& info) {
                             std::ostringstream name;
                             PrintTo(info.param, &name);
                             return name.str();
                         });
// Picking a user and a task in the lists sets nothing up: the window closes without a question, and
// nothing is added. A date the person set does ask.
TEST_F(ProjectClose, TaskAssignmentsAsksOnlyOnceADateWasSet) {
    for (const bool dateSet : {false, true}) {
        auto* assign = new AssignWindow();
        assign->show();
        assign->List("UserListBox")->SetListIndex(0);
        assign->List("TasksListBox")->SetListIndex(1);
        if (dateSet)
            assign->DateControl1()->SetDateValue(assign->DateControl1()->DateValue().addDays(-3));
        const QPointer<AssignWindow> form(assign);
        ui().clear();
        ui().answerDialog(Button::Alternate);
        close(assign, Way::TitleBar, nullptr);
        EXPECT_EQ(questions().size(), dateSet ? 1 : 0);
        EXPECT_FALSE(form && form->isVisible());
        if (form)
            form->CloseWithoutAsking();
    }
    EXPECT_EQ(value("SELECT count(*) FROM Assignments").toInt(), 0);
}
