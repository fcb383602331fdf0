#include "reports/PreviewDocument.h"

#include "app/store/StyledTextDocument.h"

#include <QTextCursor>
#include <QTextDocument>

namespace PreviewDocument {

void ToDocument(const StyledText& text, QTextDocument& document) {
    document.clear();
    // One edit block: a shown preview lays the report out once, not again after every run.
    QTextCursor batch(&document);
    batch.beginEditBlock();
    StyledTextDocument::ToDocument(text, document);
    batch.endEditBlock();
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
