/*
 * Turns a printer's page layout into a six-field text and back, and runs the page-setup dialog
 * between the two conversions. Run passes the text to the installed runner if there is one, and
 * otherwise to the system dialog on a temporary printer. The runner is shared by the whole
 * process.
 */
#include "mainwindow/PageSetupDialog.h"

#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QStringList>

namespace {

// "<page size id>;<orientation>;<left>;<top>;<right>;<bottom>", margins in points.
QString setupText(const QPageLayout& layout) {
    const QMarginsF m = layout.margins(QPageLayout::Point);
    return QStringList{layout.pageSize().key(),    QString::number(int(layout.orientation())),
                       QString::number(m.left()),  QString::number(m.top()),
                       QString::number(m.right()), QString::number(m.bottom())}
        .join(QLatin1Char(';'));
}

// Reads what setupText writes, for example "A4;0;36;36;36;36" for upright A4 with half-inch
// margins. Text without exactly six fields, or with an unknown page size, leaves the printer's own
// layout in place.
void applySetup(QPrinter& printer, const QString& setup) {
    const QStringList parts = setup.split(QLatin1Char(';'));
    if (parts.size() != 6)
        return;
    QPageSize size;
    for (int id = 0; id <= int(QPageSize::LastPageSize); ++id)
        if (QPageSize::key(QPageSize::PageSizeId(id)) == parts[0])
            size = QPageSize(QPageSize::PageSizeId(id));
    // A margin that is not a number becomes 0.
    const QMarginsF margins(parts[2].toDouble(), parts[3].toDouble(), parts[4].toDouble(), parts[5].toDouble());
    // Anything but the landscape number counts as portrait.
    const auto orientation =
        parts[1].toInt() == int(QPageLayout::Landscape) ? QPageLayout::Landscape : QPageLayout::Portrait;
    if (size.isValid())
        printer.setPageLayout(QPageLayout(size, orientation, margins, QPageLayout::Point));
}

// Cancelling returns no value rather than an empty text, so the caller can keep the setup it had.
std::optional<QString> systemDialog(const QString& setup) {
    QPrinter printer;
    if (!setup.isEmpty())
        applySetup(printer, setup);
    QPageSetupDialog dialog(&printer);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return setupText(printer.pageLayout());
}

PageSetupDialog::Runner& runner() {
    static PageSetupDialog::Runner r;
    return r;
}

} // namespace

std::optional<QString> PageSetupDialog::Run(const QString& setup) {
    return runner() ? runner()(setup) : systemDialog(setup);
}

// The old runner is moved out before the new one is stored, so a caller can put it back
// afterwards.
PageSetupDialog::Runner PageSetupDialog::SetRunner(Runner r) {
    Runner previous = std::move(runner());
    runner() = std::move(r);
    return previous;
}
