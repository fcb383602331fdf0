// Merging a replica of 2,500 to 20,000 tasks of which a tenth changed in the replica: the time per
// task at each size, the ratio of the largest to the smallest, and the memory the merge takes at
// its peak against the replica file's size.
#include "BenchStore.h"
#include "ProjectGenerator.h"
#include "app/store/DatabaseMethods.h"
#include "framework/database/Database.h"
#include "replica/ReplicaCreation.h"
#include "replica/ReplicaMerge.h"
#include "replica/ReplicaProgress.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <malloc.h>
#include <map>
#include <string>

namespace {

constexpr int kTextBytes = 256;
const int kSizes[] = {2500, 5000, 10000, 20000};

QString appDir() {
    const QString dir = qEnvironmentVariable("ARDVELS_APP_DIR");
    return dir.isEmpty() ? QStringLiteral(ARDVELS_BENCH_APP_DIR) : dir;
}

// Bytes the allocator has handed out and not taken back: the heap in use, the engine's caches
// included. The process's resident size would hide a peak that reuses memory the fixture freed.
qint64 heapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return qint64(m.uordblks + m.hblkhd);
}

struct Figures {
    double seconds = 0;
    double peakMB = -1;
    double replicaMB = 0;
};
std::map<int, Figures> g_figures;

// A project of `tasks` tasks with one note each, its replica, and a tenth of the tasks saved in it since.
bool prepare(int tasks, const QString& projectID, QString* replicaFile) {
    if (!ProjectGenerator::WriteProject(projectID, tasks, kTextBytes))
        return false;
    fw::Database& db = *DatabaseMethods::DB;
    if (!db.SQLExecute(QStringLiteral("INSERT INTO Note (projectID, avTaskID, noteCreator, noteDate, note) SELECT "
                                      "projectID, avTaskID, 'ann', '2024-03-02 10:00:00', 'note' FROM Ardvel")) ||
        !db.Commit())
        return false;
    *replicaFile =
        QFileInfo(db.DatabaseFile()).absolutePath() + QStringLiteral("/") + projectID + QStringLiteral(".avr");
    ReplicaProgress progress;
    if (!ReplicaCreation::Create(db, projectID, *replicaFile, progress).ok())
        return false;
    fw::Database replica(*replicaFile);
    return replica.Connect() &&
           replica.SQLExecute(QStringLiteral("UPDATE Ardvel SET avDate1 = datetime(replicaDate, '+60 seconds'), "
                                             "workStep = results WHERE av_ID % 10 = 0")) &&
           replica.Commit();
}

// One merge of a fresh replica; with `sampleHeap` the heap in use is sampled at every task brought
// back and every step of the progress, which costs time, so the timed runs do without.
void runMerge(benchmark::State& state, bool sampleHeap) {
    const int tasks = int(state.range(0));
    BenchStore store(appDir());
    const QString projectID = QStringLiteral("MERGE-%1").arg(tasks);
    QString file;
    if (!store.IsReady() || !prepare(tasks, projectID, &file)) {
        state.SkipWithError("fixture not made");
        return;
    }
    Figures& f = g_figures[tasks];
    f.replicaMB = double(QFileInfo(file).size()) / (1024.0 * 1024.0);
    for (auto _ : state) {
        ReplicaMerge merge(file);
        if (merge.Open(*DatabaseMethods::DB) != ReplicaMerge::OpenStatus::Opened) {
            state.SkipWithError("replica not opened");
            break;
        }
        ReplicaProgress progress;
        const qint64 before = heapInUse();
        qint64 peak = before;
        ReplicaMerge::Hooks hooks;
        if (sampleHeap)
            hooks.replicaWins = hooks.step = [&peak] { peak = std::max(peak, heapInUse()); };
        const ReplicaMerge::RunResult result = merge.Run(*DatabaseMethods::DB, progress, hooks);
        if (result.status != ReplicaMerge::RunStatus::Merged || result.tasksMerged != tasks / 10) {
            state.SkipWithError("merge did not bring back a tenth of the tasks");
            break;
        }
        if (sampleHeap)
            f.peakMB = double(std::max(peak, heapInUse()) - before) / (1024.0 * 1024.0);
    }
    state.counters["replica_MB"] = f.replicaMB;
    if (sampleHeap)
        state.counters["peak_MB"] = f.peakMB;
    state.SetItemsProcessed(state.iterations() * tasks);
}

void BM_MergeReplica(benchmark::State& state) {
    runMerge(state, false);
}
void BM_MergeReplicaMemory(benchmark::State& state) {
    runMerge(state, true);
}

// Each size merges once: a second merge of the same replica finds the tasks back already.
BENCHMARK(BM_MergeReplica)->Arg(2500)->Arg(5000)->Arg(10000)->Arg(20000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MergeReplicaMemory)->Arg(20000)->Iterations(1)->Unit(benchmark::kMillisecond);

class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.iterations > 0 && r.run_type == Run::RT_Iteration && !r.error_occurred &&
                r.run_name.function_name == "BM_MergeReplica")
                g_figures[std::stoi(r.run_name.args)].seconds = r.GetAdjustedRealTime() / 1e3; // ms -> s
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const Figures& smallest = g_figures[kSizes[0]];
    const Figures& largest = g_figures[kSizes[std::size(kSizes) - 1]];
    std::printf("\nreplica merge, a tenth of the tasks changed in the replica, one note per task\n");
    for (int n : kSizes)
        if (const Figures& f = g_figures[n]; f.seconds > 0)
            std::printf("%6d tasks: %8.1f ms  %6.1f us per task\n", n, f.seconds * 1e3, f.seconds * 1e6 / n);
    if (smallest.seconds > 0 && largest.seconds > 0) {
        const double ratio = (largest.seconds / kSizes[std::size(kSizes) - 1]) / (smallest.seconds / kSizes[0]);
        std::printf("time per task, largest to smallest: %.2f (target <= 1.5)\n", ratio);
    }
    if (largest.peakMB >= 0)
        std::printf("peak memory of the merge at %d tasks: %.1f MB, replica file %.1f MB: %.2fx (target < 3x)\n",
                    kSizes[std::size(kSizes) - 1], largest.peakMB, largest.replicaMB,
                    largest.peakMB / largest.replicaMB);
    benchmark::Shutdown();
    return 0;
}
