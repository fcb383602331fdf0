#pragma once
#include "app/store/StyledText.h"

#include <functional>

class QTextCharFormat;
class QTextDocument;

// The bridge between the stored run list and an editor's document. Line ends become paragraph
// breaks in the document and come back as "\n".
namespace StyledTextDocument {

// Replaces the document's content with the runs; eachRun, when given, runs after every run (a long
// report's heartbeat).
void ToDocument(const StyledText& text, QTextDocument& document, const std::function<void()>& eachRun = {});

// The document's text as runs of equal style; neighbouring fragments of the same style join.
StyledText FromDocument(const QTextDocument& document);
// The style of a run of that format, as FromDocument reads it.
StyleRun StyleOf(const QTextCharFormat& format);
// The format ToDocument gives the text of a run of that style.
QTextCharFormat FormatOf(const StyleRun& run);

} // namespace StyledTextDocument
