/*
 * Drives the password prompt and the encrypt/decrypt window as a user would, with synthetic keys
 * and clicks, against a working database holding one project. The fixture records messages and
 * dialogs in place of a user reading them, and the tests compare these with the password file on
 * disk and the AVEncrypt flag. That flag is shared state: it decides what Apply does, so tests
 * that encrypt set it before pressing the button. Prompt answers have to be queued before the call
 * that waits for them.
 */
#include "../store/StoreFixture.h"
#include "app/dialogs/DatabaseConnectUi.h"
#include "app/dialogs/wEncryptAV.h"
#include "app/dialogs/wEncryptDBAV.h"
#include "app/store/ProjectHandler.h"
#include "app/store/avEncryptDecrypt.h"
#include "framework/testing/ScriptedUiServices.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace DatabaseMethods;

namespace {

// The expected state of one named control. For a line edit the text entry is not compared, and
// password matters for line edits alone.
struct ControlCase {
    const char* name;
    QRect rect;
    const char* text;
    bool password;
};

// Looks each control up by name and checks its geometry, then whatever suits its kind: the caption
// of a label or button, or emptiness and echo mode for a line edit. A missing control ends this
// helper, not the test that called it.
void expectControls(fw::Window& w, std::initializer_list<ControlCase> cases) {
    for (const ControlCase& c : cases) {
        QWidget* control = w.Control(QLatin1String(c.name));
        ASSERT_NE(control, nullptr) << c.name;
        EXPECT_EQ(control->geometry(), c.rect) << c.name;
        if (auto* label = qobject_cast<QLabel*>(control)) {
            EXPECT_EQ(label->text(), QString::fromUtf8(c.text)) << c.name;
        }
        if (auto* button = qobject_cast<QPushButton*>(control)) {
            EXPECT_EQ(button->text(), QString::fromUtf8(c.text)) << c.name;
        }
        if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            EXPECT_TRUE(edit->text().isEmpty()) << c.name;
            EXPECT_EQ(edit->echoMode() == QLineEdit::Password, c.password) << c.name;
        }
    }
}

class EncryptionWindows : public StoreFixture {
protected:
    // The base fixture has to be ready before the database is made. Project P1 is the row read
    // back later to prove that a reconnected database is readable.
    void SetUp() override {
        StoreFixture::SetUp();
        createWorkingDatabase();
        ASSERT_TRUE(ProjectHandler().AddProject(QStringLiteral("P1"), QStringLiteral("Project")));
    }
    // Closes windows that a test left open or abandoned on a failed assertion, so they cannot leak
    // into the next test.
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<fw::Window*>(w))
                w->close();
        // No event loop runs here, so deletions queued by closing are carried out by hand, before
        // the base fixture is taken down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        StoreFixture::TearDown();
    }

    // While the prompt waits, types into it and either applies or closes it.
    static void answerPromptLater(const QString& text, bool apply) {
        // A zero timer fires only once events are processed, which happens inside the prompt's own
        // wait. The text is captured by value because the caller's temporary is gone by then.
        QTimer::singleShot(0, [text, apply] {
            wEncryptDBAV* prompt = wEncryptDBAV::Shared();
            ASSERT_TRUE(prompt->isVisible());
            QTest::keyClicks(prompt->Control<QLineEdit>(QStringLiteral("EditField1")), text);
            if (apply)
                QTest::keyClick(prompt, Qt::Key_Return);
            else
                prompt->close();
        });
    }

    // Keys are typed into the fields as they stand, so a second call gives the right password only
    // if the fields were emptied in between.
    static void fill(wEncryptAV& w, const QString& password, const QString& confirm) {
        QTest::keyClicks(w.Control<QLineEdit>(QStringLiteral("efPasswordAV")), password);
        QTest::keyClicks(w.Control<QLineEdit>(QStringLiteral("efConfirmAV")), confirm);
    }
    static void click(wEncryptAV& w, const char* button) {
        QTest::mouseClick(w.Control<QPushButton>(QLatin1String(button)), Qt::LeftButton);
    }

    fw::ScopedScriptedUi ui;
};

TEST_F(EncryptionWindows, PasswordPromptLayout) {
    QPointer<wEncryptDBAV> w = wEncryptDBAV::Shared();
    EXPECT_EQ(wEncryptDBAV::Shared(), w.data()); // one shared prompt while it is open
    w->show();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Encrypted Ardvels Database"));
    EXPECT_EQ(w->size(), QSize(280, 79));
    expectControls(*w, {{"StaticText1", {6, 0, 250, 20}, "Data is encypted. Please input a password:", false},
                        {"EditField1", {4, 22, 271, 22}, "", true},
                        {"PushButton1", {194, 53, 80, 20}, "Apply", false}});
    // Held to the right and bottom edges alone, the button follows that corner when the window is
    // resized and keeps its size.
    const auto anchors = w->AnchorsOf(w->Control(QStringLiteral("PushButton1")));
    EXPECT_TRUE(anchors.right && anchors.bottom && !anchors.left && !anchors.top);
    EXPECT_TRUE(w->AnchorsOf(w->Control(QStringLiteral("EditField1"))).right);
}

