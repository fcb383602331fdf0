#pragma once
#include <QString>
#include <QStringList>

// The rows of the task tree's and the tab panels' contextual menus, and which command a chosen
// row runs. The rows are fixed texts, recognised by their first characters.
class TaskMenus {
public:
    enum class TreeCommand { None, Rename, Copy, Paste };
    enum class TabCommand { None, RenameTabs, ResetTabs };

    // "Rename", "-", "Copy", "Paste".
    static QStringList TreeMenuRows();
    static TreeCommand TreeCommandOf(const QString& row); // by the first four characters

    // "Rename Tabs", "Reset Tabs".
    static QStringList TabMenuRows();
    static TabCommand TabCommandOf(const QString& row); // by the first five characters

    // Both menus open only for an administrator; an empty role counts as one.
    static bool MenusOpenFor(const QString& role);
};
