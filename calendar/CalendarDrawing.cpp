/*
 * Turns fractional geometry into whole pixels, breaks text into lines and edits pictures pixel by
 * pixel. StringHeight and DrawString both take their line breaks from lineCount, so a height
 * measured with the painter's font and the same wrap width matches what is drawn. A picture starts
 * white in NewPicture, is painted, and then gets its transparency from MakeWhiteTransparent or
 * ApplyGreyMask, which access the pixels directly as 32-bit values.
 */
#include "CalendarDrawing.h"

#include "framework/Clock.h"
#include "framework/Text.h"

#include <QApplication>
#include <QFontMetrics>
#include <QTextLayout>

namespace cal {

qint64 Ticks() {
    // Multiplying before the integer division keeps short spans: 50 ms gives 3000 / 1000 = 3
    // ticks, where dividing first would give 0.
    return fw::Now().toMSecsSinceEpoch() * 60 / 1000;
}

int DoubleClickTicks() {
    return QApplication::doubleClickInterval() * 60 / 1000;
}

QFont TextFont(int size, bool bold, bool smooth) {
    QFont f = QApplication::font();
    f.setPixelSize(size);
    f.setBold(bold);
    f.setItalic(false);
    if (!smooth)
        f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

double StringWidth(const QFont& font, const QString& text) {
    return QFontMetricsF(font).horizontalAdvance(text);
}

namespace {
// Lays the text out in lines of at most wrapWidth, breaking words that are wider than a line.
int lineCount(const QFont& font, const QString& text, double wrapWidth, QList<QPair<int, int>>* spans = nullptr) {
    int lines = 0;
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    int offset = 0;
    for (const QString& para : paragraphs) {
        // An empty paragraph still counts as one line, so blank lines keep their height and an
        // empty text is one line high.
        if (wrapWidth <= 0 || para.isEmpty()) {
            ++lines;
            if (spans)
                spans->append({offset, int(para.size())});
        } else {
            QTextLayout layout(para, font);
            QTextOption option;
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            layout.setTextOption(option);
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(wrapWidth);
                ++lines;
                if (spans)
                    spans->append({offset + line.textStart(), line.textLength()});
            }
            layout.endLayout();
        }
        // The extra 1 stands for the line break that split() removed: in "ab\ncd" the second
        // paragraph starts at 3.
        offset += int(para.size()) + 1;
    }
    return lines;
}
} // namespace

double StringHeight(const QFont& font, const QString& text, double wrapWidth) {
    return lineCount(font, text, wrapWidth) * QFontMetricsF(font).height();
}

void DrawString(QPainter& p, const QString& text, double x, double y, double wrapWidth) {
    QList<QPair<int, int>> spans;
    lineCount(p.font(), text, wrapWidth, &spans);
    const double step = QFontMetricsF(p.font()).height();
    double baseline = y;
    for (const auto& [start, length] : spans) {
        // Only the drawn position is truncated; baseline itself stays fractional, so rounding does
        // not add up over many lines.
        p.drawText(QPointF(Integer(x), Integer(baseline)), text.mid(start, length));
        baseline += step;
    }
}

QImage NewPicture(double width, double height) {
    const int w = Integer(width), h = Integer(height);
    // Less than one whole pixel either way gives a null image, which callers must test for before
    // painting.
    if (w <= 0 || h <= 0)
        return {};
    QImage picture(w, h, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    return picture;
}

void MakeWhiteTransparent(QImage& picture) {
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            if ((row[x] & 0xFFFFFF) == 0xFFFFFF)
                row[x] = 0;
    }
}

void ApplyGreyMask(QImage& picture, const QImage& mask) {
    for (int y = 0; y < picture.height() && y < mask.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        const auto* m = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        for (int x = 0; x < picture.width() && x < mask.width(); ++x) {
            // The mask replaces the old alpha instead of scaling it: grey 80 gives 255 - 80 = 175.
            // Pixels beyond the mask's edges stay as they were.
            const int alpha = 255 - qGray(m[x]);
            row[x] = qRgba(qRed(row[x]), qGreen(row[x]), qBlue(row[x]), alpha);
        }
    }
}

void DrawLine(QPainter& p, double x1, double y1, double x2, double y2) {
    p.drawLine(Integer(x1), Integer(y1), Integer(x2), Integer(y2));
}

void DrawRect(QPainter& p, double x, double y, double w, double h) {
    const int iw = Integer(w), ih = Integer(h);
    if (iw <= 0 || ih <= 0)
        return;
    // A one-pixel pen draws the right and bottom edges at x + w and y + h, so one is taken off to
    // cover exactly w by h.
    p.drawRect(Integer(x), Integer(y), iw - 1, ih - 1);
}

void FillRect(QPainter& p, double x, double y, double w, double h, const QColor& c) {
    p.fillRect(Integer(x), Integer(y), Integer(w), Integer(h), c);
}

QString SQLDateOf(const QDateTime& d) {
    return fw::SQLDate(d.date());
}

QDateTime DateOfSQL(const QString& text) {
    const QDate d = fw::DateFromSQL(text);
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}

} // namespace cal
