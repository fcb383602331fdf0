#pragma once
#include <QFont>
#include <QString>

class QWidget;

namespace fw {

// The windows' stored text sizes were laid out for a screen where one point is one pixel, so they
// are pixel sizes here; as Qt point sizes they would draw a third larger at 96 dpi and overflow
// their boxes. "System" and size 0 stand for one UI font: the family and size below, chosen by
// measuring the stored captions against their boxes among the fonts the program installs.
QString UiFontFamily();
int UiFontPixelSize();
QFont UiFont();

// A stored font: a family name ("System" or empty: the UI family), a pixel size (0: the UI size)
// and boldness, applied to base so that other attributes (italic, underline) stay.
QFont StoredFont(const QString& family, int pixelSize, bool bold, QFont base = UiFont());

// A font for paper: a pixel size is one of the screen's 1/96-inch pixels, while on a printer a pixel
// is one of its dots, so a pixel-sized font prints as the points it shows at (12 pixels: 9 points).
inline QFont FontForPaper(QFont font) {
    if (font.pixelSize() > 0)
        font.setPointSizeF(font.pixelSize() * 72.0 / 96.0);
    return font;
}

// A font for a PDF's text: a ligature prints as one glyph that the file's text gives back as one
// character ("\uFB01" for "fi"), so a search for the word finds nothing. Qt sets no ligatures where a
// letter spacing is set, and this one is too small to see.
inline QFont WithoutLigatures(QFont font) {
    font.setLetterSpacing(QFont::PercentageSpacing, 100.0001);
    return font;
}

// Sets a control's text size in pixels; 0 or less leaves the control alone.
void SetTextPixelSize(QWidget* control, int pixels);

// Makes the UI font the application's default once; every window calls it on construction.
void InstallUiFont();

} // namespace fw
