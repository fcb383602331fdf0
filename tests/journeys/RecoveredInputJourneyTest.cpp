// A finding typed without its reference when the session ends under the program: its own save
// refuses it, so it is kept beside the database (never in it), and the next start offers it.
#include "tests/journeys/support/AppWindows.h"
#include "tests/journeys/support/Journey.h"
#include "tests/journeys/support/StoredData.h"

#include "app/store/ProtectedText.h"
#include "app/store/ScopedProgKey.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <csignal>

using namespace journey;

namespace {

const QString kProject = QStringLiteral("KEEP1");
const QString kFindingInput = QStringLiteral("Finding Input");
const QString kRecovered = QStringLiteral("Recovered Input");
// WaitWindow gets these with the title, so a window is matched on both; they have to follow the
// layout of the windows.
constexpr int kFindingHeight = 557, kListingHeight = 253, kRecoveredHeight = 420, kMainHeight = 660;

QString recoveryFile(Session& s) {
    return s.DatabaseFile() + QStringLiteral(".recovered");
}

// What the recovery file keeps of its first entry, deciphered; empty when there is none.
QString keptText(Session& s, const QString& projectID) {
    // No file gives an empty text, which fails the callers' contains() checks just as a file
    // without the typed words does.
    if (!QFileInfo::exists(recoveryFile(s)))
        return {};
    StoredData kept(recoveryFile(s));
    if (!kept.IsOpen())
        return QStringLiteral("<not readable>");
    // The input is enciphered under its project's key, so the ID must be that of the project typed
    // in. The key is a named local so that it still stands while the return expression deciphers.
    const ScopedProgKey key(projectID);
    return ProtectedText::Read(kept.Value(QStringLiteral("SELECT input FROM RecoveredInput")).toString());
}

} // namespace

TEST(Journeys, SessionEndKeepsAFindingItsSaveRefusesAndTheNextStartOffersIt) {
    Session s(QStringLiteral("recovered_input"));
    XWindow chooser = RunWizard(s, kProject, QStringLiteral("Keep Ltd"), {QStringLiteral("Cash")});
    XWindow main = OpenProject(s, chooser, 1, kProject);

    s.Step(QStringLiteral("a finding typed without its reference"));
    ClickTreeRow(s, main, 2);
    ClickToolbar(s, main, MainToolbar::Findings);
    const XWindow listing = s.WaitWindow(QStringLiteral("Finding Listing"), kListingHeight);
    s.Click(listing, 48, 235); // Insert Finding
    const XWindow finding = s.WaitWindow(kFindingInput, kFindingHeight);
    // Only the description and the detail are filled in. The reference has to stay blank, since
    // that is what makes the finding's own save refuse it.
    s.TypeInto(finding, 200, 74, QStringLiteral("Till short"));
    s.Click(finding, 300, 220);
    s.Type(QStringLiteral("Short by 40 at close"));
    // The detail's popup menu opens once the program has taken every key typed before it.
    OpenMenuByKeys(s, QStringLiteral("Menu"));
    // Counted while the menu is open, so the wait below ends as soon as one window fewer shows:
    // with five now, at four. The signal then meets the finding window and not an open menu.
    const QStringList withMenu = s.VisibleWindows();
    s.Key(QStringLiteral("Escape"));
    s.WaitUntil([&] { return s.VisibleWindows().size() < withMenu.size(); },
                QStringLiteral("the popup menu did not close"));

    s.Step(QStringLiteral("the session ends"));
    // The finding is still open and unsaved here. The files are read only after the exit, when the
    // program has finished writing them.
    SignalProgram(s, finding, SIGTERM);
    s.WaitAppExit();
    {
        StoredData db(s.DatabaseFile());
        // The project is new and this is its only finding, so a count of 0 shows that nothing of
        // it reached the database.
        EXPECT_EQ(db.Value(QStringLiteral("SELECT count(*) FROM Finding")).toInt(), 0);
    }
    const QString kept = keptText(s, kProject);
    EXPECT_TRUE(kept.contains(QStringLiteral("Till short")) && kept.contains(QStringLiteral("Short by 40 at close")))
        << kept.toStdString();
    // The mask leaves just the group and other read bits: 0600 gives the empty set and passes,
    // 0640 leaves ReadGroup and fails. Write bits are not looked at.
    EXPECT_EQ(QFileInfo(recoveryFile(s)).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions{});

    s.Step(QStringLiteral("the next start offers it; Open It shows it whole"));
    s.StartApp();
    chooser = WaitChooser(s);
    // As OpenProject does, but the offer takes the keyboard once the project's window stands.
    s.Activate(chooser);
    ClickChooserRow(s, chooser, 1);
    s.Click(chooser, 53, 84);
    const XWindow offer = WaitMessageBox(s, kRecovered);
    s.Key(QStringLiteral("Return"));
    s.WaitGone(offer);
    const XWindow shown = s.WaitWindow(kRecovered, kRecoveredHeight);
    s.KeepScreen();

    s.Step(QStringLiteral("Discard lets it go"));
    s.Click(shown, 55, 398);
    s.WaitGone(shown);
    // The finding was the only entry, so discarding it must remove the file itself. This is polled
    // because the window can vanish before the file does.
    s.WaitUntil([&] { return !QFileInfo::exists(recoveryFile(s)); },
                QStringLiteral("the recovery file was not removed with its last entry"));
    main = s.WaitWindow(kProject, kMainHeight);
    QuitFromChooser(s, main, chooser);
}

