#include "reports/ReportPrinting.h"

#include "framework/UiFont.h"

#include <QAbstractTextDocumentLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextDocument>
#include <memory>

namespace ReportPrinting {

int Print(const QTextDocument& preview, QPagedPaintDevice& device) {
    device.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    std::unique_ptr<QTextDocument> doc(preview.clone());
    // The runs without a size of their own take the preview's UI font, which is sized in pixels.
    doc->setDefaultFont(fw::FontForPaper(doc->defaultFont()));
    // Laid out for the device itself, so lines break where they will print.
    doc->documentLayout()->setPaintDevice(&device);
    const double toDevice = device.logicalDpiY() / 72.0;
    const double width = kColumnWidth * toDevice, height = kBlockHeight * toDevice, origin = kOrigin * toDevice;
    doc->setDocumentMargin(0);
    doc->setPageSize(QSizeF(width, height));
    const int pages = doc->pageCount();
    QPainter painter;
    if (!painter.begin(&device))
        return 0;
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            device.newPage();
        painter.save();
        painter.translate(origin, origin - page * height);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, page * height, width, height);
        painter.setClipRect(context.clip);
        doc->documentLayout()->draw(&painter, context);
        painter.restore();
    }
    painter.end();
    return pages;
}

} // namespace ReportPrinting
