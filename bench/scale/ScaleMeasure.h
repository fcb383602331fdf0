#pragma once
// Timing and resident memory of one whole-project command, as the scale benchmarks print them.
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <malloc.h>

namespace ScaleMeasure {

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
    double peakMB = 0;  // high-water mark over the level before
    double afterMB = 0; // resident after, over the level before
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
    std::printf("detail: %s %d tasks: floor %.0f ms, resident after %+.1f MB\n", command, tasks, floorMs, m.afterMB);
    std::fflush(stdout);
}

} // namespace ScaleMeasure
