#pragma once
#include <QList>
#include <QRect>

class QWidget;

namespace fw {

// The order a person reads controls in: the layout is cut into rows along horizontal gaps no control
// crosses, a row into columns along vertical gaps, and so on down; rows top to bottom, columns left to
// right. A group that no gap divides falls back to top, then left. Returns indexes into rects.
QList<int> ReadingOrder(const QList<QRect>& rects);

// Chains the window's Tab stops in reading order. Stops inside one control keep their own order.
void OrderTabsByReading(QWidget* window);

} // namespace fw
