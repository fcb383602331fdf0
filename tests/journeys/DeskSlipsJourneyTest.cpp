// One ordinary slip at a time, in the real windows: a finding saved without its reference keeps its
// texts, Return in the delete-project warning keeps the project, a task with a note asks before it
// goes and leaves no row behind, a long styled text stays readable after its task is selected again,
// and a sign-off and the task tree's menu are reached by keyboard alone.
#include "tests/journeys/support/AppWindows.h"
#include "tests/journeys/support/Journey.h"
#include "tests/journeys/support/RecordWindows.h"
#include "tests/journeys/support/StoredData.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace journey;

namespace {

const QString kProject = QStringLiteral("DESK1");
constexpr int kFindingHeight = 557, kListingHeight = 253;
// The delete-task question's buttons, from its bottom-right corner: "Delete", then "Cancel".
constexpr int kDeleteTaskButton = 138;

// What the file holds now, read from a copy; an invalid value when the copy cannot be read.
QVariant storedNow(Session& s, const QString& sql) {
    const auto db = StoredData::Snapshot(s.DatabaseFile(), s.TempDir() + QStringLiteral("/snapshot.rsd"));
    return db && db->IsOpen() ? db->Value(sql) : QVariant();
}

ArdvelPtr workPaper(StoredData& db, const QString& reference) {
    for (const ArdvelPtr& av : db.WorkPapers(kProject))
        if (av->avReference == reference)
            return av;
    return nullptr;
}

} // namespace

