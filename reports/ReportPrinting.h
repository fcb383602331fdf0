#pragma once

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
// A PDF file printed from the document, its text layer read back as the document's characters (see
// fw::MendPdfTextLayer). Empty on success, else why the file could not be mended.
QString MendPdfText(const QString& pdf, const QTextDocument& printed);
} // namespace ReportPrinting
