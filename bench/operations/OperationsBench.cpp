// The operations that go through a whole project, each at 1,000, 5,000 and 20,000 tasks: the five
// reports built into the preview, replica creation, archiving every task, the work-step export and
// the import of that export. Printed as time per task, with the largest over the smallest per
// operation (1.0 is perfectly linear).
#include "BenchStore.h"
#include "ProjectGenerator.h"
#include "app/store/DatabaseMethods.h"
#include "archive/ArchiveChoice.h"
#include "archive/ArchiveDatabase.h"
#include "archive/ArchiveWriter.h"
#include "framework/Clock.h"
#include "framework/database/Database.h"
#include "mainwindow/tasks/WorkStepExport.h"
#include "projects/ExportFileImport.h"
#include "replica/ReplicaCreation.h"
#include "replica/ReplicaProgress.h"
#include "reports/ReportPreview.h"
#include "reports/StandardReports.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

namespace {

constexpr int kSizes[] = {1000, 5000, 20000};
// Shorter texts than the open benchmarks': the point here is the growth with the task count.
constexpr int kTextBytes = 256;

std::unique_ptr<BenchStore> g_store;

QString projectOf(int tasks) {
    return QStringLiteral("OPS-%1").arg(tasks);
}
QString fileIn(const QString& name) {
    return QDir(g_store->Folder()).filePath(name);
}

bool prepare() {
    QString dir = qEnvironmentVariable("ARDVELS_APP_DIR");
    if (dir.isEmpty())
        dir = QStringLiteral(ARDVELS_BENCH_APP_DIR);
    g_store = std::make_unique<BenchStore>(dir);
    if (!g_store->IsReady()) {
        std::fprintf(stderr, "store not ready: %s\n", qPrintable(g_store->Error()));
        return false;
    }
    for (int tasks : kSizes)
        if (!ProjectGenerator::WriteProject(projectOf(tasks), tasks, kTextBytes)) {
            std::fprintf(stderr, "project not written: %s\n", qPrintable(DatabaseMethods::DB->ErrorMessage()));
            return false;
        }
    return true;
}

void fail(benchmark::State& state, const StoreResult& r) {
    state.SkipWithError(qPrintable(r.message.isEmpty() ? QStringLiteral("failed") : r.message));
}

void BM_Reports(benchmark::State& state) {
    const QString project = projectOf(int(state.range(0)));
    for (auto _ : state)
        for (const QString& name : StandardReports::ReportNames()) {
            ReportPreview preview;
            // Notes has nothing to show in a generated project and says so.
            if (!StandardReports::Generate(*DatabaseMethods::DB, project, name, preview) &&
                name != QLatin1String("Notes"))
                state.SkipWithError("report not built");
            benchmark::DoNotOptimize(preview.Length());
        }
}

void BM_ReplicaCreation(benchmark::State& state) {
    const QString project = projectOf(int(state.range(0)));
    const QString file = fileIn(project + QStringLiteral(".avr"));
    for (auto _ : state) {
        ReplicaProgress progress;
        if (const StoreResult r = ReplicaCreation::Create(*DatabaseMethods::DB, project, file, progress); !r.ok())
            fail(state, r);
        state.PauseTiming();
        QFile::remove(file);
        state.ResumeTiming();
    }
}

void BM_ArchiveProject(benchmark::State& state) {
    const QString project = projectOf(int(state.range(0)));
    fw::Database archive;
    if (ArchiveDatabase::Open(archive, fileIn(ArchiveDatabase::FileName())) ==
        ArchiveDatabase::OpenResult::ConnectFailed) {
        state.SkipWithError("no archive");
        return;
    }
    for (auto _ : state) {
        ArchiveWriter writer(archive, *DatabaseMethods::DB);
        ArchiveChoice choice;
        choice.all = true;
        StoreResult r = writer.RecordProject(project);
        if (r.ok())
            r = writer.ArchiveAllTasks(project, choice, fw::Now());
        if (!r.ok())
            fail(state, r);
    }
}

QString exportFile(const QString& project) {
    return fileIn(WorkStepExport::SuggestedFileName(project));
}

void BM_WorkStepExport(benchmark::State& state) {
    const QString project = projectOf(int(state.range(0)));
    for (auto _ : state)
        if (const StoreResult r = WorkStepExport::Export(*DatabaseMethods::DB, project, exportFile(project)); !r.ok())
            fail(state, r);
}

// Imports the export of the project after taking the project out of the working database, which
// puts it back as it was for the next run.
void BM_ExportImport(benchmark::State& state) {
    const QString project = projectOf(int(state.range(0)));
    const QString file = exportFile(project);
    if (!QFile::exists(file) && !WorkStepExport::Export(*DatabaseMethods::DB, project, file).ok()) {
        state.SkipWithError("no export");
        return;
    }
    fw::Database& db = *DatabaseMethods::DB;
    for (auto _ : state) {
        state.PauseTiming();
        const bool removed = db.SQLExecute(QStringLiteral("DELETE FROM Ardvel WHERE projectID = ?"), {project}) &&
                             db.SQLExecute(QStringLiteral("DELETE FROM Projects WHERE projectID = ?"), {project}) &&
                             db.Commit();
        state.ResumeTiming();
        const auto outcome = ExportFileImport::ImportFile(file);
        if (!removed || outcome.status != ExportFileImport::Outcome::Status::Imported) {
            state.SkipWithError(qPrintable(QStringLiteral("not imported: ") + outcome.message));
            break;
        }
    }
}

void sizes(benchmark::internal::Benchmark* b) {
    for (int tasks : kSizes)
        b->Arg(tasks);
    b->Unit(benchmark::kMillisecond)->Iterations(3);
}

BENCHMARK(BM_Reports)->Apply(sizes);
BENCHMARK(BM_ReplicaCreation)->Apply(sizes);
BENCHMARK(BM_ArchiveProject)->Apply(sizes);
BENCHMARK(BM_WorkStepExport)->Apply(sizes);
BENCHMARK(BM_ExportImport)->Apply(sizes);

// Time per task of each operation at each size.
class PerTaskReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, std::map<long, double>> perTask; // operation -> tasks -> ms per task
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.iterations == 0 || r.run_type != Run::RT_Iteration || r.error_occurred)
                continue;
            const std::string name = r.run_name.function_name;
            const long tasks = std::stol(r.run_name.args);
            perTask[name][tasks] = r.GetAdjustedRealTime() / double(tasks); // ms per task
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv) {
    // The reports' preview documents need Qt Gui.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!prepare())
        return 1;
    PerTaskReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\ntime per task (us), 8 styled texts of about %d bytes each\n", kTextBytes);
    // The last column is the time each task adds between 5,000 and 20,000 tasks: what is left once
    // the fixed part of an operation (making and syncing a file) is taken out.
    std::printf("%-20s %10s %10s %10s %14s %16s\n", "operation", "1000", "5000", "20000", "largest/least",
                "5000->20000");
    for (const auto& [name, bySize] : reporter.perTask) {
        double least = 1e300, largest = 0;
        std::printf("%-20s", name.c_str() + 3);
        for (int tasks : kSizes) {
            const auto it = bySize.find(tasks);
            if (it == bySize.end()) {
                std::printf(" %10s", "-");
                continue;
            }
            std::printf(" %10.1f", it->second * 1e3);
            least = std::min(least, it->second);
            largest = std::max(largest, it->second);
        }
        std::printf(" %14.2f", largest > 0 ? largest / least : 0.0);
        const auto at5 = bySize.find(5000), at20 = bySize.find(20000);
        if (at5 != bySize.end() && at20 != bySize.end())
            std::printf(" %16.1f", (at20->second * 20000 - at5->second * 5000) / 15000 * 1e3);
        std::printf("\n");
    }
    g_store.reset();
    benchmark::Shutdown();
    return 0;
}
