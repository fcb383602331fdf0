#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

namespace fw {

// One printed character whose glyph alone does not tell it: beyond the basic plane (Qt's text map
// names such a glyph as nothing), drawn with a glyph another printed character shares (肦 and 朌 in
// Noto Sans CJK), or drawn by no font.
struct PrintedGlyph {
    quint32 glyph = 0; // in the font that drew it
    QString text;      // as typed
    // What the file's map may name the glyph as: the lowest character of the basic plane drawn with
    // it, or a printed one that the map was mended to; empty when the map names nothing.
    QString readings;
};

// Such characters by the PostScript name of the font that drew them, each font's in the order printed.
using PrintedGlyphs = QHash<QByteArray, QList<PrintedGlyph>>;

// Gives each of the file's glyphs of printed the text it was printed for: a glyph of one character
// that the map names as nothing is added to the map (beyond the basic plane, as its two UTF-16
// units); each place a glyph of several characters is drawn at is marked with its own text. Written
// as an update appended to the file. A font whose glyphs in the file do not line up one for one with
// printed is left as it is. Empty on success (nothing to mend included), else why the file could not
// be read or written.
QString MendPdfGlyphText(const QString& pdf, const PrintedGlyphs& printed);

} // namespace fw
