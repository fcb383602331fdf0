/*
 * Computes the top-left corners of the tiles, row by row.
 */
#include "mainwindow/StatusBarTiling.h"

QList<QPoint> StatusBarTiling::Tiles(const QSize& canvas, const QSize& picture) {
    QList<QPoint> tiles;
    if (picture.width() < 1 || picture.height() < 1)
        return tiles;
    // Both bounds are inclusive: a 100x20 canvas and a 50x20 picture give x 0, 50, 100 and y 0,
    // 20, six tiles.
    for (int y = 0; y <= canvas.height(); y += picture.height())
        for (int x = 0; x <= canvas.width(); x += picture.width())
            tiles.append(QPoint(x, y));
    return tiles;
}
