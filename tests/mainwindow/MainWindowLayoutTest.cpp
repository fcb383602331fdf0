/*
 * Checks the main window's layout tables against each other: control names must be unique, and
 * splitters and editors must refer to controls that exist and agree with them.
 */
#include "mainwindow/MainWindowLayout.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(MainWindowLayout, ThirtyOneNamedControls) {
    // A set drops repeats, so a name used twice among 31 controls would count as 30.
    std::set<std::string> names;
    for (const auto& c : MainWindowLayout::Controls())
        names.insert(c.name);
    EXPECT_EQ(names.size(), 31u);
    EXPECT_STREQ(MainWindowLayout::Controls().front().name, "cStatusBar");
    EXPECT_STREQ(MainWindowLayout::Controls().back().name, "stNoNotes");
}

TEST(MainWindowLayout, SplittersNameOnlyControlsOfTheDesign) {
    for (const auto& s : MainWindowLayout::Splitters()) {
        EXPECT_NE(MainWindowLayout::Find(s.splitter), nullptr);
        for (const QString& n : s.before + s.after)
            EXPECT_NE(MainWindowLayout::Find(n.toLatin1().constData()), nullptr) << qPrintable(n);
    }
    EXPECT_EQ(MainWindowLayout::Splitters().at(3).after.size(), 11);
}

TEST(MainWindowLayout, EditorsShareTheirPanelsRectangle) {
    for (const auto& e : MainWindowLayout::Editors()) {
        const auto* c = MainWindowLayout::Find(e.name);
        ASSERT_NE(c, nullptr);
        EXPECT_STREQ(c->parent, e.panel);
        EXPECT_EQ(c->tab, e.tab);
        // The top depends on the panel alone: 103 in TabPanel1, 372 otherwise. std::string makes
        // this a comparison of characters, not of pointers.
        EXPECT_EQ(c->top, std::string(e.panel) == "TabPanel1" ? 103 : 372);
    }
}
