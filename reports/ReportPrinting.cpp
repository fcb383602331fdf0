#include "reports/ReportPrinting.h"

#include "app/store/StyledTextDocument.h"
#include "framework/GlyphOccurrences.h"
#include "framework/GlyphReadings.h"
#include "framework/Heartbeat.h"
#include "framework/PaperFonts.h"
#include "framework/PdfTextLayer.h"
#include "framework/UiFont.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QHash>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPalette>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace ReportPrinting {
namespace {

struct Column {
    double width, height, origin; // in device units
};

// More than any block can take on paper: as many lines as its characters fill at their widest twice
// over (a line breaks only between words), each as tall as its tallest font's line.
class HeightBound {
public:
    HeightBound(const QTextDocument& preview, QPagedPaintDevice& device, double width)
        : m_default(fw::FontForPaper(preview.defaultFont())), m_device(device), m_width(width) {}

    double Of(const QTextBlock& block) {
        double advance = 0, spacing = metricsOf(block.charFormat()).lineSpacing;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const Metrics m = metricsOf(fragment.charFormat());
            advance += double(fragment.length()) * m.maxWidth;
            spacing = std::max(spacing, m.lineSpacing);
        }
        return (1 + std::ceil(2 * advance / m_width)) * spacing;
    }
    // More than a text in the format can take, with the line ends it holds.
    double OfText(const QTextCharFormat& format, const QString& text) {
        const Metrics m = metricsOf(format);
        const qsizetype ends = text.count(QLatin1Char('\r')) + text.count(QLatin1Char('\n'));
        return (1 + double(ends) + std::ceil(2 * double(text.size()) * m.maxWidth / m_width)) * m.lineSpacing;
    }
    // The widest advance of any character of the block's fonts.
    double WidestOf(const QTextBlock& block) {
        double widest = metricsOf(block.charFormat()).maxWidth;
        for (auto it = block.begin(); !it.atEnd(); ++it)
            widest = std::max(widest, metricsOf(it.fragment().charFormat()).maxWidth);
        return widest;
    }

private:
    struct Metrics {
        double maxWidth, lineSpacing;
    };
    Metrics metricsOf(const QTextCharFormat& format) {
        const QFont font = format.font().resolve(m_default);
        const QString key = font.key();
        auto it = m_metrics.constFind(key);
        if (it == m_metrics.cend()) {
            const QFontMetricsF fm(font, &m_device);
            it = m_metrics.insert(key, {fm.maxWidth(), fm.lineSpacing()});
        }
        return *it;
    }

    QFont m_default;
    QPagedPaintDevice& m_device;
    double m_width;
    QHash<QString, Metrics> m_metrics;
};

// Qt shapes a paragraph whole, as one line, before it breaks it into lines; its advances are in 26.6
// fixed point, and a paragraph wider than that reaches (33,554,432 device units: some 200,000
// characters at 1200 dpi) never finished breaking, while 160,000 printed in 2 s. A long paragraph
// prints as pieces each well inside that range, broken at a blank, which ends its line there.
constexpr double kPieceAdvance = 4'000'000;

// A document laid out for the device, and the breaks it holds that the preview has not.
struct PrintCopy {
    std::unique_ptr<QTextDocument> doc;
    std::vector<int> added; // positions in doc of paragraph ends put into a word too long for a piece

    // A position of doc as the preview's, relative to the copy's start.
    int InPreview(int position) const {
        const auto before = std::lower_bound(added.begin(), added.end(), position);
        return position - int(before - added.begin());
    }
};

// Ends each paragraph piece at its last blank, which the end takes the place of, so that positions
// stay the preview's; a piece without one is ended inside its word.
std::vector<int> breakLongParagraphs(QTextDocument& doc, HeightBound& bound) {
    struct Break {
        int position;
        bool atBlank;
    };
    std::vector<Break> breaks;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const int length = block.length() - 1;
        const int piece = std::max(1000, int(kPieceAdvance / std::max(1.0, bound.WidestOf(block))));
        if (length <= piece)
            continue;
        const QString text = block.text();
        for (int at = 0; length - at > piece;) {
            int cut = at + piece;
            while (cut > at && text.at(cut) != QLatin1Char(' ') && text.at(cut) != QLatin1Char('\t'))
                --cut;
            const bool atBlank = cut > at;
            if (!atBlank)
                cut = at + piece;
            breaks.push_back({block.position() + cut, atBlank});
            at = atBlank ? cut + 1 : cut;
        }
    }
    std::vector<int> added;
    QTextCursor cursor(&doc);
    cursor.beginEditBlock(); // outside one, every move lays the paragraph out again
    for (auto it = breaks.rbegin(); it != breaks.rend(); ++it) {
        cursor.setPosition(it->position);
        if (it->atBlank)
            cursor.deleteChar();
        cursor.insertBlock();
    }
    cursor.endEditBlock();
    // Where the added ends stand once all are in.
    int shift = 0;
    for (const Break& b : breaks)
        if (!b.atBlank)
            added.push_back(b.position + shift++);
    return added;
}

