#include "BenchStore.h"

#include "app/store/DatabaseMethods.h"
#include "framework/AppFolder.h"
#include "framework/plugin/PluginEntryTable.h"

BenchStore::BenchStore(const QString& appDir) {
    // The library's records live in its static data: the host stays for the whole run.
    static fw::PluginHost* host = nullptr;
    if (!host) {
        host = new fw::PluginHost();
        if (!host->Load(appDir, QStringLiteral("Cryptel"))) {
            m_error = host->LoadError(QStringLiteral("Cryptel"));
            return;
        }
        fw::PluginEntries().Bind(*host);
    }
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return;
    }
    fw::SetApplicationFolder(m_dir.path());
    const auto made = DatabaseMethods::CreateDatabase();
    m_ready = made.result == DatabaseMethods::CreateResult::Created;
    if (!m_ready)
        m_error = made.message + QLatin1Char(' ') + made.engineError;
}

BenchStore::~BenchStore() {
    DatabaseMethods::DBClose();
    fw::SetApplicationFolder(QString());
}
