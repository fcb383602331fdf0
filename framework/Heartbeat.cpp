#include "framework/Heartbeat.h"

#include <QElapsedTimer>

namespace fw {
namespace {

struct Beat {
    HeartbeatHandler handler;
    int intervalMs = 100;
    QElapsedTimer since;
};

Beat& beat() {
    static Beat b;
    return b;
}

} // namespace

void Heartbeat() {
    Beat& b = beat();
    if (!b.handler)
        return;
    if (b.since.isValid() && b.since.elapsed() < b.intervalMs)
        return;
    b.since.start();
    b.handler();
}

HeartbeatHandler SetHeartbeatHandler(HeartbeatHandler handler, int intervalMs) {
    Beat& b = beat();
    HeartbeatHandler previous = std::move(b.handler);
    b.handler = std::move(handler);
    b.intervalMs = intervalMs;
    b.since.invalidate();
    return previous;
}

} // namespace fw
