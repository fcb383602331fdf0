/*
 * Ties two window names to lambdas that fetch the shared window only when they run, so registering
 * alone calls neither Shared() nor ShowModal().
 */
#include "reports/RegisterReportWindows.h"

#include "mainwindow/FeatureWindows.h"
#include "reports/StandardReportsOutputWindow.h"
#include "reports/StatusWindow.h"

void RegisterReportWindows() {
    FeatureWindows::Register(QStringLiteral("StatusWindow"), [] { StatusWindow::Shared()->ShowModal(); });
    FeatureWindows::Register(QStringLiteral("StandardReportsOutputWindow"),
                             [] { StandardReportsOutputWindow::Shared()->ShowModal(); });
}
