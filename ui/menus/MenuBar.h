#pragma once
#include "ui/menus/MenuItem.h"

class QAction;
class QMenu;
class QMenuBar;

namespace fw {
class Window;
}

// A menu bar's definition: its menus and their items, built once and shared by every window that
// shows it. A Qt menu bar belongs to one window, so each window gets its own QMenuBar built from
// the definition by Install.
//
// Choosing an item runs the slot "_<item name>_Action" of the window that shows the bar (e.g.
// "bool _FilePrint_Action()"). An item without such a slot is the framework's: the Edit items act
// on the window's focused control, the quit item quits; any other does nothing.
//
// Before a menu opens, and before a key that is one of the bar's shortcuts is handled, every item
// is enabled again (all items auto-enable) and the window's EnableMenuItems decides what to
// disable, hide or check; windows reach their items through Action(window, name).
class MenuBar : public MenuItem {
public:
    MenuBar();

    // Builds the bar for window, owned by the window, and returns it. Installing the same bar
    // again returns the one already there; installing another bar replaces it.
    QMenuBar* Install(fw::Window* window) const;

    static QMenuBar* InstalledBar(const fw::Window* window);
    // The item, separator or menu title of that name in the window's bar (the first one when
    // several share the name), else null.
    static QAction* Action(const fw::Window* window, const QString& name);
    static QMenu* Menu(const fw::Window* window, const QString& name);
    // Enables the auto-enabled items again, then lets the window's EnableMenuItems decide.
    static void UpdateItems(fw::Window* window);

    // The application object's bar; set at start-up.
    static void SetApplicationBar(const MenuBar* bar);
    static const MenuBar* ApplicationBar();

protected:
    // Building steps for the bars' constructors: a menu is complete before the next is appended.
    void AppendMenu(const QString& name, const QString& title);
    void AppendItem(const QString& menu, const QString& name, const QString& text, const QString& shortcut = {},
                    Kind kind = Kind::Plain);
    void AppendSeparator(const QString& menu, const QString& name);
    // The Help menu, the same in both bars.
    void AppendHelpMenu();
};

// The item HelpOnlineHelp of the application object's bar; null while there is no such bar.
MenuItem* HelpOnlineHelp();
