#pragma once
#include <QString>
#include <memory>

class QPrinter;

// The page-setup and print dialogs, so that tests can answer them and print to a file.
class HelpPrintService {
public:
    virtual ~HelpPrintService() = default;
    // False: the user cancelled.
    virtual bool PageSetup(QPrinter& printer) = 0;
    virtual bool PrintDialog(QPrinter& printer) = 0;

    static HelpPrintService& Current();
    // Takes ownership; returns the service installed before (null restores the dialogs).
    static std::unique_ptr<HelpPrintService> Install(std::unique_ptr<HelpPrintService> service);

    // The page setup as text, and back.
    static QString SetupString(const QPrinter& printer);
    static void ApplySetup(QPrinter& printer, const QString& setup);
};
