// Loads the cipher library from the application's folder once per test program, so the field
// cipher of the protected texts works as in the program.
#include "framework/plugin/PluginEntryTable.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

class CipherEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        const QString dir = qEnvironmentVariable("ARDVELS_APP_DIR", QStringLiteral(ARDVELS_TEST_APP_DIR));
        m_host = std::make_unique<fw::PluginHost>();
        ASSERT_TRUE(m_host->Load(dir, QStringLiteral("Cryptel")))
            << m_host->LoadError(QStringLiteral("Cryptel")).toStdString();
        fw::PluginEntries().Bind(*m_host);
    }

private:
    std::unique_ptr<fw::PluginHost> m_host;
};

[[maybe_unused]] ::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(new CipherEnvironment);

} // namespace
