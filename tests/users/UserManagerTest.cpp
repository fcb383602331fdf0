/*
 * Drives the user manager window as an administrator would: browsing the list, adding, editing and
 * deleting users. The tests type into named controls, press named buttons and then compare the
 * list, the messages and the rows in the Users table. The window switches between browsing and an
 * open form, and its updateUser flag tells an edit of a loaded user from the entry of a new one.
 * The helpers adding and browsing check these states, so a test can confirm the mode before it
 * goes on. Rows are found by position, so the order in which SetUp adds Ann and Bob matters.
 */
#include "tests/users/UsersFixture.h"

#include "framework/Base64.h"
#include "users/CellListBox.h"
#include "users/LoginCheck.h"
#include "users/UserManWindow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

namespace {

// Shown after a successful edit. Storing a new user gives no message, so an empty message list is
// the sign of success there.
const QString kEdited = QStringLiteral("Currently Selected User Information Updated");

// Ann is list row 0 and Bob is row 1, and the tests use these numbers directly: load(w, 1) means
// Bob. The apostrophe in Ann's last name goes through the name comparison and the delete.
class UserManager : public UsersFixture {
protected:
    void SetUp() override {
        UsersFixture::SetUp();
        addUser(QStringLiteral("Ann"), QStringLiteral("O'Hara"), QStringLiteral("ann"), QStringLiteral("pw1"),
                QStringLiteral("Editor"), QStringLiteral("ann@x.org"));
        addUser(QStringLiteral("Bob"), QStringLiteral("Stone"), QStringLiteral("bob"), QStringLiteral("pw2"),
                QStringLiteral("Custom role"), QStringLiteral("bob@x.org"));
    }
    // Each call makes a separate window. One that a test leaves open is closed by
    // UsersFixture::TearDown.
    UserManWindow* open() {
        auto* w = new UserManWindow();
        w->show();
        return w;
    }
    // Works for single-line and multi-line fields alike. The field must be one of these two kinds,
    // since the second cast is used without a null check.
    static void type(UserManWindow* w, const char* field, const QString& text) {
        QWidget* c = w->Control(QLatin1String(field));
        if (auto* line = qobject_cast<QLineEdit*>(c))
            line->setText(text);
        else
            qobject_cast<QTextEdit*>(c)->setPlainText(text);
    }
    // The reading counterpart of type, with the same requirement on the field.
    static QString shown(UserManWindow* w, const char* field) {
        QWidget* c = w->Control(QLatin1String(field));
        if (auto* line = qobject_cast<QLineEdit*>(c))
            return line->text();
        return qobject_cast<QTextEdit*>(c)->toPlainText();
    }
    // QPushButton::click does nothing on a disabled button but does fire on a hidden one. That is
    // why tests assert the mode with adding before they rely on a button.
    static void click(UserManWindow* w, const char* button) { w->Control<QPushButton>(QLatin1String(button))->click(); }
    static CellListBox* list(UserManWindow* w) { return w->Control<CellListBox>(QStringLiteral("UserListBox")); }
    // Selects the row and calls the handler directly, so no mouse event has to be aimed at a list
    // item.
    static void load(UserManWindow* w, int row) {
        list(w)->SetListIndex(row);
        w->UserListBox_DoubleClick();
    }
    // isVisibleTo(w) asks whether the button would show inside the window, whatever the state of
    // the window itself. The updateUser flag is not looked at, so a test that must tell a new user
    // from an edit checks it separately.
    static bool adding(UserManWindow* w) {
        return w->Control(QStringLiteral("bbUpdateUser"))->isVisibleTo(w) &&
               !w->Control(QStringLiteral("bbAddUser"))->isVisibleTo(w) &&
               w->Control(QStringLiteral("FirstNameEditField"))->isEnabled();
    }
    // The opposite state: the add button is back, the form is locked and no edit is pending.
    static bool browsing(UserManWindow* w) {
        return !w->Control(QStringLiteral("bbUpdateUser"))->isVisibleTo(w) &&
               w->Control(QStringLiteral("bbAddUser"))->isVisibleTo(w) &&
               !w->Control(QStringLiteral("FirstNameEditField"))->isEnabled() && !w->updateUser;
    }
};

TEST_F(UserManager, OpensBrowsingWithTheListFreshlyRead) {
    UserManWindow* w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("User Manager"));
    EXPECT_EQ(w->size(), QSize(708, 546));
    EXPECT_TRUE(browsing(w));
    CellListBox* users = list(w);
    // The column numbers are relied on elsewhere: the edit test reads the job title from column 4,
    // and names are read from columns 0 and 1.
    EXPECT_EQ(users->headerItem()->text(4), QStringLiteral("Job Title"));
    EXPECT_EQ(users->headerItem()->text(0), QStringLiteral("First Name"));
    ASSERT_EQ(users->ListCount(), 2);
    EXPECT_EQ(users->Cell(0, 1), QStringLiteral("O'Hara"));
    EXPECT_EQ(users->Cell(1, 2), QStringLiteral("bob@x.org"));
    // A negative index means that no row is selected.
    EXPECT_LT(users->ListIndex(), 0);
    EXPECT_EQ(w->Control<QComboBox>(QStringLiteral("RoleComboBox"))->currentText(), QStringLiteral("Reviewer"));
    EXPECT_EQ(w->Control<QLineEdit>(QStringLiteral("PasswordEditField"))->echoMode(), QLineEdit::Password);
}

