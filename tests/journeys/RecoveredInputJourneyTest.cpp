// A finding typed without its reference when the session ends under the program: its own save
// refuses it, so it is kept beside the database (never in it), and the next start offers it.
#include "tests/journeys/support/AppWindows.h"
#include "tests/journeys/support/Journey.h"
#include "tests/journeys/support/StoredData.h"

#include "app/store/ProtectedText.h"
#include "app/store/ScopedProgKey.h"

#include <QFileInfo>
#include <gtest/gtest.h>

#include <csignal>

using namespace journey;

namespace {

const QString kProject = QStringLiteral("KEEP1");
const QString kFindingInput = QStringLiteral("Finding Input");
const QString kRecovered = QStringLiteral("Recovered Input");
constexpr int kFindingHeight = 557, kListingHeight = 253, kRecoveredHeight = 420, kMainHeight = 660;

QString recoveryFile(Session& s) {
    return s.DatabaseFile() + QStringLiteral(".recovered");
}

// What the recovery file keeps of its first entry, deciphered; empty when there is none.
QString keptText(Session& s) {
    if (!QFileInfo::exists(recoveryFile(s)))
        return {};
    StoredData kept(recoveryFile(s));
    if (!kept.IsOpen())
        return QStringLiteral("<not readable>");
    const ScopedProgKey key(kProject);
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
    s.TypeInto(finding, 200, 74, QStringLiteral("Till short"));
    s.Click(finding, 300, 220);
    s.Type(QStringLiteral("Short by 40 at close"));
    // The detail's popup menu opens once the program has taken every key typed before it.
    OpenMenuByKeys(s, QStringLiteral("Menu"));
    const QStringList withMenu = s.VisibleWindows();
    s.Key(QStringLiteral("Escape"));
    s.WaitUntil([&] { return s.VisibleWindows().size() < withMenu.size(); },
                QStringLiteral("the popup menu did not close"));

    s.Step(QStringLiteral("the session ends"));
    SignalProgram(s, finding, SIGTERM);
    s.WaitAppExit();
    {
        StoredData db(s.DatabaseFile());
        EXPECT_EQ(db.Value(QStringLiteral("SELECT count(*) FROM Finding")).toInt(), 0);
    }
    const QString kept = keptText(s);
    EXPECT_TRUE(kept.contains(QStringLiteral("Till short")) && kept.contains(QStringLiteral("Short by 40 at close")))
        << kept.toStdString();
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
    s.WaitUntil([&] { return !QFileInfo::exists(recoveryFile(s)); },
                QStringLiteral("the recovery file was not removed with its last entry"));
    main = s.WaitWindow(kProject, kMainHeight);
    QuitFromChooser(s, main, chooser);
}
