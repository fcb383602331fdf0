#pragma once
#include "app/store/StyledText.h"

#include <QByteArray>

// Rich text (RTF 1.x, ASCII only) of a run list, each run a group with its font, size, colour and
// emphasis. Carriage returns and line feeds end paragraphs; other characters beyond ASCII are
// written as \u escapes with a "?" fallback.
namespace RtfWriter {
QByteArray Write(const StyledText& text);
// The default size of a run whose size is 0, in points.
inline constexpr int kDefaultSize = 12;
} // namespace RtfWriter
