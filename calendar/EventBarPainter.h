#pragma once
#include <QColor>
#include <QImage>
#include <QString>

// The bar pictures of both event layers and the fitting of the texts written on them. Every call
// makes its picture anew; nothing is cached between paints.
class EventBarPainter {
public:
    static QColor SelectionRed() { return QColor(200, 0, 0); }

    // A timed bar of the day view: a rounded bar, opaque in its top 15 rows and translucent below,
    // growing more opaque toward the bottom. No text.
    static QImage TimedBar(double columnWidth, double barHeight, int divisor, const QColor& fill);

    // The one-line bar of the day view's all-day strip: always a rounded bar.
    static QImage DayAllDayBar(double widthOfDay, const QColor& fill, const QString& subject);

    // The bar of a month cell: a red square-cornered bar when selected, a rounded bar for an all-day
    // event, else the text alone in the event's colour.
    static QImage MonthBar(double unitH, const QColor& eventColor, bool selected, bool allDay, const QString& subject);

    // At most the first 255 UTF-8 bytes of the text; width and flag do not change the result.
    static QString truncateString(const QString& text, int width, bool flag);

    // The text, or its longest prefix followed by "...", whose wrapped height is below height.
    static QString correctForStringHeight(const QString& text, double width, double height);

private:
    static void drawSubject(QImage& picture, const QColor& textColor, const QString& subject);
};
