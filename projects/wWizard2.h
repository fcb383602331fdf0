#pragma once
#include "framework/BackdropWindow.h"

// The wizard's project page: the name and ID of the first project, which it adds.
class wWizard2 : public fw::BackdropWindow {
    Q_OBJECT
public:
    wWizard2();
    static wWizard2* Shared();

    // A name or ID typed and the project not yet added.
    bool HasUnsavedInput() const override;
    // Adds the project, without the starter tasks of the next page.
    bool StoreUnsavedInput() override;
    // Never confirmed, the new project is not created at the session's end.
    bool StoredUnasked() const override { return false; }

public slots:
    void BevelButton1_Action(); // Next
    void BevelButton2_Action(); // Cancel

protected:
    fw::UnsavedInputQuestion DropQuestion() const override;

private:
    bool m_added = false;
};
