/*
 * Ties the framework's hooks to the application and then hands control to Qt's event loop. The
 * preparation comes first, then the application object, then the handlers for input that could not
 * be stored and for the end of the session, and last the default view. The opening step is only
 * queued here, so it runs once the loop is turning.
 */
#include "app/startup/StartupSequence.h"

#include "app/dialogs/DatabaseConnectUi.h"
#include "app/startup/Ardvels.h"
#include "app/startup/FileTypes1.h"
#include "app/startup/StartupWiring.h"
#include "app/store/DatabaseMethods.h"
#include "app/store/InputRecoveryFile.h"
#include "framework/ApplicationQuit.h"
#include "framework/SessionEnd.h"
#include "framework/database/Database.h"
#include "ui/menus/StandardCommands.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

void PrepareArdvels() {
    FileTypes1::_Initialize();
    DatabaseConnectUi::InstallPasswordPrompt();
    DatabaseConnectUi::InstallHeldFileQuestion();
    StartupWiring::RegisterFeatures();
}

int RunArdvels(QApplication& app) {
    PrepareArdvels();
    Ardvels application;
    // What cannot be stored in the database is kept beside it, never in it.
    InputRecovery::SetKeeper([](const InputRecovery::RecoveredInput& input) {
        QString error;
        // Without a database nothing is written, the error text stays empty and the keeper answers
        // false.
        if (DatabaseMethods::DB &&
            InputRecoveryFile::Add(*DatabaseMethods::DB, DatabaseMethods::projectID, input, &error)) {
            std::fprintf(stderr, "Ardvels: what was typed into \"%s\" is kept in %s for the next start.\n",
                         qPrintable(input.form),
                         qPrintable(InputRecoveryFile::PathBeside(DatabaseMethods::DB->DatabaseFile())));
            return true;
        }
        std::fprintf(stderr, "Ardvels: what was typed into \"%s\" could not be kept beside the database: %s\n",
                     qPrintable(input.form), qPrintable(error));
        return false;
    });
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
    // A zero timer fires when exec starts handling events; with the application as its context,
    // the call is dropped if that object is gone.
    QTimer::singleShot(0, &application, &Ardvels::Open);
    return app.exec();
}
