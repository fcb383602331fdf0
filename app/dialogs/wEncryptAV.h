#pragma once
#include "framework/Window.h"

// Encrypts or decrypts the working database with a password, as DatabaseMethods::AVEncrypt says
// when Apply is clicked. Shows itself when made and does not wait.
class wEncryptAV : public fw::Window {
    Q_OBJECT
public:
    wEncryptAV();

public slots:
    void PushButton1_Action();
    void PushButton2_Action();

protected:
};
