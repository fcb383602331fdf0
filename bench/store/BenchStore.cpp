#include "BenchStore.h"

#include "app/store/DatabaseMethods.h"
#include "framework/AppFolder.h"
#include "framework/database/Database.h"
#include "framework/plugin/PluginEntryTable.h"

#include <benchmark/benchmark.h>
#include <cstdio>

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

std::unique_ptr<BenchStore> BenchStore::Open(const QString& builtInAppDir) {
    QString dir = qEnvironmentVariable("ARDVELS_APP_DIR");
    if (dir.isEmpty())
        dir = builtInAppDir;
    auto store = std::make_unique<BenchStore>(dir);
    if (store->IsReady())
        return store;
    std::fprintf(stderr, "store not ready: %s\n", qPrintable(store->Error()));
    return nullptr;
}

BenchStore::~BenchStore() {
    DatabaseMethods::DBClose();
    fw::SetApplicationFolder(QString());
}

qsizetype ReadProjectRaw(const QString& projectID, int expectedRows) {
    auto rs = DatabaseMethods::DB->SQLSelect(QStringLiteral("SELECT * FROM Ardvel WHERE projectID = ?"), {projectID});
    if (!rs || rs->RecordCount() != expectedRows)
        return -1;
    qsizetype chars = 0;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        for (int i = 1; i <= rs->FieldCount(); ++i)
            chars += rs->IdxField(i).StringValue().size();
    return chars;
}

void RunRawProjectRead(benchmark::State& state, const QString& projectID, int expectedRows) {
    qsizetype chars = 0;
    for (auto _ : state) {
        const qsizetype read = ReadProjectRaw(projectID, expectedRows);
        if (read < 0) {
            state.SkipWithError("wrong task count");
            break;
        }
        chars += read;
    }
    benchmark::DoNotOptimize(chars);
    state.SetItemsProcessed(state.iterations() * expectedRows);
}
