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

// A loop that knows its length says so before its first beat; the count starts again from it.
// The handler can then tell how far the loop has come (see BusyScope).
void HeartbeatExpect(int rows);
// The beats since the handler was installed or the last HeartbeatExpect, and the rows expected
// (0: not said).
int HeartbeatCount();
int HeartbeatExpected();

// A loop that can stop part-way asks after its beats whether the person asked it to (see BusyScope's
// stoppable form). The request holds until the handler is replaced.
void RequestHeartbeatStop();
bool HeartbeatStopRequested();

} // namespace fw
