#pragma once
#include "mainwindow/tasks/TabCaptionStore.h"

#include <QObject>
#include <QPointer>
#include <array>

class ArdvelsWindow;
class QMenu;
class QTabWidget;

// The contextual menus of the two tab panels: Rename Tabs asks for a panel's four captions and
// stores them for the project, Reset Tabs puts both panels back to their defaults. Either takes
// effect the next time the project opens; the panels keep their captions until then.
class TabPanelHandlers : public QObject {
    Q_OBJECT
public:
    explicit TabPanelHandlers(ArdvelsWindow& window);
    ~TabPanelHandlers() override;

    // A contextual click on a panel at a point of the screen: opens the panel's menu for an
    // administrator (an empty role counts as one) and says whether it did, which takes the click.
    bool TabPanel_MouseDown(TabCaptionStore::Panel panel, const QPoint& globalPos);
    void TabsContextualMenu_Action(TabCaptionStore::Panel panel, const QString& item);

    void RenameTabs(TabCaptionStore::Panel panel);
    void ResetTabs();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    struct PanelControls {
        QPointer<QTabWidget> tabs;
        QPointer<QMenu> menu;
    };
    PanelControls& controls(TabCaptionStore::Panel panel);

    ArdvelsWindow& m_w;
    std::array<PanelControls, 2> m_panels; // TabPanel1 and TopTabsContextualMenu, then TabPanel2 and its menu
};
