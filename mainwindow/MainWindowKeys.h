#pragma once

class ArdvelsWindow;

// The main window's commands that only its toolbar or title bar offered, on keys of their own:
// Ctrl+W closes the window through the same path as the title bar's close; Ctrl+Shift+G opens the
// toolbar's Status menu under its item, so a task is signed off without the mouse.
namespace MainWindowKeys {
void Install(ArdvelsWindow& window);
inline constexpr const char* kSignOff = "Ctrl+Shift+G";
} // namespace MainWindowKeys
