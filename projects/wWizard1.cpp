/*
 * Offers the choice between the guided set-up, which leads on to the project page, and closing
 * with nothing created.
 */
#include "projects/wWizard1.h"

#include "projects/ProjectPictures.h"
#include "projects/wWizard2.h"

wWizard1::wWizard1() : BackdropWindow(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(QStringLiteral("Welcome to Ardvels"));
    InitProjectPictures();
    SetBackdrop(QStringLiteral("WizardScreen1"));
    setFixedSize(500, 200);
    AddControls({
        {"BevelButton1", "BevelButton", 313, 158, 76, 22, "Wizard", "System"},
        {"BevelButton2", "BevelButton", 35, 158, 129, 22, "Empty Database", "System"},
    });
    BindHandlers();
}

wWizard1* wWizard1::Shared() {
    return fw::Window::Shared<wWizard1>();
}

void wWizard1::BevelButton1_Action() {
    // Hidden, not closed, while the next page runs modally, so the two pages are never on screen
    // together.
    hide();
    wWizard2::Shared()->ShowModal();
    close();
}

void wWizard1::BevelButton2_Action() {
    close();
}
