#pragma once
#include "framework/Window.h"

#include <functional>

// Encrypts or decrypts the working database with a password, as DatabaseMethods::AVEncrypt says
// when Apply is clicked. Shows itself when made and does not wait. A mismatched confirmation or a
// refused password clears both fields and keeps the window open for another try.
class wEncryptAV : public fw::Window {
    Q_OBJECT
public:
    wEncryptAV();

    static QString MismatchMsg(bool encrypt);

    // Run with the database's file before it is enciphered: the program's entry installs what must
    // go first, such as plain copies of its contents that folders above this one keep. False:
    // nothing is encrypted, and the window closes. An empty function restores doing nothing.
    static void SetBeforeEncrypt(std::function<bool(const QString& databaseFile)> step);

public slots:
    void PushButton1_Action();
    void PushButton2_Action();

private:
    void clearPasswords();
};
