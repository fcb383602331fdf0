#pragma once
#include "framework/Window.h"

// Encrypts or decrypts the working database with a password, as DatabaseMethods::AVEncrypt says
// when Apply is clicked. Shows itself when made and does not wait. A mismatched confirmation or a
// refused password clears both fields and keeps the window open for another try.
class wEncryptAV : public fw::Window {
    Q_OBJECT
public:
    wEncryptAV();

    static QString MismatchMsg(bool encrypt);

public slots:
    void PushButton1_Action();
    void PushButton2_Action();

private:
    void clearPasswords();
};
