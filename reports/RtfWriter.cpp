/*
 * Turns a run list into one RTF byte string. Write goes over the runs twice: first to gather the
 * distinct fonts and colours for the two tables, then to write each run that has text as a group
 * that names its font and colour by their place in those tables. All text, font names included,
 * goes through escaped, so the bytes stay ASCII.
 */
#include "reports/RtfWriter.h"

#include <QList>
#include <QStringList>

namespace RtfWriter {
namespace {

QByteArray escaped(const QString& text) {
    QByteArray out;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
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

// A semicolon ends a font table entry, so one inside a name would cut it short.
QByteArray fontName(const QString& font) {
    QByteArray out;
    for (const QChar c : font)
        if (c != QLatin1Char(';'))
            out += escaped(QString(c));
    return out;
}

} // namespace

QByteArray Write(const StyledText& text, double defaultPoints) {
    // Stands at index 0, which \deff0 and runs without a font use.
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
    for (const StyleRun& run : text.Runs()) {
        if (run.Text.isEmpty())
            continue;
        const int font = run.Font.isEmpty() ? 0 : int(fonts.indexOf(run.Font));
        // \fs counts half points: 13 gives 26, and a default of 9.75 gives 20.
        const int halfPoints = run.Size > 0 ? 2 * run.Size : qRound(2 * defaultPoints);
        // The table opens with a lone semicolon, the automatic colour at 0, so colours[0] is \cf1.
        out += "{\\f" + QByteArray::number(font) + "\\fs" + QByteArray::number(halfPoints) + "\\cf" +
               QByteArray::number(colors.indexOf(run.TextColor) + 1);
        if (run.Bold)
            out += "\\b";
        if (run.Italic)
            out += "\\i";
        if (run.Underline)
            out += "\\ul";
        // The space ends the last control word, and the brace ends the run's formatting.
        out += ' ' + escaped(run.Text) + "}\n";
    }
    out += "}\n";
    return out;
}

} // namespace RtfWriter