// The first case has neither login ID nor names, and the login ID is asked for first. Names and
// login IDs are compared without regard to case: "ann o'hara" collides with Ann O'Hara, and "BOB"
// with bob. The scan takes the stored rows one by one and reports the first clash it meets,
// whichever field it is in.
TEST_F(UserManager, ANewUserIsCheckedInOrder) {
    const struct {
        const char* first;
        const char* last;
        const char* login;
        const char* email;
        QString message; // empty: stored
    } cases[] = {
        {"", "", "", "new@x.org", QStringLiteral("A login ID is required for all users.")},
        {"Cy", "", "cy", "cy@x.org",
         QStringLiteral("A first name and last name is required for all registered users.")},
        {"", "Dee", "cy", "cy@x.org",
         QStringLiteral("A first name and last name is required for all registered users.")},
        {"ann", "o'hara", "cy", "cy@x.org",
         QStringLiteral(
             "A user already exists with this first and last name, please include a middle name or suffix.")},
        {"Ann", "Other", "BOB", "cy@x.org",
         QStringLiteral("This login ID is not unique. Please input a different login ID for this user.")},
        // Ann's row comes first: her email is found before Bob's login ID.
        {"Cy", "Dee", "bob", "ann@x.org", QStringLiteral("A user with an identical email address already exists.")},
        {"Cy", "Dee", "cy", "cy@x.org", QString()},
    };
    // Each case gets its own window, but they share one database. The case that stores a user has
    // to stay last, because the refused ones expect exactly two rows.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.login);
        ui().clear();
        UserManWindow* w = open();
        click(w, "bbAddUser");
        ASSERT_TRUE(adding(w));
        type(w, "FirstNameEditField", QString::fromUtf8(c.first));
        type(w, "LastNameEditField", QString::fromUtf8(c.last));
        type(w, "LoginIDEditField", QString::fromUtf8(c.login));
        type(w, "EmailEditField", QString::fromUtf8(c.email));
        type(w, "PasswordEditField", QStringLiteral("cy pass"));
        click(w, "bbUpdateUser");
        if (c.message.isEmpty()) {
            EXPECT_TRUE(ui().messages().isEmpty());
            EXPECT_TRUE(browsing(w));
            EXPECT_EQ(list(w)->ListCount(), 3);
            EXPECT_EQ(shown(w, "PasswordEditField"), QStringLiteral("cy pass")); // kept, masked
        } else {
            EXPECT_EQ(ui().messages(), QStringList{c.message});
            // After a refusal the form stays open for correction.
            EXPECT_TRUE(adding(w));
            EXPECT_EQ(count(QStringLiteral("SELECT * FROM Users")), 2);
        }
        w->close();
    }
}

// An empty email is no address: two users without one are two users.
TEST_F(UserManager, UsersWithoutAnEmailAreNotTheSameUser) {
    UserManWindow* w = open();
    // The second round is the one that matters: by then cy is stored with an empty email, and ed,
    // with an empty email as well, must not be taken for a duplicate. The same window serves both
    // rounds, so a save also has to bring the add button back.
    for (const char* login : {"cy", "ed"}) {
        SCOPED_TRACE(login);
        ui().clear();
        click(w, "bbAddUser");
        ASSERT_TRUE(adding(w));
        type(w, "FirstNameEditField", QString::fromUtf8(login));
        type(w, "LastNameEditField", QStringLiteral("Field"));
        type(w, "LoginIDEditField", QString::fromUtf8(login));
        type(w, "PasswordEditField", QStringLiteral("field pass"));
        click(w, "bbUpdateUser");
        EXPECT_TRUE(ui().messages().isEmpty()) << ui().lastMessage().toStdString();
    }
    // The two users from SetUp and the two added here.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM Users")), 4);
}