// A document with the preview's own settings, as clone() copies them, and none of its text.
std::unique_ptr<QTextDocument> emptyLike(const QTextDocument& preview) {
    auto doc = std::make_unique<QTextDocument>();
    doc->setUndoRedoEnabled(false);
    doc->rootFrame()->setFrameFormat(preview.rootFrame()->frameFormat());
    doc->setDefaultTextOption(preview.defaultTextOption());
    doc->setIndentWidth(preview.indentWidth());
    doc->setDefaultFont(preview.defaultFont());
    return doc;
}

// The document made ready to be laid out for the device.
PrintCopy forDevice(std::unique_ptr<QTextDocument> doc, QPagedPaintDevice& device, const Column& column,
                    HeightBound& bound) {
    doc->setUndoRedoEnabled(false);
    // The runs without a size of their own take the preview's UI font, which is sized in pixels.
    // The runs' fonts take the default's letter spacing.
    doc->setDefaultFont(fw::WithoutLigatures(fw::FontForPaper(doc->defaultFont())));
    fw::UsePaperFallbacks(*doc);
    PrintCopy copy;
    copy.added = breakLongParagraphs(*doc, bound);
    // Laid out for the device itself, so lines break where they will print.
    doc->documentLayout()->setPaintDevice(&device);
    doc->setDocumentMargin(0);
    doc->setPageSize(QSizeF(column.width, column.height));
    copy.doc = std::move(doc);
    return copy;
}

// The preview's characters [from, to) as a document laid out for the device: the whole preview when
// that is the range.
PrintCopy printCopy(const QTextDocument& preview, int from, int to, QPagedPaintDevice& device, const Column& column,
                    HeightBound& bound) {
    std::unique_ptr<QTextDocument> doc;
    if (from == 0 && to == preview.characterCount() - 1) {
        doc.reset(preview.clone());
    } else {
        doc = emptyLike(preview);
        QTextCursor range(const_cast<QTextDocument*>(&preview));
        range.setPosition(from);
        range.setPosition(to, QTextCursor::KeepAnchor);
        QTextCursor(doc.get()).insertFragment(QTextDocumentFragment(range));
    }
    return forDevice(std::move(doc), device, column, bound);
}

// Qt's layout keeps positions in 26.6 fixed point, which end at 33,554,432 device units (about 3,350
// pages of 600 points at 1200 dpi); past them the pages come out wrong or not at all. A longer report
// is laid out a slice at a time, each well inside that range, and small enough that a copy of it and
// its layout cost little beside the report (some 200 pages at most).
constexpr double kSliceBound = 2'000'000;

// Less than the layout's fixed-point step between lines that meet at a page's edge, in device units.
constexpr double kLineEdge = 0.5;

// Where the slice [from, ...) must end for its bound to stay inside the range (at least one block).
int sliceEnd(const QTextDocument& preview, int from, HeightBound& bound) {
    double height = 0;
    for (QTextBlock block = preview.findBlock(from); block.isValid(); block = block.next()) {
        height += bound.Of(block);
        if (height > kSliceBound && block.position() > from)
            return block.position();
    }
    return preview.characterCount() - 1;
}

// The position in the slice where page `page` starts: its first line.
int pageStart(const QTextDocument& slice, int page, double pageHeight) {
    const double top = page * pageHeight;
    int start = slice.characterCount() - 1;
    for (QTextBlock block = slice.lastBlock(); block.isValid(); block = block.previous()) {
        const double blockTop = slice.documentLayout()->blockBoundingRect(block).top();
        const QTextLayout* layout = block.layout();
        for (int i = layout->lineCount() - 1; i >= 0; --i) {
            const QTextLine line = layout->lineAt(i);
            if (blockTop + line.y() < top - 0.5)
                return start;
            start = block.position() + line.textStart();
        }
    }
    return start;
}

