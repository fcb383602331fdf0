// Loads the four plug-in libraries once per test program from the application's folder and binds
// the member table, as the program does at start-up, so ciphers, splitters, locale names and
// GUIDs are the real ones.
#include "framework/plugin/PluginEntryTable.h"

#include <gtest/gtest.h>

namespace {

class PluginTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        const QString dir = qEnvironmentVariable("ARDVELS_APP_DIR", QStringLiteral(ARDVELS_TEST_APP_DIR));
        // The libraries' records live in their static data: the host is kept to the end of the run.
        auto* host = new fw::PluginHost();
        ASSERT_TRUE(host->LoadStandardLibraries(dir)) << dir.toStdString();
        fw::PluginEntries().Bind(*host);
        ASSERT_TRUE(fw::PluginEntries().IsComplete());
    }
};

[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new PluginTestEnvironment);

} // namespace
