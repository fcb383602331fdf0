// The replica conflict round trip: a replica is made and opened from the chooser, task 2 is edited
// there and in the working database, and the merge puts the task to the user, who answers Merge,
// Skip or Cancel (one run each). The task's stored text and the replica's Merge row tell the outcome:
// Cancel keeps nothing of the merge, leaves the replica unmarked and says so.
#include "tests/journeys/support/AppWindows.h"
#include "tests/journeys/support/Journey.h"
#include "tests/journeys/support/StoredData.h"

#include <QFile>
#include <gtest/gtest.h>
#include <ostream>

using namespace journey;

namespace {

struct Answer {
    const char* name;
    // The prompt's button, clicked: its place from the box's right edge (the buttons stand at the
    // foot, right-aligned). Keys typed while the box still settles its focus can go astray: a lost
    // Escape or Tab left the default Merge to the next Return.
    int fromRight;
    const char* kept;   // the text task 2 ends with afterwards
    const char* merged; // the replica's Merge row afterwards
};

// Named in a log as in the test's name.
void PrintTo(const Answer& c, std::ostream* os) {
    *os << c.name;
}

class Journeys5 : public ::testing::TestWithParam<Answer> {};

// The wizard's area "2 Payroll": the first row, then one down with the keyboard.
void SelectTask2(Session& s, const XWindow& main) {
    ClickTreeRow(s, main, 1);
    s.Key(QStringLiteral("Down"));
}

TEST_P(Journeys5, ReplicaConflictRoundTrip) {
    const Answer& a = GetParam();
    const QString project = QStringLiteral("ACME5");
    Session s(QStringLiteral("journey5_replica_conflict_") + QString::fromLatin1(a.name).toLower());
    const QString replicaFile = s.TempDir() + QStringLiteral("/ACME5.avr");
    XWindow chooser = RunWizard(s, project, QStringLiteral("Acme Ltd"), {QStringLiteral("Payroll")});
    XWindow main = OpenProject(s, chooser, 1, project);

    main = TakeReplicaToTheField(s, chooser, main, replicaFile, project);
    s.Step(QStringLiteral("edit task 2 in the replica"));
    SelectTask2(s, main);
    ClickEditor(s, main, Editor::WorkStep);
    s.Key(QStringLiteral("ctrl+End"));
    s.Type(QStringLiteral(" field"));
    CloseWindow(s, main);
    s.WaitGone(project);

    main = OpenProject(s, chooser, 1, project);
    s.Step(QStringLiteral("edit task 2 in the working database"));
    SelectTask2(s, main);
    ClickEditor(s, main, Editor::WorkStep);
    s.Key(QStringLiteral("ctrl+End"));
    s.Type(QStringLiteral(" home"));

    XWindow replicas = OpenReplicaWindow(s);
    MergeReplica(s, replicas, replicaFile);
    s.Step(QStringLiteral("the conflict prompt for task 2, answered %1").arg(QLatin1String(a.name)));
    const XWindow prompt = WaitUntitledDialog(s);
    ClickMessageButton(s, prompt, a.fromRight, 23);
    // Until the prompt is gone for good, the next message box found could be the prompt itself.
    s.WaitUntil(
        [&] {
            return s.Xdotool({QStringLiteral("getwindowgeometry"), QString::number(prompt.id)}, 10s, false).isEmpty();
        },
        QStringLiteral("the conflict prompt did not close"));
    s.Step(QStringLiteral("the merge ends with its account, or that nothing was merged, over the reopened project"));
    DismissMessage(s);
    replicas = s.WaitWindow(Titles::Replicas);
    CloseReplicaWindow(s, replicas);
    main = s.WaitWindow(project, 660);
    QuitFromChooser(s, main, chooser);

    s.Step(QStringLiteral("check task 2 and the replica's Merge row"));
    StoredData db(s.DatabaseFile());
    ASSERT_TRUE(db.IsOpen()) << db.Error().toStdString();
    ArdvelPtr task;
    for (const ArdvelPtr& av : db.WorkPapers(project))
        if (av->avReference == QLatin1String("2"))
            task = av;
    ASSERT_TRUE(task) << "no task 2 stored";
    EXPECT_TRUE(RunsOf(task->workStep).Text().endsWith(QLatin1String(a.kept))) << task->workStep.toStdString();
    EXPECT_EQ(db.Value(QStringLiteral("SELECT merged FROM Merge WHERE projectID = ?"), {project}).toString(),
              QLatin1String(a.merged));
}

INSTANTIATE_TEST_SUITE_P(Answers, Journeys5,
                         ::testing::Values(Answer{"Merge", 223, " field", "TRUE"}, Answer{"Skip", 137, " home", "TRUE"},
                                           Answer{"Cancel", 46, " home", "FALSE"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
