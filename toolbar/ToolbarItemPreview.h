#pragma once
#include <QImage>
#include <QLine>
#include <QList>

class QPainter;

// The drawings shared by the space and separator items: their 16 x 16 preview pictures and the
// outline a space shows while the bar is reordered.
class ToolbarItemPreview {
public:
    // Black figure lines over a light shadow one pixel right and down, on a transparent picture.
    static QImage Lines(const QList<QLine>& figure);
    // Black dots at x = 3, 5, ... 13 on row 8, each with a light shadow dot below right.
    static QImage Dots();
    static void SpaceOutline(QPainter& g, int x, int y, int width, int toolbarHeight);
};
