/*
 * Gives two tab widgets a contextual menu, opened by a right press or from the keyboard, and
 * carries out its commands. eventFilter works out the panel from the watched widget and calls
 * TabPanel_MouseDown, which checks the role before opening the menu; the chosen row comes back
 * later through the menu's signal and is recognised by its text. Renaming and resetting go through
 * TaskCommands, and after a success the window's tabsStamp is read again so that it matches what
 * is now stored.
 */
#include "mainwindow/TabPanelHandlers.h"

#include "app/security/Security.h"
#include "app/store/DatabaseMethods.h"
#include "framework/UiServices.h"
#include "mainwindow/ArdvelsWindow.h"
#include "mainwindow/ContextMenuKey.h"
#include "mainwindow/tasks/TaskCommands.h"
#include "mainwindow/tasks/TaskMenus.h"
#include "records/RenameTabWindow.h"
#include "ui/texts/RoleRefusals.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>

using Panel = TabCaptionStore::Panel;

// Fills menus that belong to the window, so a second handler for the same window would add the
// rows twice. A panel lacking its widget or its menu is left unwatched.
TabPanelHandlers::TabPanelHandlers(ArdvelsWindow& window) : m_w(window) {
    const std::pair<Panel, std::pair<const char*, const char*>> names[] = {
        {Panel::Top, {"TabPanel1", "TopTabsContextualMenu"}},
        {Panel::Bottom, {"TabPanel2", "BottomTabsContextualMenu"}}};
    for (const auto& [panel, name] : names) {
        PanelControls& c = controls(panel);
        c.tabs = window.Control<QTabWidget>(QLatin1String(name.first));
        c.menu = window.findChild<QMenu*>(QLatin1String(name.second));
        if (!c.tabs || !c.menu)
            continue;
        c.tabs->installEventFilter(this);
        // The tab bar is a widget of its own and gets the presses on the tabs, so watching the tab
        // widget alone would miss them.
        c.tabs->tabBar()->installEventFilter(this);
        for (const QString& row : TaskMenus::TabMenuRows())
            c.menu->addAction(row);
        // The panel is copied into the lambda under its own name because C++17 does not let a
        // lambda capture a structured binding directly, and the slot runs long after the loop has
        // ended.
        connect(c.menu, &QMenu::triggered, this,
                [this, panel = panel](QAction* row) { TabsContextualMenu_Action(panel, row->text()); });
    }
}

// A panel without a menu was never watched, which does no harm here: Qt ignores the removal of a
// filter that is not installed.
TabPanelHandlers::~TabPanelHandlers() {
    for (PanelControls& c : m_panels) {
        if (!c.tabs)
            continue;
        c.tabs->removeEventFilter(this);
        c.tabs->tabBar()->removeEventFilter(this);
    }
}

TabPanelHandlers::PanelControls& TabPanelHandlers::controls(Panel panel) {
    return m_panels[panel == Panel::Top ? 0 : 1];
}

// True means the click was answered, be it with the menu or with the refusal message. False is
// left for a panel without a menu, and eventFilter then passes the event on.
bool TabPanelHandlers::TabPanel_MouseDown(Panel panel, const QPoint& globalPos) {
    QMenu* menu = controls(panel).menu;
    if (!menu)
        return false;
    if (!TaskMenus::MenusOpenFor(Security::currentRole)) {
        fw::Ui().MsgBox(RoleRefusals::TabMenu());
        return true;
    }
    // popup returns at once; the command runs later, from the triggered signal.
    menu->popup(globalPos);
    return true;
}

void TabPanelHandlers::TabsContextualMenu_Action(Panel panel, const QString& item) {
    switch (TaskMenus::TabCommandOf(item)) {
    case TaskMenus::TabCommand::RenameTabs:
        RenameTabs(panel);
        break;
    case TaskMenus::TabCommand::ResetTabs:
        ResetTabs();
        break;
    case TaskMenus::TabCommand::None:
        break;
    }
}

