#pragma once
#include <QString>

class DWToolbarSupportMenu;

// Receives the text of the row chosen in a toolbar menu, and the menu it came from.
class MenuActionAcceptor {
public:
    virtual ~MenuActionAcceptor() = default;
    virtual void MenuAction(const QString& choice, DWToolbarSupportMenu* menu) = 0;
};
