#pragma once
#include <functional>

namespace fw {

// Long loops over a whole project call Heartbeat() once per row. While a window waits on such a
// loop it installs a handler (see BusyScope), which Heartbeat runs at most once per interval so
// the window keeps repainting; without a handler the call costs a test and nothing else.
void Heartbeat();

using HeartbeatHandler = std::function<void()>;
// Installs the handler (empty: none) and returns the one it replaces.
HeartbeatHandler SetHeartbeatHandler(HeartbeatHandler handler, int intervalMs = 100);

} // namespace fw