TEST_F(UserManager, TheStoredPasswordIsAVerifierThatLogsIn) {
    UserManWindow* w = open();
    // The role can be chosen before the add button is pressed, because that button clears the
    // other fields but keeps the role.
    w->Control<QComboBox>(QStringLiteral("RoleComboBox"))->setEditText(QStringLiteral("Administrator"));
    click(w, "bbAddUser");
    type(w, "FirstNameEditField", QStringLiteral("Cy"));
    type(w, "LastNameEditField", QStringLiteral("Dee"));
    type(w, "LoginIDEditField", QStringLiteral("cy"));
    type(w, "EmailEditField", QStringLiteral("cy@x.org"));
    type(w, "AddressEditField", QStringLiteral("1 Road\nTown"));
    type(w, "PasswordEditField", QStringLiteral("open sesame"));
    click(w, "bbUpdateUser");
    const QVariantList cy{QStringLiteral("cy")};
    const QString stored = value(QStringLiteral("SELECT password FROM Users WHERE loginName = ?"), cy);
    EXPECT_FALSE(stored.contains(QStringLiteral("open sesame")));
    EXPECT_EQ(stored, UserStore::Verifier(QStringLiteral("open sesame")));
    // The form has no user ID entry in this test, and the stored userID is the login ID.
    EXPECT_EQ(value(QStringLiteral("SELECT userID FROM Users WHERE loginName = ?"), cy), QStringLiteral("cy"));
    EXPECT_EQ(value(QStringLiteral("SELECT role FROM Users WHERE loginName = ?"), cy), QStringLiteral("Administrator"));
    EXPECT_EQ(value(QStringLiteral("SELECT address FROM Users WHERE loginName = ?"), cy),
              QStringLiteral("1 Road\nTown"));

    // Without an assignment the login below would end in NoAssignments before it could show
    // anything about the password.
    fw::DatabaseRecord a;
    a.Column(QStringLiteral("projectID"), QStringLiteral("P1"));
    a.Column(QStringLiteral("loginName"), QStringLiteral("cy"));
    ASSERT_TRUE(db().InsertRecord(QStringLiteral("Assignments"), a));
    const auto login =
        LoginCheck::Check(db(), QStringLiteral("P1"), QStringLiteral("cy"), QStringLiteral("open sesame"));
    EXPECT_EQ(login.outcome, LoginCheck::Outcome::LoggedIn);
    EXPECT_EQ(login.role, QStringLiteral("Administrator"));
    // Typing the stored verifier as the password must fail: reading the column is not enough to
    // log in.
    EXPECT_EQ(LoginCheck::Check(db(), QStringLiteral("P1"), QStringLiteral("cy"), stored).outcome,
              LoginCheck::Outcome::Incorrect);
}

TEST_F(UserManager, ADoubleClickLoadsTheUserWithoutHisPassword) {
    UserManWindow* w = open();
    // Text is left in the field first, so that the empty value checked below proves that loading
    // clears it.
    type(w, "PasswordEditField", QStringLiteral("left over"));
    load(w, 1);
    EXPECT_TRUE(w->updateUser);
    EXPECT_EQ(shown(w, "FirstNameEditField"), QStringLiteral("Bob"));
    EXPECT_EQ(shown(w, "EmailEditField"), QStringLiteral("bob@x.org"));
    EXPECT_EQ(shown(w, "LoginIDEditField"), QStringLiteral("bob"));
    EXPECT_EQ(shown(w, "PasswordEditField"), QString());
    EXPECT_EQ(w->Control<QComboBox>(QStringLiteral("RoleComboBox"))->currentText(), QStringLiteral("Custom role"));
    EXPECT_EQ(list(w)->ListIndex(), 1);
    // While editing a second double-click changes nothing.
    load(w, 0);
    EXPECT_EQ(shown(w, "FirstNameEditField"), QStringLiteral("Bob"));
}

