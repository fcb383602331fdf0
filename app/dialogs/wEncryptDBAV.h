#pragma once
#include "framework/Window.h"

// The database password prompt. Apply only hides it; whoever showed it reads EditField1.
class wEncryptDBAV : public fw::Window {
    Q_OBJECT
public:
    wEncryptDBAV();

    // The prompt window that is open, else a new one.
    static wEncryptDBAV* Shared() { return fw::Window::Shared<wEncryptDBAV>(); }

    // Shows the prompt modally with an empty field and returns what was typed; the empty text when
    // the window was closed instead of applied. The window is closed afterwards.
    static QString AskPassword();

public slots:
    void PushButton1_Action();

protected:
};
