#pragma once
#include "ui/menus/MenuBar.h"

// The bar of the application object and of the main window: File, Edit, Project, Reports, Users
// and Help. Captions are looked up once, when the bar is built.
class MenuBar1 : public MenuBar {
public:
    MenuBar1();
    // The one instance, built on the first call and kept for the whole run.
    static MenuBar1* Shared();
};
