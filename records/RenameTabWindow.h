#pragma once
#include "framework/Window.h"

class QLabel;
class QLineEdit;

// Asks for the four new captions of a tab panel's tabs. The caller fills the current captions and
// the new labels through the shared instance, shows it modally and reads the four labels back: OK
// only hides the dialog, so the labels survive; Cancel closes it, so the next access yields a fresh
// dialog whose labels are empty.
class RenameTabWindow : public fw::Window {
    Q_OBJECT
public:
    RenameTabWindow();
    // The dialog while one exists, hidden ones included; else a new one.
    static RenameTabWindow* Shared();

    // n from 1 to 4, the tab's place on its panel.
    QLabel* CurrentTabStaticText(int n) const;
    QLineEdit* NewLabelEditField(int n) const;

    // Labels changed since the dialog was shown and not yet handed over with OK.
    bool HasUnsavedInput() const override;
    // OK: hides the dialog for its caller to read the labels.
    bool StoreUnsavedInput() override;

public slots:
    void PushButton1_Action(); // OK
    void PushButton2_Action(); // Cancel

protected:
    void Open() override;
    fw::UnsavedInputQuestion DropQuestion() const override;

private:
    QStringList labels() const;
    QStringList m_shown; // the labels the caller filled in
    bool m_applied = false;
};
