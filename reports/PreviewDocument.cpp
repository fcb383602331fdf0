#include "reports/PreviewDocument.h"

#include "app/store/StyledTextDocument.h"

#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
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
    // By the run's font settings: a report uses a handful of fonts, and its runs come in long stretches
    // of one, so the last one found is tried first.
    struct Known {
        QString font;
        int size;
        bool bold, italic;
        Metrics metrics;
    };
    QList<Known> known;
    qsizetype last = -1;
    const auto metricsOf = [&](const StyleRun& run) {
        const auto same = [&](const Known& k) {
            return k.size == run.Size && k.bold == run.Bold && k.italic == run.Italic && k.font == run.Font;
        };
        if (last >= 0 && same(known[last]))
            return known[last].metrics;
        for (last = 0; last < known.size(); ++last)
            if (same(known[last]))
                return known[last].metrics;
        QFont font = defaultFont;
        if (!run.Font.isEmpty())
            font.setFamilies({run.Font});
        if (run.Size > 0)
            font.setPointSize(run.Size);
        font.setBold(run.Bold);
        font.setItalic(run.Italic);
        const QFontMetricsF fm(font);
        known.append({run.Font, run.Size, run.Bold, run.Italic, {fm.averageCharWidth(), fm.lineSpacing()}});
        last = known.size() - 1;
        return known[last].metrics;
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
        const QChar* const begin = run.Text.constData();
        const QChar* const end = begin + run.Text.size();
        // "\r", "\n" and "\r\n" each end a paragraph in the document.
        for (const QChar* p = begin; p < end;) {
            const QChar* const stop =
                std::find_if(p, end, [](QChar c) { return c.unicode() == 13 || c.unicode() == 10; });
            if (stop > p) {
                paragraphWidth += qreal(stop - p) * m.charWidth;
                spacing = std::max(spacing, m.lineSpacing);
            }
            if (stop == end)
                break;
            p = stop + (stop->unicode() == 13 && stop + 1 < end && stop[1].unicode() == 10 ? 2 : 1);
            endParagraph();
            lastSpacing = m.lineSpacing;
        }
    }
    endParagraph();
    return height;
}

} // namespace PreviewDocument
