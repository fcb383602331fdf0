#pragma once
#include "app/store/Ardvel.h"
#include "framework/BackdropWindow.h"

// The wizard's last page: up to four audit areas, from which Finish writes the new project's
// starter task tree.
class wWizard3 : public fw::BackdropWindow {
    Q_OBJECT
public:
    wWizard3();
    static wWizard3* Shared();

    // Writes the task's row from the record and the hidden styled field, under the key of
    // DatabaseMethods::projectID; false when the insert failed. The caller commits.
    bool makeAV(const Ardvel& av);

    // An area typed and the starter tree not yet written.
    bool HasUnsavedInput() const override;
    // Finish's writing; false when the database refused it, which the page has said.
    bool StoreUnsavedInput() override;
    // Never confirmed, the new project's tasks are not written at the session's end.
    bool StoredUnasked() const override { return false; }

public slots:
    void BevelButton1_Action(); // Finish
    void BevelButton2_Action(); // Cancel

protected:
    fw::UnsavedInputQuestion DropQuestion() const override;

private:
    bool m_written = false;
};
