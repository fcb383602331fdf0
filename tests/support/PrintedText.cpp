/*
 * Reads the text of a PDF back through the command-line tools pdftohtml and pdftotext, so that
 * tests can compare what was printed. Read gives pieces of text with size, page and font name,
 * while Lines and Raw give plain text; each call runs its tool once and waits up to 60 seconds.
 * Differences and Smallest work on such results: one words the mismatches for a test's message,
 * the other finds the smallest type used.
 */
#include "tests/support/PrintedText.h"

#include <QHash>
#include <QProcess>
#include <QXmlStreamReader>
#include <algorithm>

namespace PrintedText {

std::optional<QList<Piece>> Read(const QString& pdf) {
    QProcess tool;
    // -zoom 1: sizes in points, as the file has them; -i: no images written beside the file.
    tool.start(QStringLiteral("pdftohtml"), {QStringLiteral("-xml"), QStringLiteral("-i"), QStringLiteral("-stdout"),
                                             QStringLiteral("-q"), QStringLiteral("-zoom"), QStringLiteral("1"), pdf});
    // A tool that is not installed also ends up here, because waitForFinished returns false when
    // the process never started.
    if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return std::nullopt;
    // Text elements name their font only by id, so the fontspec elements are remembered as they
    // come, across pages. An id not seen yet gives size 0 and an empty name.
    QHash<QString, int> sizes;     // font id -> size
    QHash<QString, QString> fonts; // font id -> name
    QList<Piece> pieces;
    int page = 0;
    QXmlStreamReader xml(tool.readAllStandardOutput());
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == QLatin1String("page")) {
            page = a.value(QLatin1String("number")).toInt();
        } else if (xml.name() == QLatin1String("fontspec")) {
            sizes.insert(a.value(QLatin1String("id")).toString(), a.value(QLatin1String("size")).toInt());
            fonts.insert(a.value(QLatin1String("id")).toString(), a.value(QLatin1String("family")).toString());
        } else if (xml.name() == QLatin1String("text")) {
            const QString font = a.value(QLatin1String("font")).toString();
            // Child elements are included because bold or italic text is nested in tags of its
            // own. The font is read before this call, which moves the reader past the element.
            const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            if (!text.trimmed().isEmpty())
                pieces.append({text, sizes.value(font), page, fonts.value(font)});
        }
    }
    // Broken or cut-off XML gives no result, not a shorter list that would look complete.
    if (xml.hasError())
        return std::nullopt;
    return pieces;
}

// A failed run gives an empty list, the same as a document without text.
QStringList Lines(const QString& pdf) {
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"),
               {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return {};
    QStringList lines;
    for (QString line : QString::fromUtf8(tool.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        // pdftotext ends a page with a form feed and no newline, so the character arrives at the
        // front of the next page's first line.
        line.remove(QLatin1Char('\f'));
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    }
    return lines;
}

// Keeps line breaks, blanks and form feeds as the tool wrote them; -raw follows the order of the
// content in the file, not the layout on the page.
QString Raw(const QString& pdf) {
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"),
               {QStringLiteral("-raw"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return {};
    return QString::fromUtf8(tool.readAllStandardOutput());
}

QString Differences(const QStringList& read, const QStringList& expected) {
    QStringList out;
    if (read.size() != expected.size())
        out << QStringLiteral("%1 lines read for %2").arg(read.size()).arg(expected.size());
    // value() returns an empty string past the end of the shorter list, so the loop can run to the
    // longer one.
    for (qsizetype i = 0; i < std::max(read.size(), expected.size()) && out.size() < 5; ++i)
        if (read.value(i) != expected.value(i))
            out << QStringLiteral("line %1 reads \"%2\" for \"%3\"").arg(i).arg(read.value(i), expected.value(i));
    return out.join(QLatin1Char('\n'));
}

// 0 means that no piece has been seen yet, and it is also the result for an empty list. Sizes 12,
// 9, 10 give 12, then 9, then 9.
int Smallest(const QList<Piece>& pieces) {
    int smallest = 0;
    for (const Piece& p : pieces)
        smallest = smallest == 0 ? p.points : std::min(smallest, p.points);
    return smallest;
}

} // namespace PrintedText
