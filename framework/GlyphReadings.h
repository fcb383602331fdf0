#pragma once
#include <QHash>
#include <QList>
#include <QRawFont>
#include <QSet>
#include <QString>

class QFont;

namespace fw {

// What a PDF's text layer reads back for printed text, where that is not what was printed. Qt names a
// glyph by the lowest character its font draws with it, so a character whose glyph a lower one shares
// (日 with the radical U+2F47, 戸 with U+2F3E, 長 with U+2ED1) reads back as the lower one. Found from
// the fonts themselves, so every such pair of every font is known, whatever block the lower one is in.
class GlyphReadings {
public:
    // Text printed in font: laid out here to find the fonts that draw it, fallbacks included.
    void Add(const QString& text, const QFont& font);
    // The character the file names -> the printed one, for every printed character that would read
    // back otherwise. A lower character printed itself is left alone: the glyph cannot tell the two.
    QHash<char16_t, char16_t> Readings() const;
    // The lowest character of the basic plane the font draws with each glyph, as Qt's PDF writer names it.
    static QHash<quint32, char16_t> LowestOfGlyphs(const QRawFont& font);
    // One name for each face of a font, its style and weight included.
    static QString FaceKey(const QRawFont& font);

private:
    void addText(const QString& text);
    void addFont(const QRawFont& font);

    QSet<char16_t> m_printed;
    QList<QRawFont> m_fonts;
    QSet<QString> m_fontKeys;
    QHash<QString, QSet<char16_t>> m_laidOut; // by QFont::key()
};

} // namespace fw