TEST(Journeys, DeskSlipsLoseNoWork) {
    Session s(QStringLiteral("desk_slips"));
    XWindow chooser =
        RunWizard(s, kProject, QStringLiteral("Desk Ltd"), {QStringLiteral("Cash"), QStringLiteral("Sales")});

    s.Step(QStringLiteral("Return in the delete-project warning keeps the project"));
    AddProjectInChooser(s, chooser, QStringLiteral("KEPT2"), QStringLiteral("Kept Ltd"));
    ClickChooserRow(s, chooser, 2);
    s.Click(chooser, 53, 50); // Delete
    const XWindow warning = WaitMessageBox(s);
    s.Key(QStringLiteral("Return"));
    s.WaitGone(warning);
    s.WaitWindow(Titles::Chooser);
    s.WaitUntil([&] { return storedNow(s, QStringLiteral("SELECT count(*) FROM Projects")).toInt() == 2; },
                QStringLiteral("the project was deleted by the Return"));

    XWindow main = OpenProject(s, chooser, 1, kProject);

    s.Step(QStringLiteral("a finding saved without its reference keeps its texts"));
    ClickTreeRow(s, main, 2);
    ClickToolbar(s, main, MainToolbar::Findings);
    const XWindow listing = s.WaitWindow(QStringLiteral("Finding Listing"), kListingHeight);
    s.Click(listing, 48, 235); // Insert Finding
    const XWindow finding = s.WaitWindow(QStringLiteral("Finding Input"), kFindingHeight);
    s.TypeInto(finding, 200, 74, QStringLiteral("Till short"));
    s.Click(finding, 300, 220);
    s.Type(QStringLiteral("Short by 40 at close"));
    s.Click(finding, 300, 390);
    s.Type(QStringLiteral("Count daily"));
    s.Click(finding, 546, 531); // Save
    DismissMessage(s);
    s.WaitWindow(finding.title);
    // The cursor waits in the reference, the first missing field.
    s.Type(QStringLiteral("F-7"));
    SaveAndLeaveListing(s, main, finding, {546, 531}, listing, {562, 235});
    s.WaitUntil(
        [&] {
            return storedNow(s, QStringLiteral("SELECT count(*) FROM Finding WHERE findingReference = 'F-7' AND "
                                               "findingTitle = 'Till short' AND findingDetail = 'Short by 40 at "
                                               "close' AND recommendation = 'Count daily'"))
                       .toInt() == 1;
        },
        QStringLiteral("the finding was not stored with everything typed"));

    s.Step(QStringLiteral("a task with a note asks before it goes"));
    s.WaitWindow(main.title);
    ClickTreeRow(s, main, 3);
    ClickToolbar(s, main, MainToolbar::Notes);
    AddNote(s, main, s.WaitWindow(QStringLiteral("Notes"), 185), QStringLiteral("Stock counted"));
    ClickToolbar(s, main, MainToolbar::Delete);
    const XWindow asked = WaitMessageBox(s);
    s.Key(QStringLiteral("Return")); // Cancel is the default
    s.WaitGone(asked);
    s.WaitWindow(main.title);
    ClickToolbar(s, main, MainToolbar::Delete);
    const XWindow askedAgain = WaitMessageBox(s);
    ClickMessageButton(s, askedAgain, kDeleteTaskButton);
    s.WaitGone(askedAgain);
    s.WaitUntil([&] { return storedNow(s, QStringLiteral("SELECT count(*) FROM Note")).toInt() == 0; },
                QStringLiteral("the task's note was left behind"));

    s.Step(QStringLiteral("a long styled text, doubled by copy and paste, stays readable"));
    s.WaitWindow(main.title);
    ClickTreeRow(s, main, 2);
    ClickEditor(s, main, Editor::WorkStep);
    s.Key(QStringLiteral("ctrl+a"));
    s.Type(QStringLiteral("evidence "));
    s.Key(QStringLiteral("ctrl+a"));
    ClickToolbar(s, main, MainToolbar::Bold);
    s.Key(QStringLiteral("ctrl+End"));
    ClickToolbar(s, main, MainToolbar::Bold);
    s.Type(QStringLiteral("plain "));
    for (int i = 0; i < 11; ++i)
        s.Key(QStringLiteral("ctrl+a ctrl+c ctrl+End ctrl+v"));
    ClickTreeRow(s, main, 1);
    s.WaitUntil(
        [&] {
            const QVariant size = storedNow(s, QStringLiteral("SELECT length(workStep) FROM Ardvel WHERE "
                                                              "avReference = '2' AND projectID = 'DESK1'"));
            return size.toLongLong() > 250000;
        },
        // Eleven pastes of up to 30,000 characters in 2,048 runs each are laid out first.
        QStringLiteral("the doubled text was not stored"), 60s);
    ClickTreeRow(s, main, 2);
    ClickEditor(s, main, Editor::WorkStep);
    s.Key(QStringLiteral("ctrl+End"));
    s.Type(QStringLiteral("Z"));
    ClickTreeRow(s, main, 1);

    s.Step(QStringLiteral("sign off task 2 and rename it by keyboard alone"));
    ClickTreeRow(s, main, 2);
    OpenMenuByKeys(s, QStringLiteral("ctrl+shift+g"));
    s.Key(QStringLiteral("Down Return"));
    s.WaitUntil(
        [&] {
            return !storedNow(s, QStringLiteral("SELECT prepareDate FROM Ardvel WHERE avReference = '2' AND projectID "
                                                "= 'DESK1'"))
                        .toString()
                        .isEmpty();
        },
        QStringLiteral("the task was not signed off as prepared"));
    OpenMenuByKeys(s, QStringLiteral("Menu"));
    s.Key(QStringLiteral("Down Return"));
    s.WaitWindow(QStringLiteral("Change Task Name"));
    s.Type(QStringLiteral("Cash count"));
    s.Key(QStringLiteral("Return"));
    s.WaitGone(QStringLiteral("Change Task Name"));

    QuitFromChooser(s, main, chooser);

    s.Step(QStringLiteral("check what was stored"));
    StoredData db(s.DatabaseFile());
    ASSERT_TRUE(db.IsOpen()) << db.Error().toStdString();
    EXPECT_EQ(db.Value(QStringLiteral("SELECT count(*) FROM Projects WHERE projectID = 'KEPT2'")).toInt(), 1);
    EXPECT_EQ(
        db.Value(QStringLiteral("SELECT count(*) FROM Ardvel WHERE projectID = 'DESK1' AND avReference = '3'")).toInt(),
        0);
    const ArdvelPtr cash = workPaper(db, QStringLiteral("2"));
    ASSERT_TRUE(cash);
    EXPECT_EQ(cash->avName.toStdString(), "Cash count");
    const StyledText text = RunsOf(cash->workStep);
    EXPECT_GE(text.StyleRunCount(), 4096);
    EXPECT_LT(text.Text().size(), 250000);
    EXPECT_TRUE(text.Text().endsWith(QStringLiteral("plain Z"))) << "the text was not editable after reselecting";
}
