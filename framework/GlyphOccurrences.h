#pragma once
#include "framework/PdfGlyphText.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QRawFont>
#include <QString>

namespace fw {

// The characters of a print whose glyphs alone do not tell them (see fw::PrintedGlyph), found by
// laying the text out as the print does, each with the font that drew it.
class GlyphOccurrences {
public:
    // Text printed in font, in the order printed; fallbacks are found as the print finds them.
    void Add(const QString& text, const QFont& font);
    PrintedGlyphs Found() const;
    // The PostScript name of the font, as a PDF file names it ("DejaVuSans"); empty when unknown.
    static QByteArray PostScriptName(const QRawFont& font);

private:
    struct Piece {
        QString text;
        QString fontKey;
    };
    QList<Piece> m_pieces;
    QHash<QString, QFont> m_fonts; // by QFont::key()
};

} // namespace fw
