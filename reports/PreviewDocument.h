#pragma once
#include "app/store/StyledText.h"

class QTextDocument;

// The preview's document and the run list the report builders work on. Report lines end in a
// carriage return; in the document each is a paragraph break, and reading it back gives the
// carriage return again.
namespace PreviewDocument {
void ToDocument(const StyledText& text, QTextDocument& document);
StyledText FromDocument(const QTextDocument& document);
// The document's characters with carriage-return line ends, as the plain-text export writes them.
QString PlainText(const QTextDocument& document);
} // namespace PreviewDocument
