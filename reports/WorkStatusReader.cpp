/*
 * Reads the Work Status report on a worker thread and hands it over in batches. The worker's run
 * appends text and counts tasks under m_mutex, and Take empties both under the same lock; m_over,
 * set after the pass, tells Take that nothing more will come.
 */
#include "reports/WorkStatusReader.h"

#include "reports/PlainReports.h"

#include <chrono>

WorkStatusReader::WorkStatusReader(const fw::Database& working, const QString& projectID)
    : m_reader(working.DatabaseFile()) {
    m_reader.UseEncryptionKeyOf(working);
    // Connecting derives the file's key, which is work for the thread too.
    m_thread = std::thread([this, projectID] { run(projectID); });
}

WorkStatusReader::~WorkStatusReader() {
    m_thread.join();
}

void WorkStatusReader::run(const QString& projectID) {
    bool succeeded = false;
    if (m_reader.Connect()) {
        succeeded = PlainReports::WorkStatusPieces(
            m_reader, projectID,
            [this](const QString& piece) {
                const std::lock_guard<std::mutex> lock(m_mutex);
                // Only the change from empty to filled needs a signal: with text already waiting,
                // Take's condition holds without one.
                const bool wake = m_text.isEmpty();
                m_text += piece;
                if (wake)
                    m_changed.notify_one();
            },
            [this] {
                const std::lock_guard<std::mutex> lock(m_mutex);
                ++m_tasks;
            });
        m_reader.Close();
    }
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_succeeded = succeeded;
    m_over = true;
    m_changed.notify_one();
}

bool WorkStatusReader::Take(int waitMs, QString* text, int* tasks) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait_for(lock, std::chrono::milliseconds(waitMs), [this] { return m_over || !m_text.isEmpty(); });
    // Judged before the buffers are emptied, so the call that delivers the last text still returns
    // true and the next one false. A timeout also gives true, with empty text.
    const bool more = !m_over || !m_text.isEmpty() || m_tasks > 0;
    *text = std::move(m_text);
    m_text = QString();
    *tasks = m_tasks;
    m_tasks = 0;
    return more;
}

bool WorkStatusReader::Succeeded() const {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_succeeded;
}
