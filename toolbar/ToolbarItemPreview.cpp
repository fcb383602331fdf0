/*
 * Draws small pictures by painting a figure in greys on a white 16 x 16 mask and applying that
 * mask to a solid black image. The mask's grey sets how strongly the black shows, so white areas
 * stay clear.
 */
#include "ToolbarItemPreview.h"
#include "DWPictureExt.h"

#include <QPainter>

namespace {

QImage withBlackImage(const QImage& mask) {
    QImage black(16, 16, QImage::Format_ARGB32);
    black.fill(QColor(0, 0, 0));
    return DWPictureExt::WithMask(black, mask);
}

QImage whiteMask() {
    QImage mask(16, 16, QImage::Format_RGB32);
    mask.fill(QColor(0xFF, 0xFF, 0xFF));
    return mask;
}

} // namespace

QImage ToolbarItemPreview::Lines(const QList<QLine>& figure) {
    QImage mask = whiteMask();
    {
        // The inner block ends the painter before the mask is read.
        QPainter g(&mask);
        g.setPen(QColor(0xCC, 0xCC, 0xCC));
        // All shadows come first, so that no shadow covers a black line where the figure's lines
        // lie close together.
        for (const QLine& l : figure)
            g.drawLine(l.translated(1, 1));
        g.setPen(QColor(0, 0, 0));
        for (const QLine& l : figure)
            g.drawLine(l);
    }
    return withBlackImage(mask);
}

QImage ToolbarItemPreview::Dots() {
    QImage mask = whiteMask();
    for (int x = 3; x <= 13; x += 2) {
        mask.setPixel(x, 8, qRgb(0, 0, 0));
        mask.setPixel(x + 1, 9, qRgb(0xCC, 0xCC, 0xCC));
    }
    return withBlackImage(mask);
}

void ToolbarItemPreview::SpaceOutline(QPainter& g, int x, int y, int width, int toolbarHeight) {
    // Three pixels stay free above and below: a bar 50 high gives an outline 44 high.
    const int h = toolbarHeight - 6;
    if (width <= 0 || h <= 0)
        return;
    g.save();
    g.setRenderHint(QPainter::Antialiasing, false);
    g.setPen(QColor(0x77, 0x77, 0x77));
    g.setBrush(Qt::NoBrush);
    // An outline covering exactly width x h pixels.
    g.drawRect(x, y + 3, width - 1, h - 1);
    g.restore();
}
