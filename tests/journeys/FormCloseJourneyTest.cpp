// A finding typed into Finding Input and closed by the window manager (the title bar's close, Alt+F4) is
// not thrown away: the form asks, and Save stores it.
#include "tests/journeys/support/AppWindows.h"
#include "tests/journeys/support/Journey.h"
#include "tests/journeys/support/StoredData.h"

#include <gtest/gtest.h>

using namespace journey;

namespace {

// Drives the program through one journey: a project made by the wizard, a finding typed and left
// unsaved, then a close request sent to its window. The outcome is judged from two sides, the
// window that holds the keyboard focus and the number of matching rows in a snapshot of the
// database. That number must be 0 while the question is open and 1 after the answer, so a form
// that saves too early fails just as one that loses the text.
const QString kProject = QStringLiteral("CLOSE1");
const QString kFindingInput = QStringLiteral("Finding Input");
constexpr int kFindingHeight = 557, kListingHeight = 253;

// Counts only rows whose title, reference and detail all match what the test types, so a partly
// stored finding counts as 0. A snapshot that cannot be opened gives -1, which passes neither the
// check for 0 nor the wait for 1.
int storedFindings(Session& s) {
    const auto db = StoredData::Snapshot(s.DatabaseFile(), s.TempDir() + QStringLiteral("/snapshot.rsd"));
    if (!db || !db->IsOpen())
        return -1;
    return db
        ->Value(QStringLiteral("SELECT count(*) FROM Finding WHERE findingTitle = 'Till short' AND "
                               "findingReference = 'F-9' AND findingDetail = 'Short by 40 at close'"))
        .toInt();
}

} // namespace

TEST(Journeys, FindingClosedByTheWindowManagerAsksAndSaves) {
    Session s(QStringLiteral("form_close"));
    XWindow chooser = RunWizard(s, kProject, QStringLiteral("Close Ltd"), {QStringLiteral("Cash")});
    XWindow main = OpenProject(s, chooser, 1, kProject);

    s.Step(QStringLiteral("a finding typed into Finding Input"));
    ClickTreeRow(s, main, 2);
    ClickToolbar(s, main, MainToolbar::Findings);
    const XWindow listing = s.WaitWindow(QStringLiteral("Finding Listing"), kListingHeight);
    s.Click(listing, 48, 235); // Insert Finding
    const XWindow finding = s.WaitWindow(kFindingInput, kFindingHeight);
    s.TypeInto(finding, 200, 74, QStringLiteral("Till short"));
    s.TypeInto(finding, 520, 74, QStringLiteral("F-9"));
    s.Click(finding, 300, 220);
    s.Type(QStringLiteral("Short by 40 at close"));

    s.Step(QStringLiteral("the window manager's close asks before the finding goes"));
    CloseWindow(s, finding);
    // The question carries the form's title: it is the other window of that name that takes the keyboard.
    XWindow question;
    s.WaitUntil(
        [&] {
            const unsigned long focused = s.FocusedWindow().toULong();
            // toULong gives 0 for a reply that is not a number, and the form may still hold the
            // focus for a moment; in both cases polling goes on.
            if (focused == 0 || focused == finding.id)
                return false;
            // Set from inside the wait because WaitGone needs the question's id later.
            question.id = focused;
            question.title =
                s.Xdotool({QStringLiteral("getwindowname"), QString::number(focused)}, 5s, false).trimmed();
            return question.title == kFindingInput;
        },
        QStringLiteral("no question came up over the closed form"));
    s.KeepScreen();
    if (storedFindings(s) != 0)
        s.Fail(QStringLiteral("the finding was stored before the question was answered"));

    s.Step(QStringLiteral("Save, the question's default, stores the finding and closes the form"));
    s.Key(QStringLiteral("Return"));
    s.WaitGone(question);
    s.WaitGone(finding);
    s.WaitUntil([&] { return storedFindings(s) == 1; }, QStringLiteral("the finding was not stored as typed"));
    s.WaitWindow(main.title);
    QuitFromChooser(s, main, chooser);
}
