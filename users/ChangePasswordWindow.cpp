/*
 * Takes the current password, a new one and its confirmation, and stores the new one for the
 * logged-in user. OK runs StoreUnsavedInput, which has PasswordChange check the three texts first
 * and applies the change only when they pass. A refusal leaves the window open with its fields
 * filled for another try. Text in any of the fields counts as unsaved input, also after a
 * successful change, which is why OK then closes the window without asking.
 */
#include "users/ChangePasswordWindow.h"

#include "app/security/Security.h"
#include "app/store/DatabaseMethods.h"
#include "framework/UiServices.h"
#include "framework/database/Database.h"
#include "ui/texts/DialogStrings.h"
#include "ui/texts/Strings.h"
#include "users/PasswordChange.h"

#include <QLineEdit>

namespace {
// Shared by the three fields, so that they are all masked in the same way.
const QVariantMap kMasked{{QStringLiteral("password"), true}};
}

ChangePasswordWindow::ChangePasswordWindow()
    : fw::Window(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(Strings::PWTitleStr());
    // The program's other windows take no input while this one is open.
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(308, 120);
    // The other methods find the fields by the names given here, so a rename has to be made there
    // as well. Fields and OK button share a right edge: 132 + 170 and 222 + 80 both give 302 in
    // the 308 wide window.
    AddControls({
        {"StaticText1", "StaticText", 8, 6, 112, 20, Strings::PWCurrentPasswordStr()},
        {"CurrentPWEditField", "EditField", 132, 6, 170, 22, "", {}, 0, false, {}, kMasked},
        {"StaticText2", "StaticText", 8, 37, 100, 20, Strings::PWNewPasswordStr()},
        {"NewPWEditField", "EditField", 132, 37, 170, 22, "", {}, 0, false, {}, kMasked},
        {"StaticText3", "StaticText", 8, 63, 124, 20, Strings::PWConfirmPasswordStr()},
        {"ConfirmPWEditField", "EditField", 132, 63, 170, 22, "", {}, 0, false, {}, kMasked},
        {"PushButton1", "PushButton", 222, 93, 80, 20, "OK", {}, 0, false, {}, {{"default", true}}},
        {"PushButton2", "PushButton", 8, 93, 80, 20, Strings::CancelStr(), {}, 0, false, {}, {{"cancel", true}}},
    });
    Control(QStringLiteral("CurrentPWEditField"))->setToolTip(QStringLiteral("Input current password"));
    Control(QStringLiteral("NewPWEditField"))->setToolTip(QStringLiteral("Input new password"));
    Control(QStringLiteral("ConfirmPWEditField"))->setToolTip(QStringLiteral("Confirm new password"));
    Control(QStringLiteral("PushButton1"))->setToolTip(QStringLiteral("Save and activate new password"));
    Control(QStringLiteral("PushButton2"))->setToolTip(QStringLiteral("Cancel password change and close this window"));
    BindHandlers();
}

ChangePasswordWindow* ChangePasswordWindow::Shared() {
    return fw::Window::Shared<ChangePasswordWindow>();
}

// The texts are not trimmed, so a single blank already counts as input.
bool ChangePasswordWindow::HasUnsavedInput() const {
    for (const char* field : {"CurrentPWEditField", "NewPWEditField", "ConfirmPWEditField"})
        if (!Control<QLineEdit>(QLatin1String(field))->text().isEmpty())
            return true;
    return false;
}

fw::UnsavedInputQuestion ChangePasswordWindow::DropQuestion() const {
    return {QStringLiteral("Your password has not been changed."), QStringLiteral("Change Password")};
}

void ChangePasswordWindow::PushButton1_Action() {
    if (StoreUnsavedInput())
        CloseWithoutAsking();
}

bool ChangePasswordWindow::StoreUnsavedInput() {
    fw::Database* db = DatabaseMethods::DB.get();
    if (!db)
        return false;
    const QString current = Control<QLineEdit>(QStringLiteral("CurrentPWEditField"))->text();
    const QString newPassword = Control<QLineEdit>(QStringLiteral("NewPWEditField"))->text();
    const QString confirmation = Control<QLineEdit>(QStringLiteral("ConfirmPWEditField"))->text();
    switch (PasswordChange::Check(*db, Security::currentUser, current, newPassword, confirmation)) {
    case PasswordChange::Outcome::FieldEmpty:
        fw::Ui().MsgBox(DialogStrings::ThreePWFields());
        return false;
    case PasswordChange::Outcome::WrongCurrent:
        fw::Ui().MsgBox(DialogStrings::CurrentPWErrorStr());
        return false;
    case PasswordChange::Outcome::Mismatch:
        fw::Ui().MsgBox(DialogStrings::NewPWConfirmPWDiffStr());
        return false;
    case PasswordChange::Outcome::Ready:
        // From here the confirmation can serve as the new password, because one that differs has
        // been answered with Mismatch.
        break;
    // An outcome not handled above also stops the change, so Apply is reached through Ready alone.
    default:
        return false;
    }
    // Written first, so success is only reported once the new verifier is stored.
    const auto result = PasswordChange::Apply(*db, Security::currentUser, confirmation);
    // False keeps the window open, since PushButton1_Action closes it only on true. The error text
    // is shown just for Failed, the outcome that stands for a refused write.
    if (result.outcome != PasswordChange::Outcome::Changed) {
        if (result.outcome == PasswordChange::Outcome::Failed)
            fw::Ui().MsgBox(result.error);
        return false;
    }
    fw::Ui().MsgBox(DialogStrings::PassChangeSuccessStr());
    return true;
}

// Uses close() and not CloseWithoutAsking(), so that typed text can still lead to the question
// from DropQuestion.
void ChangePasswordWindow::PushButton2_Action() {
    close();
}
