/*
 * Checks the table of toolbar items without opening a window: which places hold separators, menu
 * buttons and plain buttons, which caption and command belong to a place, and which rows the two
 * menus offer. Places are counted from 0. Commands are looked up both by place and by item name,
 * and the two lookups have to agree.
 */
#include "mainwindow/ToolbarItems.h"

#include <gtest/gtest.h>

using K = ToolbarItems::Kind;
using C = ToolbarItems::Command;

TEST(ToolbarItems, TwentyFiveItemsInTheirPlaces) {
    const auto& items = ToolbarItems::Items();
    QList<int> separators, menus, buttons;
    // Sorts the places by kind; what is neither a separator nor a menu button counts as a button.
    // Together the lists hold 6 + 2 + 17 = 25 places.
    for (int i = 0; i < ToolbarItems::kCount; ++i)
        (items[i].kind == K::Separator ? separators : items[i].kind == K::MenuButton ? menus : buttons).append(i);
    EXPECT_EQ(separators, (QList<int>{3, 7, 13, 17, 20, 23}));
    EXPECT_EQ(menus, (QList<int>{2, 8}));
    EXPECT_EQ(buttons, (QList<int>{0, 1, 4, 5, 6, 9, 10, 11, 12, 14, 15, 16, 18, 19, 21, 22, 24}));
}

TEST(ToolbarItems, CaptionsAndCommandsOfTheDefaultOrder) {
    struct Case {
        int index;
        const char* caption;
        C command;
    } cases[] = {{0, "Delete", C::DeleteTask},
                 {1, "Add", C::AddTask},
                 {2, "Status", C::SignOff},
                 {4, "Attachments", C::Attachments},
                 {5, "Notes", C::Notes},
                 {6, "Findings", C::Findings},
                 {8, "Size", C::FontSize},
                 {9, "Bold", C::Bold},
                 {10, "Italics", C::Italic},
                 {11, "Underline", C::Underline},
                 {12, "Color", C::TextColor},
                 {14, "Copy", C::Copy},
                 {15, "Cut", C::Cut},
                 {16, "Paste", C::Paste},
                 {18, "Status", C::StatusReport},
                 {19, "Reports", C::Reports},
                 {21, "Preferences", C::Preferences},
                 {22, "Help", C::Help},
                 {24, "Tools", C::Tools}};
    for (const auto& c : cases) {
        const auto& item = ToolbarItems::Items()[c.index];
        ASSERT_NE(item.caption, nullptr);
        EXPECT_EQ(item.caption(), QString::fromUtf8(c.caption)) << c.index;
        EXPECT_EQ(ToolbarItems::CommandAt(c.index), c.command) << c.index;
        EXPECT_EQ(ToolbarItems::CommandOf(item.name), c.command) << c.index;
    }
    // The six separators have no command, and neither have places outside the table: 24 is the
    // last item, so 25 is the first place beyond it.
    for (int i : {3, 7, 13, 17, 20, 23, -1, 25, 99})
        EXPECT_EQ(ToolbarItems::CommandAt(i), C::None) << i;
    EXPECT_EQ(ToolbarItems::CommandOf("nothing"), C::None);
}

TEST(ToolbarItems, MenuRows) {
    EXPECT_EQ(ToolbarItems::StatusMenuRows(), (QStringList{"Prepared", "Reviewed", "Completed"}));
    EXPECT_EQ(ToolbarItems::SizeMenuRows().size(), 7);
}

TEST(ToolbarItems, NamesAreUnique) {
    QStringList names;
    for (const auto& item : ToolbarItems::Items())
        names.append(item.name);
    // A repeated name would leave the list shorter than the table. CommandOf is given nothing but
    // the name, so two items must not share one.
    names.removeDuplicates();
    EXPECT_EQ(names.size(), ToolbarItems::kCount);
}
