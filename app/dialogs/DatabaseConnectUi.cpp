/*
 * Puts windows behind the questions the data store asks while it connects. Two functions hand
 * DatabaseMethods a callback each, one for the password and one for a file held elsewhere; the
 * third runs the connection and reduces its result to a bool.
 */
#include "app/dialogs/DatabaseConnectUi.h"

#include "app/dialogs/wEncryptDBAV.h"
#include "app/store/DatabaseMethods.h"
#include "framework/UiServices.h"

namespace DatabaseConnectUi {

void InstallPasswordPrompt() {
    DatabaseMethods::SetPasswordPrompt([] { return wEncryptDBAV::AskPassword(); });
}

void InstallHeldFileQuestion() {
    DatabaseMethods::SetHeldFileQuestion([](const QString& message) {
        fw::MessageDialogSpec desc;
        desc.icon = fw::MessageDialogSpec::Icon::Caution;
        desc.title = QStringLiteral("Database In Use");
        desc.message = message;
        desc.explanation = QStringLiteral("Two copies saving into one database would overwrite each other's work. "
                                          "Open it read-only to look at it: nothing is saved into it. Or quit, and "
                                          "start Ardvels again once the other copy has closed it.");
        desc.actionCaption = QStringLiteral("Open Read-Only");
        desc.cancelCaption = QStringLiteral("Quit");
        // Any answer but Open Read-Only gives false, so the file is opened read-only on an
        // explicit choice alone.
        return fw::Ui().MessageDialog(desc) == fw::MessageDialogSpec::Button::Action;
    });
}

bool DBConnect() {
    const auto result = DatabaseMethods::TryDBConnect();
    // Only an unset file is announced here. The other failures also return false, but without a
    // dialog from this function.
    if (result == DatabaseMethods::ConnectResult::NoFileSet) {
        fw::MessageDialogSpec desc;
        desc.icon = fw::MessageDialogSpec::Icon::Caution;
        desc.title = DatabaseMethods::NoDatabaseFileTitle();
        desc.message = DatabaseMethods::NoDatabaseFileMessage();
        desc.actionCaption = QStringLiteral("OK");
        fw::Ui().MessageDialog(desc);
    }
    return result == DatabaseMethods::ConnectResult::Connected;
}

} // namespace DatabaseConnectUi
