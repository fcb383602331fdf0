#pragma once
#include <functional>

class QPrinter;

// The printer dialog of the reports window, replaceable so tests never wait on it.
class ReportPrintDialog {
public:
    // True when the user confirmed; the printer then holds the chosen settings.
    using Runner = std::function<bool(QPrinter& printer)>;
    static bool Run(QPrinter& printer);
    // An empty runner restores the real dialog; returns the runner installed before.
    static Runner SetRunner(Runner runner);
};
