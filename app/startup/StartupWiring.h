#pragma once
#include <QString>
#include <functional>

namespace fw {
class Database;
}

// What the start-up reaches above itself: the feature windows and the stored database location
// belong to folders that stand on the start-up, so the program's entry installs them here before
// anything starts. A step that was never installed does nothing or answers empty.
class StartupWiring {
public:
    struct Steps {
        // The windows other parts open by name, the palette's tools and openers, the menu's Quit.
        std::function<void()> registerFeatures;
        // Made before the event loop runs.
        std::function<void()> makeDefaultView;
        // Each waits until its window has closed.
        std::function<void()> showFirstRunWizard;
        std::function<void()> showProjectChooser;
        // fileLocation of the first DBPreferences row, and the file such a location names.
        std::function<QString(fw::Database& db)> storedLocation;
        std::function<QString(const QString& location)> fileOfLocation;
    };

    static void Install(Steps steps);

    static void RegisterFeatures();
    static void MakeDefaultView();
    static void ShowFirstRunWizard();
    static void ShowProjectChooser();
    static QString StoredLocation(fw::Database& db);
    static QString FileOfLocation(const QString& location);
};
