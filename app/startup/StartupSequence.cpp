#include "app/startup/StartupSequence.h"

#include "app/dialogs/DatabaseConnectUi.h"
#include "app/startup/Ardvels.h"
#include "app/startup/FileTypes1.h"
#include "app/startup/StartupWiring.h"
#include "framework/ApplicationQuit.h"
#include "framework/SessionEnd.h"
#include "ui/menus/StandardCommands.h"

#include <QApplication>
#include <QTimer>

void PrepareArdvels() {
    FileTypes1::_Initialize();
    DatabaseConnectUi::InstallPasswordPrompt();
    DatabaseConnectUi::InstallHeldFileQuestion();
    StartupWiring::RegisterFeatures();
}

int RunArdvels(QApplication& app) {
    PrepareArdvels();
    Ardvels application;
    SessionEnd::Install({
        // Windows that could not store what they hold may refuse to close; the session ends anyway.
        .quit =
            [] {
                StandardCommands::Quit();
                ApplicationQuit::Quit();
            },
        .closeNow = [&application] { application.Close(); },
    });
    StartupWiring::MakeDefaultView();
    QTimer::singleShot(0, &application, &Ardvels::Open);
    return app.exec();
}
