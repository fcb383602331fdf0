/*
 * Drives the project window by keys alone: context menus, the status menu and closing. The fixture
 * opens a project with one selected task, and the tests send keys to the task list or to a tab
 * bar, then look at the menu opened, the row stored or the state of the window.
 */
#include "TaskWindowFixture.h"

#include "mainwindow/ToolbarItems.h"
#include "tests/toolbar/ToolbarTestSupport.h"

#include <QTabBar>
#include <QTabWidget>

namespace {

// The project window with task 1 selected, active so that its keys reach it.
class KeyboardReach : public TaskWindowFixture {
protected:
    void SetUp() override {
        TaskWindowFixture::SetUp();
        addProject("P1");
        addTask("P1", "1", "One", 1);
        openProject("P1");
        clickTask("1");
        window()->activateWindow();
        // A failed assertion in SetUp keeps the test body from running, so no key is sent to an
        // inactive window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    }
    QTabBar* tabBar(const char* panel) const { return window()->Control<QTabWidget>(QLatin1String(panel))->tabBar(); }
};

} // namespace

TEST_F(KeyboardReach, TheMenuKeyAndShiftF10OpenTheContextualMenus) {
    const struct {
        QWidget* target;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* menu;
    } cases[] = {
        {window()->TaskTreeView(), Qt::Key_Menu, Qt::NoModifier, "TaskListContextualMenu"},
        {window()->TaskTreeView(), Qt::Key_F10, Qt::ShiftModifier, "TaskListContextualMenu"},
        {tabBar("TabPanel1"), Qt::Key_Menu, Qt::NoModifier, "TopTabsContextualMenu"},
        {tabBar("TabPanel2"), Qt::Key_F10, Qt::ShiftModifier, "BottomTabsContextualMenu"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.menu);
        QTest::keyClick(c.target, c.key, c.modifiers);
        QMenu* m = contextMenu(c.menu);
        ASSERT_NE(m, nullptr);
        EXPECT_TRUE(m->isVisible());
        // Two cases in a row expect the same menu, so one left open could pass for the next case's
        // result.
        m->close();
    }
}

TEST_F(KeyboardReach, CtrlShiftGOpensTheStatusMenuAndSignsOff) {
    // Answers the menu in place of a person and records the rows it was opened with, so the
    // comparison below also proves that exactly one menu came up.
    toolbar_test::ScopedMenuChooser chooser;
    chooser.answers = {"Prepared"};
    QTest::keyClick(window()->TaskTreeView(), Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(chooser.opened, QList<QStringList>{ToolbarItems::StatusMenuRows()});
    EXPECT_FALSE(value("SELECT prepareDate FROM Ardvel WHERE avReference = '1'").isEmpty());
}

TEST_F(KeyboardReach, CtrlWClosesTheWindowAsItsTitleBarDoes) {
    // The QPointer turns null if the window is deleted during the key press. Both outcomes count
    // as closed: already gone, or still there with IsClosing set.
    const QPointer<ArdvelsWindow> shown = window();
    QTest::keyClick(window()->TaskTreeView(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(!shown || shown->IsClosing());
}
