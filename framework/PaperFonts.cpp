/*
 * Gives a document's runs their fallback fonts in two passes. The first walks the fragments and
 * only notes which runs need another family list; the second sets those lists through a cursor, so
 * no format changes while the block iterators are in use.
 */
#include "framework/PaperFonts.h"

#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <vector>

namespace fw {

void UsePaperFallbacks(QTextDocument& document) {
    const QFont base = WithPaperFallbacks(document.defaultFont());
    document.setDefaultFont(base);
    // Runs of a family of their own; the others take the default's list.
    struct Span {
        int position, length;
        QStringList families;
    };
    std::vector<Span> spans;
    QHash<QString, QStringList> lists;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            const QStringList own = format.fontFamilies().toStringList();
            // The list comes first, then the older single-family property. A run with neither
            // inherits the default font set above.
            const QString family = own.isEmpty() ? format.stringProperty(QTextFormat::FontFamily) : own.first();
            if (family.isEmpty())
                continue;
            auto list = lists.find(family);
            if (list == lists.end())
                list = lists.insert(family, WithPaperFallbacks(family));
            // A run that already carries this exact list needs no change.
            if (own != *list)
                spans.push_back({fragment.position(), fragment.length(), *list});
        }
    // In one edit block: outside one, every move of the cursor lays its whole paragraph out again.
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    for (const Span& span : spans) {
        cursor.setPosition(span.position);
        cursor.setPosition(span.position + span.length, QTextCursor::KeepAnchor);
        QTextCharFormat format;
        // Only the families are set, so the merge keeps the run's size, weight and colour.
        format.setFontFamilies(span.families);
        cursor.mergeCharFormat(format);
    }
    cursor.endEditBlock();
}

} // namespace fw
