#pragma once

class QWidget;

namespace fw {

// Shows the window and suspends the caller in a nested event loop until the window is hidden,
// closed or destroyed. The loop keeps serving every window, so windows opened meanwhile take input.
void ShowModalAndWait(QWidget* window);

} // namespace fw