// The lines whose tops lie on the page, one by one. The layout's own drawing writes every line that
// touches its clip, and of a paragraph that goes on from the page before also the last line above
// the clip: unseen, they went into the file on two pages.
void drawPage(const QTextDocument& doc, QPainter& painter, const QRectF& page) {
    const QAbstractTextDocumentLayout* layout = doc.documentLayout();
    painter.setPen(QPalette().color(QPalette::Text));
    for (QTextBlock block = doc.findBlock(layout->hitTest(page.topLeft(), Qt::FuzzyHit)); block.isValid();
         block = block.next()) {
        const QRectF r = layout->blockBoundingRect(block);
        if (r.top() >= page.bottom() - kLineEdge)
            break;
        if (r.bottom() <= page.top() + kLineEdge)
            continue;
        const QTextLayout* lines = block.layout();
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            const double top = r.top() + line.y();
            if (top >= page.top() - kLineEdge && top < page.bottom() - kLineEdge)
                line.draw(&painter, r.topLeft());
        }
    }
}

// The map's names of glyphs mended in place, then each glyph that still does not tell its text
// given it.
QString mendBoth(const QString& pdf, const fw::GlyphReadings& readings, const fw::GlyphOccurrences& occurrences) {
    const QString mended = fw::MendPdfTextLayer(pdf, readings.Readings());
    return mended.isEmpty() ? fw::MendPdfGlyphText(pdf, occurrences.Found()) : mended;
}

} // namespace

QString MendPdfText(const QString& pdf, const QTextDocument& printed) {
    fw::GlyphReadings readings;
    // The fonts as the print took them (see printCopy).
    const QFont paper = fw::WithPaperFallbacks(fw::FontForPaper(printed.defaultFont()));
    fw::GlyphOccurrences occurrences;
    for (QTextBlock block = printed.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QFont font = fw::WithPaperFallbacks(it.fragment().charFormat().font().resolve(paper));
            readings.Add(it.fragment().text(), font);
            occurrences.Add(it.fragment().text(), font);
        }
    return mendBoth(pdf, readings, occurrences);
}

