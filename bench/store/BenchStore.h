#pragma once
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace benchmark {
class State;
}

// A working database for benchmarks: a temporary application folder, the cipher plug-in loaded
// from the build's application folder, and a new "ArdvelsDB.rsd" connected in DatabaseMethods::DB.
class BenchStore {
public:
    // appDir: the folder of the plug-in libraries (ARDVELS_APP_DIR, else the build's bin folder).
    explicit BenchStore(const QString& appDir);
    // A copy of an existing working database file (a cached generated project), connected.
    BenchStore(const QString& appDir, const QString& databaseFile);
    ~BenchStore();
    BenchStore(const BenchStore&) = delete;
    BenchStore& operator=(const BenchStore&) = delete;

    // The store in the folder named by ARDVELS_APP_DIR, else builtInAppDir; null, with the reason
    // on the error output, when it is not ready.
    static std::unique_ptr<BenchStore> Open(const QString& builtInAppDir);

    bool IsReady() const { return m_ready; }
    QString Error() const { return m_error; }
    QString Folder() const { return m_dir.path(); }

private:
    // Loads the cipher plug-in once and makes the temporary folder the application's.
    bool prepareFolder(const QString& appDir);

    QTemporaryDir m_dir;
    bool m_ready = false;
    QString m_error;
};

// A working database holding only the realistic project `projectID` of `tasks` tasks, made once and
// kept as a file in cacheDir (generating 20,000 tasks takes a while); empty, with error set, when
// it cannot be made.
QString RealisticProjectFile(const QString& appDir, const QString& cacheDir, const QString& projectID, int tasks,
                             QString* error);

// The raw read the benchmarks compare against: the characters read, -1 when the row count is not
// the expected one.
qsizetype ReadProjectRaw(const QString& projectID, int expectedRows);
// The same as a benchmark: every column of the project's Ardvel rows as text,
// no deciphering, no style parsing. Skips the run when the row count is not the expected one.
void RunRawProjectRead(benchmark::State& state, const QString& projectID, int expectedRows);
