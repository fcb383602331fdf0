// Field work on a task deleted at home meanwhile: a note added in the replica to task 2, task 2
// deleted in the working database. The merge asks about it, and Merge brings the task back with
// the note.
#include "tests/journeys/support/AppWindows.h"
#include "tests/journeys/support/Journey.h"
#include "tests/journeys/support/RecordWindows.h"
#include "tests/journeys/support/StoredData.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace journey;

namespace {

const QString kProject = QStringLiteral("ACME41");
// Buttons from the box's right edge: the question's Merge, as the conflict question places it, and
// Delete Task's confirmation.
constexpr int kMergeFromRight = 223, kDeleteTaskButton = 138;

// What the working database holds now, read from a copy; an invalid value when it cannot be read.
QVariant storedNow(Session& s, const QString& sql) {
    const auto db = StoredData::Snapshot(s.DatabaseFile(), s.TempDir() + QStringLiteral("/snapshot.rsd"));
    return db && db->IsOpen() ? db->Value(sql) : QVariant();
}

} // namespace

TEST(Journeys, FieldWorkOnATaskDeletedAtHomeIsAskedAboutAndComesBack) {
    Session s(QStringLiteral("field_work_deleted_at_home"));
    const QString replicaFile = s.TempDir() + QStringLiteral("/ACME41.avr");
    XWindow chooser = RunWizard(s, kProject, QStringLiteral("Acme Ltd"), {QStringLiteral("Payroll")});
    XWindow main = OpenProject(s, chooser, 1, kProject);

    main = TakeReplicaToTheField(s, chooser, main, replicaFile, kProject);
    s.Step(QStringLiteral("in the replica: a note on task 2"));
    ClickTreeRow(s, main, 2);
    ClickToolbar(s, main, MainToolbar::Notes);
    AddNote(s, main, s.WaitWindow(QStringLiteral("Notes"), 185), QStringLiteral("Note from the field"));
    s.WaitWindow(main.title);
    CloseWindow(s, main);
    s.WaitGone(kProject);

    main = OpenProject(s, chooser, 1, kProject);
    s.Step(QStringLiteral("at home: delete task 2"));
    const QString countTask2 =
        QStringLiteral("SELECT count(*) FROM Ardvel WHERE avReference = '2' AND projectID = '%1'").arg(kProject);
    ClickTreeRow(s, main, 2);
    ClickToolbar(s, main, MainToolbar::Delete);
    const XWindow confirm = WaitMessageBox(s);
    ClickMessageButton(s, confirm, kDeleteTaskButton);
    s.WaitGone(confirm);
    s.WaitUntil([&] { return storedNow(s, countTask2) == QVariant(0); },
                QStringLiteral("task 2 was not deleted at home"));

    XWindow replicas = OpenReplicaWindow(s);
    MergeReplica(s, replicas, replicaFile);
    s.Step(QStringLiteral("the question about task 2, deleted here and worked on in the replica, answered Merge"));
    const XWindow question = WaitUntitledDialog(s);
    s.Screenshot(s.ScreenshotDir() + QStringLiteral("/field_work_deleted_at_home_question.png"));
    ClickMessageButton(s, question, kMergeFromRight, 23);
    // Until the question is gone for good, the next message box found could be the question itself.
    s.WaitUntil(
        [&] {
            return s.Xdotool({QStringLiteral("getwindowgeometry"), QString::number(question.id)}, 10s, false).isEmpty();
        },
        QStringLiteral("the question did not close"));
    s.Step(QStringLiteral("the merge ends with its account over the reopened project"));
    DismissMessage(s);
    replicas = s.WaitWindow(Titles::Replicas);
    CloseReplicaWindow(s, replicas);
    main = s.WaitWindow(kProject, 660);
    QuitFromChooser(s, main, chooser);

    s.Step(QStringLiteral("check that task 2 came back with the field's note"));
    StoredData db(s.DatabaseFile());
    ASSERT_TRUE(db.IsOpen()) << db.Error().toStdString();
    ArdvelPtr task2;
    for (const ArdvelPtr& av : db.WorkPapers(kProject))
        if (av->avReference == QLatin1String("2"))
            task2 = av;
    ASSERT_TRUE(task2) << "task 2 did not come back";
    EXPECT_EQ(task2->avName, QStringLiteral("Payroll"));
    const auto notes = db.Rows(QStringLiteral("SELECT note, avTaskID FROM Note"));
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(notes[0].value(QStringLiteral("note")).toString(), QStringLiteral("Note from the field"));
    EXPECT_EQ(notes[0].value(QStringLiteral("avTaskID")).toString(), task2->avTaskID);
    EXPECT_EQ(db.Value(QStringLiteral("SELECT merged FROM Merge WHERE projectID = ?"), {kProject}).toString(),
              QStringLiteral("TRUE"));
}
