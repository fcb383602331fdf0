#include "app/dialogs/DatabaseConnectUi.h"

#include "app/dialogs/wEncryptDBAV.h"
#include "app/store/DatabaseMethods.h"
#include "framework/UiServices.h"

namespace DatabaseConnectUi {

void InstallPasswordPrompt() {
    DatabaseMethods::SetPasswordPrompt([] { return wEncryptDBAV::AskPassword(); });
}

bool DBConnect() {
    const auto result = DatabaseMethods::TryDBConnect();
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
