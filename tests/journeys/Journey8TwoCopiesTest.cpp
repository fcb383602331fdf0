// Two copies of the program on one folder: the second is told that the first works on the database,
// opens it read-only and can type nothing there that would be lost; the first copy's work is kept.
// A third start chooses to quit and leaves the file alone. A finding another program changes while
// the first copy has it open is saved over only on the person's say.
#include "framework/database/Database.h"
#include "tests/journeys/support/AppWindows.h"
#include "tests/journeys/support/Journey.h"
#include "tests/journeys/support/RecordWindows.h"
#include "tests/journeys/support/StoredData.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace journey;

namespace {

const QString kProject = QStringLiteral("TWO8");
const QString kHeld = QStringLiteral("Database In Use");

QString storedStep(Session& s, const QString& reference) {
    const auto db = StoredData::Snapshot(s.DatabaseFile(), s.TempDir() + QStringLiteral("/snapshot.rsd"));
    if (!db || !db->IsOpen())
        return QStringLiteral("<no snapshot>");
    for (const ArdvelPtr& av : db->WorkPapers(kProject))
        if (av->avReference == reference)
            return RunsOf(av->workStep).Text();
    return QStringLiteral("<no task %1>").arg(reference);
}

// Types over task 3's work step (at its end with `keys` "ctrl+End") and selects task 1, which saves it.
void typeIntoTaskThree(Session& s, const XWindow& main, const QString& text,
                       const QString& keys = QStringLiteral("ctrl+a")) {
    ClickTreeRow(s, main, 3);
    ClickEditor(s, main, Editor::WorkStep);
    s.Key(keys);
    s.Type(text);
    ClickTreeRow(s, main, 1);
}

void waitStored(Session& s, const QString& text) {
    QString stored;
    s.WaitUntil([&] { return (stored = storedStep(s, QStringLiteral("3"))) == text; },
                QStringLiteral("task 3 was not stored as \"%1\" (it holds \"%2\")").arg(text, stored));
}

// The question of a copy started beside a running one, once it holds the keyboard. Its window is
// brought forward when it shows without the focus, as a person would click it.
XWindow waitHeldQuestion(Session& s) {
    s.WaitUntil(
        [&] {
            for (const QString& id : s.VisibleWindows())
                if (s.Xdotool({QStringLiteral("getwindowname"), id}, 5s, false).trimmed() == kHeld) {
                    if (s.FocusedWindow() != id)
                        s.Xdotool({QStringLiteral("windowactivate"), id}, 5s, false);
                    return true;
                }
            return false;
        },
        QStringLiteral("the second copy did not show \"%1\"").arg(kHeld), 30s);
    return s.WaitDialog({kHeld});
}

} // namespace

