#pragma once
#include "framework/database/Database.h"

#include <QString>
#include <condition_variable>
#include <mutex>
#include <thread>

// The Work Status pass on a thread and a connection of its own, so that the preview lays out the
// report's start while its rest is still read. Only for a working database without writes waiting
// for Commit (InTransaction), which another connection would not see. The field key of the project
// must stay set until the reader ends.
class WorkStatusReader {
public:
    WorkStatusReader(const fw::Database& working, const QString& projectID);
    ~WorkStatusReader(); // waits for the pass
    WorkStatusReader(const WorkStatusReader&) = delete;
    WorkStatusReader& operator=(const WorkStatusReader&) = delete;

    // Waits up to waitMs for text, then moves what was read since the last call into text and the
    // number of tasks read into tasks. False once the pass is over and everything was taken.
    bool Take(int waitMs, QString* text, int* tasks);
    // After the last Take: whether the pass read the whole report.
    bool Succeeded() const;

private:
    void run(const QString& projectID);

    fw::Database m_reader; // the worker's alone once it started
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    QString m_text;
    int m_tasks = 0;
    bool m_over = false;
    bool m_succeeded = false;
    std::thread m_thread;
};
