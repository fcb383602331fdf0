#pragma once
#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>

// Drawing and timing helpers shared by the calendar views. Geometry is held in doubles and becomes
// whole pixels only at each drawing call, always through Integer().
namespace cal {

// The one double-to-pixel conversion of the calendar views: truncation toward zero.
inline int Integer(double v) {
    return static_cast<int>(v);
}

// The tick counter (60 a second), read from the program's clock so tests can set it.
qint64 Ticks();
// The platform's double-click interval in ticks.
int DoubleClickTicks();

// The default face at a pixel size; pictures that drop their white pixels draw unsmoothed text so
// that the letters' edges do not leave a pale fringe.
QFont TextFont(int size, bool bold = false, bool smooth = true);
// The size a new picture's graphics starts with.
constexpr int kDefaultTextSize = 12;

double StringWidth(const QFont& font, const QString& text);
// Height of the text word-wrapped at wrapWidth (0: one line per line break): lines x line height.
double StringHeight(const QFont& font, const QString& text, double wrapWidth);
// Draws text with its first baseline at y; wrapWidth 0 draws it unwrapped.
void DrawString(QPainter& p, const QString& text, double x, double y, double wrapWidth = 0);

// A new picture, white throughout.
QImage NewPicture(double width, double height);
// Makes the pure-white pixels of a picture see-through.
void MakeWhiteTransparent(QImage& picture);
// Applies a grey mask: black opaque, white fully see-through, greys in proportion.
void ApplyGreyMask(QImage& picture, const QImage& mask);

// Lines and frames as the framework draws them: lines take both end points, a frame of w x h
// covers w x h pixels.
void DrawLine(QPainter& p, double x1, double y1, double x2, double y2);
void DrawRect(QPainter& p, double x, double y, double w, double h);
void FillRect(QPainter& p, double x, double y, double w, double h, const QColor& c);

QString SQLDateOf(const QDateTime& d);
// A date at 00:00 from SQL date text; null when the text is no date.
QDateTime DateOfSQL(const QString& text);

} // namespace cal
