#pragma once
#include "framework/Window.h"

// The logged-in user replaces their own password: the current one, the new one and its confirmation.
class ChangePasswordWindow : public fw::Window {
    Q_OBJECT
public:
    ChangePasswordWindow();

    // The window that is open, else a new one with empty fields.
    static ChangePasswordWindow* Shared();

    // Anything typed into the three fields.
    bool HasUnsavedInput() const override;
    // OK: the checks and the change; false when a check refused it, which the window has said.
    bool StoreUnsavedInput() override;
    // Never confirmed, a password change is not made at the session's end.
    bool StoredUnasked() const override { return false; }

public slots:
    void PushButton1_Action(); // OK
    void PushButton2_Action(); // Cancel

protected:
    fw::UnsavedInputQuestion DropQuestion() const override;
};