void TabPanelHandlers::RenameTabs(Panel panel) {
    QTabWidget* tabs = controls(panel).tabs;
    if (!tabs || ArdvelsWindow::RefusedWhileReadOnly())
        return;
    RenameTabWindow* dialog = RenameTabWindow::Shared();
    // The dialog counts its fields from 1, the tab widget its tabs from 0. The new label starts as
    // the current one, so a field left alone hands back the same caption.
    for (int n = 1; n <= 4; ++n) {
        dialog->CurrentTabStaticText(n)->setText(tabs->tabText(n - 1));
        dialog->NewLabelEditField(n)->setText(tabs->tabText(n - 1));
    }
    // Blocks until the dialog is closed. The pointer taken above must not be used afterwards,
    // since Shared() may by then return another dialog; the code below asks for it again.
    dialog->ShowModal();
    // After Cancel this is a fresh dialog, whose labels are empty, so nothing is stored.
    TabCaptionStore::Labels labels;
    for (int n = 1; n <= 4; ++n)
        labels[size_t(n - 1)] = RenameTabWindow::Shared()->NewLabelEditField(n)->text();
    // The captions on screen stay those of the last open, as the closing message says.
    fw::Database* db = DatabaseMethods::DB.get();
    // A copy, so that the command, the callback and the reload all work on the same project.
    const QString project = DatabaseMethods::projectID;
    // The callback puts the stored captions on screen along with their stamp. After a true result
    // only the stamp is wanted: the captions Load returns are dropped, and the next rename starts
    // from the stamp of the row just written.
    if (TaskCommands::RenameTabs(db, project, panel, labels, m_w.tabsStamp,
                                 [&] { m_w.SetTabCaptions(TabCaptions::Load(db, project, &m_w.tabsStamp)); }))
        TabCaptions::Load(db, project, &m_w.tabsStamp);
    RenameTabWindow::Shared()->close();
}

// Takes no panel, because the command works on the whole project whichever panel's menu it came
// from.
void TabPanelHandlers::ResetTabs() {
    if (ArdvelsWindow::RefusedWhileReadOnly())
        return;
    fw::Database* db = DatabaseMethods::DB.get();
    if (TaskCommands::ResetTabs(db, DatabaseMethods::projectID))
        TabCaptions::Load(db, DatabaseMethods::projectID, &m_w.tabsStamp);
}

// The keyboard case has no pointer position and derives one from the current tab; the mouse case
// uses the place of the press. In both, an event that TabPanel_MouseDown does not take goes to the
// base class.
bool TabPanelHandlers::eventFilter(QObject* watched, QEvent* e) {
    if (IsContextMenuKey(e)) {
        for (const Panel panel : {Panel::Top, Panel::Bottom}) {
            const PanelControls& c = controls(panel);
            if (!c.tabs || (watched != c.tabs && watched != c.tabs->tabBar()))
                continue;
            // The key is swallowed while the menu is open, so it is not popped up a second time.
            if (c.menu && c.menu->isVisible())
                return true;
            QTabBar* bar = c.tabs->tabBar();
            // In the tab bar's coordinates: a current tab at x 80, y 0 and 24 high gives (80, 23),
            // which is then mapped to the screen.
            const QPoint under = bar->tabRect(bar->currentIndex()).bottomLeft();
            return TabPanel_MouseDown(panel, bar->mapToGlobal(under)) || QObject::eventFilter(watched, e);
        }
    }
    // The type is tested first because the cast is valid only for mouse events.
    if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
        // The screen position is the same whether the tab widget or its bar got the press, so no
        // mapping is needed.
        const QPoint at = static_cast<QMouseEvent*>(e)->globalPosition().toPoint();
        for (const Panel panel : {Panel::Top, Panel::Bottom}) {
            const PanelControls& c = controls(panel);
            if (c.tabs && (watched == c.tabs || watched == c.tabs->tabBar()))
                return TabPanel_MouseDown(panel, at) || QObject::eventFilter(watched, e);
        }
    }
    return QObject::eventFilter(watched, e);
}
