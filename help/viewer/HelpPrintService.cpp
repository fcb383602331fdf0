/*
 * Keeps one replaceable service for the whole process, which runs Qt's page-setup and print
 * dialogs until another is installed, and turns a printer's page layout into a line of text and
 * back.
 */
#include "help/viewer/HelpPrintService.h"

#include "framework/StrayPopups.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QStringList>

namespace {

class DialogPrintService : public HelpPrintService {
public:
    bool PageSetup(QPrinter& printer) override { return QPageSetupDialog(&printer).exec() == QDialog::Accepted; }
    bool PrintDialog(QPrinter& printer) override {
        QPrintDialog dialog(&printer);
        fw::CloseStrayPopupsWhenDone(dialog);
        return dialog.exec() == QDialog::Accepted;
    }
};

std::unique_ptr<HelpPrintService>& slot() {
    static std::unique_ptr<HelpPrintService> service;
    return service;
}

} // namespace

HelpPrintService& HelpPrintService::Current() {
    // The slot is empty at first use and after Install was given null; both times the dialogs are
    // put in. The reference returned is good only while that service stays alive.
    if (!slot())
        slot() = std::make_unique<DialogPrintService>();
    return *slot();
}

std::unique_ptr<HelpPrintService> HelpPrintService::Install(std::unique_ptr<HelpPrintService> service) {
    std::unique_ptr<HelpPrintService> previous = std::move(slot());
    slot() = std::move(service);
    return previous;
}

QString HelpPrintService::SetupString(const QPrinter& printer) {
    const QPageLayout layout = printer.pageLayout();
    // Read in points, the unit ApplySetup hands back to the printer, so the numbers keep their
    // meaning.
    const QMarginsF m = layout.margins(QPageLayout::Point);
    return QStringLiteral("%1;%2;%3,%4,%5,%6")
        .arg(int(layout.pageSize().id()))
        .arg(int(layout.orientation()))
        .arg(m.left())
        .arg(m.top())
        .arg(m.right())
        .arg(m.bottom());
}

void HelpPrintService::ApplySetup(QPrinter& printer, const QString& setup) {
    const QStringList parts = setup.split(u';');
    // An empty string splits into one part, so it leaves the printer as it was.
    if (parts.size() != 3)
        return;
    const QStringList m = parts[2].split(u',');
    printer.setPageSize(QPageSize(QPageSize::PageSizeId(parts[0].toInt())));
    printer.setPageOrientation(QPageLayout::Orientation(parts[1].toInt()));
    // With any other number of margins only the page size and orientation are applied.
    if (m.size() == 4)
        printer.setPageMargins(QMarginsF(m[0].toDouble(), m[1].toDouble(), m[2].toDouble(), m[3].toDouble()),
                               QPageLayout::Point);
}
