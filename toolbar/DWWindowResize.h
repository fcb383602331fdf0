#pragma once

class QWidget;

// The animated resize of a window to a new content size. The anchor names what stays in place:
// 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right corner; 4 top, 5 left, 6 bottom, 7 right
// edge, centred along it; any other value changes only the size. Halved differences drop their
// fraction per edge. When it returns the window stands at its final geometry, and the controls of
// an fw::Window have followed their anchors (other windows' children keep their left and top).
namespace DWWindowResize {

void SmoothResizeWindow(QWidget* w, int newWidth, int newHeight, int anchor);

// Length of the slide in milliseconds; 0 resizes at once. The default slides briefly on a real
// screen and not at all on the offscreen platform. A negative value restores the default.
void SetDuration(int milliseconds);

} // namespace DWWindowResize
