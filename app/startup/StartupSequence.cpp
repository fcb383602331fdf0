#include "app/startup/StartupSequence.h"

#include "app/dialogs/DatabaseConnectUi.h"
#include "app/startup/Ardvels.h"
#include "app/startup/FileTypes1.h"
#include "app/startup/StartupWiring.h"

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
    StartupWiring::MakeDefaultView();
    QTimer::singleShot(0, &application, &Ardvels::Open);
    return app.exec();
}
