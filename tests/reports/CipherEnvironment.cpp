// Loads the cipher plug-in once for the whole test binary and binds the program's member table,
// as the program does at start-up, so the field and password ciphers are the real ones.
#include "framework/plugin/PluginEntryTable.h"

#include <gtest/gtest.h>

namespace {

class CipherEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        QString dir = qEnvironmentVariable("ARDVELS_APP_DIR");
        if (dir.isEmpty())
            dir = QStringLiteral(ARDVELS_TEST_APP_DIR);
        // The library's records live in its static data: the host is kept to the end of the run.
        auto* host = new fw::PluginHost();
        ASSERT_TRUE(host->Load(dir, QStringLiteral("Cryptel")))
            << host->LoadError(QStringLiteral("Cryptel")).toStdString();
        fw::PluginEntries().Bind(*host);
        ASSERT_TRUE(fw::PluginEntries().Member(fw::PluginEntry::SerpentEncrypt));
    }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new CipherEnvironment);

} // namespace
