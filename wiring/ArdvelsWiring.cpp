#include "wiring/ArdvelsWiring.h"

#include "app/dialogs/wEncryptAV.h"
#include "app/startup/StartupWiring.h"
#include "archive/ArchiveWindows.h"
#include "framework/ApplicationQuit.h"
#include "help/viewer/HelpWindows.h"
#include "mainwindow/ArdvelsWindow.h"
#include "mainwindow/FeatureWindows.h"
#include "mainwindow/tasks/AttachmentQuestions.h"
#include "projects/AboutWindow.h"
#include "projects/DatabasePreferences.h"
#include "projects/PrefsWindow.h"
#include "projects/ProjectWindow.h"
#include "projects/wWizard1.h"
#include "records/RegisterRecordWindows.h"
#include "replica/RegisterReplicaWindows.h"
#include "reports/RegisterReportWindows.h"
#include "schedule/RegisterScheduleWindows.h"
#include "ui/menus/StandardCommands.h"
#include "ui/palette/ToolBarWindow.h"
#include "users/RegisterUserWindows.h"

#include <QApplication>
#include <utility>

namespace {

// The File menu's Quit: the chooser's own close shuts down in order (the project's window saves
// first, then the database is committed and closed).
void quitFromMenu() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* chooser = qobject_cast<ProjectWindow*>(w); chooser && !chooser->IsClosing()) {
            chooser->close();
            return;
        }
    QApplication::closeAllWindows();
    ApplicationQuit::Quit();
}

// Plain copies of opened attachments last only while they may be open: what a run left goes at
// the next start, and what this run wrote goes at its quit.
void tidyAttachmentCopies() {
    // Before the start-up's first window, so a word about kept copies is not covered by it.
    AttachmentQuestions::TidyCopiesAtStart();
    static bool atQuit = false;
    if (!std::exchange(atQuit, true))
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, AttachmentQuestions::TidyCopiesAtQuit);
}

void registerFeatures() {
    FeatureWindows::Register(QStringLiteral("PrefsWindow"), [] { PrefsWindow::Shared()->ShowModal(); });
    FeatureWindows::Register(QStringLiteral("AboutWindow"), [] { AboutWindow::Shared()->ShowModal(); });
    // Brought to the front with the keyboard in it: a tool window is not among those Alt+Tab offers,
    // so the menu is the keyboard's only way to its buttons.
    FeatureWindows::Register(QStringLiteral("ToolBarWindow"), [] {
        ToolBarWindow* palette = ToolBarWindow::Shared();
        palette->show();
        palette->raise();
        palette->activateWindow();
    });
    RegisterUserWindows();
    RegisterReplicaWindows();
    RegisterArchiveWindows();
    RegisterReportWindows();
    RegisterScheduleWindows();
    RegisterRecordWindows();
    RegisterHelpWindows();
    StandardCommands::SetQuitHandler(quitFromMenu);
    wEncryptAV::SetBeforeEncrypt(AttachmentQuestions::RemoveCopiesBeforeEncrypt);
    tidyAttachmentCopies();
}

} // namespace

void ArdvelsWiring::Install() {
    StartupWiring::Install({
        .registerFeatures = registerFeatures,
        // The default view: no main window is made before a project is opened.
        .makeDefaultView = [] { ArdvelsWindow::Shared(); },
        .showFirstRunWizard = [] { wWizard1::Shared()->ShowModal(); },
        .showProjectChooser =
            [] {
                auto* chooser = new ProjectWindow();
                chooser->ShowModal();
            },
        .storedLocation = DatabasePreferences::FirstFileLocation,
        .fileOfLocation = DatabasePreferences::FileOfLocation,
    });
}
