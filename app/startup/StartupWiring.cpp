/*
 * Keeps one set of callbacks for the whole process and passes each start-up request to the
 * matching one. Install replaces the set as a whole, so steps left empty in a later call no longer
 * do anything.
 */
#include "app/startup/StartupWiring.h"

namespace {

// Built on first use, so it does not depend on the order of static initialisation.
StartupWiring::Steps& installed() {
    static StartupWiring::Steps steps;
    return steps;
}

void run(const std::function<void()>& step) {
    if (step)
        step();
}

} // namespace

void StartupWiring::Install(Steps steps) {
    installed() = std::move(steps);
}

void StartupWiring::RegisterFeatures() {
    run(installed().registerFeatures);
}

void StartupWiring::MakeDefaultView() {
    run(installed().makeDefaultView);
}

void StartupWiring::ShowFirstRunWizard() {
    run(installed().showFirstRunWizard);
}

void StartupWiring::ShowProjectChooser() {
    run(installed().showProjectChooser);
}

QString StartupWiring::StoredLocation(fw::Database& db) {
    return installed().storedLocation ? installed().storedLocation(db) : QString();
}

QString StartupWiring::FileOfLocation(const QString& location) {
    return installed().fileOfLocation ? installed().fileOfLocation(location) : QString();
}
