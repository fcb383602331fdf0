#pragma once
#include "framework/Heartbeat.h"

#include <QString>

namespace fw {

// For the length of a long operation started from a window: the busy cursor, and the program's
// heartbeat repaints its windows (user input waits until the operation is over). With a caption,
// a loop that tells its length (HeartbeatExpect) shows its progress through the UI services.
class BusyScope {
public:
    explicit BusyScope(const QString& progressCaption = QString());
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

    // A command of two phases names the one it has come to; the measure is the loop's own.
    void SetCaption(const QString& caption) { m_caption = caption; }

private:
    void report();

    QString m_caption;
    HeartbeatHandler m_previous;
};

} // namespace fw
