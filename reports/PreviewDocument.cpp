#include "reports/PreviewDocument.h"

#include "app/store/StyledTextDocument.h"

#include <QFontMetricsF>
#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <cmath>

namespace PreviewDocument {
namespace {
qreal g_layoutHeightLimit = 0;
}

qreal LayoutHeightLimit() {
    return g_layoutHeightLimit > 0 ? g_layoutHeightLimit : kLayoutHeightLimit;
}

void SetLayoutHeightLimit(qreal limit) {
    g_layoutHeightLimit = limit;
}

void ToDocument(const StyledText& text, QTextDocument& document) {
    // Not an edit to undo: Ctrl+Z took the whole report away, and the undo record of every run of a
    // long report was held beside the text.
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.clear();
    // One edit block: a shown preview lays the report out once, not again after every run.
    QTextCursor batch(&document);
    batch.beginEditBlock();
    StyledTextDocument::ToDocument(text, document);
    batch.endEditBlock();
    document.setUndoRedoEnabled(undo);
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

StyledText Leading(const QTextDocument& document) {
    StyledText out;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        StyleRun run;
        if (block != document.begin()) {
            // An empty first block: the break comes first, in the style of the block after it.
            run = StyledTextDocument::StyleOf(block.charFormat());
            run.Text = QChar(13);
            out.AppendStyleRun(run);
            return out;
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid() && !fragment.text().isEmpty()) {
                run = StyledTextDocument::StyleOf(fragment.charFormat());
                run.Text = fragment.text().left(1);
                out.AppendStyleRun(run);
                return out;
            }
        }
    }
    return out;
}

QString PlainText(const QTextDocument& document) {
    return FromDocument(document).Text();
}

qreal EstimatedHeight(const StyledText& text, qreal width, const QFont& defaultFont) {
    struct Metrics {
        qreal charWidth, lineSpacing;
    };
    QHash<QString, Metrics> metrics; // by font key: a report uses a handful of fonts
    const auto metricsOf = [&](const StyleRun& run) {
        QFont font = defaultFont;
        if (!run.Font.isEmpty())
            font.setFamilies({run.Font});
        if (run.Size > 0)
            font.setPointSize(run.Size);
        font.setBold(run.Bold);
        font.setItalic(run.Italic);
        const QString key = font.key();
        auto it = metrics.constFind(key);
        if (it == metrics.cend()) {
            const QFontMetricsF fm(font);
            it = metrics.insert(key, {fm.averageCharWidth(), fm.lineSpacing()});
        }
        return *it;
    };
    width = std::max(width, qreal(1));
    const qreal defaultSpacing = QFontMetricsF(defaultFont).lineSpacing();
    // Word wrapping leaves about a tenth of each full line empty.
    const qreal lineWidth = width * 0.9;
    qreal height = 0, paragraphWidth = 0, spacing = 0, lastSpacing = defaultSpacing;
    const auto endParagraph = [&] {
        // An empty paragraph is as tall as the break before it.
        height += std::max(qreal(1), std::ceil(paragraphWidth / lineWidth)) * (spacing > 0 ? spacing : lastSpacing);
        paragraphWidth = 0;
        spacing = 0;
    };
    for (const StyleRun& run : text.Runs()) {
        const Metrics m = metricsOf(run);
        qsizetype characters = 0;
        // "\r", "\n" and "\r\n" each end a paragraph in the document.
        for (qsizetype i = 0; i < run.Text.size(); ++i) {
            const QChar c = run.Text.at(i);
            if (c != QChar(13) && c != QChar(10)) {
                ++characters;
                spacing = std::max(spacing, m.lineSpacing);
                continue;
            }
            if (c == QChar(13) && i + 1 < run.Text.size() && run.Text.at(i + 1) == QChar(10))
                ++i;
            paragraphWidth += qreal(characters) * m.charWidth;
            characters = 0;
            endParagraph();
            lastSpacing = m.lineSpacing;
        }
        paragraphWidth += qreal(characters) * m.charWidth;
    }
    endParagraph();
    return height;
}

} // namespace PreviewDocument
