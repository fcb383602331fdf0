/*
 * Tests the change of the current user's password, first as a bare check of the typed values and
 * then through ChangePasswordWindow with its button. The window works for the user named in
 * Security::currentUser, so each window test sets that before it presses the button. Whether a
 * change took effect is judged by logging in through LoginCheck with the old and the new password,
 * and not by the window's message alone. Failed writes are forced with the database's
 * SetFailAfter.
 */
#include "tests/users/UsersFixture.h"

#include "users/ChangePasswordWindow.h"
#include "users/LoginCheck.h"
#include "users/PasswordChange.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

using Outcome = PasswordChange::Outcome;

// Sam's password is stored with spaces around it, which the check table uses to show how padding
// is treated.
class ChangePassword : public UsersFixture {
protected:
    void SetUp() override {
        UsersFixture::SetUp();
        addUser(QStringLiteral("Ann"), QStringLiteral("Lee"), QStringLiteral("ann"), QStringLiteral("old pw"));
        addUser(QStringLiteral("Sam"), QStringLiteral("Pad"), QStringLiteral("sam"), QStringLiteral(" padded "));
        // LoginCheck answers NoAssignments for a project without an assignment, so logsIn could
        // not succeed for anyone without this row.
        fw::DatabaseRecord a;
        a.Column(QStringLiteral("projectID"), QStringLiteral("P1"));
        a.Column(QStringLiteral("loginName"), QStringLiteral("ann"));
        ASSERT_TRUE(db().InsertRecord(QStringLiteral("Assignments"), a));
        ASSERT_TRUE(db().Commit());
    }
    // Asks the real login check on P1, so a password counts as changed only if the login accepts
    // it.
    static bool logsIn(const QString& login, const QString& password) {
        return LoginCheck::Check(db(), QStringLiteral("P1"), login, password).outcome == LoginCheck::Outcome::LoggedIn;
    }
    static void fill(ChangePasswordWindow* w, const QString& current, const QString& next, const QString& confirm) {
        w->Control<QLineEdit>(QStringLiteral("CurrentPWEditField"))->setText(current);
        w->Control<QLineEdit>(QStringLiteral("NewPWEditField"))->setText(next);
        w->Control<QLineEdit>(QStringLiteral("ConfirmPWEditField"))->setText(confirm);
    }
};

// Several cases are wrong in two ways, and the expected outcome shows which check comes first.
// With "wrong", "a", "b" both the current password and the confirmation are bad, and WrongCurrent
// is reported. The order is empty fields, then the user's row, then the current password, then the
// confirmation. A new password of two spaces is not empty, and one equal to the old password is
// accepted.
TEST_F(ChangePassword, ChecksRunInOrder) {
    const struct {
        const char* user;
        const char* current;
        const char* next;
        const char* confirm;
        Outcome outcome;
    } cases[] = {
        {"ann", "", "a", "a", Outcome::FieldEmpty},
        {"ann", "old pw", "", "a", Outcome::FieldEmpty},
        {"ann", "old pw", "a", "", Outcome::FieldEmpty},
        {"nobody", "old pw", "a", "a", Outcome::NoUser},
        {"", "old pw", "a", "a", Outcome::NoUser},
        {"ann", "wrong", "a", "b", Outcome::WrongCurrent},
        {"ann", "OLD PW", "a", "a", Outcome::WrongCurrent},
        {"ann", "old pw", "a", "b", Outcome::Mismatch},
        {"ann", "old pw", "  ", "  ", Outcome::Ready},
        {"ann", "old pw", "old pw", "old pw", Outcome::Ready},
        // Only the deciphered side is trimmed: a padded password cannot be changed here.
        {"sam", " padded ", "x", "x", Outcome::WrongCurrent},
        {"sam", "padded", "x", "x", Outcome::WrongCurrent},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.user) + "/" + c.current + "/" + c.next);
        EXPECT_EQ(PasswordChange::Check(db(), QLatin1String(c.user), QLatin1String(c.current), QLatin1String(c.next),
                                        QLatin1String(c.confirm)),
                  c.outcome);
    }
}

