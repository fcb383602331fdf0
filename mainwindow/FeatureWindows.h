#pragma once
#include <QString>
#include <QVariantMap>
#include <functional>

// The windows of other subsystems that the main window opens, reached by their class names
// ("AttachmentsWindow", "StatusWindow", "Help", ...). Each subsystem registers how its window is
// opened (shared instance or new one, modal or not); the main window knows only the names. A
// command whose window is not registered does nothing.
class FeatureWindows {
public:
    using Opener = std::function<void()>;
    // For a window opened on something the main window found, handed over by name: the finding
    // form ("FindingWindow") gets the eleven columns of the finding to update, by column name.
    using OpenerWith = std::function<void(const QVariantMap& what)>;

    // An empty opener removes the registration.
    static void Register(const QString& name, Opener opener);
    static void RegisterWith(const QString& name, OpenerWith opener);
    static bool IsRegistered(const QString& name);
    // False when nothing is registered under the name.
    static bool Open(const QString& name, const QVariantMap& what = {});
};
