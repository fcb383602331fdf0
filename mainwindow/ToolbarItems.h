#pragma once
#include <QString>
#include <QStringList>
#include <array>

// The 25 items of the main window's toolbar in their default order, and the command each runs.
class ToolbarItems {
public:
    enum class Command {
        None, // separators
        DeleteTask,
        AddTask,
        SignOff, // the Status menu
        Attachments,
        Notes,
        Findings,
        FontSize, // the Size menu
        Bold,
        Italic,
        Underline,
        TextColor,
        Copy,
        Cut,
        Paste,
        StatusReport,
        Reports,
        Preferences,
        Help,
        Tools,
    };

    enum class Kind { Button, MenuButton, Separator };

    struct Item {
        Kind kind;
        QString (*caption)(); // text constant; null for a separator
        const char* picture;  // picture name; null for a separator
        int resourceId;
        bool whiteTransparent;
        Command command;
        const char* name; // the item's identity, which actions follow when the user moves it
    };

    static constexpr int kCount = 25;
    static const std::array<Item, kCount>& Items();

    // The command of an item by its identity; None for a name the table does not hold.
    static Command CommandOf(const QString& itemName);
    // The command at a position of the default order; None for separators and other positions.
    static Command CommandAt(int index);

    static QStringList StatusMenuRows(); // Prepared, Reviewed, Completed
    static const QStringList& SizeMenuRows();
};
