#include "app/startup/StartupSequence.h"

#include "app/dialogs/DatabaseConnectUi.h"
#include "app/startup/Ardvels.h"
#include "app/startup/FileTypes1.h"
#include "archive/ArchiveWindows.h"
#include "help/viewer/HelpWindows.h"
#include "mainwindow/ArdvelsWindow.h"
#include "mainwindow/FeatureWindows.h"
#include "projects/AboutWindow.h"
#include "projects/ApplicationQuit.h"
#include "projects/PrefsWindow.h"
#include "projects/ProjectWindow.h"
#include "records/RegisterRecordWindows.h"
#include "replica/RegisterReplicaWindows.h"
#include "reports/RegisterReportWindows.h"
#include "schedule/RegisterScheduleWindows.h"
#include "ui/menus/StandardCommands.h"
#include "ui/palette/ToolBarWindow.h"
#include "users/RegisterUserWindows.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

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

void registerWindows() {
    FeatureWindows::Register(QStringLiteral("PrefsWindow"), [] { PrefsWindow::Shared()->ShowModal(); });
    FeatureWindows::Register(QStringLiteral("AboutWindow"), [] { AboutWindow::Shared()->ShowModal(); });
    FeatureWindows::Register(QStringLiteral("ToolBarWindow"), [] { ToolBarWindow::Shared()->show(); });
    RegisterUserWindows();
    RegisterReplicaWindows();
    RegisterArchiveWindows();
    RegisterReportWindows();
    RegisterScheduleWindows();
    RegisterRecordWindows();
    RegisterHelpWindows();
}

} // namespace

void PrepareArdvels() {
    FileTypes1::_Initialize();
    DatabaseConnectUi::InstallPasswordPrompt();
    registerWindows();
    StandardCommands::SetQuitHandler(quitFromMenu);
}

int RunArdvels(QApplication& app) {
    PrepareArdvels();
    Ardvels application;
    // The default view: no main window is made before a project is opened.
    ArdvelsWindow::Shared();
    QTimer::singleShot(0, &application, &Ardvels::Open);
    return app.exec();
}
