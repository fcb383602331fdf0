#pragma once
#include "ui/menus/MenuBar.h"

// The project chooser's bar: File, Edit and Help. Captions are looked up once, when the bar is
// built.
class MenuBar2 : public MenuBar {
public:
    MenuBar2();
    // The one instance, built on the first call and kept for the whole run.
    static MenuBar2* Shared();
};
