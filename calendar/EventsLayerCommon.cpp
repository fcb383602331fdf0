/*
 * Shared steps for adding events, telling repeated presses and recording where a bar was drawn.
 */
#include "EventsLayerCommon.h"

#include "CalendarDrawing.h"

#include "framework/plugin/GuidProxy.h"

namespace cal {

QString AppendEvent(QList<mcEventDataRef>& events, const mcEventDataRef& evt, const QString& gUID) {
    if (!evt)
        return {};
    events.append(evt);
    evt->gUID = gUID.isEmpty() ? fw::GenerateGUID(true) : gUID;
    return evt->gUID;
}

int DoubleClickInterval(int& lastX, int& lastY, int X, int Y) {
    // No time is measured here; the caller has to compare it with the interval.
    if (X == lastX && Y == lastY)
        return DoubleClickTicks();
    lastX = X;
    lastY = Y;
    return 0;
}

void SetBarBounds(mcDisplayDataClass& box, double x1, double y1, const QImage& bar) {
    box.x1 = x1;
    // The far edges lie one past the last pixel: x1 = 10 and width 50 give 60.
    box.x2 = x1 + bar.width();
    box.y1 = y1;
    box.y2 = y1 + bar.height();
    box.width = bar.width();
    box.height = bar.height();
}

} // namespace cal
