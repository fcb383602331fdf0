// A print of some thousand pages stopped from its progress window while it runs: the file it was
// going to write is not there, the progress window is gone at once, and the reports window opens the
// print dialog at the next click.
#include "framework/database/Database.h"
#include "tests/journeys/support/AppWindows.h"
#include "tests/journeys/support/Journey.h"
#include "tests/journeys/support/RecordWindows.h"
#include "tests/journeys/support/StoredData.h"
#include "tests/support/LargeProject.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace journey;

namespace {
constexpr int kTaskDetails = 2;
// Some 8,000 tasks print a few thousand pages: seconds, even on a quick machine.
constexpr int kCopies = 8'000;
const QString kProgress = QStringLiteral("Ardvels: working");
} // namespace

TEST(Journeys, ALongPrintStoppedLeavesNoFileAndTheWindowUsable) {
    Session s(QStringLiteral("long_print_cancel"));
    XWindow chooser = RunWizard(s, QStringLiteral("LONG"), QStringLiteral("Long Print"), {QStringLiteral("Payroll")});
    XWindow main = OpenProject(s, chooser, 1, QStringLiteral("LONG"));
    QuitFromChooser(s, main, chooser);

    s.Step(QStringLiteral("copy the project's task %1 times").arg(kCopies));
    {
        StoredData db(s.DatabaseFile());
        ASSERT_TRUE(db.IsOpen()) << db.Error().toStdString();
        const QString task = db.Value(QStringLiteral("SELECT avTaskID FROM Ardvel ORDER BY rowid LIMIT 1")).toString();
        ASSERT_FALSE(task.isEmpty());
        ASSERT_TRUE(CopyTaskRows(db.Database(), task, kCopies)) << db.Error().toStdString();
    }

    s.StartApp();
    chooser = WaitChooser(s);
    main = OpenProject(s, chooser, 1, QStringLiteral("LONG"));
    s.Step(QStringLiteral("open the standard reports from File > Print and generate Task Details"));
    OpenMenuItem(s, main, MainMenu::File, 2);
    const XWindow reports = s.WaitWindow(RecordTitles::Reports, 672);
    GenerateReport(s, reports, kTaskDetails);

    const QString pdf = s.TempDir() + QStringLiteral("/stopped.pdf");
    s.Step(QStringLiteral("print Task Details to %1 and stop it from its progress window").arg(pdf));
    s.Click(reports, 439, 656); // Print
    const XWindow dialog = s.WaitWindow(RecordTitles::Print);
    s.Key(QStringLiteral("alt+n End alt+f"));
    s.AcceptPath(dialog, pdf);
    // The window takes the keyboard: Escape stops the print as its Cancel button does.
    const XWindow progress = s.WaitDialog({kProgress}, 60s);
    s.Key(QStringLiteral("Escape"));
    s.WaitGone(progress, 10s);
    s.WaitWindow(reports.title);
    EXPECT_FALSE(QFileInfo::exists(pdf)) << "a stopped print left its file";

    s.Step(QStringLiteral("the reports window prints again at once"));
    s.Click(reports, 439, 656);
    const XWindow again = s.WaitWindow(RecordTitles::Print, 10s);
    s.Key(QStringLiteral("Escape"));
    s.WaitGone(again);
    s.WaitWindow(reports.title);
    EXPECT_FALSE(QFileInfo::exists(pdf));
    s.Click(reports, 537, 656); // Close
    s.WaitGone(reports);
    QuitFromChooser(s, main, chooser);
}