namespace {

Column columnOf(QPagedPaintDevice& device) {
    device.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    const double toDevice = device.logicalDpiY() / 72.0;
    return {kColumnWidth * toDevice, kBlockHeight * toDevice, kOrigin * toDevice};
}

// A text longer than this goes into a slice in parts, so that a slice ends near its bound.
constexpr qsizetype kRunPart = 20'000;

// A slice laid out for the device, the number of its pages that print, and how far the report has
// come once they have (in the slicer's own measure).
using SliceDone = std::function<bool(const QTextDocument& slice, int pages, int reached)>;

// The preview a slice at a time, each handed to done until it answers false. The measure counts the
// preview's blocks.
void eachSlice(const QTextDocument& preview, QPagedPaintDevice& device, const Column& column, HeightBound& bound,
               const SliceDone& done) {
    const int end = preview.characterCount() - 1;
    int from = 0;
    do {
        const int to = sliceEnd(preview, from, bound);
        const PrintCopy copy = printCopy(preview, from, to, device, column, bound);
        const QTextDocument* doc = copy.doc.get();
        int count = doc->pageCount();
        // A slice's last page may have room for what follows: the next slice starts with it.
        const int carried = to < end && count > 1 ? copy.InPreview(pageStart(*doc, count - 1, column.height)) : 0;
        if (carried > 0) {
            --count;
            from += carried;
        } else {
            from = to;
        }
        if (!done(*doc, count, from < end ? preview.findBlock(from).blockNumber() : preview.blockCount()))
            return;
    } while (from < end);
}

// The same for a report's runs; the measure counts the runs.
void eachSlice(const StyledText& report, const QTextDocument& preview, QPagedPaintDevice& device, const Column& column,
               HeightBound& bound, const SliceDone& done) {
    const QList<StyleRun>& runs = report.Runs();
    qsizetype run = 0, offset = 0;
    QTextDocumentFragment carried;
    bool more = true;
    while (more) {
        std::unique_ptr<QTextDocument> doc = emptyLike(preview);
        QTextCursor cursor(doc.get());
        cursor.beginEditBlock();
        double height = 0;
        if (!carried.isEmpty()) {
            cursor.insertFragment(carried);
            height = 2 * column.height;
        }
        while (run < runs.size() && height <= kSliceBound) {
            const StyleRun& r = runs[run];
            qsizetype take = std::min(kRunPart, r.Text.size() - offset);
            // "\r\n" is one line end: a part never ends between the two.
            if (offset + take < r.Text.size() && r.Text.at(offset + take - 1) == QLatin1Char('\r') &&
                r.Text.at(offset + take) == QLatin1Char('\n'))
                ++take;
            const QString part = r.Text.mid(offset, take);
            // With the program's fonts from the start: no pass over the slice's runs to add them.
            QTextCharFormat format = StyledTextDocument::FormatOf(r);
            if (!r.Font.isEmpty())
                format.setFontFamilies(fw::WithPaperFallbacks(r.Font));
            cursor.insertText(part, format);
            height += bound.OfText(format, part);
            offset += take;
            if (offset >= r.Text.size()) {
                ++run;
                offset = 0;
            }
        }
        cursor.endEditBlock();
        more = run < runs.size();
        const PrintCopy copy = forDevice(std::move(doc), device, column, bound);
        int count = copy.doc->pageCount();
        if (more) {
            // The slice's last page may have room for what follows: it goes on into the next slice.
            QTextCursor rest(copy.doc.get());
            rest.setPosition(count > 1 ? pageStart(*copy.doc, count - 1, column.height) : 0);
            rest.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
            carried = QTextDocumentFragment(rest);
            count = count > 1 ? count - 1 : 0;
        }
        if (!done(*copy.doc, count, int(run)))
            return;
    }
}

using Slicer = std::function<void(const SliceDone&)>;

// The pages are counted first, a slice at a time, so that the print can say how many it will make
// before it starts and its progress counts them; then laid out again and printed. Keeping the slices
// from the count would hold the whole report's layout. The person can stop either pass between beats.
int printSlices(QPagedPaintDevice& device, const Column& column, int measure, const Slicer& slices,
                const Hooks& hooks) {
    fw::HeartbeatExpect(measure);
    int total = 0, beats = 0;
    bool stopped = false;
    slices([&](const QTextDocument&, int pages, int reached) {
        total += pages;
        for (; beats < reached; ++beats)
            fw::Heartbeat();
        stopped = fw::HeartbeatStopRequested();
        return !stopped;
    });
    if (stopped)
        return kStopped;
    if (hooks.counted)
        hooks.counted(total);
    fw::HeartbeatExpect(total);
    QPainter painter;
    if (!painter.begin(&device))
        return 0;
    int printed = 0;
    slices([&](const QTextDocument& doc, int pages, int) {
        for (int page = 0; page < pages && !stopped; ++page) {
            if (printed++ > 0)
                device.newPage();
            painter.save();
            painter.translate(column.origin, column.origin - page * column.height);
            const QRectF area(0, page * column.height, column.width, column.height);
            painter.setClipRect(area);
            drawPage(doc, painter, area);
            painter.restore();
            fw::Heartbeat();
            stopped = fw::HeartbeatStopRequested();
        }
        return !stopped;
    });
    if (stopped) {
        // A printer that can drop its job does; a file is the caller's to throw away.
        if (hooks.stopping)
            hooks.stopping();
        painter.end();
        return kStopped;
    }
    painter.end();
    return printed;
}

} // namespace

int Print(const QTextDocument& preview, QPagedPaintDevice& device, const Hooks& hooks) {
    const Column column = columnOf(device);
    HeightBound bound(preview, device, column.width);
    return printSlices(
        device, column, preview.blockCount(),
        [&](const SliceDone& done) { eachSlice(preview, device, column, bound, done); }, hooks);
}

int Print(const StyledText& report, const QTextDocument& preview, QPagedPaintDevice& device, const Hooks& hooks) {
    const Column column = columnOf(device);
    HeightBound bound(preview, device, column.width);
    return printSlices(
        device, column, int(report.Runs().size()),
        [&](const SliceDone& done) { eachSlice(report, preview, device, column, bound, done); }, hooks);
}

QString MendPdfText(const QString& pdf, const StyledText& printed, const QTextDocument& preview) {
    fw::GlyphReadings readings;
    const QFont paper = fw::WithPaperFallbacks(fw::FontForPaper(preview.defaultFont()));
    fw::GlyphOccurrences occurrences;
    for (const StyleRun& run : printed.Runs()) {
        const QFont font = fw::WithPaperFallbacks(StyledTextDocument::FormatOf(run).font().resolve(paper));
        readings.Add(run.Text, font);
        occurrences.Add(run.Text, font);
    }
    return mendBoth(pdf, readings, occurrences);
}

} // namespace ReportPrinting
