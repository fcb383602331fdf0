#pragma once
#include "help/render/qmGraphics.h"

#include <QFont>
#include <QFontMetrics>

#include <vector>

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

    // The font text is drawn in now.
    QFont CurrentFont() const;
    // The family that "System" stands for.
    static QString SystemFamily();
    static constexpr int kDefaultTextSize = 12;

private:
    // Pages measure thousands of runs in a few fonts: the font and its metrics are made once per
    // change of the text state, not per run.
    const QFontMetrics& CurrentMetrics();
    void UsePen();

    struct FontState {
        QString family;
        int size = 0;
        bool bold = false, italic = false, underline = false;
        bool operator==(const FontState&) const = default;
    };
    FontState State() const;

    struct CachedFont {
        FontState state;
        QFont font;
        QFontMetrics metrics;
    };

    QPainter& m_painter;
    // A page switches between a few fonts thousands of times (a bold word in a line); making the
    // font again at every switch cost more than measuring.
    std::vector<CachedFont> m_fonts;
    const CachedFont* m_current = nullptr;
};
