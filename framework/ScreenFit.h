#pragma once
#include <QRect>

class QWidget;

namespace fw {

// Where a window's frame goes on a screen's free area: moved in until it lies wholly inside. One larger
// than the area keeps its size and starts at the area's top left corner, so its title bar stays in reach.
QRect FitWithin(const QRect& frame, const QRect& area);

// Keeps a window that is about to show wholly on the screen it opens on. Where it goes is left to the
// window manager and to the window itself; wherever it arrives before the person first works in it, its
// frame is moved in until it lies on that screen.
void KeepOnScreenWhenShown(QWidget* window);

} // namespace fw
