#pragma once
#include "app/store/StyledText.h"

#include <QByteArray>

// Rich text (RTF 1.x, ASCII only) of a run list, each run a group with its font, size, colour and
// emphasis. Carriage returns and line feeds end paragraphs; other characters beyond ASCII are
// written as \u escapes with a "?" fallback. A run whose size is 0 is written at defaultPoints, the size
// the text it came from shows such a run at.
namespace RtfWriter {
QByteArray Write(const StyledText& text, double defaultPoints);
} // namespace RtfWriter
