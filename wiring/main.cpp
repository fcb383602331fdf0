#include "app/startup/StartupSequence.h"
#include "framework/AppFolder.h"
#include "framework/UiFont.h"
#include "framework/plugin/PluginBinding.h"
#include "wiring/ArdvelsWiring.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ardvels"));
    fw::InstallUiFont();

    // Every plug-in member the program calls is bound before anything else runs; with one missing
    // the program refuses to start rather than fail at the first call.
    fw::PluginHost host;
    host.LoadStandardLibraries(fw::ApplicationFolder());
    if (const int status = fw::BindPluginEntries(host, fw::PluginEntries()); status != 0)
        return status;
    if (QApplication::arguments().contains(QStringLiteral("--check-plugins")))
        return 0;
    ArdvelsWiring::Install();
    return RunArdvels(app);
}
