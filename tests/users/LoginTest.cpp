/*
 * Tests the project login on two levels: LoginCheck is called directly with names and passwords,
 * and LoginWindow is driven by filling its fields and pressing a key or button. SetUp commits the
 * users, one assignment and two projects, and the tests only vary what is typed and which project
 * is open. The direct tests read the returned outcome, while the window tests read what the login
 * leaves in the statics of Security and DatabaseMethods and in the scripted UI's messages. A
 * window test sets DatabaseMethods::projectID first, and a driver is registered with WhenShown
 * before ShowModal, because the modal call holds the test until the window closes.
 */
#include "tests/users/UsersFixture.h"

#include "app/security/Security.h"
#include "app/store/DatabaseMethods.h"
#include "framework/Base64.h"
#include "framework/database/Database.h"
#include "framework/testing/ScriptedUiServices.h"
#include "mainwindow/ArdvelsWindow.h"
#include "users/LoginCheck.h"
#include "users/LoginWindow.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using Outcome = LoginCheck::Outcome;

// A working database with users "ann" (Editor), two rows named "twin", a user with an empty
// password, and project P1 with an assignment; P2 has none.
class Login : public UsersFixture {
protected:
    void SetUp() override {
        UsersFixture::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function. Without this check
        // the code would go on to use db(), which dereferences a database that may not have been
        // created.
        if (HasFatalFailure())
            return;
        addUser(QStringLiteral("ann"), QStringLiteral("s3cret pw"), QStringLiteral("Editor"));
        addUser(QStringLiteral("twin"), QStringLiteral("first"), QStringLiteral("Reviewer"));
        // The order of the two twins matters: the table test expects the password of the row
        // inserted first to log in and the password of this one to be refused.
        addUser(QStringLiteral("twin"), QStringLiteral("second"), QStringLiteral("Administrator"));
        // This user does have a verifier, made from an empty password, so an empty password logs
        // him in. That differs from a NULL password column, which has its own test. The quotes in
        // the name check that it reaches the query as plain data.
        addUser(QStringLiteral("o'neil \"q\""), QString(), QString());
        fw::DatabaseRecord a;
        a.Column(QStringLiteral("projectID"), QStringLiteral("P1"));
        a.Column(QStringLiteral("loginName"), QStringLiteral("ann"));
        ASSERT_TRUE(db().InsertRecord(QStringLiteral("Assignments"), a));
        // P2 gets a project row but no assignment. The table also uses a project NONE that has
        // neither, and both must end in NoAssignments.
        for (const char* id : {"P1", "P2"}) {
            fw::DatabaseRecord p;
            p.Column(QStringLiteral("projectID"), QLatin1String(id));
            ASSERT_TRUE(db().InsertRecord(QStringLiteral("Projects"), p));
        }
        ASSERT_TRUE(db().Commit());
    }

    // Stored the way the login check reads verifiers, committed with the rest of SetUp.
    static void addUser(const QString& login, const QString& password, const QString& role) {
        // This overload hides UsersFixture::addUser: it takes no first or last name, leaves userID
        // unset and does not commit, so SetUp has to commit afterwards.
        fw::DatabaseRecord r;
        r.Column(QStringLiteral("loginName"), login);
        r.Column(QStringLiteral("role"), role);
        r.Column(QStringLiteral("password"), fw::EncodeBase64(Security::EncryptPW(password), 76));
        ASSERT_TRUE(db().InsertRecord(QStringLiteral("Users"), r));
    }
};

// Each refused P1 case differs from a good login in a small way: a trailing space, other letter
// case, a leading space in the name. Unknown names and wrong passwords share the outcome
// Incorrect, so the result does not tell which of the two was wrong. The P2 and NONE cases use
// ann's correct password, so only the missing assignment can stop them.
TEST_F(Login, CheckedAgainstTheStoredVerifier) {
    const struct {
        const char* project;
        QString name;
        QString password;
        Outcome outcome;
        const char* role;
    } cases[] = {
        {"P1", QStringLiteral("ann"), QStringLiteral("s3cret pw"), Outcome::LoggedIn, "Editor"},
        {"P1", QStringLiteral("ann"), QStringLiteral("wrong"), Outcome::Incorrect, ""},
        {"P1", QStringLiteral("ann"), QStringLiteral("s3cret pw "), Outcome::Incorrect, ""},
        {"P1", QStringLiteral("ann"), QStringLiteral("S3CRET PW"), Outcome::Incorrect, ""},
        {"P1", QStringLiteral(" ann"), QStringLiteral("s3cret pw"), Outcome::Incorrect, ""},
        {"P1", QStringLiteral("bob"), QStringLiteral("s3cret pw"), Outcome::Incorrect, ""},
        {"P1", QString(), QString(), Outcome::Incorrect, ""},
        {"P1", QStringLiteral("twin"), QStringLiteral("first"), Outcome::LoggedIn, "Reviewer"},
        {"P1", QStringLiteral("twin"), QStringLiteral("second"), Outcome::Incorrect, ""},
        {"P1", QStringLiteral("o'neil \"q\""), QString(), Outcome::LoggedIn, ""},
        {"P2", QStringLiteral("ann"), QStringLiteral("s3cret pw"), Outcome::NoAssignments, ""},
        {"NONE", QStringLiteral("ann"), QStringLiteral("s3cret pw"), Outcome::NoAssignments, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.project + QLatin1Char('/') + c.name + QLatin1Char('/') + c.password).toStdString());
        const auto result = LoginCheck::Check(db(), QLatin1String(c.project), c.name, c.password);
        EXPECT_EQ(result.outcome, c.outcome);
        // The name and role are compared only after a successful login; the empty role in the
        // other rows is just a filler.
        if (c.outcome == Outcome::LoggedIn) {
            EXPECT_EQ(result.loginName, c.name);
            EXPECT_EQ(result.role, QLatin1String(c.role));
        }
    }
}

