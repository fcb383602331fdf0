#pragma once
#include "framework/BackdropWindow.h"

// The first-run wizard's welcome page: the guided set-up or an empty database.
class wWizard1 : public fw::BackdropWindow {
    Q_OBJECT
public:
    wWizard1();
    static wWizard1* Shared();

public slots:
    void BevelButton1_Action(); // Wizard
    void BevelButton2_Action(); // Empty Database
};
