/*
 * Runs the program from splash to project chooser and closes the database at the end. Open
 * connects the application folder's database, follows the location stored in it, upgrades an older
 * file and shows the chooser; with no database it creates one and shows the wizard first. The open
 * connection is shared through DatabaseMethods::DB, which Close uses when Qt announces the quit.
 */
#include "app/startup/Ardvels.h"

#include "app/startup/SplashScreenWindow.h"
#include "app/startup/StartupDatabase.h"
#include "app/startup/StartupWiring.h"
#include "app/store/AVMethods.h"
#include "app/store/DatabaseMethods.h"
#include "app/store/DatabaseSchema.h"
#include "app/store/ProjectHandler.h"
#include "framework/AppFolder.h"
#include "framework/ApplicationQuit.h"
#include "framework/UiServices.h"
#include "framework/database/Database.h"
#include "framework/database/StagingFolder.h"
#include "ui/menus/MenuBar1.h"
#include "ui/texts/DialogStrings.h"

#include <QGuiApplication>
#include <QTimer>

namespace {

Ardvels* g_app = nullptr;

void tell(const QString& message) {
    fw::Ui().MsgBox(message);
}

} // namespace

Ardvels* App() {
    return g_app;
}

Ardvels::Ardvels() {
    g_app = this;
    m_menuBar = MenuBar1::Shared();
    MenuBar::SetApplicationBar(m_menuBar);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &Ardvels::Close);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            Activate();
    });
}

Ardvels::~Ardvels() {
    // Cleared only while it still names this object, so destroying an earlier instance leaves a
    // later one reachable.
    if (g_app == this)
        g_app = nullptr;
}

void Ardvels::Open() {
    // The chooser and the wizard need the project handler before any activation may have come.
    Activate();

    SplashScreenWindow* splash = SplashScreenWindow::Shared();
    if (auto* timer = splash->findChild<QTimer*>(QStringLiteral("Timer1"))) {
        // The splash creates its timer stopped. It must be started before ShowModal, which waits
        // until the splash is closed.
        timer->setSingleShot(true);
        timer->start();
    }
    splash->ShowModal();

    // What a killed replica creation or export left, wherever the person had saved it.
    fw::StagingFolder::RemoveLeftovers();

    using namespace DatabaseMethods;
    // dbFile has to be set before connecting, because the connection opens whatever it names.
    // IsRemote stays false unless FollowStoredLocation finds a stored location.
    DBName = fw::AppFile(kDatabaseFileName);
    IsRemote = false;
    dbFile = DBName;
    switch (StartupDatabase::ConnectWorkingDatabase(tell)) {
    case StartupDatabase::Outcome::Connected:
        if (!StartupDatabase::FollowStoredLocation(tell)) {
            ApplicationQuit::Quit();
            return;
        }
        // Tested only after the stored location was followed, so the upgrade reaches the file that
        // stays open, not the one that merely pointed to it.
        if (!StartupDatabase::HasMergeTable())
            UpgradeAVDB();
        showProjectChooser();
        return;
    case StartupDatabase::Outcome::NoDatabase:
        takeCreationRoad();
        return;
    case StartupDatabase::Outcome::GaveUp:
        // The file stays exactly as it was: nothing is created over it.
        ApplicationQuit::Quit();
        return;
    }
}

void Ardvels::takeCreationRoad() {
    const auto made = DatabaseMethods::CreateDatabase();
    if (made.result == DatabaseMethods::CreateResult::ConnectFailed) {
        tell(DialogStrings::DBConnectErrorStr());
        ApplicationQuit::Quit();
        return;
    }
    // Other failures are told, with the engine's error on a second line if there is one, and the
    // start goes on.
    if (made.result != DatabaseMethods::CreateResult::Created)
        tell(made.engineError.isEmpty() ? made.message : made.message + QLatin1Char('\n') + made.engineError);
    StartupWiring::ShowFirstRunWizard();
    showProjectChooser();
}

void Ardvels::showProjectChooser() {
    StartupWiring::ShowProjectChooser();
}

void Ardvels::UpgradeAVDB() {
    if (DatabaseMethods::DB)
        DatabaseSchema::UpgradeAVDB(*DatabaseMethods::DB);
}

void Ardvels::Close() {
    if (auto& db = DatabaseMethods::DB) {
        db->Commit();
        db->Close();
    }
}

void Ardvels::Activate() {
    // Called by Open and again at each activation, so an existing handler is kept.
    if (!AVMethods::AVProjectHandler)
        AVMethods::AVProjectHandler = std::make_unique<ProjectHandler>();
}