TEST_F(Login, AUserWithoutAVerifierNeverLogsIn) {
    // The empty password tried below is the one that logs in the user with the quoted name, so the
    // missing verifier alone makes the difference here.
    ASSERT_TRUE(db().SQLExecute(QStringLiteral("UPDATE Users SET password = NULL WHERE loginName = 'ann'")));
    EXPECT_EQ(LoginCheck::Check(db(), QStringLiteral("P1"), QStringLiteral("ann"), QString()).outcome,
              Outcome::Incorrect);
}

TEST_F(Login, EveryAssignmentRowCounts) {
    EXPECT_TRUE(LoginCheck::HasAssignments(db(), QStringLiteral("P1")));
    EXPECT_FALSE(LoginCheck::HasAssignments(db(), QStringLiteral("P2")));
    EXPECT_FALSE(LoginCheck::HasAssignments(db(), QStringLiteral("p1"))); // the engine's comparison
    // With the table gone the query cannot run at all, and that has to count as having no
    // assignments.
    ASSERT_TRUE(db().SQLExecute(QStringLiteral("DROP TABLE Assignments")));
    EXPECT_FALSE(LoginCheck::HasAssignments(db(), QStringLiteral("P1")));
}

TEST_F(Login, TheWindowLogsInAndOpensTheProject) {
    DatabaseMethods::projectID = QStringLiteral("P1");
    LoginWindow* w = LoginWindow::Shared();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("User Login"));
    EXPECT_EQ(w->size(), QSize(327, 84));
    EXPECT_EQ(w->Control<QLineEdit>(QStringLiteral("PasswordEditField"))->echoMode(), QLineEdit::Password);
    // The driver has to be in place before ShowModal, since nothing after that call runs while the
    // window is open.
    WhenShown<LoginWindow>([](LoginWindow* shown) {
        shown->Control<QLineEdit>(QStringLiteral("LoginNameEditField"))->setText(QStringLiteral("ann"));
        shown->Control<QLineEdit>(QStringLiteral("PasswordEditField"))->setText(QStringLiteral("s3cret pw"));
        // The key goes to the window and not to a button, so this also checks that Return starts
        // the login.
        QTest::keyClick(shown, Qt::Key_Return);
    });
    w->ShowModal();
    EXPECT_EQ(Security::currentUser, QStringLiteral("ann"));
    EXPECT_EQ(Security::currentRole, QStringLiteral("Editor"));
    // ASSERT and not EXPECT, because the next line dereferences the pointer.
    ASSERT_NE(DatabaseMethods::w.data(), nullptr);
    EXPECT_EQ(DatabaseMethods::w->windowTitle(), QStringLiteral("P1"));
    EXPECT_TRUE(ui().messages().isEmpty());
}

TEST_F(Login, AWrongLoginClosesTheWindowAndKeepsTheEarlierLogin) {
    // An earlier login is planted so that the checks below can tell values left alone from values
    // cleared by the failed attempt.
    Security::currentUser = QStringLiteral("earlier");
    Security::currentRole = QStringLiteral("Administrator");
    DatabaseMethods::projectID = QStringLiteral("P1");
    WhenShown<LoginWindow>([](LoginWindow* shown) {
        shown->Control<QLineEdit>(QStringLiteral("LoginNameEditField"))->setText(QStringLiteral("ann"));
        shown->Control<QLineEdit>(QStringLiteral("PasswordEditField"))->setText(QStringLiteral("guess"));
        shown->Control<QPushButton>(QStringLiteral("PushButton1"))->click();
    });
    LoginWindow::Shared()->ShowModal();
    EXPECT_EQ(ui().messages(), QStringList{QStringLiteral(
                                   "This login name does not exist or is incorrect, or the password is incorrect.")});
    EXPECT_EQ(Security::currentUser, QStringLiteral("earlier"));
    EXPECT_EQ(Security::currentRole, QStringLiteral("Administrator"));
    EXPECT_EQ(DatabaseMethods::w.data(), nullptr);
    // Nothing in the message or anywhere else shows what was typed.
    for (const auto& r : ui().requests())
        EXPECT_FALSE(r.text.contains(QStringLiteral("guess")));
}

TEST_F(Login, WithoutAssignmentsTheButtonDoesNothingAndCancelCloses) {
    DatabaseMethods::projectID = QStringLiteral("P2");
    LoginWindow* w = LoginWindow::Shared();
    // Shown with show() and not ShowModal, so the test keeps control and can call the action
    // itself. On P1 a wrong login gives a message and closes the window; on P2 neither may happen.
    w->show();
    w->Control<QLineEdit>(QStringLiteral("LoginNameEditField"))->setText(QStringLiteral("ann"));
    w->PushButton1_Action();
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(ui().messages().isEmpty());
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(DatabaseMethods::w.data(), nullptr);
}

} // namespace
