// Loads the plug-in libraries once per test binary and binds the program's member table, as the
// program does at start-up: the field cipher, the splitter and the calendars' identifiers are real.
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
        for (const char* lib : {"Cryptel", "Panesplit", "Regionkit", "Uidmint"})
            ASSERT_TRUE(host->Load(dir, QLatin1String(lib))) << host->LoadError(QLatin1String(lib)).toStdString();
        fw::PluginEntries().Bind(*host);
    }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new PluginEnvironment);

} // namespace
