#include "app/store/StyledTextDocument.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace StyledTextDocument {
namespace {

QTextCharFormat formatOf(const StyleRun& run) {
    QTextCharFormat f;
    if (!run.Font.isEmpty())
        f.setFontFamilies({run.Font});
    if (run.Size > 0)
        f.setFontPointSize(run.Size);
    f.setFontWeight(run.Bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(run.Italic);
    f.setFontUnderline(run.Underline);
    f.setForeground(QColor(run.TextColor.red, run.TextColor.green, run.TextColor.blue));
    return f;
}

StyleRun styleOf(const QTextCharFormat& f) {
    StyleRun run;
    const QStringList families = f.fontFamilies().toStringList();
    if (!families.isEmpty())
        run.Font = families.first();
    run.Size = int(f.fontPointSize() + 0.5);
    run.Bold = f.fontWeight() >= QFont::DemiBold;
    run.Italic = f.fontItalic();
    run.Underline = f.fontUnderline();
    if (f.foreground().style() != Qt::NoBrush) {
        const QColor c = f.foreground().color();
        run.TextColor = {c.red(), c.green(), c.blue()};
    }
    return run;
}

void append(StyledText& out, StyleRun& pending, bool& havePending, const StyleRun& style, const QString& text) {
    if (havePending && pending.SameStyle(style)) {
        pending.Text += text;
        return;
    }
    if (havePending)
        out.AppendStyleRun(pending);
    pending = style;
    pending.Text = text;
    havePending = true;
}

} // namespace

StyleRun StyleOf(const QTextCharFormat& format) {
    return styleOf(format);
}

QTextCharFormat FormatOf(const StyleRun& run) {
    return formatOf(run);
}

void ToDocument(const StyledText& text, QTextDocument& document, const std::function<void()>& eachRun) {
    document.clear();
    QTextCursor cursor(&document);
    // One edit block lays the document out once; run by run, a long line of many runs was laid out
    // again after every run.
    cursor.beginEditBlock();
    for (const StyleRun& run : text.Runs()) {
        // insertText turns "\r\n", "\r" and "\n" each into one paragraph break.
        cursor.insertText(run.Text, formatOf(run));
        if (eachRun)
            eachRun();
    }
    cursor.endEditBlock();
}

StyledText FromDocument(const QTextDocument& document) {
    StyledText out;
    StyleRun pending;
    bool havePending = false;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin()) {
            // The break takes the style of the text before it, so a run is not cut at every line.
            StyleRun style = havePending ? pending : styleOf(block.charFormat());
            append(out, pending, havePending, style, QStringLiteral("\n"));
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid())
                append(out, pending, havePending, styleOf(fragment.charFormat()), fragment.text());
        }
    }
    if (havePending)
        out.AppendStyleRun(pending);
    return out;
}

} // namespace StyledTextDocument
