// Both sides add a paragraph to one work paper: the conflict question shows what each added, its
// Show Both view holds both versions whole, Return (Skip) leaves both sides as they were, and the
// next merge (no question about merging again: the replica is still in use) asks again, Merge
// taking the replica's.
#include "tests/journeys/support/AppWindows.h"
#include "tests/journeys/support/Journey.h"
#include "tests/journeys/support/StoredData.h"

#include <gtest/gtest.h>

using namespace journey;

namespace {

const QString kProject = QStringLiteral("ACME46");
const QString kHome = QStringLiteral(" Home counted the petty cash twice.");
const QString kField = QStringLiteral(" The field found two unsigned vouchers.");
// The question's Merge, from its right edge and foot, as the conflict journeys place it.
constexpr int kMergeFromRight = 223, kButtonFromBottom = 23;

void SelectTask2(Session& s, const XWindow& main) {
    ClickTreeRow(s, main, 1);
    s.Key(QStringLiteral("Down"));
}

void Append(Session& s, const XWindow& main, const QString& text) {
    SelectTask2(s, main);
    ClickEditor(s, main, Editor::WorkStep);
    s.Key(QStringLiteral("ctrl+End"));
    s.Type(text);
}

// Task 2's work step as the file stores it, read from a copy.
QString Task2Step(Session& s, const QString& file) {
    const auto db = StoredData::Snapshot(file, s.TempDir() + QStringLiteral("/snapshot.rsd"));
    if (!db || !db->IsOpen())
        return QStringLiteral("(cannot be read)");
    for (const ArdvelPtr& av : db->WorkPapers(kProject))
        if (av->avReference == QLatin1String("2"))
            return RunsOf(av->workStep).Text();
    return QStringLiteral("(no task 2)");
}

// Until the box is gone for good, the next message box found could be the box itself.
void WaitClosed(Session& s, const XWindow& box, const QString& what) {
    s.WaitUntil(
        [&] {
            return s.Xdotool({QStringLiteral("getwindowgeometry"), QString::number(box.id)}, 10s, false).isEmpty();
        },
        what);
}

// The merge from the project window at home, up to its conflict question.
XWindow MergeToTheQuestion(Session& s, const QString& file) {
    XWindow replicas = OpenReplicaWindow(s);
    MergeReplica(s, replicas, file);
    s.Step(QStringLiteral("the conflict question for task 2"));
    return WaitUntitledDialog(s);
}

XWindow EndMerge(Session& s) {
    s.Step(QStringLiteral("the merge ends with its account"));
    DismissMessage(s);
    const XWindow replicas = s.WaitWindow(Titles::Replicas);
    CloseReplicaWindow(s, replicas);
    return s.WaitWindow(kProject, 660);
}

} // namespace

TEST(Journeys, BothSidesAppendedToOneWorkPaper) {
    Session s(QStringLiteral("both_sides_appended"));
    const QString replicaFile = s.TempDir() + QStringLiteral("/ACME46.avr");
    XWindow chooser = RunWizard(s, kProject, QStringLiteral("Acme Ltd"), {QStringLiteral("Payroll")});
    XWindow main = OpenProject(s, chooser, 1, kProject);
    main = TakeReplicaToTheField(s, chooser, main, replicaFile, kProject);
    s.Step(QStringLiteral("the field appends to task 2's work step"));
    Append(s, main, kField);
    CloseWindow(s, main);
    s.WaitGone(kProject);
    s.WaitUntil([&] { return Task2Step(s, replicaFile).endsWith(kField); },
                QStringLiteral("the field's paragraph was not stored in the replica"));

    main = OpenProject(s, chooser, 1, kProject);
    s.Step(QStringLiteral("home appends to the same work step"));
    Append(s, main, kHome);
    XWindow question = MergeToTheQuestion(s, replicaFile);
    const QString start = Task2Step(s, s.DatabaseFile());
    ASSERT_TRUE(start.endsWith(kHome)) << start.toStdString();

    s.Step(QStringLiteral("the question shows what each side appended"));
    s.Key(QStringLiteral("ctrl+c"));
    QString asked;
    s.WaitUntil([&] { return (asked = s.Clipboard()).contains(QStringLiteral("Changed on both sides")); },
                QStringLiteral("the question's text was not copied"));
    const auto lineWith = [&asked](const QString& startText) {
        for (const QString& l : asked.split(QLatin1Char('\n')))
            if (l.trimmed().startsWith(startText))
                return l.trimmed();
        return QString();
    };
    EXPECT_TRUE(lineWith(QStringLiteral("here:")).contains(kHome.trimmed())) << asked.toStdString();
    EXPECT_TRUE(lineWith(QStringLiteral("in the replica:")).contains(kField.trimmed())) << asked.toStdString();

    s.Step(QStringLiteral("Show Both holds both versions whole"));
    const Geometry g = s.GeometryOf(question);
    // Show Both stands at the foot's left.
    s.Click(question, 50, g.height - kButtonFromBottom);
    QString caption = lineWith(QStringLiteral("- the tab"));
    caption.chop(1); // its colon
    const XWindow view = s.WaitDialog({QStringLiteral("2 -- Payroll: ") + caption.mid(2)});
    s.Screenshot(s.ScreenshotDir() + QStringLiteral("/both_sides_appended_view.png"));
    s.Key(QStringLiteral("ctrl+a ctrl+c"));
    QString both;
    s.WaitUntil([&] { return (both = s.Clipboard()).contains(QStringLiteral("In the replica:")); },
                QStringLiteral("the view's text was not copied"));
    EXPECT_TRUE(both.contains(start)) << both.toStdString();
    EXPECT_TRUE(both.contains(start.chopped(kHome.size()) + kField)) << both.toStdString();
    s.Key(QStringLiteral("Escape"));
    s.WaitGone(view);

    s.Step(QStringLiteral("Return answers Skip"));
    question = WaitUntitledDialog(s);
    s.Key(QStringLiteral("Return"));
    WaitClosed(s, question, QStringLiteral("the conflict question did not close"));
    main = EndMerge(s);
    EXPECT_EQ(Task2Step(s, s.DatabaseFile()), start);
    EXPECT_TRUE(Task2Step(s, replicaFile).endsWith(kField));

    s.Step(QStringLiteral("merged again: asked again, answered Merge"));
    question = MergeToTheQuestion(s, replicaFile);
    s.Screenshot(s.ScreenshotDir() + QStringLiteral("/both_sides_appended_question.png"));
    const Geometry again = s.GeometryOf(question);
    s.Click(question, again.width - kMergeFromRight, again.height - kButtonFromBottom);
    WaitClosed(s, question, QStringLiteral("the conflict question did not close"));
    main = EndMerge(s);
    QuitFromChooser(s, main, chooser);

    s.Step(QStringLiteral("check: the replica's version came home"));
    StoredData db(s.DatabaseFile());
    ASSERT_TRUE(db.IsOpen()) << db.Error().toStdString();
    ArdvelPtr task;
    for (const ArdvelPtr& av : db.WorkPapers(kProject))
        if (av->avReference == QLatin1String("2"))
            task = av;
    ASSERT_TRUE(task);
    EXPECT_EQ(RunsOf(task->workStep).Text(), start.chopped(kHome.size()) + kField);
}
