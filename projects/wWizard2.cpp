/*
 * Takes a project name and ID, adds the project and leads on to the areas page. Next and the
 * framework's unsaved-input handling share StoreUnsavedInput(), so both apply the same checks. A
 * successful add sets m_added and puts the ID in DatabaseMethods::projectID, where the areas page
 * reads it.
 */
#include "projects/wWizard2.h"

#include "app/store/AVMethods.h"
#include "app/store/DatabaseMethods.h"
#include "app/store/ProjectHandler.h"
#include "framework/UiFont.h"
#include "framework/UiServices.h"
#include "projects/ProjectPictures.h"
#include "projects/wWizard3.h"
#include "ui/texts/DialogStrings.h"

#include <QLabel>
#include <QLineEdit>

wWizard2::wWizard2() : BackdropWindow(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(QStringLiteral("Project Wizard"));
    InitProjectPictures();
    SetBackdrop(QStringLiteral("WizardScreen2"));
    setFixedSize(430, 250);
    AddControls({
        {"efProjectName", "EditField", 141, 76, 267, 22, "", "System"},
        {"StaticText2", "StaticText", 17, 76, 113, 20, "Project Name:", "System", 0, true},
        {"StaticText3", "StaticText", 142, 62, 139, 16, "Example: ACME Co., Ltd.", "System"},
        {"BevelButton1", "BevelButton", 354, 213, 60, 22, "Next", "System"},
        {"BevelButton2", "BevelButton", 12, 213, 60, 22, "Cancel", "System", 0, false, {}, {{"cancel", true}}},
        {"efProjectID", "EditField", 141, 121, 267, 22, "", "System"},
        {"StaticText4", "StaticText", 17, 124, 113, 20, "Project Code:", "System", 0, true},
        {"StaticText5", "StaticText", 141, 109, 139, 16, "Example: ACME2007AR", "System"},
    });
    for (const char* label : {"StaticText2", "StaticText3", "StaticText4", "StaticText5"})
        Control(QLatin1String(label))->setStyleSheet(QStringLiteral("color: black;"));
    fw::SetTextPixelSize(Control(QStringLiteral("StaticText3")), 10);
    fw::SetTextPixelSize(Control(QStringLiteral("StaticText5")), 10);
    BindHandlers();
}

wWizard2* wWizard2::Shared() {
    return fw::Window::Shared<wWizard2>();
}

// The fields keep their text after the project is added, so m_added is needed to stop that text
// from counting as unsaved. One filled field is enough to count, even though storing needs both.
bool wWizard2::HasUnsavedInput() const {
    return !m_added && (!Control<QLineEdit>(QStringLiteral("efProjectID"))->text().isEmpty() ||
                        !Control<QLineEdit>(QStringLiteral("efProjectName"))->text().isEmpty());
}

fw::UnsavedInputQuestion wWizard2::DropQuestion() const {
    return {QStringLiteral("The project you typed has not been created."), QStringLiteral("Create Project")};
}

bool wWizard2::StoreUnsavedInput() {
    const QString id = Control<QLineEdit>(QStringLiteral("efProjectID"))->text();
    const QString name = Control<QLineEdit>(QStringLiteral("efProjectName"))->text();
    if (id.isEmpty() || name.isEmpty()) {
        fw::Ui().MsgBox(DialogStrings::ProjectIDNameReqStr());
        return false;
    }
    if (!AVMethods::AVProjectHandler)
        AVMethods::AVProjectHandler = std::make_unique<ProjectHandler>();
    // Starter tasks written for a project that was never added would belong to nobody.
    if (const StoreResult added = AVMethods::AVProjectHandler->AddProject(id, name); !added) {
        fw::Ui().MsgBox(added.message);
        return false;
    }
    // Set only after the add succeeded. After a refusal the text still counts as unsaved and can
    // be corrected and sent again.
    m_added = true;
    DatabaseMethods::projectID = Control<QLineEdit>(QStringLiteral("efProjectID"))->text();
    return true;
}

void wWizard2::BevelButton1_Action() {
    // Missing input or a refused add keeps this page open with its text, and the areas page is not
    // shown.
    if (!StoreUnsavedInput())
        return;
    hide();
    wWizard3::Shared()->ShowModal();
    // The project is stored by now, so there is nothing left to ask about. Cancelling the areas
    // page does not remove it.
    CloseWithoutAsking();
}

void wWizard2::BevelButton2_Action() {
    close();
}
