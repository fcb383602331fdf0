/*
 * Gives benchmarks a temporary working database, keeps generated projects as files for reuse, and
 * reads a project's rows raw for comparison. Both constructors run prepareFolder first, then
 * either create a database or copy one in and connect it; failures end up in m_ready and m_error.
 * The connection and the application folder belong to the whole process, so only one store should
 * be alive at a time: destroying one closes the connection for all. The raw reads use that same
 * connection and need a ready store.
 */
#include "BenchStore.h"

#include "ProjectGenerator.h"
#include "app/store/DatabaseMethods.h"
#include "framework/AppFolder.h"
#include "framework/database/Database.h"
#include "framework/plugin/PluginEntryTable.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <cstdio>

bool BenchStore::prepareFolder(const QString& appDir) {
    // The library's records live in its static data: the host stays for the whole run.
    static fw::PluginHost* host = nullptr;
    // The host is kept only once its load succeeds, so after a failure the next store tries again.
    // Later stores reuse the first host, whatever appDir they pass.
    if (!host) {
        auto* made = new fw::PluginHost();
        if (!made->Load(appDir, QStringLiteral("Cryptel"))) {
            m_error = made->LoadError(QStringLiteral("Cryptel"));
            return false;
        }
        host = made;
        fw::PluginEntries().Bind(*host);
    }
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    // Must precede creating or copying the database, which has to land in this folder:
    // RealisticProjectFile later picks it up from Folder().
    fw::SetApplicationFolder(m_dir.path());
    return true;
}

BenchStore::BenchStore(const QString& appDir) {
    if (!prepareFolder(appDir))
        return;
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

BenchStore::BenchStore(const QString& appDir, const QString& databaseFile) {
    if (!prepareFolder(appDir))
        return;
    const QString copy = fw::AppFile(DatabaseMethods::kDatabaseFileName);
    if (!QFile::copy(databaseFile, copy)) {
        m_error = QStringLiteral("cannot copy ") + databaseFile;
        return;
    }
    // QFile::copy carries the source's permissions over, so a read-only source would otherwise
    // give a database that cannot be written.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    DatabaseMethods::dbFile = copy;
    m_ready = DatabaseMethods::DBConnect();
    if (!m_ready)
        m_error = QStringLiteral("cannot connect ") + copy;
}

QString RealisticProjectFile(const QString& appDir, const QString& cacheDir, const QString& projectID, int tasks,
                             QString* error) {
    // The version changes whenever the generator writes other rows.
    const QString file = QDir(cacheDir).filePath(QStringLiteral("realistic-v1-%1.rsd").arg(tasks));
    // An existing file is taken as complete, which the rename below ensures. Its name holds the
    // task count but not projectID, so callers must keep to one ID per count.
    if (QFile::exists(file))
        return file;
    if (!QDir().mkpath(cacheDir)) {
        *error = QStringLiteral("cannot make ") + cacheDir;
        return QString();
    }
    BenchStore store(appDir);
    if (!store.IsReady()) {
        *error = store.Error();
        return QString();
    }
    if (!ProjectGenerator::WriteRealisticProject(projectID, tasks)) {
        *error = QStringLiteral("project not written: ") + DatabaseMethods::DB->ErrorMessage();
        return QString();
    }
    DatabaseMethods::DBClose();
    const QString partial = file + QStringLiteral(".new");
    // QFile::copy refuses an existing target, so a leftover from an interrupted run has to go
    // first.
    QFile::remove(partial);
    if (!QFile::copy(QDir(store.Folder()).filePath(DatabaseMethods::kDatabaseFileName), partial) ||
        !QFile::rename(partial, file)) {
        *error = QStringLiteral("cannot keep ") + file;
        return QString();
    }
    return file;
}

// The body runs before m_dir is destroyed, so the database is closed before its folder is removed.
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
            // SkipWithError does not leave a range-based loop by itself.
            break;
        }
        chars += read;
    }
    benchmark::DoNotOptimize(chars);
    state.SetItemsProcessed(state.iterations() * expectedRows);
}
