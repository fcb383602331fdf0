#pragma once
#include "framework/Window.h"

class QLineEdit;

// Asks for a task's new name. The caller fills CurrentNameEditField through the shared instance,
// shows it modally and reads NewNameEditField back: OK only hides the dialog, so the typed name
// survives; Cancel closes it, so the next access yields a fresh dialog whose new name is empty.
class RenameTaskWindow : public fw::Window {
    Q_OBJECT
public:
    RenameTaskWindow();
    // The dialog while one exists, hidden ones included; else a new one.
    static RenameTaskWindow* Shared();

    QLineEdit* CurrentNameEditField() const;
    QLineEdit* NewNameEditField() const;

    // A new name typed and not yet handed over with OK.
    bool HasUnsavedInput() const override;
    // OK: hides the dialog for its caller to read the name.
    bool StoreUnsavedInput() override;

public slots:
    void ApplyRenameButton_Action();
    void CancelRenameButton_Action();

protected:
    void Open() override;
    fw::UnsavedInputQuestion DropQuestion() const override;

private:
    bool m_applied = false;
};
