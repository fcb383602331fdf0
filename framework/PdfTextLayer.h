#pragma once
#include <QString>
#include <functional>

namespace fw {

// Qt writes a PDF's text layer as a map from each glyph of a font to the lowest character the font
// draws with that glyph. Japanese fonts draw an ideograph and its Kangxi radical with one glyph, so
// the file gives back the radical (U+2F47 for 日) and a search for the printed word finds nothing.
// This maps such a glyph back to the ideograph when the ideograph was printed and the radical was
// not; printed tells which characters the file's text holds. The file keeps its length. Empty on
// success, else why the file could not be read or written.
QString MendPdfTextLayer(const QString& pdf, const std::function<bool(char32_t)>& printed);

} // namespace fw
