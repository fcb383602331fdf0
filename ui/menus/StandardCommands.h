#pragma once
#include <QString>
#include <functional>

class QWidget;

// What the framework does for the items that no window handles: the Edit items act on the focused
// control, the quit item ends the program.
namespace StandardCommands {

// "EditUndo", "EditCut", "EditCopy", "EditPaste", "EditClear", "EditSelectAll".
bool IsEditItem(const QString& itemName);
// Runs an Edit item on target; false when target has no such command.
bool RunEdit(QWidget* target, const QString& itemName);

// Closes every window, each of which may refuse, and ends the event loop once all have closed.
void Quit();
// Start-up may put its own shutdown in place of the default; an empty function restores it.
void SetQuitHandler(std::function<void()> handler);

} // namespace StandardCommands