// The two rounds run on the same database and in this order. The first leaves the field empty and
// must keep "pw2"; the second replaces it with "new pw". Turned round, the empty round would find
// "new pw" and fail.
TEST_F(UserManager, AnEditKeepsOrReplacesThePassword) {
    const struct {
        QString typed;
        QString loginWith;
    } cases[] = {{QString(), QStringLiteral("pw2")}, {QStringLiteral("new pw"), QStringLiteral("new pw")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        ui().clear();
        UserManWindow* w = open();
        load(w, 1);
        type(w, "TitleEditField", QStringLiteral("Auditor"));
        type(w, "PasswordEditField", c.typed);
        click(w, "bbUpdateUser");
        EXPECT_EQ(ui().messages(), QStringList{kEdited});
        EXPECT_TRUE(browsing(w));
        // Read from the list and not from the form, so the list must have been refreshed after the
        // save.
        EXPECT_EQ(list(w)->Cell(1, 4), QStringLiteral("Auditor"));
        const QVariantList bob{QStringLiteral("bob")};
        EXPECT_EQ(value(QStringLiteral("SELECT password FROM Users WHERE loginName = ?"), bob),
                  UserStore::Verifier(c.loginWith));
        EXPECT_EQ(value(QStringLiteral("SELECT userID FROM Users WHERE loginName = ?"), bob), QStringLiteral("bob"));
        w->close();
    }
}

// Bob is loaded and his login ID changed to "robert", which no row has. The first press saves
// nothing and says nothing, but it drops the edit flag and leaves the form open as for a new user.
// The second press therefore runs the checks for new users, and Bob Stone collides with his own
// row, which is still stored.
TEST_F(UserManager, AnEditUnderAnUnknownLoginSavesNothingThenRunsTheNewUserChecks) {
    UserManWindow* w = open();
    load(w, 1);
    type(w, "LoginIDEditField", QStringLiteral("robert"));
    click(w, "bbUpdateUser");
    EXPECT_TRUE(ui().messages().isEmpty());
    EXPECT_FALSE(w->updateUser);
    EXPECT_TRUE(adding(w));
    click(w, "bbUpdateUser");
    EXPECT_EQ(ui().lastMessage(), QStringLiteral("A user already exists with this first and last name, please "
                                                 "include a middle name or suffix."));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM Users WHERE loginName = 'robert'")), 0);
}

TEST_F(UserManager, AnEditNeverOverwritesAnotherUsersRow) {
    UserManWindow* w = open();
    load(w, 1);
    // The form still holds Bob's data under Ann's login ID. The save must be refused, or Ann's row
    // would end up with Bob's name.
    type(w, "LoginIDEditField", QStringLiteral("ann"));
    click(w, "bbUpdateUser");
    EXPECT_EQ(ui().messages(), QStringList{QStringLiteral(
                                   "This login ID is not unique. Please input a different login ID for this user.")});
    EXPECT_EQ(value(QStringLiteral("SELECT firstName FROM Users WHERE loginName = 'ann'")), QStringLiteral("Ann"));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM Users WHERE loginName = 'ann'")), 1);
}

TEST_F(UserManager, AddUserClearsTheFormAndKeepsTheRole) {
    UserManWindow* w = open();
    load(w, 1);
    // Saving the loaded user unchanged ends the edit and returns to browsing, where the add button
    // is available again.
    click(w, "bbUpdateUser");
    click(w, "bbAddUser");
    EXPECT_LT(list(w)->ListIndex(), 0);
    EXPECT_EQ(shown(w, "FirstNameEditField"), QString());
    EXPECT_EQ(shown(w, "PasswordEditField"), QString());
    EXPECT_EQ(w->Control<QComboBox>(QStringLiteral("RoleComboBox"))->currentText(), QStringLiteral("Custom role"));
    EXPECT_FALSE(w->updateUser);
}

TEST_F(UserManager, DeleteRemovesTheSelectedUserForGood) {
    UserManWindow* w = open();
    // Nothing is selected in a freshly opened window, so the button asks for a selection and
    // deletes nothing.
    click(w, "BevelButton2");
    EXPECT_EQ(ui().messages(),
              QStringList{QStringLiteral("Please select a user from the listing, then press the 'Delete' button.")});
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM Users")), 2);

    list(w)->SetListIndex(0); // O'Hara: the apostrophe is matched like any letter
    click(w, "BevelButton2");
    ASSERT_EQ(list(w)->ListCount(), 1);
    EXPECT_EQ(list(w)->Cell(0, 0), QStringLiteral("Bob"));
    // Committed: a later rollback elsewhere does not bring the user back.
    ASSERT_TRUE(db().Rollback());
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM Users WHERE loginName = 'ann'")), 0);
    // With Ann gone, Bob has moved up to row 0. Deleting the last row must leave an empty list.
    list(w)->SetListIndex(0);
    click(w, "BevelButton2");
    EXPECT_EQ(list(w)->ListCount(), 0);
}

TEST_F(UserManager, AFailedSaveIsReportedAndLeavesNothing) {
    UserManWindow* w = open();
    click(w, "bbAddUser");
    type(w, "FirstNameEditField", QStringLiteral("Cy"));
    type(w, "LastNameEditField", QStringLiteral("Dee"));
    type(w, "LoginIDEditField", QStringLiteral("cy"));
    type(w, "EmailEditField", QStringLiteral("cy@x.org"));
    db().SetFailAfter(1); // the duplicate scan runs, the insert fails
    click(w, "bbUpdateUser");
    // Switched off before the count, which needs a working query.
    db().SetFailAfter(-1);
    ASSERT_EQ(ui().messages().size(), 1);
    // The exact text is not fixed here, only that there is one. The form must stay open and the
    // table must still hold the two users from SetUp.
    EXPECT_FALSE(ui().lastMessage().isEmpty());
    EXPECT_TRUE(adding(w));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM Users")), 2);
}

} // namespace
