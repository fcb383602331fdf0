#include "app/dialogs/wEncryptDBAV.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

wEncryptDBAV::wEncryptDBAV() {
    setWindowTitle(QStringLiteral("Encrypted Ardvels Database"));
    setFixedSize(280, 79);
    // Asked from inside modal windows too (a replica merged from the replica window), where a
    // window that is not modal itself would take no input.
    setWindowModality(Qt::ApplicationModal);
    AddControls({
        // The label's spelling is the program's own.
        {"StaticText1",
         "StaticText",
         6,
         0,
         250,
         20,
         "Data is encypted. Please input a password:",
         {},
         0,
         false,
         {true, true, false, false}},
        {"EditField1", "EditField", 4, 22, 271, 22, "", {}, 0, false, {true, true, true, false}, {{"password", true}}},
        {"PushButton1",
         "PushButton",
         194,
         53,
         80,
         20,
         "Apply",
         {},
         0,
         false,
         {false, false, true, true},
         {{"default", true}}},
    });
    BindHandlers();
}

void wEncryptDBAV::PushButton1_Action() {
    hide();
}

QString wEncryptDBAV::AskPassword() {
    QPointer<wEncryptDBAV> prompt = Shared();
    prompt->Control<QLineEdit>(QStringLiteral("EditField1"))->clear();
    prompt->ShowModal();
    if (!prompt || prompt->IsClosing())
        return {};
    const QString typed = prompt->Control<QLineEdit>(QStringLiteral("EditField1"))->text();
    prompt->close();
    return typed;
}
