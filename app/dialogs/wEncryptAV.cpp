#include "app/dialogs/wEncryptAV.h"

#include "app/store/DatabaseMethods.h"
#include "app/store/avEncryptDecrypt.h"
#include "framework/UiServices.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

wEncryptAV::wEncryptAV() {
    setWindowTitle(QStringLiteral("Encrypt/Decrypt Ardvels Database"));
    setFixedSize(296, 85);
    AddControls({
        {"StaticText1", "StaticText", 8, 4, 80, 20, "Password:"},
        {"StaticText2", "StaticText", 8, 32, 129, 20, "Confirm Password:"},
        {"efPasswordAV", "EditField", 149, 4, 138, 22, "", {}, 0, false, {}, {{"password", true}}},
        {"efConfirmAV", "EditField", 149, 32, 138, 22, "", {}, 0, false, {}, {{"password", true}}},
        {"PushButton1", "PushButton", 207, 59, 80, 20, "Apply", {}, 0, false, {}, {{"default", true}}},
        {"PushButton2", "PushButton", 8, 59, 80, 20, "Cancel", {}, 0, false, {}, {{"cancel", true}}},
    });
    BindHandlers();
    show();
}

void wEncryptAV::PushButton1_Action() {
    const QString password = Control<QLineEdit>(QStringLiteral("efPasswordAV"))->text();
    // Exact comparison: a password differing only in letter case is another key.
    if (password == Control<QLineEdit>(QStringLiteral("efConfirmAV"))->text()) {
        // The archive changes key with the working database; an archive window's connection would
        // go on reading and writing the file that the change replaces.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->inherits("AVArchiveWindow"))
                window->close();
        avEncryptDecrypt encryption([](const QString& message) { fw::Ui().MsgBox(message); });
        if (DatabaseMethods::AVEncrypt)
            encryption.AVDBEncrypt(password);
        else
            encryption.AVDBDecrypt(password);
    }
    DatabaseMethods::AVEncrypt = false;
    close();
}

void wEncryptAV::PushButton2_Action() {
    DatabaseMethods::AVEncrypt = false;
    close();
}
