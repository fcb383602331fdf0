// Loads the locale and GUID libraries once per test binary and binds the program's member table,
// as the program does at start-up: the calendars take their names and identifiers from them.
#include "framework/plugin/PluginEntryTable.h"

#include <gtest/gtest.h>

namespace {

class PluginEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        QString dir = qEnvironmentVariable("ARDVELS_APP_DIR");
        if (dir.isEmpty())
            dir = QStringLiteral(ARDVELS_TEST_APP_DIR);
        // The libraries' records live in their static data: the host is kept to the end of the run.
        auto* host = new fw::PluginHost();
        ASSERT_TRUE(host->Load(dir, QStringLiteral("Regionkit"))) << dir.toStdString();
        ASSERT_TRUE(host->Load(dir, QStringLiteral("Uidmint"))) << dir.toStdString();
        fw::PluginEntries().Bind(*host);
    }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new PluginEnvironment);

} // namespace
