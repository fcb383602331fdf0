/*
 * Run hands the printer to the installed runner if there is one, else shows a modal dialog and
 * waits. The runner is one static shared by all callers, so SetRunner's result serves to restore
 * it.
 */
#include "reports/ReportPrintDialog.h"

#include "framework/StrayPopups.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>

namespace {

ReportPrintDialog::Runner& runner() {
    static ReportPrintDialog::Runner r;
    return r;
}

} // namespace

bool ReportPrintDialog::Run(QPrinter& printer) {
    if (runner())
        return runner()(printer);
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    fw::CloseStrayPopupsWhenDone(dialog);
    return dialog.exec() == QDialog::Accepted;
}

ReportPrintDialog::Runner ReportPrintDialog::SetRunner(Runner r) {
    Runner previous = std::move(runner());
    runner() = std::move(r);
    return previous;
}
