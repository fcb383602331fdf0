#pragma once
#include "framework/Heartbeat.h"

#include <QString>

namespace fw {

// For the length of a long operation started from a window: the busy cursor, and the program's
// heartbeat repaints its windows (user input waits until the operation is over). With a caption,
// a loop that tells its length (HeartbeatExpect) shows its progress through the UI services.
class BusyScope {
public:
    // Offered: the progress has a Cancel button, and the loop asks HeartbeatStopRequested().
    enum class Stop { NotOffered, Offered };
    explicit BusyScope(const QString& progressCaption = QString(), Stop stop = Stop::NotOffered);
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

    // A command of two phases names the one it has come to; the measure is the loop's own.
    void SetCaption(const QString& caption) {
        m_caption = caption;
        m_counted = false;
    }
    // The same with the count in it: %L1 the rows done, %L2 those expected.
    void SetCountedCaption(const QString& format) {
        m_caption = format;
        m_counted = true;
    }

private:
    void report();

    QString m_caption;
    Stop m_stop;
    bool m_counted = false;
    HeartbeatHandler m_previous;
};

} // namespace fw
