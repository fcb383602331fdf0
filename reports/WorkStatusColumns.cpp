#include "reports/WorkStatusColumns.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace WorkStatusColumns {
namespace {

const QChar kSeparator = QChar::LineSeparator;

// "Reference: ", the reference, two tabs, "Task Name: " and the name; then the assignment after two
// tabs, or, laid out, after a separator and a tab.
const QRegularExpression& taskLine() {
    static const QRegularExpression re(QStringLiteral("^Reference: [^\\t\\x{2028}]*\\t\\tTask Name: .*?"
                                                      "(\\t|\\x{2028})\\tAssigned to: [^\\t\\x{2028}]*$"),
                                       QRegularExpression::DotMatchesEverythingOption);
    return re;
}

} // namespace

qsizetype NameEnd(const QString& paragraph) {
    if (!paragraph.startsWith(QLatin1String("Reference: ")))
        return -1;
    const QRegularExpressionMatch m = taskLine().match(paragraph);
    return m.hasMatch() ? m.capturedStart(1) : -1;
}

QString Text(const QString& paragraph) {
    const qsizetype end = NameEnd(paragraph);
    if (end < 0 || paragraph.at(end) != kSeparator)
        return paragraph;
    QString out = paragraph;
    out[end] = QLatin1Char('\t');
    return out;
}

void LayOut(QTextDocument& document, const QPaintDevice* device) {
    struct Line {
        int position;
        qsizetype nameEnd;
        qreal reference;
    };
    QList<Line> lines;
    qreal widest = 0, em = 0;
    const QFont fallback = document.defaultFont();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        const qsizetype end = NameEnd(text);
        if (end < 0)
            continue;
        const QFont font =
            block.begin().atEnd() ? fallback : block.begin().fragment().charFormat().font().resolve(fallback);
        const QFontMetricsF fm = device ? QFontMetricsF(font, device) : QFontMetricsF(font);
        const qreal reference = fm.horizontalAdvance(text.left(text.indexOf(QLatin1Char('\t'))));
        widest = std::max(widest, reference);
        em = std::max(em, fm.horizontalAdvance(QLatin1Char('M')));
        lines.append({block.position(), end, reference});
    }
    if (lines.isEmpty())
        return;
    // The name column starts an em past the widest reference. On the lines that wrap, the tab stops
    // count from the column: the first, at once, brings the assignment to the column's edge.
    const qreal column = widest + em;
    // Margins count in the device's units; tab stops in the screen's, which the layout scales.
    const qreal perTab = device ? device->logicalDpiY() / 96.0 : 1.0;
    QTextBlockFormat format;
    format.setLeftMargin(column);
    format.setTextIndent(-column);
    format.setTabPositions({QTextOption::Tab(1, QTextOption::LeftTab),
                            QTextOption::Tab((column - 1) / perTab, QTextOption::LeftTab),
                            QTextOption::Tab(column / perTab, QTextOption::LeftTab)});
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    for (const Line& line : lines) {
        cursor.setPosition(line.position);
        cursor.mergeBlockFormat(format);
        if (document.characterAt(line.position + int(line.nameEnd)) != kSeparator) {
            cursor.setPosition(line.position + int(line.nameEnd));
            cursor.setPosition(line.position + int(line.nameEnd) + 1, QTextCursor::KeepAnchor);
            cursor.insertText(QString(kSeparator));
        }
    }
    cursor.endEditBlock();
}

} // namespace WorkStatusColumns
