#include "reports/RtfWriter.h"

#include "reports/WorkStatusColumns.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>

namespace RtfWriter {
namespace {

// The Work Status report's task lines in the preview's columns: the paragraph's own settings where
// it starts, and a line break where the name ends.
struct Columns {
    QHash<qsizetype, QByteArray> paragraphStarts; // at the first character of each paragraph after a task line
    QSet<qsizetype> lineBreaks;
};

Columns columnsOf(const StyledText& text, double defaultPoints) {
    Columns out;
    QString all;
    for (const StyleRun& run : text.Runs())
        all += run.Text;
    qsizetype start = 0;
    bool previous = false;
    while (start <= all.size()) {
        qsizetype end = start;
        while (end < all.size() && all.at(end) != QLatin1Char('\r') && all.at(end) != QLatin1Char('\n') &&
               all.at(end) != QChar(0x2029))
            ++end;
        const QString paragraph = all.mid(start, end - start);
        const qsizetype nameEnd = WorkStatusColumns::NameEnd(paragraph);
        if (nameEnd >= 0) {
            // Measured as the preview measures it: the reference and an em, at the paragraph's size.
            int points = 0;
            qsizetype at = 0;
            for (const StyleRun& run : text.Runs()) {
                if (at + run.Text.size() > start) {
                    points = run.Size;
                    break;
                }
                at += run.Text.size();
            }
            QFont font(QStringLiteral("Helvetica"));
            font.setPointSizeF(points > 0 ? points : defaultPoints);
            const QFontMetricsF fm(font);
            const qreal pixels = fm.horizontalAdvance(paragraph.left(paragraph.indexOf(QLatin1Char('\t')))) +
                                 fm.horizontalAdvance(QLatin1Char('M'));
            // RTF counts its stops from the margin, not from the indent of a wrapped line.
            const int twips = qRound(pixels * 72.0 / fm.fontDpi() * 20);
            const auto n = [](int v) { return QByteArray::number(v); };
            out.paragraphStarts.insert(start, "\\pard\\li" + n(twips) + "\\fi-" + n(twips) + "\\tx" + n(twips - 20) +
                                                  "\\tx" + n(twips) + "\\tx" + n(twips + 20) + ' ');
            out.lineBreaks.insert(start + nameEnd);
        } else if (previous) {
            out.paragraphStarts.insert(start, "\\pard ");
        }
        previous = nameEnd >= 0;
        if (end < all.size() && all.at(end) == QLatin1Char('\r') && end + 1 < all.size() &&
            all.at(end + 1) == QLatin1Char('\n'))
            ++end;
        start = end + 1;
    }
    return out;
}

QByteArray escaped(const QString& text, qsizetype offset = 0, const Columns* columns = nullptr) {
    QByteArray out;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        if (columns) {
            if (const auto it = columns->paragraphStarts.constFind(offset + i); it != columns->paragraphStarts.cend())
                out += *it;
            if (columns->lineBreaks.contains(offset + i)) {
                out += "\\line ";
                continue;
            }
        }
        if (u == '\r' && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            continue; // CR LF is one paragraph end
        if (u == '\r' || u == '\n' || u == 0x2029)
            out += "\\par\n";
        else if (u == '\t')
            out += "\\tab ";
        else if (u == '\\' || u == '{' || u == '}')
            out += '\\' + QByteArray(1, char(u));
        else if (u >= 0x20 && u < 0x80)
            out += char(u);
        else if (u < 0x20)
            continue; // other control characters have no place in the text
        else
            // \u takes a signed 16-bit value; characters outside the basic plane go as their two halves.
            out += "\\u" + QByteArray::number(int(qint16(u))) + '?';
    }
    return out;
}

QByteArray fontName(const QString& font) {
    QByteArray out;
    for (const QChar c : font)
        if (c != QLatin1Char(';'))
            out += escaped(QString(c));
    return out;
}

} // namespace

QByteArray Write(const StyledText& text, double defaultPoints) {
    QStringList fonts{QStringLiteral("Helvetica")};
    QList<RunColor> colors{RunColor{}};
    for (const StyleRun& run : text.Runs()) {
        if (!run.Font.isEmpty() && !fonts.contains(run.Font))
            fonts << run.Font;
        if (!colors.contains(run.TextColor))
            colors << run.TextColor;
    }
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
    for (int i = 0; i < fonts.size(); ++i)
        out += "{\\f" + QByteArray::number(i) + "\\fnil " + fontName(fonts.at(i)) + ";}";
    out += "}\n{\\colortbl;";
    for (const RunColor& c : colors)
        out += "\\red" + QByteArray::number(c.red) + "\\green" + QByteArray::number(c.green) + "\\blue" +
               QByteArray::number(c.blue) + ';';
    out += "}\n\\pard\\plain\n";
    const Columns columns = columnsOf(text, defaultPoints);
    qsizetype offset = 0;
    for (const StyleRun& run : text.Runs()) {
        if (run.Text.isEmpty())
            continue;
        const int font = run.Font.isEmpty() ? 0 : int(fonts.indexOf(run.Font));
        const int halfPoints = run.Size > 0 ? 2 * run.Size : qRound(2 * defaultPoints);
        out += "{\\f" + QByteArray::number(font) + "\\fs" + QByteArray::number(halfPoints) + "\\cf" +
               QByteArray::number(colors.indexOf(run.TextColor) + 1);
        if (run.Bold)
            out += "\\b";
        if (run.Italic)
            out += "\\i";
        if (run.Underline)
            out += "\\ul";
        out += ' ' + escaped(run.Text, offset, &columns) + "}\n";
        offset += run.Text.size();
    }
    out += "}\n";
    return out;
}

} // namespace RtfWriter
