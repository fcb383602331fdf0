/*
 * Paints event bars into pictures of their own and shortens the texts that go on them. A timed bar
 * is built from two pictures of equal size, the coloured shape and a grey mask that becomes its
 * alpha. The one-line bars are painted on white, get their subject from drawSubject and then lose
 * their pure-white pixels, so that step has to come last. Each painter sits in its own block and
 * has ended before the next step touches the same picture.
 */
#include "EventBarPainter.h"

#include "CalendarDrawing.h"

#include <QPainter>

using cal::Integer;

namespace {
void fillRoundRect(QPainter& p, int w, int h, double arc, const QColor& c) {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    // The arc is a corner diameter, as against the radii Qt takes: 18 becomes 9.
    p.drawRoundedRect(QRectF(0, 0, w, h), arc / 2, arc / 2);
    // Clearing the brush lets the caller draw an outline next without filling the shape again.
    p.setBrush(Qt::NoBrush);
}
} // namespace

QImage EventBarPainter::TimedBar(double columnWidth, double barHeight, int divisor, const QColor& fill) {
    const int W = Integer(columnWidth / divisor);
    const int H = Integer(barHeight);
    QImage bar = cal::NewPicture(W, H);
    QImage mask = cal::NewPicture(W, H);
    // One test serves both pictures, since the mask has the same size.
    if (bar.isNull())
        return bar;
    {
        QPainter p(&bar);
        fillRoundRect(p, W, H, 18, fill);
    }
    {
        QPainter m(&mask);
        fillRoundRect(m, W, H, 18, Qt::black);
        cal::FillRect(m, 0, 15, W, H - 15, QColor(80, 80, 80));
        // Greys for the rows from 15 down; a bar of fewer rows skips the loop and stays opaque.
        // With H = 60, row 30 gets 50 + 15 = 65, alpha 190, and row 59 gets 31, alpha 224.
        for (int y = H; y >= 15; --y) {
            const double t = double(y) / H, u = double(H - y) / H;
            const int grey = Integer(100 * u + 30 * t);
            m.setPen(QColor(grey, grey, grey));
            cal::DrawLine(m, 0, y, W, y);
        }
        m.setPen(QPen(Qt::black, 2));
        // The two-pixel pen is centred one pixel inside the edge, so the whole outline stays in
        // the picture and keeps the bar's border opaque.
        m.drawRoundedRect(QRectF(1, 1, W - 2, H - 2), 9, 9);
    }
    cal::ApplyGreyMask(bar, mask);
    return bar;
}

void EventBarPainter::drawSubject(QImage& picture, const QColor& textColor, const QString& subject) {
    QPainter p(&picture);
    p.setFont(cal::TextFont(11, false, false));
    p.setPen(textColor);
    const int W = picture.width();
    cal::DrawString(p, QStringLiteral("\u2022 ") + truncateString(subject, Integer(W + W * 0.05), false), 0, 10);
}

QImage EventBarPainter::DayAllDayBar(double widthOfDay, const QColor& fill, const QString& subject) {
    QImage picture = cal::NewPicture(widthOfDay - widthOfDay * 0.08, 14);
    if (picture.isNull())
        return picture;
    {
        QPainter p(&picture);
        fillRoundRect(p, picture.width(), picture.height(), 12, fill);
    }
    drawSubject(picture, Qt::white, subject);
    cal::MakeWhiteTransparent(picture);
    return picture;
}

QImage EventBarPainter::MonthBar(double unitH, const QColor& eventColor, bool selected, bool allDay,
                                 const QString& subject) {
    QImage picture = cal::NewPicture(unitH - unitH * 0.05, 12);
    if (picture.isNull())
        return picture;
    QColor textColor = eventColor;
    {
        QPainter p(&picture);
        if (selected) {
            p.fillRect(picture.rect(), SelectionRed());
            textColor = Qt::white;
        }
        if (allDay) {
            // When selected, the red rectangle beneath already fills the corners, so the bar
            // remains square.
            fillRoundRect(p, picture.width(), picture.height(), 12, selected ? SelectionRed() : eventColor);
            textColor = Qt::white;
        }
    }
    drawSubject(picture, textColor, subject);
    cal::MakeWhiteTransparent(picture);
    return picture;
}

QString EventBarPainter::truncateString(const QString& text, int width, bool flag) {
    Q_UNUSED(width);
    Q_UNUSED(flag);
    QByteArray bytes = text.toUtf8();
    if (bytes.size() <= 255)
        return text;
    bytes.truncate(255);
    // A cut inside a multi-byte character drops that character's leading bytes.
    while (!bytes.isEmpty() && (static_cast<unsigned char>(bytes.back()) & 0x80)) {
        // Walks back over continuation bytes to the lead byte, whose value tells how long the
        // character must be; a complete character ends the loop. With 254 ASCII bytes before a
        // two-byte character, the cut leaves one byte of the two, and the result is 254 bytes.
        int lead = int(bytes.size()) - 1;
        while (lead > 0 && (static_cast<unsigned char>(bytes[lead]) & 0xC0) == 0x80)
            --lead;
        const unsigned char c = static_cast<unsigned char>(bytes[lead]);
        const int need = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        if (int(bytes.size()) - lead >= need)
            break;
        bytes.truncate(lead);
    }
    return QString::fromUtf8(bytes);
}

QString EventBarPainter::correctForStringHeight(const QString& text, double width, double height) {
    if (width < 10 || height < 12)
        return {};
    const QFont font = cal::TextFont(cal::kDefaultTextSize);
    const int wrap = Integer(width);
    if (cal::StringHeight(font, text, wrap) < height)
        return text;
    const QString dots = QStringLiteral("...");
    // n is the number of characters dropped, so the first candidate that fits is the longest. The
    // last one tried is "..." alone. Each round measures the wrapped text anew, which makes long
    // texts in low bars the costly case.
    for (qsizetype n = 1; n <= text.size(); ++n) {
        const QString candidate = text.left(text.size() - n) + dots;
        if (cal::StringHeight(font, candidate, wrap) < height)
            return candidate;
    }
    // Not even "..." fits: the bar is lower than one line.
    return {};
}
