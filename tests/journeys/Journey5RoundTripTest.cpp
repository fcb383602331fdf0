// A replica kept in use and merged each evening: on the first day the field types into task 2 and
// signs task 1 off as prepared while the office signs task 2 off; on the second day the field types
// into task 1. Each merge brings everything back with no question, and nothing done at home is lost.
#include "tests/journeys/support/AppWindows.h"
#include "tests/journeys/support/Journey.h"
#include "tests/journeys/support/StoredData.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace journey;

namespace {

const QString kProject = QStringLiteral("ACME59");

// The wizard's top tasks "1 Planning" and "2 Payroll": the first row, then down with the keyboard.
void SelectTask(Session& s, const XWindow& main, int task) {
    ClickTreeRow(s, main, 1);
    for (int i = 1; i < task; ++i)
        s.Key(QStringLiteral("Down"));
}

void TypeAtTheEnd(Session& s, const XWindow& main, const QString& text) {
    ClickEditor(s, main, Editor::WorkStep);
    s.Key(QStringLiteral("ctrl+End"));
    s.Type(text);
}

// The Status button's first row, Prepared.
void SignOffPrepared(Session& s, const XWindow& main) {
    OpenToolbarMenu(s, main, MainToolbar::Status);
    s.Key(QStringLiteral("Down"));
    s.Key(QStringLiteral("Return"));
}

// The preparer stored for the task of that reference, read from a copy of the file.
QString preparerNow(Session& s, const QString& file, const QString& reference) {
    const auto db = StoredData::Snapshot(file, s.TempDir() + QStringLiteral("/snapshot.db"));
    if (!db || !db->IsOpen())
        return QString();
    return db
        ->Value(QStringLiteral("SELECT prepareUser FROM Ardvel WHERE projectID = ? AND avReference = ?"),
                {kProject, reference})
        .toString();
}

// The merge from the project window at home, ended by its account, back over the reopened project.
// Merged again while still in use, it asks nothing either: its baseline shows it is the file merged last.
XWindow MergeAtHome(Session& s, const QString& file) {
    XWindow replicas = OpenReplicaWindow(s);
    MergeReplica(s, replicas, file);
    // A question on the way would be answered by its default here (Skip at a conflict, Continue at
    // the question about merging again), and the checks at the end tell.
    s.Step(QStringLiteral("the merge ends with its account"));
    DismissMessage(s);
    replicas = s.WaitWindow(Titles::Replicas);
    CloseReplicaWindow(s, replicas);
    return s.WaitWindow(kProject, 660);
}

} // namespace

TEST(Journeys, ReplicaMergedEachEveningBringsBackEverythingFromBothSides) {
    Session s(QStringLiteral("journey5_replica_round_trip"));
    const QString replicaFile = s.TempDir() + QStringLiteral("/ACME59.avr");
    XWindow chooser = RunWizard(s, kProject, QStringLiteral("Acme Ltd"), {QStringLiteral("Payroll")});
    XWindow main = OpenProject(s, chooser, 1, kProject);

    main = TakeReplicaToTheField(s, chooser, main, replicaFile, kProject);
    s.Step(QStringLiteral("in the field: type into task 2, sign task 1 off as prepared"));
    SelectTask(s, main, 2);
    TypeAtTheEnd(s, main, QStringLiteral(" counted in the field"));
    SelectTask(s, main, 1);
    SignOffPrepared(s, main);
    s.WaitUntil([&] { return !preparerNow(s, replicaFile, QStringLiteral("1")).isEmpty(); },
                QStringLiteral("the field's sign-off was not stored"));
    CloseWindow(s, main);
    s.WaitGone(kProject);

    main = OpenProject(s, chooser, 1, kProject);
    s.Step(QStringLiteral("at home: sign task 2 off as prepared"));
    SelectTask(s, main, 2);
    SignOffPrepared(s, main);
    s.WaitUntil([&] { return !preparerNow(s, s.DatabaseFile(), QStringLiteral("2")).isEmpty(); },
                QStringLiteral("the home sign-off was not stored"));
    main = MergeAtHome(s, replicaFile);

    s.Step(QStringLiteral("the next day in the field: type into task 1"));
    CloseWindow(s, main);
    s.WaitGone(kProject);
    main = OpenReplica(s, chooser, replicaFile, kProject);
    SelectTask(s, main, 1);
    TypeAtTheEnd(s, main, QStringLiteral(" reviewed on day two"));
    CloseWindow(s, main);
    s.WaitGone(kProject);
    main = OpenProject(s, chooser, 1, kProject);
    main = MergeAtHome(s, replicaFile);
    QuitFromChooser(s, main, chooser);

    s.Step(QStringLiteral("check tasks 1 and 2 in the working database"));
    StoredData db(s.DatabaseFile());
    ASSERT_TRUE(db.IsOpen()) << db.Error().toStdString();
    QHash<QString, ArdvelPtr> tasks;
    for (const ArdvelPtr& av : db.WorkPapers(kProject))
        tasks.insert(av->avReference, av);
    ASSERT_TRUE(tasks.value(QStringLiteral("1")) && tasks.value(QStringLiteral("2")));
    EXPECT_TRUE(
        RunsOf(tasks.value(QStringLiteral("2"))->workStep).Text().endsWith(QLatin1String(" counted in the field")));
    EXPECT_TRUE(
        RunsOf(tasks.value(QStringLiteral("1"))->workStep).Text().endsWith(QLatin1String(" reviewed on day two")));
    for (const char* reference : {"1", "2"})
        EXPECT_FALSE(db.Value(QStringLiteral("SELECT prepareUser FROM Ardvel WHERE projectID = ? AND avReference = ?"),
                              {kProject, QLatin1String(reference)})
                         .toString()
                         .isEmpty())
            << "task " << reference << " lost its sign-off";
    EXPECT_EQ(db.Value(QStringLiteral("SELECT merged FROM Merge WHERE projectID = ?"), {kProject}).toString(),
              QStringLiteral("TRUE"));
}
