// Loads the four plug-in libraries once, as the program does at start-up: the cipher keeps the
// texts, the splitter library makes the main window's splitters.
#include "framework/plugin/PluginEntryTable.h"

#include <gtest/gtest.h>

namespace {

class PluginEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        QString dir = qEnvironmentVariable("ARDVELS_APP_DIR");
        if (dir.isEmpty())
            dir = QStringLiteral(ARDVELS_TEST_APP_DIR);
        auto* host = new fw::PluginHost(); // kept to the end: the records live in the libraries
        ASSERT_TRUE(host->LoadStandardLibraries(dir));
        fw::PluginEntries().Bind(*host);
        ASSERT_TRUE(fw::PluginEntries().IsComplete());
    }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new PluginEnvironment);

} // namespace
