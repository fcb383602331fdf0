#pragma once
#include "app/store/InputRecoveryFile.h"
#include "framework/Window.h"

// One entry of the recovery file, shown whole: its text can be read, selected and copied. Copy and
// Discard take it out of the file; Close keeps it there for the next start.
class RecoveredInputWindow : public fw::Window {
    Q_OBJECT
public:
    explicit RecoveredInputWindow(const InputRecoveryFile::Entry& entry);
    static RecoveredInputWindow* Open(const InputRecoveryFile::Entry& entry);

public slots:
    void CopyButton_Action();
    void DiscardButton_Action();
    void CloseButton_Action();

private:
    InputRecoveryFile::Entry m_entry;
};
