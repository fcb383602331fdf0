/*
 * One single-shot timer, restarted by each change, runs the store callback; the pause length is
 * shared by all instances.
 */
#include "mainwindow/WorkPaperAutosave.h"

namespace {
std::chrono::milliseconds g_pause = WorkPaperAutosave::kDefaultPause;
}

WorkPaperAutosave::WorkPaperAutosave(std::function<void()> store, QObject* parent)
    : QObject(parent), m_store(std::move(store)) {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (m_store)
            m_store();
    });
}

void WorkPaperAutosave::Typed() {
    // Restarts a running timer: with a 3000 ms pause, changes at 0 and 2000 store at 5000.
    m_timer.start(g_pause);
}

void WorkPaperAutosave::Cancel() {
    m_timer.stop();
}

void WorkPaperAutosave::SetPause(std::chrono::milliseconds pause) {
    g_pause = pause;
}

std::chrono::milliseconds WorkPaperAutosave::Pause() {
    return g_pause;
}