TEST(Journeys, ASecondCopyIsToldAndLosesNothingOfTheFirst) {
    Session s(QStringLiteral("journey8_two_copies"));
    const XWindow chooser =
        RunWizard(s, kProject, QStringLiteral("Two Copies Ltd"), {QStringLiteral("Payroll"), QStringLiteral("Cash")});
    const XWindow main = OpenProject(s, chooser, 1, kProject);

    s.Step(QStringLiteral("the first copy types into task 3 and moves on"));
    typeIntoTaskThree(s, main, QStringLiteral("Counted by the first"));
    waitStored(s, QStringLiteral("Counted by the first"));

    s.StartSecondCopy();
    s.Step(QStringLiteral("the second copy is told which program holds the database"));
    const XWindow told = waitHeldQuestion(s);
    s.KeepScreen();
    s.Key(QStringLiteral("Return")); // Open Read-Only
    s.WaitGone(told);
    const XWindow secondChooser = WaitChooser(s);
    // Its window says the project is open read-only.
    const XWindow secondMain = OpenProject(s, secondChooser, 1, kProject, kProject + QStringLiteral(" (Read-Only)"));

    s.Step(QStringLiteral("the second copy shows task 3 and takes no typing"));
    typeIntoTaskThree(s, secondMain, QStringLiteral("Typed by the second"));
    s.Step(QStringLiteral("the second copy closes its window, with nothing to ask, and quits"));
    // The second's window is waited on by itself.
    CloseWindow(s, secondMain);
    s.WaitGone(secondMain);
    s.Activate(secondChooser);
    s.Click(secondChooser, 53, 301);
    s.WaitAppExit();

    s.SwitchCopy();
    s.Step(QStringLiteral("the first copy goes on and saves again"));
    typeIntoTaskThree(s, main, QStringLiteral(" twice"), QStringLiteral("ctrl+End"));
    waitStored(s, QStringLiteral("Counted by the first twice"));

    s.StartSecondCopy();
    s.Step(QStringLiteral("a third start chooses to quit"));
    waitHeldQuestion(s);
    s.Key(QStringLiteral("Escape")); // Quit
    s.WaitAppExit();

    s.SwitchCopy();
    s.Step(QStringLiteral("the first copy opens a finding of task 3 while another program changes it"));
    ClickTreeRow(s, main, 3);
    AddFinding(s, main, QStringLiteral("Petty cash short"), QStringLiteral("F-1"), QStringLiteral("2029-07-14"),
               QStringLiteral("Float short"));
    ClickToolbar(s, main, MainToolbar::Findings);
    const XWindow listing = s.WaitWindow(QStringLiteral("Finding Listing"), 253);
    s.DoubleClick(listing, 100, 30);
    const XWindow finding = s.WaitWindow(QStringLiteral("Finding Input"), 557);
    s.Click(finding, 300, 220);
    s.Key(QStringLiteral("ctrl+End"));
    s.Type(QStringLiteral(" by 20"));
    {
        fw::Database other(s.DatabaseFile());
        ASSERT_TRUE(other.Connect());
        ASSERT_TRUE(other.SQLExecute(QStringLiteral("UPDATE Finding SET owner = 'Bob'")) && other.Commit());
    }
    s.Click(finding, 542, 531); // Update
    s.Step(QStringLiteral("the save asks, and Keep Mine stores the finding as typed"));
    const XWindow asked = s.WaitDialog({QStringLiteral("Finding Changed Elsewhere")});
    s.KeepScreen();
    s.Key(QStringLiteral("Return")); // Keep Mine
    s.WaitGone(asked);
    QString detail;
    s.WaitUntil(
        [&] {
            const auto db = StoredData::Snapshot(s.DatabaseFile(), s.TempDir() + QStringLiteral("/finding.rsd"));
            return db &&
                   (detail = db->Value(QStringLiteral("SELECT findingDetail || '/' || ifnull(owner, '') FROM Finding"))
                                 .toString()) == QLatin1String("Float short by 20/");
        },
        QStringLiteral("the finding was not stored as typed (it holds \"%1\")").arg(detail));
    s.Click(finding, 53, 531); // Close
    s.WaitGone(finding);
    s.Click(listing, 562, 235); // Close
    s.WaitGone(listing);
    QuitFromChooser(s, main, chooser);

    s.Step(QStringLiteral("check the stored work paper and the released hold"));
    StoredData db(s.DatabaseFile());
    ASSERT_TRUE(db.IsOpen()) << db.Error().toStdString();
    ArdvelPtr cash;
    for (const ArdvelPtr& av : db.WorkPapers(kProject))
        if (av->avReference == QLatin1String("3"))
            cash = av;
    ASSERT_TRUE(cash) << "no task 3 stored";
    EXPECT_EQ(cash->avName, QStringLiteral("Cash"));
    EXPECT_EQ(RunsOf(cash->workStep).Text(), QStringLiteral("Counted by the first twice"));
    EXPECT_FALSE(QFile::exists(s.AppDir() + QStringLiteral("/.ArdvelsDB.rsd.lock")));
}