TEST_F(EncryptionWindows, EncryptDecryptWindowLayout) {
    // No show() call is made before the visibility check, unlike with the prompt above.
    auto* w = new wEncryptAV;
    EXPECT_TRUE(w->isVisible()); // shows itself without waiting
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Encrypt/Decrypt Ardvels Database"));
    EXPECT_EQ(w->size(), QSize(336, 85)); // wide enough for its title
    expectControls(*w, {{"StaticText1", {8, 4, 80, 20}, "Password:", false},
                        {"StaticText2", {8, 32, 129, 20}, "Confirm Password:", false},
                        {"efPasswordAV", {149, 4, 178, 22}, "", true},
                        {"efConfirmAV", {149, 32, 178, 22}, "", true},
                        {"PushButton1", {247, 59, 80, 20}, "Apply", false},
                        {"PushButton2", {8, 59, 80, 20}, "Cancel", false}});
}

TEST_F(EncryptionWindows, PromptGivesWhatWasTypedOrNothingWhenClosed) {
    answerPromptLater(QStringLiteral("typed text"), true);
    EXPECT_EQ(wEncryptDBAV::AskPassword(), QStringLiteral("typed text"));
    answerPromptLater(QStringLiteral("not applied"), false);
    // Null and empty strings compare equal in Qt, so this accepts either as the answer of a closed
    // prompt.
    EXPECT_EQ(wEncryptDBAV::AskPassword(), QString());
    answerPromptLater(QString(), true); // every prompt starts empty
    EXPECT_EQ(wEncryptDBAV::AskPassword(), QString());
}

// Covers the full round: encrypt through the window, close the database, then open it again with
// the password typed into the prompt.
TEST_F(EncryptionWindows, EncryptThroughTheWindowThenReconnectThroughThePrompt) {
    QPointer<wEncryptAV> w = new wEncryptAV;
    // Set after the window is built and still obeyed, so the mode is read when Apply is pressed
    // and not at construction.
    AVEncrypt = true;
    fill(*w, QStringLiteral("Seven77"), QStringLiteral("Seven77"));
    click(*w, "PushButton1");
    EXPECT_EQ(ui->messages(), (QStringList{avEncryptDecrypt::BackupNoticeMsg(), avEncryptDecrypt::EncryptedMsg()}));
    EXPECT_FALSE(AVEncrypt);
    // A closed window may already be deleted or still be waiting for deletion; the QPointer lets
    // both outcomes pass.
    EXPECT_TRUE(!w || w->IsClosing());
    EXPECT_TRUE(QFile::exists(path(kPasswordFileName)));

    DBClose();
    // Has to come before DBConnect, which gets the password through this prompt.
    DatabaseConnectUi::InstallPasswordPrompt();
    answerPromptLater(QStringLiteral("Seven77"), true);
    ASSERT_TRUE(DatabaseConnectUi::DBConnect());
    EXPECT_EQ(column(QStringLiteral("SELECT projectID FROM Projects")), QStringList{QStringLiteral("P1")});

    // Differs from the right password only in its first letter's case, showing that case counts.
    answerPromptLater(QStringLiteral("seven77"), true);
    EXPECT_FALSE(DatabaseConnectUi::DBConnect());
    EXPECT_EQ(LastConnectResult(), ConnectResult::OpenFailed);
}

