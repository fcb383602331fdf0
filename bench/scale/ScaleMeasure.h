#pragma once
// Timing and resident memory of one whole-project command, as the scale benchmarks print them, and
// the realistic project they run on.
#include "BenchStore.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <malloc.h>
#include <memory>

namespace ScaleMeasure {

// A scale benchmark's command line: a task count, then the groups to run, comma-separated (all
// when none are named).
struct Arguments {
    int tasks = 1000;
    QStringList only;
    Arguments(int argc, char** argv) {
        if (argc > 1)
            tasks = QString::fromLocal8Bit(argv[1]).toInt();
        if (argc > 2)
            only = QString::fromLocal8Bit(argv[2]).split(QLatin1Char(','));
    }
    // False, with the usage on the error output, without a task count.
    bool Usable(const char* program, const char* groups) const {
        if (tasks > 0)
            return true;
        std::fprintf(stderr, "usage: %s <tasks> [%s]\n", program, groups);
        return false;
    }
    bool Wants(const char* group) const { return only.isEmpty() || only.contains(QLatin1String(group)); }
};

// The application's folder the benchmark runs from: the build's, or ARDVELS_APP_DIR.
inline QString AppDir() {
    const QString dir = qEnvironmentVariable("ARDVELS_APP_DIR");
    return dir.isEmpty() ? QStringLiteral(ARDVELS_BENCH_APP_DIR) : dir;
}

// The working database holding only the realistic project of `tasks` tasks (made once, then kept
// in cacheDir), with the size of its file; null, with the reason on the error output, when it
// cannot be made.
inline std::unique_ptr<BenchStore> ProjectStore(const QString& appDir, const QString& cacheDir,
                                                const QString& projectID, int tasks, double* storedMB) {
    QString error;
    const QString cached = RealisticProjectFile(appDir, cacheDir, projectID, tasks, &error);
    if (cached.isEmpty()) {
        std::fprintf(stderr, "no project: %s\n", qPrintable(error));
        return nullptr;
    }
    *storedMB = double(QFileInfo(cached).size()) / (1024.0 * 1024.0);
    auto store = std::make_unique<BenchStore>(appDir, cached);
    if (!store->IsReady()) {
        std::fprintf(stderr, "store not ready: %s\n", qPrintable(store->Error()));
        return nullptr;
    }
    std::printf("project of %d tasks: %s (%.1f MB)\n", tasks, qPrintable(cached), *storedMB);
    return store;
}

// The realistic project a scale benchmark's arguments ask for: "SCALE-<tasks>", made once and kept
// in the build's project cache, with its stored size. The store is null, with the reason on the
// error output, when it cannot be made.
struct Project {
    int tasks = 0;
    QString id;
    double storedMB = 0;
    std::unique_ptr<BenchStore> store;
};

inline Project OpenProject(const Arguments& arguments) {
    Project p;
    p.tasks = arguments.tasks;
    p.id = QStringLiteral("SCALE-%1").arg(p.tasks);
    QElapsedTimer made;
    made.start();
    p.store = ProjectStore(AppDir(), QStringLiteral(ARDVELS_BENCH_PROJECT_CACHE), p.id, p.tasks, &p.storedMB);
    if (p.store)
        std::printf("ready in %.1f s\n", double(made.nsecsElapsed()) / 1e9);
    return p;
}

// /proc/self/status in bytes: VmHWM (peak) or VmRSS (now).
inline qint64 Status(const char* key) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qsizetype(strlen(key))).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

inline void ResetPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// The resident level with what was freed given back first: what stays is really held.
inline qint64 Resident() {
    malloc_trim(0);
    return Status("VmRSS:");
}

inline double MB(qint64 bytes) {
    return double(bytes) / (1024.0 * 1024.0);
}

struct Measured {
    double ms = 0;
    double peakMB = 0;         // high-water mark over the level before
    double afterMB = 0;        // resident after, over the level before
    double afterTrimmedMB = 0; // the same once what was freed went back to the system
    double beforeMB = 0;       // the level before
};

inline Measured Measure(const std::function<void()>& run) {
    // What earlier commands freed goes back first, so the peak is this command's own.
    const qint64 before = Resident();
    ResetPeak();
    QElapsedTimer t;
    t.start();
    run();
    Measured m;
    m.ms = double(t.nsecsElapsed()) / 1e6;
    m.peakMB = MB(Status("VmHWM:") - before);
    m.afterMB = MB(Status("VmRSS:") - before);
    m.afterTrimmedMB = MB(Resident() - before);
    m.beforeMB = MB(before);
    return m;
}

// The better of two runs: the floor is what the machine can do.
inline double FloorOf(const std::function<void()>& run) {
    double best = 1e300;
    for (int i = 0; i < 2; ++i) {
        QElapsedTimer t;
        t.start();
        run();
        best = std::min(best, double(t.nsecsElapsed()) / 1e6);
    }
    return best;
}

// The summary line and the detail line with the resident level after the command.
inline void Report(const char* command, int tasks, const Measured& m, double floorMs, double storedMB) {
    std::printf("scale: %s %d tasks: %.0f ms, %.2fx floor, %.1f us/task, peak %.1f MB over idle, stored %.1f MB\n",
                command, tasks, m.ms, m.ms / floorMs, m.ms * 1000.0 / tasks, m.peakMB, storedMB);
    std::printf("detail: %s %d tasks: floor %.0f ms, resident after %+.1f MB (%+.1f MB with the freed heap given "
                "back), before %.1f MB\n",
                command, tasks, floorMs, m.afterMB, m.afterTrimmedMB, m.beforeMB);
    std::fflush(stdout);
}

} // namespace ScaleMeasure
