/*
 * Checks what happens after a menu item is chosen, in windows that have the shared MenuBar1 or
 * MenuBar2 installed. An item is routed to the window showing the bar, to a slot named after the
 * item, as in _FilePrint_Action for FilePrint; Edit items go to the focused control and the quit
 * item falls back to StandardCommands. Before a menu opens or a shortcut fires, items are enabled
 * again and the window's EnableMenuItems decides which to disable. The two window classes below
 * record these calls so that the tests can compare them.
 */
#include "ui/menus/MenuBar1.h"
#include "ui/menus/MenuBar2.h"
#include "ui/menus/StandardCommands.h"

#include "framework/Window.h"

#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A window that handles a few items the way the program's windows do, and records what it saw.
class HandlingWindow : public fw::Window {
    Q_OBJECT
public:
    // The tests create these windows on the stack, so deletion on close is turned off.
    HandlingWindow() {
        setAttribute(Qt::WA_DeleteOnClose, false);
        resize(400, 300);
        AddControl({"efText", "EditField", 10, 40, 200, 22});
    }
    QStringList chosen;
    int enableCalls = 0;
    // Read only inside EnableMenuItems; changing it does not touch the item until the next update.
    bool printAllowed = true;
    QStringList seenEnabledOnEntry; // which items were enabled when EnableMenuItems began

    // Notes the item's state before changing it, which lets a test see whether the framework had
    // enabled it again beforehand. The null check covers a window whose bar has no FilePrint, as
    // with MenuBar2.
    void EnableMenuItems() override {
        ++enableCalls;
        if (QAction* print = MenuBar::Action(this, QStringLiteral("FilePrint"))) {
            if (print->isEnabled())
                seenEnabledOnEntry << QStringLiteral("FilePrint");
            print->setEnabled(printAllowed);
        }
    }

public slots:
    // Slots, because they are found by name at run time; renaming one breaks the link without a
    // compile error. Both bool and void handlers are accepted.
    bool _FilePrint_Action() {
        chosen << QStringLiteral("FilePrint");
        return true;
    }
    void _HelpAbout_Action() { chosen << QStringLiteral("HelpAbout"); }
    bool _ImportProgram_Action() {
        chosen << QStringLiteral("ImportProgram");
        return false;
    }
    bool _ProjectSchedule_Action() {
        chosen << QStringLiteral("ProjectSchedule");
        return true;
    }
};

// Handles the quit item itself.
class QuittingWindow : public fw::Window {
    Q_OBJECT
public:
    QuittingWindow() { setAttribute(Qt::WA_DeleteOnClose, false); }
    int quits = 0;
public slots:
    bool _FileQuit_Action() {
        ++quits;
        return true;
    }
};

// Uses EXPECT because GoogleTest's ASSERT macros cannot be used in a function that returns a
// value.
QAction* item(fw::Window* w, const char* name) {
    QAction* a = MenuBar::Action(w, QLatin1String(name));
    EXPECT_NE(a, nullptr) << name;
    return a;
}

TEST(MenuBarDispatch, ChoosingAnItemRunsTheSlotOfTheWindowShowingTheBar) {
    // Both windows use the one shared bar definition, so separate records prove that the target is
    // the window and not the last one installed.
    HandlingWindow a, b;
    MenuBar1::Shared()->Install(&a);
    MenuBar1::Shared()->Install(&b);
    item(&a, "FilePrint")->trigger();
    item(&a, "HelpAbout")->trigger();
    item(&b, "FilePrint")->trigger();
    EXPECT_EQ(a.chosen, QStringList({QStringLiteral("FilePrint"), QStringLiteral("HelpAbout")}));
    EXPECT_EQ(b.chosen, QStringList({QStringLiteral("FilePrint")}));

    HandlingWindow c;
    MenuBar2::Shared()->Install(&c);
    item(&c, "ImportProgram")->trigger(); // a handler answering false is still the handler
    EXPECT_EQ(c.chosen, QStringList({QStringLiteral("ImportProgram")}));
}

TEST(MenuBarDispatch, ItemsWithoutASlotDoNoHarm) {
    HandlingWindow w;
    MenuBar1::Shared()->Install(&w);
    for (const char* name : {"FilePageSetup", "FileStrEncryptDatabase", "ProjectResetReplicas", "UsersUserManager",
                             "EditUndo", "EditCopy", "EditCut", "EditPaste", "EditClear", "EditSelectAll"})
        item(&w, name)->trigger(); // nothing focused: the Edit items find no target
    EXPECT_TRUE(w.chosen.isEmpty());

    fw::Window plain; // no handlers at all
    MenuBar1::Shared()->Install(&plain);
    item(&plain, "FilePrint")->trigger();
}

