#pragma once
#include <QMargins>
#include <QRect>

class QWidget;

namespace fw {

// Where a window's frame goes on a screen's free area: moved in until it lies wholly inside. One larger
// than the area keeps its size and starts at the area's top left corner, so its title bar stays in reach.
QRect FitWithin(const QRect& frame, const QRect& area);

// Opens a window that is about to show wholly on the screen it starts on: the screen of the window
// it opens over, centred over that one unless it was placed already. Its size stays as it was laid
// out. Before the window manager has framed the window its frame is not known; the frame of the window
// it opens over stands in for it.
void PlaceOnScreen(QWidget* window);

} // namespace fw
