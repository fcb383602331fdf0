#pragma once

// Registers the status window ("StatusWindow") and the reports window ("StandardReportsOutputWindow")
// with the main window's feature windows: each opens its shared instance modally.
void RegisterReportWindows();