TEST(MenuBarDispatch, EditItemsActOnTheFocusedControl) {
    HandlingWindow w;
    MenuBar2::Shared()->Install(&w);
    w.show();
    auto* field = w.Control<QLineEdit>(QStringLiteral("efText"));
    field->setText(QStringLiteral("hello"));
    field->setFocus();
    // QWidget::focusWidget() gives the window's own focus child even while the window is inactive,
    // so this does not depend on activation.
    ASSERT_EQ(w.focusWidget(), field);
    item(&w, "EditSelectAll")->trigger();
    EXPECT_EQ(field->selectedText(), QStringLiteral("hello"));
    // The clearing has to be an undoable edit. QLineEdit::setText resets the undo history, so
    // clearing that way would leave the following undo nothing to restore.
    item(&w, "EditClear")->trigger();
    EXPECT_EQ(field->text(), QString());
    item(&w, "EditUndo")->trigger();
    EXPECT_EQ(field->text(), QStringLiteral("hello"));
    EXPECT_TRUE(w.chosen.isEmpty());
    w.hide();
}

TEST(MenuBarDispatch, QuitItemUsesTheFrameworkUnlessTheWindowHandlesIt) {
    int quits = 0;
    // The handler is global and refers to a local variable, so it must be removed before the test
    // returns.
    StandardCommands::SetQuitHandler([&] { ++quits; });
    HandlingWindow chooser;
    MenuBar2::Shared()->Install(&chooser);
    item(&chooser, "FileQuit")->trigger();
    EXPECT_EQ(quits, 1);

    QuittingWindow own;
    MenuBar2::Shared()->Install(&own);
    item(&own, "FileQuit")->trigger();
    EXPECT_EQ(own.quits, 1);
    // Still 1: the window's own slot replaced the default handling instead of running in addition
    // to it.
    EXPECT_EQ(quits, 1);
    StandardCommands::SetQuitHandler({});
}

TEST(MenuBarDispatch, EnableMenuItemsRunsBeforeAMenuOpens) {
    HandlingWindow w;
    MenuBar1::Shared()->Install(&w);
    w.show();
    QMenu* file = MenuBar::Menu(&w, QStringLiteral("FileMenu"));
    ASSERT_NE(file, nullptr);

    w.printAllowed = false;
    // popup() returns at once, unlike exec(), and still announces the menu, which triggers the
    // update.
    file->popup(QPoint(0, 0));
    file->hide();
    // Exactly one call: neither installing the bar nor showing the window ran an update.
    EXPECT_EQ(w.enableCalls, 1);
    EXPECT_FALSE(item(&w, "FilePrint")->isEnabled());
    item(&w, "FilePrint")->trigger(); // a disabled item does not run
    EXPECT_TRUE(w.chosen.isEmpty());

    // Items come back enabled before each call, and the window decides again.
    w.printAllowed = true;
    // Opening the Help menu updates FilePrint in the File menu too, so an update covers the whole
    // bar.
    MenuBar::Menu(&w, QStringLiteral("HelpMenu"))->popup(QPoint(0, 0));
    MenuBar::Menu(&w, QStringLiteral("HelpMenu"))->hide();
    EXPECT_EQ(w.enableCalls, 2);
    // Two entries mean that the item was enabled at the start of both calls, although the first
    // call had left it disabled.
    EXPECT_EQ(w.seenEnabledOnEntry, QStringList({QStringLiteral("FilePrint"), QStringLiteral("FilePrint")}));
    EXPECT_TRUE(item(&w, "FilePrint")->isEnabled());
    w.hide();
}

TEST(MenuBarDispatch, AShortcutBringsTheItemsUpToDateFirst) {
    HandlingWindow w;
    MenuBar1::Shared()->Install(&w);
    w.show();
    w.activateWindow();
    // Qt delivers window shortcuts only in the active window, so the key presses below need this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

    w.printAllowed = false;
    MenuBar::UpdateItems(&w);
    ASSERT_FALSE(item(&w, "FilePrint")->isEnabled());
    w.printAllowed = true; // say a task was selected since the menu last opened
    const int before = w.enableCalls;
    // Qt skips the shortcut of a disabled action, so the update has to come before the key is
    // matched. Only growth is checked, since one key press may cause more than one update.
    QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
    EXPECT_GT(w.enableCalls, before);
    QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(w.chosen, QStringList({QStringLiteral("FilePrint"), QStringLiteral("ProjectSchedule")}));
    w.hide();
}

} // namespace

#include "MenuBarDispatchTest.moc"
