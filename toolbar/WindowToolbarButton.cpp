/*
 * Connects a window's button to the toolbar that was set up last and turns clicks into toolbar
 * actions. InitWindowToolbrButton stores the toolbar, finds or makes the button and connects it;
 * ToolbarClicked later reads the stored toolbar and the modifier keys.
 */
#include "WindowToolbarButton.h"
#include "DWToolbar.h"
#include "DWToolbarSupportCustomizeWindow.h"
#include "KeyboardState.h"
#include "TitleBarToolbarButton.h"

#include <QPointer>

namespace WindowToolbarButton {
namespace {

// Guarded: the window of the last toolbar may close while other windows stay open.
QPointer<DWToolbar>& DW_toolbar() {
    static QPointer<DWToolbar> tb;
    return tb;
}

} // namespace

void InitWindowToolbrButton(QWidget* w, DWToolbar* tb) {
    DW_toolbar() = tb;
    // A null window gives a null button, which the connecting step ignores; the toolbar is
    // remembered all the same.
    InitToolbarButtonNotification(AddToolbarButton(w));
}

TitleBarToolbarButton* AddToolbarButton(QWidget* w) {
    if (!w)
        return nullptr;
    for (QObject* child : w->children())
        if (auto* existing = qobject_cast<TitleBarToolbarButton*>(child))
            return existing;
    return new TitleBarToolbarButton(w);
}

void InitToolbarButtonNotification(TitleBarToolbarButton* button) {
    // One connection per button however often the window is set up: a click performs one action.
    if (!button || button->property("dwNotifies").toBool())
        return;
    button->setProperty("dwNotifies", true);
    // The handler captures no toolbar. It is looked up at each click, so setting up a second
    // window also redirects the first window's button.
    QObject::connect(button, &QAbstractButton::clicked, [] { ToolbarClicked(); });
}

void ToolbarClicked() {
    DWToolbar* tb = DW_toolbar();
    if (!tb)
        return;
    // Without Customizable the modifier keys are not even read. Below, both keys together must be
    // tested before Command alone, or the sheet could never open.
    if (!tb->Customizable)
        tb->Toggle();
    else if (KeyboardState::CommandKey() && KeyboardState::OptionKey())
        DWToolbarSupportCustomizeWindow::ShowFor(tb);
    else if (KeyboardState::CommandKey())
        tb->SetMode(NextModeOfCycle(tb->Mode()));
    else
        tb->Toggle();
}

DWToolbar* CurrentToolbar() {
    return DW_toolbar();
}

int NextModeOfCycle(int mode) {
    switch (mode) {
    case 0:
        return 2;
    case 2:
        return 1;
    case 1:
        return 3;
    case 3:
        return 4;
    default:
        return 0;
    }
}

} // namespace WindowToolbarButton
