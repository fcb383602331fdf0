#pragma once
#include "help/render/qmGraphics.h"

#include <QFont>

class QPainter;

// A drawing context on a QPainter. Text sizes are pixel sizes, so a page measures the same on
// every screen.
class qmPainterGraphics : public qmGraphics {
public:
    explicit qmPainterGraphics(QPainter& painter);

    int StringWidth(const QString& s) override;
    int TextHeight() override;
    int TextAscent() override;
    void DrawString(const QString& s, int x, int y) override;
    void DrawLine(int x1, int y1, int x2, int y2) override;
    void DrawRect(int x, int y, int width, int height) override;
    void FillRect(int x, int y, int width, int height) override;
    void DrawPicture(const QImage& pic, int x, int y, int width, int height) override;

    // The family that "System" stands for.
    static QString SystemFamily();
    static constexpr int kDefaultTextSize = 12;

private:
    QFont CurrentFont() const;
    void UsePen();

    QPainter& m_painter;
};
