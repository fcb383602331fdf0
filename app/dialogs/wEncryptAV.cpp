#include "app/dialogs/wEncryptAV.h"

#include "app/store/DatabaseMethods.h"
#include "app/store/avEncryptDecrypt.h"
#include "framework/UiServices.h"
#include "framework/database/Database.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

namespace {

std::function<bool(const QString&)>& beforeEncrypt() {
    static std::function<bool(const QString&)> step;
    return step;
}

} // namespace

void wEncryptAV::SetBeforeEncrypt(std::function<bool(const QString& databaseFile)> step) {
    beforeEncrypt() = std::move(step);
}

wEncryptAV::wEncryptAV() {
    setWindowTitle(QStringLiteral("Encrypt/Decrypt Ardvels Database"));
    // 40 wider than its layout, the fields and Apply with it: at 296 the title bar cut the title.
    setFixedSize(336, 85);
    AddControls({
        {"StaticText1", "StaticText", 8, 4, 80, 20, "Password:"},
        {"StaticText2", "StaticText", 8, 32, 129, 20, "Confirm Password:"},
        {"efPasswordAV", "EditField", 149, 4, 178, 22, "", {}, 0, false, {}, {{"password", true}}},
        {"efConfirmAV", "EditField", 149, 32, 178, 22, "", {}, 0, false, {}, {{"password", true}}},
        {"PushButton1", "PushButton", 247, 59, 80, 20, "Apply", {}, 0, false, {}, {{"default", true}}},
        {"PushButton2", "PushButton", 8, 59, 80, 20, "Cancel", {}, 0, false, {}, {{"cancel", true}}},
    });
    BindHandlers();
    show();
}

QString wEncryptAV::MismatchMsg(bool encrypt) {
    return encrypt ? QStringLiteral("The password and its confirmation differ. Nothing was encrypted; type the "
                                    "password in both fields again.")
                   : QStringLiteral("The password and its confirmation differ. Nothing was decrypted; type the "
                                    "password in both fields again.");
}

void wEncryptAV::clearPasswords() {
    auto* password = Control<QLineEdit>(QStringLiteral("efPasswordAV"));
    password->clear();
    Control<QLineEdit>(QStringLiteral("efConfirmAV"))->clear();
    password->setFocus(Qt::OtherFocusReason);
}

void wEncryptAV::PushButton1_Action() {
    const QString password = Control<QLineEdit>(QStringLiteral("efPasswordAV"))->text();
    // Exact comparison: a password differing only in letter case is another key. A mismatch keeps
    // the window open: closing it without a word left the person believing the file was encrypted.
    if (password != Control<QLineEdit>(QStringLiteral("efConfirmAV"))->text()) {
        fw::Ui().MsgBox(MismatchMsg(DatabaseMethods::AVEncrypt));
        clearPasswords();
        return;
    }
    const QString file = DatabaseMethods::DB ? DatabaseMethods::DB->DatabaseFile() : DatabaseMethods::dbFile;
    if (DatabaseMethods::AVEncrypt && beforeEncrypt() && !beforeEncrypt()(file)) {
        DatabaseMethods::AVEncrypt = false;
        close();
        return;
    }
    // The archive changes key with the working database; an archive window's connection would
    // go on reading and writing the file that the change replaces.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->inherits("AVArchiveWindow"))
            window->close();
    QStringList told;
    avEncryptDecrypt encryption([&told](const QString& message) {
        told << message;
        fw::Ui().MsgBox(message);
    });
    const bool done = DatabaseMethods::AVEncrypt ? encryption.AVDBEncrypt(password) : encryption.AVDBDecrypt(password);
    // A password refused for itself may be typed again; any other outcome ends the window.
    const bool retry =
        !done && !told.contains(avEncryptDecrypt::NoPasswordFileMsg()) &&
        (told.contains(avEncryptDecrypt::WrongPasswordMsg()) || told.contains(avEncryptDecrypt::PasswordTooShortMsg()));
    if (retry) {
        clearPasswords();
        return;
    }
    DatabaseMethods::AVEncrypt = false;
    close();
}

void wEncryptAV::PushButton2_Action() {
    DatabaseMethods::AVEncrypt = false;
    close();
}