TEST_F(EncryptionWindows, ApplyRefusesWithAWordAndKeepsTheWindowForAnotherTry) {
    // Seven77 passes elsewhere with seven characters, so Six666 sits just below the limit. In the
    // second case both entries have seven, so length cannot be the reason for the refusal.
    struct Case {
        const char* name;
        const char* password;
        const char* confirm;
        QStringList messages;
    } cases[] = {
        {"six characters", "Six666", "Six666", {avEncryptDecrypt::PasswordTooShortMsg()}},
        {"fields differ in letter case", "Seven77", "seven77", {wEncryptAV::MismatchMsg(true)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the previous round's messages, since the whole list is compared below.
        ui->clear();
        QPointer<wEncryptAV> w = new wEncryptAV;
        AVEncrypt = true;
        fill(*w, QString::fromUtf8(c.password), QString::fromUtf8(c.confirm));
        click(*w, "PushButton1");
        EXPECT_EQ(ui->messages(), c.messages);
        // Asserted, not merely expected, because the lines below use the window through w.
        ASSERT_TRUE(w && !w->IsClosing() && w->isVisible());
        EXPECT_TRUE(AVEncrypt); // the next Apply still encrypts
        EXPECT_TRUE(w->Control<QLineEdit>(QStringLiteral("efPasswordAV"))->text().isEmpty());
        EXPECT_TRUE(w->Control<QLineEdit>(QStringLiteral("efConfirmAV"))->text().isEmpty());
        EXPECT_FALSE(QFile::exists(path(kPasswordFileName)));
        w->close();
    }
}

TEST_F(EncryptionWindows, AWrongPasswordKeepsTheDecryptWindowOpen) {
    ASSERT_TRUE(avEncryptDecrypt().AVDBEncrypt(QStringLiteral("Seven77")));
    QPointer<wEncryptAV> w = new wEncryptAV;
    // Forgets anything recorded while encrypting, so the list below holds only what the window
    // reports.
    ui->clear();
    // Long enough and the same in both fields, so only the comparison with the real password can
    // refuse it.
    fill(*w, QStringLiteral("Eight888"), QStringLiteral("Eight888"));
    click(*w, "PushButton1");
    EXPECT_EQ(ui->messages(), QStringList{avEncryptDecrypt::WrongPasswordMsg()});
    ASSERT_TRUE(w && !w->IsClosing());
    EXPECT_TRUE(w->Control<QLineEdit>(QStringLiteral("efPasswordAV"))->text().isEmpty());
    EXPECT_TRUE(QFile::exists(path(kPasswordFileName)));

    fill(*w, QStringLiteral("Seven77"), QStringLiteral("Seven77"));
    click(*w, "PushButton1");
    // The earlier refusal is still in the list, so only the newest message is compared.
    EXPECT_EQ(ui->lastMessage(), avEncryptDecrypt::DecryptedMsg());
    EXPECT_TRUE(!w || w->IsClosing());
    EXPECT_FALSE(QFile::exists(path(kPasswordFileName)));
}

TEST_F(EncryptionWindows, CancelResetsTheModeSoTheNextWindowDecrypts) {
    auto* first = new wEncryptAV;
    AVEncrypt = true;
    click(*first, "PushButton2");
    EXPECT_FALSE(AVEncrypt);

    // With no password file present, the two messages show that this window tried to decrypt. Had
    // Cancel left the flag set, it would have encrypted instead.
    auto* second = new wEncryptAV; // the Decrypt command leaves the flag as it is
    fill(*second, QStringLiteral("Seven77"), QStringLiteral("Seven77"));
    click(*second, "PushButton1");
    EXPECT_EQ(ui->messages(),
              (QStringList{avEncryptDecrypt::NoPasswordFileMsg(), avEncryptDecrypt::WrongPasswordMsg()}));
}

TEST_F(EncryptionWindows, NoFileSetShowsTheCautionDialog) {
    DBClose();
    // With the file unset the connection cannot be made, while DBName still supplies the path
    // quoted in the dialog.
    dbFile.clear();
    DBName = QStringLiteral("/somewhere/ArdvelsDB.rsd");
    EXPECT_FALSE(DatabaseConnectUi::DBConnect());
    // Guards the first() call below, which needs a non-empty list.
    ASSERT_EQ(ui->requests().size(), 1);
    const auto& dialog = ui->requests().first().dialog;
    EXPECT_EQ(dialog.icon, fw::MessageDialogSpec::Icon::Caution);
    EXPECT_EQ(dialog.title, QStringLiteral("Could Not Connect To Ardvels Database"));
    EXPECT_EQ(dialog.actionCaption, QStringLiteral("OK"));
    EXPECT_EQ(dialog.message, QStringLiteral("Cannot find the Database /somewhere/ArdvelsDB.rsd. Press OK to proceed "
                                             "to create a new one."));
}

} // namespace

TEST_F(EncryptionWindows, TheStepBeforeEncryptingRunsOnThePlainFileAndCanStopIt) {
    // The refusing round goes first because it leaves the database plain. After the accepting
    // round the password file exists, and the check inside the step would fail.
    for (const bool goOn : {false, true}) {
        QStringList seen;
        wEncryptAV::SetBeforeEncrypt([&](const QString& file) {
            seen << QFileInfo(file).fileName();
            EXPECT_FALSE(QFile::exists(path(kPasswordFileName))); // nothing enciphered yet
            return goOn;
        });
        QPointer<wEncryptAV> w = new wEncryptAV;
        AVEncrypt = true;
        fill(*w, QStringLiteral("Seven77"), QStringLiteral("Seven77"));
        click(*w, "PushButton1");
        // The step refers to locals of this round, so it is removed before they go out of scope.
        wEncryptAV::SetBeforeEncrypt({});
        // Exactly one entry means the step ran once, on the database file, whether or not it let
        // the work continue.
        EXPECT_EQ(seen, QStringList{kDatabaseFileName}) << goOn;
        EXPECT_EQ(QFile::exists(path(kPasswordFileName)), goOn);
        // The flag is reset and the window closes even when the step says no, unlike a refused
        // password, which keeps both for another try.
        EXPECT_FALSE(AVEncrypt);
        EXPECT_TRUE(!w || w->IsClosing());
    }
}
