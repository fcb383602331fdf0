#pragma once
#include "framework/Window.h"

// The preferences: an alternate location of the working database, stored for the next start, and
// the database's optimization.
class PrefsWindow : public fw::Window {
    Q_OBJECT
public:
    PrefsWindow();

    // The preferences window that is open, else a new one with an empty location field.
    static PrefsWindow* Shared();

    // A location typed or selected and not yet stored with OK.
    bool HasUnsavedInput() const override;
    // Stores the location as OK does; false when the database refused it.
    bool StoreUnsavedInput() override;
    // Never confirmed, a typed database location is not stored at the session's end.
    bool StoredUnasked() const override { return false; }

public slots:
    void TabPanel1_Open();
    void TabPanel1_Change();
    void PushButton1_Action(); // Optimize
    void PushButton2_Action(); // Select
    void PushButton4_Action(); // OK
    void PushButton5_Action(); // Cancel

protected:
    void Open() override;
    fw::UnsavedInputQuestion DropQuestion() const override;
};
