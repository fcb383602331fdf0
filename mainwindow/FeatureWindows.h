#pragma once
#include <QString>
#include <functional>

// The windows of other subsystems that the main window opens, reached by their class names
// ("AttachmentsWindow", "StatusWindow", "Help", ...). Each subsystem registers how its window is
// opened (shared instance or new one, modal or not); the main window knows only the names. A
// command whose window is not registered does nothing.
class FeatureWindows {
public:
    using Opener = std::function<void()>;

    // An empty opener removes the registration.
    static void Register(const QString& name, Opener opener);
    static bool IsRegistered(const QString& name);
    // False when nothing is registered under the name.
    static bool Open(const QString& name);
};
