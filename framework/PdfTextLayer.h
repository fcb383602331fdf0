#pragma once
#include <QHash>
#include <QString>

namespace fw {

// Qt writes a PDF's text layer as a map from each glyph of a font to the lowest character the font
// draws with that glyph. Japanese fonts draw many ideographs with the glyph of a radical (日 with
// U+2F47's, 戸 with U+2F3E's, 長 with U+2ED1's), so the file gives back the radical and a search for
// the printed word finds nothing. This rewrites each target of the file's maps that readings names
// as the character it maps to (see fw::GlyphReadings). The file keeps its length. Empty on success,
// else why the file could not be read or written.
QString MendPdfTextLayer(const QString& pdf, const QHash<char16_t, char16_t>& readings);

} // namespace fw
