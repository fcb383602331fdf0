/*
 * Paints a vertical gradient, a left border and, when tall enough, a bottom edge, all from the
 * current size.
 */
#include "littleTopRightStubCanvas.h"

#include "CalendarDrawing.h"

#include <QPainter>

using cal::Integer;

littleTopRightStubCanvas::littleTopRightStubCanvas(QWidget* parent) : QWidget(parent) {}

void littleTopRightStubCanvas::paintEvent(QPaintEvent*) {
    QPainter g(this);
    PaintCanvas(g);
}

void littleTopRightStubCanvas::PaintCanvas(QPainter& g) {
    const int H = height(), W = width();
    if (H <= 0)
        return;
    const QColor E(247, 247, 247), C(255, 255, 255);
    const int half = Integer(H / 2.0);
    for (int r = 0; r < H; ++r) {
        // k is the distance to the nearer edge, so the middle is brightest: for H = 20, row 0
        // gives 247 and row 10 gives 251.
        const int k = r <= half ? r : H - r;
        const auto mix = [&](int c, int e) { return Integer(c * (double(k) / H) + e * (double(H - k) / H)); };
        g.setPen(QColor(mix(C.red(), E.red()), mix(C.green(), E.green()), mix(C.blue(), E.blue())));
        g.drawLine(0, r, W, r);
    }
    g.setPen(QColor(197, 197, 197));
    g.drawLine(0, 0, 0, H);
    // A height above 20 means an all-day strip is showing beside it.
    if (H > 20) {
        g.setPen(QColor(180, 180, 180));
        g.drawLine(0, H - 5, W, H - 5);
        g.fillRect(0, H - 4, W, 3, QColor(220, 220, 220));
        g.drawLine(0, H - 1, W, H - 1);
    }
}
