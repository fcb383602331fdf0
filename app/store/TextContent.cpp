/*
 * Reduces a text to one normal run list, so that two stored forms can be compared by what they
 * display. Of turns a string into runs and passes them through Shown, which rebuilds the list;
 * Same compares two such lists, and Key turns one into bytes.
 */
#include "app/store/TextContent.h"

#include "app/store/AVMethods.h"

namespace TextContent {
namespace {

bool isLineEnd(QChar c) {
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator;
}

// Holds the last run back in pending until another style arrives, so the caller must hand over the
// final one itself. Empty text leaves pending alone, and so cannot split two equal neighbours.
void append(StyledText& out, StyleRun& pending, bool& have, const StyleRun& style, QStringView text) {
    if (text.isEmpty())
        return;
    if (have && pending.SameStyle(style)) {
        pending.Text += text;
        return;
    }
    if (have)
        out.AppendStyleRun(pending);
    pending = style;
    pending.Text = text.toString();
    have = true;
}

} // namespace

StyledText Shown(const StyledText& text) {
    StyledText out;
    StyleRun pending;
    bool have = false;
    for (const StyleRun& run : text.Runs()) {
        StyleRun style = run;
        style.Text.clear();
        // Done before styles are compared, so that runs of size 0 and -1 can join.
        if (style.Size < 1)
            style.Size = 0;
        const QString& s = run.Text;
        qsizetype from = 0;
        for (qsizetype i = 0; i < s.size(); ++i) {
            if (!isLineEnd(s.at(i)))
                continue;
            append(out, pending, have, style, QStringView(s).sliced(from, i - from));
            // A line end has no look of its own: the editor gives it the style before it.
            append(out, pending, have, have ? pending : style, u"\n");
            // For "a\r\nb" the return at 1 steps i to 2 and from becomes 3, so the pair yields a
            // single "\n".
            if (s.at(i) == u'\r' && i + 1 < s.size() && s.at(i + 1) == u'\n')
                ++i;
            from = i + 1;
        }
        if (from < s.size())
            append(out, pending, have, style, QStringView(s).sliced(from));
    }
    if (have)
        out.AppendStyleRun(pending);
    return out;
}

StyledText Of(const QString& text) {
    if (text.isEmpty())
        return StyledText();
    if (const std::optional<StyledText> styled = AVMethods::LoadStyledText(text))
        return Shown(*styled);
    StyleRun plain;
    plain.Text = text;
    StyledText t;
    t.AppendStyleRun(plain);
    return Shown(t);
}

bool Same(const QString& a, const QString& b) {
    return a == b || Of(a) == Of(b);
}

QByteArray Key(const QString& text, const QString& style) {
    if (text.isEmpty())
        return QByteArray();
    // A plain text without style data shows as its one default run would in the XML form.
    if (AVMethods::IsStyledTextXML(text) || style.isEmpty())
        return QByteArrayLiteral("S") + AVMethods::SaveStyledText(Of(text)).toUtf8();
    QByteArray key = QByteArrayLiteral("P") + Of(text).Text().toUtf8();
    // The zero byte keeps "ab" with style "c" apart from "a" with style "bc".
    key += '\0';
    return key + style.toUtf8();
}

} // namespace TextContent
