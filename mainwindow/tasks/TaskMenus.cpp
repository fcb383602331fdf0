/*
 * Supplies the fixed rows of two contextual menus and turns a chosen row back into a command by
 * its opening letters.
 */
#include "mainwindow/tasks/TaskMenus.h"

#include "mainwindow/CommandRules.h"

QStringList TaskMenus::TreeMenuRows() {
    return QStringLiteral("Rename,-,Copy,Paste").split(QLatin1Char(','));
}

TaskMenus::TreeCommand TaskMenus::TreeCommandOf(const QString& row) {
    // The comparison is case-sensitive; "-" and unknown rows fall through to None.
    const QString start = row.left(4);
    if (start == QLatin1String("Rena"))
        return TreeCommand::Rename;
    if (start == QLatin1String("Copy"))
        return TreeCommand::Copy;
    if (start == QLatin1String("Past"))
        return TreeCommand::Paste;
    return TreeCommand::None;
}

QStringList TaskMenus::TabMenuRows() {
    return {QStringLiteral("Rename Tabs"), QStringLiteral("Reset Tabs")};
}

TaskMenus::TabCommand TaskMenus::TabCommandOf(const QString& row) {
    // "Rename Tabs" is cut to "Renam", so rewording a row's start must change the match here too.
    const QString start = row.left(5);
    if (start == QLatin1String("Renam"))
        return TabCommand::RenameTabs;
    if (start == QLatin1String("Reset"))
        return TabCommand::ResetTabs;
    return TabCommand::None;
}

bool TaskMenus::MenusOpenFor(const QString& role) {
    return CommandRules::IsAdministrator(role);
}
