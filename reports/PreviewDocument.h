#pragma once
#include "app/store/StyledText.h"

class QFont;
class QTextDocument;

// The preview's document and the run list the report builders work on. Report lines end in a
// carriage return; in the document each is a paragraph break, and reading it back gives the
// carriage return again.
namespace PreviewDocument {
void ToDocument(const StyledText& text, QTextDocument& document);
StyledText FromDocument(const QTextDocument& document);
// The document's first character as FromDocument gives it (nothing when the document is empty): all a
// new report keeps of the old one is the style at its start.
StyledText Leading(const QTextDocument& document);
// The document's characters with carriage-return line ends, as the plain-text export writes them.
QString PlainText(const QTextDocument& document);

// About how tall the text is laid out at the width in the default font: each paragraph's characters at
// their fonts' average width, wrapped in lines of its largest font's spacing. Cheap next to the layout.
qreal EstimatedHeight(const StyledText& text, qreal width, const QFont& defaultFont);
// Past this height the text layout's fixed-point positions run out: the layout never ends. The preview
// refuses such a report well before it.
inline constexpr qreal kLayoutHeightLimit = 25'000'000;
// The height past which the preview refuses a report: kLayoutHeightLimit unless a test set a lower one
// (0 sets it back).
qreal LayoutHeightLimit();
void SetLayoutHeightLimit(qreal limit);
} // namespace PreviewDocument
