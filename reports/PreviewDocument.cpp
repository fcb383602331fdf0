#include "reports/PreviewDocument.h"

#include "app/store/StyledTextDocument.h"

#include <QTextDocument>

namespace PreviewDocument {

void ToDocument(const StyledText& text, QTextDocument& document) {
    StyledTextDocument::ToDocument(text, document);
}

StyledText FromDocument(const QTextDocument& document) {
    StyledText out;
    const StyledText read = StyledTextDocument::FromDocument(document);
    for (StyleRun run : read.Runs()) {
        run.Text.replace(QLatin1Char('\n'), QChar(13));
        out.AppendStyleRun(run);
    }
    return out;
}

QString PlainText(const QTextDocument& document) {
    return FromDocument(document).Text();
}

} // namespace PreviewDocument
