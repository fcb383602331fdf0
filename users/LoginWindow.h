#pragma once
#include "framework/Window.h"

// The login that guards the opening of a project with task assignments. A right login sets the
// current user and role, closes the window and opens the project DatabaseMethods::projectID.
class LoginWindow : public fw::Window {
    Q_OBJECT
public:
    LoginWindow();

    // The login window that is open, else a new one with empty fields.
    static LoginWindow* Shared();

public slots:
    void PushButton1_Action(); // Login
    void PushButton2_Action(); // Cancel

protected:
};
