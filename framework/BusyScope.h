#pragma once
#include "framework/Heartbeat.h"

namespace fw {

// For the length of a long operation started from a window: the busy cursor, and the program's
// heartbeat repaints its windows (user input waits until the operation is over).
class BusyScope {
public:
    BusyScope();
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    HeartbeatHandler m_previous;
};

} // namespace fw
