#pragma once

#include "app/store/StyledText.h"

#include <QString>

class QPagedPaintDevice;
class QTextDocument;

// Prints the preview as the reports window does: a column 492 points wide, blocks of at most 600
// points at 36, 36 from the page's corner, one block a page, no header or footer.
namespace ReportPrinting {
inline constexpr double kColumnWidth = 492;
inline constexpr double kBlockHeight = 600;
inline constexpr double kOrigin = 36;
// The number of pages printed. The device's margins are set to none so the origin is the corner.
int Print(const QTextDocument& preview, QPagedPaintDevice& device);
// A report the preview could not hold, printed from its runs in the preview's settings (its default
// font and text options) as the preview would print it, a slice at a time: no document of the whole
// report is made beside the runs.
int Print(const StyledText& report, const QTextDocument& preview, QPagedPaintDevice& device);
// A PDF file printed from the document, its text layer read back as the document's characters (see
// fw::MendPdfTextLayer). Empty on success, else why the file could not be mended.
QString MendPdfText(const QString& pdf, const QTextDocument& printed);
QString MendPdfText(const QString& pdf, const StyledText& printed, const QTextDocument& preview);
} // namespace ReportPrinting
