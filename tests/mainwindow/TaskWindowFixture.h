#pragma once
#include "MainWindowFixture.h"

#include "toolbar/DWToolBarButtonWithMenu.h"
#include "toolbar/DWToolbar.h"
#include "ui/menus/MenuBar.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QTest>
#include <functional>

// The main window on a project, driven as the user drives it: toolbar items, menu items, right
// clicks on the tree and the tab panels, rows of their contextual menus and the modal dialogs.
class TaskWindowFixture : public MainWindowFixture {
protected:
    void TearDown() override {
        // Dialogs that OK only hid would be found again by the next test.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<fw::Window*>(w) && w != window())
                w->close();
        MainWindowFixture::TearDown();
    }

    fw::ScriptedUiServices& ui() { return **m_ui; }

    void toolbar(int index) {
        DWToolbar* bar = window()->ToolBar();
        emit bar->Action(index, bar->Item(index));
    }
    // A row of the Status (2) or Size (8) menu, as the toolbar reports it once the menu closed.
    void toolbarRow(int index, const QString& row) {
        DWToolbar* bar = window()->ToolBar();
        bar->Item(index)->MenuAction(row);
        emit bar->Action(index, bar->Item(index));
    }
    void menu(const QString& name) {
        QAction* item = MenuBar::Action(window(), name);
        ASSERT_NE(item, nullptr) << qPrintable(name);
        item->trigger();
    }

    QMenu* contextMenu(const char* name) const { return window()->findChild<QMenu*>(QLatin1String(name)); }
    // Clicks a row of an open contextual menu.
    void chooseRow(const char* menuName, const QString& row) {
        QMenu* m = contextMenu(menuName);
        ASSERT_NE(m, nullptr);
        ASSERT_TRUE(m->isVisible()) << menuName;
        for (QAction* a : m->actions())
            if (a->text() == row) {
                QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(a).center());
                return;
            }
        FAIL() << "no row " << qPrintable(row);
    }
    // A right click on a task, or below the tasks when reference is empty.
    void rightClickTree(const QString& reference = QString()) {
        fw::TreeView* tree = window()->TaskTreeView();
        QPoint at(10, tree->viewport()->height() - 5);
        if (!reference.isEmpty()) {
            fw::TreeViewNode* node = nodeByReference(reference);
            ASSERT_NE(node, nullptr);
            at = tree->visualItemRect(node).center();
        }
        QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, at);
    }
    // A click on the tree's header, which leaves no task selected.
    void clickHeader() {
        QTest::mouseClick(window()->TaskTreeView()->header()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    }

    // Acts on the dialog from its modal wait, once its show has begun.
    template <class W> static void whenShown(std::function<void(W*)> f) {
        W* dialog = W::Shared();
        QObject::connect(
            dialog, &fw::Window::windowOpened, dialog, [dialog, f] { f(dialog); },
            Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    }

    // The windows of class W that are not closing, hidden ones included.
    template <class W> static QList<W*> OpenWindowsOf() {
        QList<W*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<W*>(w); found && !found->IsClosing())
                out.append(found);
        return out;
    }

    // One value of the working database, as text; "<none>" without a row.
    QString value(const QString& sql, const QVariantList& params = {}) const {
        auto rs = DatabaseMethods::DB->SQLSelect(sql, params);
        if (!rs || rs->RecordCount() == 0)
            return QStringLiteral("<none>");
        rs->MoveFirst();
        return rs->IdxField(1).StringValue();
    }
    int count(const QString& sql, const QVariantList& params = {}) const { return value(sql, params).toInt(); }
};
