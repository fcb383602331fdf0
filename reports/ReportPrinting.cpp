#include "reports/ReportPrinting.h"

#include "framework/GlyphReadings.h"
#include "framework/Heartbeat.h"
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
#include <cmath>
#include <memory>

namespace ReportPrinting {
namespace {

struct Column {
    double width, height, origin; // in device units
};

// The preview's characters [from, to) as a document laid out for the device: the whole preview when
// that is the range.
std::unique_ptr<QTextDocument> printCopy(const QTextDocument& preview, int from, int to, QPagedPaintDevice& device,
                                         const Column& column) {
    std::unique_ptr<QTextDocument> doc;
    if (from == 0 && to == preview.characterCount() - 1) {
        doc.reset(preview.clone());
    } else {
        // What clone() copies, for a range: the text with its formats and the document's own settings.
        doc = std::make_unique<QTextDocument>();
        QTextCursor range(const_cast<QTextDocument*>(&preview));
        range.setPosition(from);
        range.setPosition(to, QTextCursor::KeepAnchor);
        QTextCursor(doc.get()).insertFragment(QTextDocumentFragment(range));
        doc->rootFrame()->setFrameFormat(preview.rootFrame()->frameFormat());
        doc->setDefaultTextOption(preview.defaultTextOption());
        doc->setIndentWidth(preview.indentWidth());
        doc->setDefaultFont(preview.defaultFont());
    }
    // The runs without a size of their own take the preview's UI font, which is sized in pixels.
    // The runs' fonts take the default's letter spacing.
    doc->setDefaultFont(fw::WithoutLigatures(fw::FontForPaper(doc->defaultFont())));
    // Laid out for the device itself, so lines break where they will print.
    doc->documentLayout()->setPaintDevice(&device);
    doc->setDocumentMargin(0);
    doc->setPageSize(QSizeF(column.width, column.height));
    return doc;
}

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

// Qt's layout keeps positions in 26.6 fixed point, which end at 33,554,432 device units (about 3,350
// pages of 600 points at 1200 dpi); past them the pages come out wrong or not at all. A longer report
// is laid out a slice at a time, each well inside that range.
constexpr double kSliceBound = 16'000'000;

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

} // namespace

QString MendPdfText(const QString& pdf, const QTextDocument& printed) {
    fw::GlyphReadings readings;
    const QFont paper = fw::FontForPaper(printed.defaultFont());
    for (QTextBlock block = printed.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            readings.Add(it.fragment().text(), it.fragment().charFormat().font().resolve(paper));
    return fw::MendPdfTextLayer(pdf, readings.Readings());
}

int Print(const QTextDocument& preview, QPagedPaintDevice& device) {
    device.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    const double toDevice = device.logicalDpiY() / 72.0;
    const Column column{kColumnWidth * toDevice, kBlockHeight * toDevice, kOrigin * toDevice};
    QPainter painter;
    if (!painter.begin(&device))
        return 0;
    HeightBound bound(preview, device, column.width);
    const int end = preview.characterCount() - 1;
    int printed = 0;
    int from = 0;
    // The progress counts the preview's blocks: pages are known only a slice at a time, and counting
    // them started the progress over with every slice.
    fw::HeartbeatExpect(preview.blockCount());
    int beats = 0;
    do {
        const int to = sliceEnd(preview, from, bound);
        const std::unique_ptr<QTextDocument> doc = printCopy(preview, from, to, device, column);
        int pages = doc->pageCount();
        // A slice's last page may have room for what follows: the next slice starts with it.
        const int carried = to < end && pages > 1 ? pageStart(*doc, pages - 1, column.height) : 0;
        if (carried > 0) {
            --pages;
            from += carried;
        } else {
            from = to;
        }
        const int sliceStart = beats;
        const int done = from < end ? preview.findBlock(from).blockNumber() : preview.blockCount();
        for (int page = 0; page < pages; ++page) {
            const qint64 reached = sliceStart + qint64(done - sliceStart) * (page + 1) / pages;
            for (; beats < reached; ++beats)
                fw::Heartbeat();
            if (printed++ > 0)
                device.newPage();
            painter.save();
            painter.translate(column.origin, column.origin - page * column.height);
            const QRectF area(0, page * column.height, column.width, column.height);
            painter.setClipRect(area);
            drawPage(*doc, painter, area);
            painter.restore();
        }
    } while (from < end);
    painter.end();
    return printed;
}

} // namespace ReportPrinting
