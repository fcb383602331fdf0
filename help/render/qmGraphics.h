#pragma once
#include <QColor>
#include <QImage>
#include <QString>

// The drawing context the page items draw and measure on: the canvas, a printer page, or a
// stand-in that measures by rule so that layout can be checked without real fonts.
class qmGraphics {
public:
    virtual ~qmGraphics() = default;

    QString TextFont = QStringLiteral("System");
    int TextSize = 0; // pixels; 0 or less: the context's default
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    QColor ForeColor = QColor(0, 0, 0);

    // Gives a context that measures or draws for this one the same text state.
    void CopyTextStateTo(qmGraphics& other) const {
        // Most calls follow one with the same font: the text is not copied again.
        if (other.TextFont.constData() != TextFont.constData() || other.TextFont.size() != TextFont.size())
            other.TextFont = TextFont;
        other.TextSize = TextSize;
        other.Bold = Bold;
        other.Italic = Italic;
        other.Underline = Underline;
    }

    virtual int StringWidth(const QString& s) = 0;
    virtual int TextHeight() = 0;
    virtual int TextAscent() = 0;
    // y is the baseline. s may be a view into the item's text, valid only during the call: a
    // context that keeps it keeps a copy.
    virtual void DrawString(const QString& s, int x, int y) = 0;
    virtual void DrawLine(int x1, int y1, int x2, int y2) = 0;
    // Outline covering width x height pixels.
    virtual void DrawRect(int x, int y, int width, int height) = 0;
    virtual void FillRect(int x, int y, int width, int height) = 0;
    virtual void DrawPicture(const QImage& pic, int x, int y, int width, int height) = 0;
};

// A context that only measures: what is drawn on it goes nowhere.
class qmMeasuringGraphics : public qmGraphics {
public:
    void DrawString(const QString&, int, int) final {}
    void DrawLine(int, int, int, int) final {}
    void DrawRect(int, int, int, int) final {}
    void FillRect(int, int, int, int) final {}
    void DrawPicture(const QImage&, int, int, int, int) final {}
};
