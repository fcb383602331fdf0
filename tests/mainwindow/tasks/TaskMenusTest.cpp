/*
 * Checks which rows the task and tab menus have, which command a row's text stands for, and for
 * which roles the menus open.
 */
#include "mainwindow/tasks/TaskMenus.h"

#include <gtest/gtest.h>

namespace {

TEST(TaskMenus, TreeRowsAreMatchedByTheirFirstFourCharacters) {
    EXPECT_EQ(TaskMenus::TreeMenuRows(), (QStringList{"Rename", "-", "Copy", "Paste"}));
    EXPECT_EQ(TaskMenus::TreeCommandOf(QStringLiteral("Rename")), TaskMenus::TreeCommand::Rename);
    EXPECT_EQ(TaskMenus::TreeCommandOf(QStringLiteral("Copy")), TaskMenus::TreeCommand::Copy);
    // Text after the fourth character has no effect: "Pasted" still begins with "Past".
    EXPECT_EQ(TaskMenus::TreeCommandOf(QStringLiteral("Pasted")), TaskMenus::TreeCommand::Paste);
    EXPECT_EQ(TaskMenus::TreeCommandOf(QStringLiteral("-")), TaskMenus::TreeCommand::None);
    // The comparison is case-sensitive, so a lower-case row yields None.
    EXPECT_EQ(TaskMenus::TreeCommandOf(QStringLiteral("copy")), TaskMenus::TreeCommand::None);
}

TEST(TaskMenus, TabRowsAreMatchedByTheirFirstFiveCharacters) {
    EXPECT_EQ(TaskMenus::TabMenuRows(), (QStringList{"Rename Tabs", "Reset Tabs"}));
    EXPECT_EQ(TaskMenus::TabCommandOf(QStringLiteral("Rename Tabs")), TaskMenus::TabCommand::RenameTabs);
    // Five characters are enough, as "Rename Tabs" and "Reset Tabs" already differ at the third.
    EXPECT_EQ(TaskMenus::TabCommandOf(QStringLiteral("Reset")), TaskMenus::TabCommand::ResetTabs);
    // One character short of the five, so there is no partial match.
    EXPECT_EQ(TaskMenus::TabCommandOf(QStringLiteral("Rena")), TaskMenus::TabCommand::None);
}

TEST(TaskMenus, OpenOnlyForAnAdministratorOrNoLogin) {
    EXPECT_TRUE(TaskMenus::MenusOpenFor(QString()));
    EXPECT_TRUE(TaskMenus::MenusOpenFor(QStringLiteral("Administrator")));
    EXPECT_FALSE(TaskMenus::MenusOpenFor(QStringLiteral("Editor")));
    EXPECT_FALSE(TaskMenus::MenusOpenFor(QStringLiteral("Reviewer")));
}

} // namespace
