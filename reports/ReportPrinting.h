#pragma once

#include "app/store/StyledText.h"

#include <QString>
#include <functional>

class QPagedPaintDevice;
class QTextDocument;

// Prints the preview as the reports window does: a column 492 points wide, blocks of at most 600
// points at 36, 36 from the page's corner, one block a page, no header or footer.
namespace ReportPrinting {
inline constexpr double kColumnWidth = 492;
inline constexpr double kBlockHeight = 600;
inline constexpr double kOrigin = 36;
// What Print gives when the person stopped it (see fw::BusyScope's stoppable form): what the device
// holds then is not the report.
inline constexpr int kStopped = -1;
struct Hooks {
    // Told the number of pages once they are counted, before the first is printed.
    std::function<void(int pages)> counted;
    // Runs when the print stops part-way, before the device is ended: a printer drops its job there.
    std::function<void()> stopping;
};
// The number of pages printed. The device's margins are set to none so the origin is the corner.
// The progress counts the preview's blocks while the pages are counted, then the pages.
int Print(const QTextDocument& preview, QPagedPaintDevice& device, const Hooks& hooks = {});
// A report the preview could not hold, printed from its runs in the preview's settings (its default
// font and text options) as the preview would print it, a slice at a time: no document of the whole
// report is made beside the runs.
int Print(const StyledText& report, const QTextDocument& preview, QPagedPaintDevice& device, const Hooks& hooks = {});
// A PDF file printed from the document, its text layer read back as the document's characters (see
// fw::MendPdfTextLayer). Empty on success, else why the file could not be mended.
QString MendPdfText(const QString& pdf, const QTextDocument& printed);
QString MendPdfText(const QString& pdf, const StyledText& printed, const QTextDocument& preview);
} // namespace ReportPrinting
