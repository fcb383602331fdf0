#pragma once
#include "app/store/StyledText.h"

#include <QByteArray>
#include <QString>

// What a person sees of a work-paper text, whatever form it was stored in: the same runs in another
// XML shape, carriage returns for line ends, empty or split runs all show alike. A text is written
// again only when this differs, so that a click or a re-serialisation stores nothing.
namespace TextContent {

// The runs as an editor shows them and gives them back: every line end one "\n" in the style of
// what stands before it, no empty runs, neighbours of equal style joined, a size below 1 as the
// default size.
StyledText Shown(const StyledText& text);

// The runs an editor shows for a work paper's text as it is held in memory: the styled-text XML
// with its styles, any other text as one plain run, nothing for the empty text.
StyledText Of(const QString& text);

// Both texts show the same.
bool Same(const QString& a, const QString& b);

// Bytes that are equal exactly when two fields (a text and its separate style) show the same: the
// XML form by its runs, a plain text as its one plain run, and with style data, which no editor here
// reads but another program may, by its lines and that data.
QByteArray Key(const QString& text, const QString& style);

} // namespace TextContent
