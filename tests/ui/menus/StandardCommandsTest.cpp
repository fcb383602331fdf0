/*
 * Runs edit items by name against real widgets and checks both the returned flag and the widget's
 * own text or selection afterwards. True means the target takes that item, even if there was
 * nothing to change; false is expected where the target or the name isn't served, or the widget is
 * null.
 */
#include "ui/menus/StandardCommands.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

TEST(StandardCommands, EditItemsOnALineEdit) {
    QLineEdit e(QStringLiteral("abc"));
    e.setCursorPosition(3);
    EXPECT_TRUE(StandardCommands::RunEdit(&e, QStringLiteral("EditClear")));
    EXPECT_EQ(e.text(), QStringLiteral("abc")); // nothing selected: Clear takes nothing
    EXPECT_TRUE(StandardCommands::RunEdit(&e, QStringLiteral("EditSelectAll")));
    // Cut leaves "abc" on the clipboard and the paste below reads it back, so the order of these
    // steps matters.
    EXPECT_TRUE(StandardCommands::RunEdit(&e, QStringLiteral("EditCut")));
    EXPECT_EQ(e.text(), QString());
    EXPECT_TRUE(StandardCommands::RunEdit(&e, QStringLiteral("EditPaste")));
    EXPECT_EQ(e.text(), QStringLiteral("abc"));

    e.setReadOnly(true);
    e.selectAll();
    // Even with all its text selected, a read-only field must keep it; the returned flag isn't
    // checked here.
    StandardCommands::RunEdit(&e, QStringLiteral("EditClear"));
    EXPECT_EQ(e.text(), QStringLiteral("abc"));
}

TEST(StandardCommands, ClearRemovesTheSelectionInTextEditors) {
    QTextEdit rich;
    rich.setPlainText(QStringLiteral("one two"));
    QPlainTextEdit plain;
    plain.setPlainText(QStringLiteral("one two"));
    // The casts give the braced list one element type; from two different pointer types it
    // couldn't be deduced.
    for (QWidget* w : {static_cast<QWidget*>(&rich), static_cast<QWidget*>(&plain)}) {
        EXPECT_TRUE(StandardCommands::RunEdit(w, QStringLiteral("EditSelectAll")));
        EXPECT_TRUE(StandardCommands::RunEdit(w, QStringLiteral("EditClear")));
    }
    EXPECT_EQ(rich.toPlainText(), QString());
    EXPECT_EQ(plain.toPlainText(), QString());
}

TEST(StandardCommands, OtherTargetsAndNames) {
    QListWidget list;
    // The default single selection couldn't hold both rows.
    list.setSelectionMode(QAbstractItemView::MultiSelection);
    list.addItems({QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_TRUE(StandardCommands::RunEdit(&list, QStringLiteral("EditSelectAll")));
    EXPECT_EQ(list.selectedItems().size(), 2);
    EXPECT_FALSE(StandardCommands::RunEdit(&list, QStringLiteral("EditCopy")));
    EXPECT_FALSE(StandardCommands::RunEdit(nullptr, QStringLiteral("EditCopy")));
    QLineEdit e;
    EXPECT_FALSE(StandardCommands::RunEdit(&e, QStringLiteral("FilePrint")));
    EXPECT_FALSE(StandardCommands::IsEditItem(QStringLiteral("FileQuit")));
}

} // namespace
