// The quick integrity check of a working database of 20,000 tasks whose eight texts are 1 to 2 KB
// each, plain and encrypted, with the file in the system's cache (warm) and out of it (cold), as
// at the first start after a reboot.
#include "BenchStore.h"
#include "ProjectGenerator.h"
#include "app/store/DatabaseMethods.h"
#include "framework/database/Database.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

constexpr int kTasks = 20000;
// Half the projects with texts of 1 KB, half with 2 KB.
constexpr int kSmallTexts = 1024;
constexpr int kLargeTexts = 2048;

std::unique_ptr<BenchStore> g_store;

bool prepare() {
    g_store = BenchStore::Open(QStringLiteral(ARDVELS_BENCH_APP_DIR));
    if (!g_store)
        return false;
    if (!ProjectGenerator::WriteProject(QStringLiteral("BENCH-A"), kTasks / 2, kSmallTexts) ||
        !ProjectGenerator::WriteProject(QStringLiteral("BENCH-B"), kTasks / 2, kLargeTexts)) {
        std::fprintf(stderr, "projects not written: %s\n", qPrintable(DatabaseMethods::DB->ErrorMessage()));
        return false;
    }
    return true;
}

// Drops the file's pages from the system's cache, as after a reboot.
void evict(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

void check(benchmark::State& state, bool cold) {
    fw::Database& db = *DatabaseMethods::DB;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        if (cold) {
            db.Close();
            evict(db.DatabaseFile());
            db.Connect();
        }
        const auto t0 = Clock::now();
        if (!db.QuickCheck())
            state.SkipWithError(qPrintable(db.ErrorMessage()));
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    }
    state.counters["MB"] = double(QFileInfo(db.DatabaseFile()).size()) / 1e6;
}

void BM_QuickCheckPlainWarm(benchmark::State& state) {
    check(state, false);
}
void BM_QuickCheckPlainCold(benchmark::State& state) {
    check(state, true);
}

void BM_QuickCheckEncryptedWarm(benchmark::State& state) {
    static const bool encrypted = DatabaseMethods::DB->Encrypt(QStringLiteral("bench password"));
    if (!encrypted) {
        state.SkipWithError("not encrypted");
        return;
    }
    check(state, false);
}
void BM_QuickCheckEncryptedCold(benchmark::State& state) {
    check(state, true);
}

BENCHMARK(BM_QuickCheckPlainWarm)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_QuickCheckPlainCold)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_QuickCheckEncryptedWarm)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_QuickCheckEncryptedCold)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!prepare())
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    g_store.reset();
    benchmark::Shutdown();
    return 0;
}
