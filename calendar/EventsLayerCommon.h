#pragma once
#include "mcDisplayDataClass.h"
#include "mcEventDataClass.h"

#include <QImage>
#include <QList>
#include <QString>

// What the day and the month events layers do alike; each keeps its own selection and signals.
namespace cal {

// Appends evt itself under gUID, or under a new one when gUID is empty, and returns it; empty,
// and nothing appended, when evt is null.
QString AppendEvent(QList<mcEventDataRef>& events, const mcEventDataRef& evt, const QString& gUID);

// The double-click interval for a press at (X, Y): the platform's when the last press was at the
// same point, else 0, the point then remembered in lastX and lastY.
int DoubleClickInterval(int& lastX, int& lastY, int X, int Y);

// Sets box to the bounds of bar drawn with its top left corner at (x1, y1).
void SetBarBounds(mcDisplayDataClass& box, double x1, double y1, const QImage& bar);

} // namespace cal
