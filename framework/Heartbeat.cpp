/*
 * Keeps the handler, the beat count and the stop request in one static Beat shared by the whole
 * program. Installing a handler resets them all; without one, beats are not even counted.
 */
#include "framework/Heartbeat.h"

#include <QElapsedTimer>

namespace fw {
namespace {

struct Beat {
    HeartbeatHandler handler;
    int intervalMs = 100;
    int count = 0;
    int expected = 0;
    bool stop = false;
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
    // Counted before the interval test, so the count follows the rows and not the handler's runs.
    ++b.count;
    // The timer is invalid after a handler is installed, so the first beat runs it at once.
    if (b.since.isValid() && b.since.elapsed() < b.intervalMs)
        return;
    // Restarted before the handler runs, so a beat made from inside it within the interval returns
    // above.
    b.since.start();
    b.handler();
}

HeartbeatHandler SetHeartbeatHandler(HeartbeatHandler handler, int intervalMs) {
    Beat& b = beat();
    HeartbeatHandler previous = std::move(b.handler);
    b.handler = std::move(handler);
    b.intervalMs = intervalMs;
    b.count = b.expected = 0;
    b.stop = false;
    b.since.invalidate();
    return previous;
}

void HeartbeatExpect(int rows) {
    Beat& b = beat();
    b.count = 0;
    b.expected = rows;
}

int HeartbeatCount() {
    return beat().count;
}

int HeartbeatExpected() {
    return beat().expected;
}

void RequestHeartbeatStop() {
    beat().stop = true;
}

bool HeartbeatStopRequested() {
    return beat().stop;
}

} // namespace fw
