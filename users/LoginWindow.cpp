/*
 * Asks for a login name and password and hands them to LoginCheck::Check. A right login is stored
 * in Security's current user and role, which UserAccess is later asked about, and then the project
 * is opened. A wrong one shows a message and closes the window. Without an open database, or
 * without assignments, the click changes nothing.
 */
#include "users/LoginWindow.h"

#include "app/security/Security.h"
#include "app/store/DatabaseMethods.h"
#include "framework/UiServices.h"
#include "framework/database/Database.h"
#include "mainwindow/DatabaseMethodsOpenProject.h"
#include "ui/texts/DialogStrings.h"
#include "ui/texts/Strings.h"
#include "users/LoginCheck.h"

#include <QLineEdit>

LoginWindow::LoginWindow()
    : fw::Window(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("User Login"));
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(327, 84);
    AddControls({
        {"StaticText1", "StaticText", 5, 4, 76, 20, Strings::LWLoginNameStr()},
        {"LoginNameEditField", "EditField", 93, 4, 227, 22, ""},
        {"StaticText2", "StaticText", 5, 29, 72, 20, Strings::LWPasswordStr()},
        {"PasswordEditField", "EditField", 93, 29, 227, 22, "", {}, 0, false, {}, {{"password", true}}},
        {"PushButton1", "PushButton", 240, 58, 80, 20, Strings::LWLoginStr(), {}, 0, false, {}, {{"default", true}}},
        {"PushButton2", "PushButton", 5, 58, 80, 20, Strings::CancelStr(), {}, 0, false, {}, {{"cancel", true}}},
    });
    Control(QStringLiteral("LoginNameEditField"))->setToolTip(QStringLiteral("Input your user name here"));
    Control(QStringLiteral("PasswordEditField"))->setToolTip(QStringLiteral("Input your password here"));
    Control(QStringLiteral("PushButton2"))->setToolTip(QStringLiteral("Cancel login process and close this window"));
    BindHandlers();
}

LoginWindow* LoginWindow::Shared() {
    return fw::Window::Shared<LoginWindow>();
}

void LoginWindow::PushButton1_Action() {
    fw::Database* db = DatabaseMethods::DB.get();
    if (!db)
        return;
    // One copy serves both the check and the opening, so the project opened is the one that was
    // checked.
    const QString projectID = DatabaseMethods::projectID;
    const auto result =
        LoginCheck::Check(*db, projectID, Control<QLineEdit>(QStringLiteral("LoginNameEditField"))->text(),
                          Control<QLineEdit>(QStringLiteral("PasswordEditField"))->text());
    switch (result.outcome) {
    case LoginCheck::Outcome::NoAssignments:
        return;
    case LoginCheck::Outcome::Incorrect:
        fw::Ui().MsgBox(DialogStrings::LoginIncorrectStr());
        close();
        return;
    case LoginCheck::Outcome::LoggedIn:
        break;
    }
    // User and role are set before openProject, so that code run by the opening already sees who
    // has logged in. After close() only the local copy and statics are used, nothing of the window
    // itself.
    Security::currentUser = result.loginName;
    Security::currentRole = result.role;
    close();
    DatabaseMethods::openProject(projectID);
}

void LoginWindow::PushButton2_Action() {
    close();
}
