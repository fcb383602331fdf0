#pragma once
#include "framework/BackdropWindow.h"

// The wizard's project page: the name and ID of the first project, which it adds.
class wWizard2 : public fw::BackdropWindow {
    Q_OBJECT
public:
    wWizard2();
    static wWizard2* Shared();

public slots:
    void BevelButton1_Action(); // Next
    void BevelButton2_Action(); // Cancel
};
