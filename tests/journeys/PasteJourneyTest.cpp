// Paste, from the toolbar or with Ctrl+V, before anything was copied in the session leaves the
// program running and the selected text as it was, and a copied text pasted afterwards is stored.
#include "tests/journeys/support/AppWindows.h"
#include "tests/journeys/support/Journey.h"
#include "tests/journeys/support/StoredData.h"

#include <gtest/gtest.h>

using namespace journey;

namespace {
// The toolbar's Copy and Paste, beside the items AppWindows knows.
constexpr int kCopyX = 645;
constexpr int kPasteX = 741;
constexpr int kToolbarY = 36;

QString StoredWorkStep(StoredData& db) {
    for (const ArdvelPtr& av : db.WorkPapers(QStringLiteral("PASTE1")))
        if (av->avReference == QLatin1String("1"))
            return RunsOf(av->workStep).Text();
    return QStringLiteral("(no task 1 stored)");
}
} // namespace

TEST(Journeys, PasteWithAnEmptyClipboard) {
    Session s(QStringLiteral("paste_empty_clipboard"));
    XWindow chooser = RunWizard(s, QStringLiteral("PASTE1"), QStringLiteral("Paste Ltd"), {QStringLiteral("Cash")});
    XWindow main = OpenProject(s, chooser, 1, QStringLiteral("PASTE1"));

    s.Step(QStringLiteral("Paste over the whole work step with nothing copied"));
    ClickTreeRow(s, main, 1);
    ClickEditor(s, main, Editor::WorkStep);
    s.Key(QStringLiteral("ctrl+a"));
    s.Type(QStringLiteral("Kept"));
    // Selected, so a paste that put anything in its place, even nothing, would show.
    s.Key(QStringLiteral("ctrl+a"));
    s.Click(main, kPasteX, kToolbarY);
    s.Key(QStringLiteral("ctrl+v"));
    // The crash came at once; the window coming back to the front afterwards shows the program lived.
    CloseWindow(s, main);
    s.WaitGone(QStringLiteral("PASTE1"));
    ASSERT_TRUE(s.AppRunning()) << "Ardvels ended at the Paste";
    {
        const auto stored = StoredData::Snapshot(s.DatabaseFile(), s.TempDir() + QStringLiteral("/after-paste.rsd"));
        ASSERT_TRUE(stored && stored->IsOpen());
        EXPECT_EQ(StoredWorkStep(*stored).toStdString(), "Kept") << "the Paste of nothing changed the text";
    }
    main = OpenProject(s, chooser, 1, QStringLiteral("PASTE1"));
    ClickTreeRow(s, main, 1);

    s.Step(QStringLiteral("type, copy, and paste the copy after it"));
    ClickEditor(s, main, Editor::WorkStep);
    s.Key(QStringLiteral("ctrl+a"));
    s.Type(QStringLiteral("Tick"));
    s.Key(QStringLiteral("ctrl+a"));
    s.Click(main, kCopyX, kToolbarY);
    ClickEditor(s, main, Editor::WorkStep);
    s.Key(QStringLiteral("ctrl+End"));
    s.Click(main, kPasteX, kToolbarY);
    ASSERT_TRUE(s.AppRunning()) << "Ardvels ended at the second Paste";

    CloseWindow(s, main);
    s.WaitGone(QStringLiteral("PASTE1"));
    QuitFromChooser(s, main, chooser);

    s.Step(QStringLiteral("check the stored work step"));
    StoredData db(s.DatabaseFile());
    ASSERT_TRUE(db.IsOpen()) << db.Error().toStdString();
    EXPECT_EQ(StoredWorkStep(db).toStdString(), "TickTick");
}