namespace {

const QString kLostProject = QStringLiteral("LOST1");

// Reads a snapshot because a copy of the program is running at each call. The bracketed texts
// match no expected step, so a poll simply tries again and a failed check shows the reason.
QString storedTaskThree(Session& s) {
    const auto db = StoredData::Snapshot(s.DatabaseFile(), s.TempDir() + QStringLiteral("/snapshot.rsd"));
    if (!db || !db->IsOpen())
        return QStringLiteral("<no snapshot>");
    for (const ArdvelPtr& av : db->WorkPapers(kLostProject))
        if (av->avReference == QLatin1String("3"))
            return RunsOf(av->workStep).Text();
    return QStringLiteral("<no task 3>");
}

} // namespace

// Another copy took over the lock file someone removed: what the first copy types next cannot be
// stored, its close asks to keep it beside the database instead of dropping it, and the next start
// offers it.
TEST(Journeys, TextTypedAfterTheHoldWasLostIsKeptAtTheClose) {
    Session s(QStringLiteral("recovered_after_lost_hold"));
    XWindow chooser =
        RunWizard(s, kLostProject, QStringLiteral("Lost Ltd"), {QStringLiteral("Payroll"), QStringLiteral("Cash")});
    XWindow main = OpenProject(s, chooser, 1, kLostProject);

    s.Step(QStringLiteral("the first copy stores task 3"));
    ClickTreeRow(s, main, 3);
    ClickEditor(s, main, Editor::WorkStep);
    // Replaces the text the wizard gave the task, so that the stored step can be compared as a
    // whole.
    s.Key(QStringLiteral("ctrl+a"));
    s.Type(QStringLiteral("Counted by the first"));
    ClickTreeRow(s, main, 1);
    s.WaitUntil([&] { return storedTaskThree(s) == QLatin1String("Counted by the first"); },
                QStringLiteral("task 3 was not stored"));

    s.Step(QStringLiteral("the lock file is removed and a second copy takes the database"));
    // With the lock file in place the second copy would stop at the "Database In Use" question.
    // Without it, the copy comes straight to its chooser and takes the hold.
    ASSERT_TRUE(QFile::remove(s.AppDir() + QStringLiteral("/.ArdvelsDB.rsd.lock")));
    s.StartSecondCopy();
    WaitChooser(s);
    // The second copy stays open at its chooser, keeping the hold, while the steps below drive the
    // first.
    s.SwitchCopy();

    s.Step(QStringLiteral("the first copy types on; its store after the pause is refused"));
    ClickTreeRow(s, main, 3);
    ClickEditor(s, main, Editor::WorkStep);
    // Appends, so the unsaved step reads "Counted by the first and recounted" while the database
    // keeps the first four words.
    s.Key(QStringLiteral("ctrl+End"));
    s.Type(QStringLiteral(" and recounted"));
    DismissMessage(s);

    s.Step(QStringLiteral("the close asks to keep the text for the next start"));
    CloseWindow(s, main);
    const XWindow asked = s.WaitDialog({QStringLiteral("Work Paper Not Saved")});
    s.KeepScreen();
    s.Key(QStringLiteral("Return")); // Keep for Next Start
    s.WaitGone(asked);
    s.WaitGone(main.title);
    s.Activate(chooser);
    s.Click(chooser, 53, 301); // Quit
    s.WaitAppExit();
    // The refused words must not be in the database, even after the first copy has closed.
    EXPECT_EQ(storedTaskThree(s), QStringLiteral("Counted by the first"));
    const QString kept = keptText(s, kLostProject);
    // The entry holds the whole step, not just the words added since the last store.
    EXPECT_TRUE(kept.contains(QStringLiteral("Counted by the first and recounted"))) << kept.toStdString();

    s.Step(QStringLiteral("the second copy quits"));
    // The second copy must quit before the next start, which would otherwise find the database
    // held and ask about that first.
    s.SwitchCopy();
    const XWindow secondChooser = WaitChooser(s);
    s.Click(secondChooser, 53, 301);
    s.WaitAppExit();

    s.Step(QStringLiteral("the next start offers the text; Copy takes it out of the file"));
    s.StartApp();
    chooser = WaitChooser(s);
    s.Activate(chooser);
    ClickChooserRow(s, chooser, 1);
    s.Click(chooser, 53, 84);
    const XWindow offer = WaitMessageBox(s, kRecovered);
    // Unlike Open It in the test above, this brings up no window for the text; the entry goes at
    // once, and the file with it.
    s.Key(QStringLiteral("Escape")); // Copy
    s.WaitGone(offer);
    s.WaitUntil([&] { return !QFileInfo::exists(recoveryFile(s)); },
                QStringLiteral("the recovery file was not removed with its last entry"));
    main = s.WaitWindow(kLostProject, kMainHeight);
    QuitFromChooser(s, main, chooser);
}
