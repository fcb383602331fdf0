#pragma once
#include <QList>
#include <QPoint>
#include <QSize>

// Where the status bar repeats its background picture: from the top-left corner in steps of the
// picture's size, up to and including the canvas's own edges.
class StatusBarTiling {
public:
    // A picture without width or height gives no tiles rather than an endless loop.
    static QList<QPoint> Tiles(const QSize& canvas, const QSize& picture);
};
