#pragma once

class QWidget;

// The stored text sizes of the windows' controls are pixel sizes; Qt's point sizes would draw them a
// third larger and cut captions off.
void SetTextPixelSize(QWidget* control, int pixels);
