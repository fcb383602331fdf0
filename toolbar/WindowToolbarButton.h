#pragma once

class DWToolbar;
class QWidget;
class TitleBarToolbarButton;

// The window's toolbar button and its click rules. Every click acts on the toolbar set up last:
// not customizable, or a plain or Option click: Toggle; Command with Option: the customize sheet;
// Command alone: the next mode of the cycle 0 -> 2 -> 1 -> 3 -> 4 -> 0 (any other mode -> 0).
namespace WindowToolbarButton {

// Remembers tb as the toolbar the clicks act on and gives w its button.
void InitWindowToolbrButton(QWidget* w, DWToolbar* tb);
// The window's button, made on first use.
TitleBarToolbarButton* AddToolbarButton(QWidget* w);
// Sends the button's clicks to ToolbarClicked.
void InitToolbarButtonNotification(TitleBarToolbarButton* button);
void ToolbarClicked();
// The toolbar set up last; null once its window has gone.
DWToolbar* CurrentToolbar();
// The mode that a Command-click sets, from the current one.
int NextModeOfCycle(int mode);

} // namespace WindowToolbarButton