TEST_F(ChangePassword, TheWindowStoresTheNewVerifier) {
    Security::currentUser = QStringLiteral("ann");
    ChangePasswordWindow* w = ChangePasswordWindow::Shared();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Change Current User Password"));
    EXPECT_EQ(w->size(), QSize(308, 120));
    w->show();
    // The confirmation differs too, yet only the current password is complained about. The window
    // stays open and keeps the typed text, so the user can correct it.
    fill(w, QStringLiteral("wrong"), QStringLiteral("new pw"), QStringLiteral("other"));
    w->Control<QPushButton>(QStringLiteral("PushButton1"))->click();
    EXPECT_EQ(ui().messages(), QStringList{QStringLiteral("Current password input is incorrect.")});
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->Control<QLineEdit>(QStringLiteral("NewPWEditField"))->text(), QStringLiteral("new pw"));

    // Drops the first attempt's message; otherwise the list compared below would hold two.
    ui().clear();
    fill(w, QStringLiteral("old pw"), QStringLiteral("new pw"), QStringLiteral("new pw"));
    w->Control<QPushButton>(QStringLiteral("PushButton1"))->click();
    EXPECT_EQ(ui().messages(), QStringList{QStringLiteral("Password change successful.")});
    EXPECT_FALSE(w->isVisible());
    const QString stored = value(QStringLiteral("SELECT password FROM Users WHERE loginName = 'ann'"));
    // Comparing with a freshly computed verifier works because the same password gives the same
    // verifier each time.
    EXPECT_EQ(stored, UserStore::Verifier(QStringLiteral("new pw")));
    EXPECT_TRUE(logsIn(QStringLiteral("ann"), QStringLiteral("new pw")));
    EXPECT_FALSE(logsIn(QStringLiteral("ann"), QStringLiteral("old pw")));
    ASSERT_TRUE(db().Rollback()); // committed
    EXPECT_TRUE(logsIn(QStringLiteral("ann"), QStringLiteral("new pw")));
    for (const auto& r : ui().requests())
        EXPECT_FALSE(r.text.contains(QStringLiteral("new pw")));
}

TEST_F(ChangePassword, AFailedWriteIsNotReportedAsSuccess) {
    Security::currentUser = QStringLiteral("ann");
    ChangePasswordWindow* w = ChangePasswordWindow::Shared();
    w->show();
    fill(w, QStringLiteral("old pw"), QStringLiteral("new pw"), QStringLiteral("new pw"));
    db().SetFailAfter(2); // the two selects run, the row's update fails
    w->Control<QPushButton>(QStringLiteral("PushButton1"))->click();
    // Switched off before the checks, because logsIn runs queries of its own that would fail as
    // well.
    db().SetFailAfter(-1);
    ASSERT_EQ(ui().messages().size(), 1);
    // The wording of the failure message is left open; the test demands one message that is not
    // the success text, a window still open and an old password that still logs in.
    EXPECT_NE(ui().lastMessage(), QStringLiteral("Password change successful."));
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(logsIn(QStringLiteral("ann"), QStringLiteral("old pw")));
}

TEST_F(ChangePassword, WithoutTheUsersRowNothingHappens) {
    // No row has this login name, so the check gives NoUser, which the window answers with neither
    // a message nor closing.
    Security::currentUser = QStringLiteral("gone");
    ChangePasswordWindow* w = ChangePasswordWindow::Shared();
    w->show();
    fill(w, QStringLiteral("old pw"), QStringLiteral("a"), QStringLiteral("a"));
    w->Control<QPushButton>(QStringLiteral("PushButton1"))->click();
    EXPECT_TRUE(ui().messages().isEmpty());
    EXPECT_TRUE(w->isVisible());
}

} // namespace
