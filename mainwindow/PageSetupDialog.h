#pragma once
#include <QString>
#include <functional>
#include <optional>

// The page-setup dialog of the main window's Page Setup command. The setup travels as text, so a
// window can keep it between dialogs; tests put a runner in place of the dialog.
class PageSetupDialog {
public:
    // Given the setup to start from (empty: the printer's defaults), the confirmed setup, or
    // nothing when the user cancelled.
    using Runner = std::function<std::optional<QString>(const QString& setup)>;

    static std::optional<QString> Run(const QString& setup);
    // An empty runner restores the system dialog. Returns the runner set before.
    static Runner SetRunner(Runner runner);
};
