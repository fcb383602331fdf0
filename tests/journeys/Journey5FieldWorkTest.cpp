// Field work that touches only a task's child rows: in a replica opened from the chooser, task 2
// loses the note it had and gains a note, a finding and an attachment, and a task is added under it,
// with no typing in any work paper. The merge in the real window brings every row back.
#include "tests/journeys/support/AppWindows.h"
#include "tests/journeys/support/Journey.h"
#include "tests/journeys/support/RecordWindows.h"
#include "tests/journeys/support/StoredData.h"

#include <QFile>
#include <QPoint>
#include <gtest/gtest.h>

using namespace journey;

namespace {

// Builds a small project, takes a replica of it, changes the replica through its windows, merges
// it and then reads the working database directly. One note exists before the replica is taken and
// is deleted in it, so the merge has to carry a deletion as well as additions. The order matters:
// the replica's window must be gone before the project is opened again for the merge, and the
// stored rows are read after the program has quit. Rows are tied to task 2 by its stored avTaskID,
// not by its place in the tree.
const QString kProject = QStringLiteral("ACME58");

// The notes listing's first row and its Delete Selected Note.
constexpr QPoint kFirstNoteRow{100, 30}, kDeleteNote{18, 166};

// How many notes the file holds now, read from a copy; -1 when the copy cannot be read.
int notesNow(Session& s, const QString& file) {
    // Works on a copy, so the count can be polled while the program has the file in use.
    const auto db = StoredData::Snapshot(file, s.TempDir() + QStringLiteral("/snapshot.avr"));
    const QVariant count = db && db->IsOpen() ? db->Value(QStringLiteral("SELECT count(*) FROM Note")) : QVariant();
    // Kept apart from 0, so that a failed read is not taken for a deleted note by the wait that
    // polls this.
    return count.isValid() ? count.toInt() : -1;
}

} // namespace

TEST(Journeys, ReplicaFieldWorkInChildRowsComesBack) {
    Session s(QStringLiteral("journey5_replica_field_work"));
    const QString replicaFile = s.TempDir() + QStringLiteral("/ACME58.avr");
    const QString evidence = s.TempDir() + QStringLiteral("/field-evidence.txt");
    {
        // The block closes the file, so its bytes are on disk before the program is asked to
        // attach it.
        QFile f(evidence);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Count sheet signed by the store keeper\n");
    }
    XWindow chooser = RunWizard(s, kProject, QStringLiteral("Acme Ltd"), {QStringLiteral("Payroll")});
    XWindow main = OpenProject(s, chooser, 1, kProject);

    s.Step(QStringLiteral("a note on task 2 in the working database"));
    ClickTreeRow(s, main, 2);
    ClickToolbar(s, main, MainToolbar::Notes);
    // Has to come before the replica is taken: only then does the replica hold a note to delete.
    AddNote(s, main, s.WaitWindow(QStringLiteral("Notes"), 185), QStringLiteral("Note from home"));

    // The call returns the window to work in from here on; the earlier handle is replaced.
    main = TakeReplicaToTheField(s, chooser, main, replicaFile, kProject);
    s.Step(QStringLiteral("in the replica: delete task 2's note"));
    ClickTreeRow(s, main, 2);
    ClickToolbar(s, main, MainToolbar::Notes);
    XWindow notes = s.WaitWindow(QStringLiteral("Notes"), 185);
    s.Click(notes, kFirstNoteRow.x(), kFirstNoteRow.y());
    s.Click(notes, kDeleteNote.x(), kDeleteNote.y());
    // Waits for the deletion to reach the replica file before the next note is added. Once that
    // one is stored, the count would be 1 again and a missed deletion could not be told from a
    // finished one.
    s.WaitUntil([&] { return notesNow(s, replicaFile) == 0; }, QStringLiteral("the note was not deleted"));

    s.Step(QStringLiteral("in the replica: a note on task 2"));
    // The listing opened for the deletion is used again, so the toolbar's Notes is not clicked a
    // second time.
    AddNote(s, main, notes, QStringLiteral("Note from the field"));

    s.Step(QStringLiteral("in the replica: a finding on task 2"));
    AddFinding(s, main, QStringLiteral("Stock count differences"), QStringLiteral("F-7"), QStringLiteral("2029-07-14"),
               QStringLiteral("Three bins short."));

    s.Step(QStringLiteral("in the replica: an attachment on task 2"));
    AttachFile(s, main, evidence);

    s.Step(QStringLiteral("in the replica: a task under task 2"));
    s.WaitWindow(main.title);
    // Selects task 2 again so that the new task goes under it; the child then appears one row
    // below, at row 3.
    ClickTreeRow(s, main, 2);
    ClickToolbar(s, main, MainToolbar::Add);
    ClickTreeRow(s, main, 3); // 2.1 New Task
    CloseWindow(s, main);
    // The project opened next has a window of the same title, so the replica's must be gone before
    // a search by title can be relied on.
    s.WaitGone(kProject);

    main = OpenProject(s, chooser, 1, kProject);
    XWindow replicas = OpenReplicaWindow(s);
    MergeReplica(s, replicas, replicaFile);
    s.Step(QStringLiteral("the merge ends with its account, the replica window over the reopened project"));
    DismissMessage(s);
    // The window is looked up again after the merge, and the fresh handle is the one closed.
    replicas = s.WaitWindow(Titles::Replicas);
    CloseReplicaWindow(s, replicas);
    main = s.WaitWindow(kProject, 660);
    QuitFromChooser(s, main, chooser);

    s.Step(QStringLiteral("check every row of task 2 and the new task in the working database"));
    StoredData db(s.DatabaseFile());
    ASSERT_TRUE(db.IsOpen()) << db.Error().toStdString();
    QString task2;
    QStringList references;
    for (const ArdvelPtr& av : db.WorkPapers(kProject)) {
        // Reference and name are joined, as in "2.1 New Task", so one lookup checks both, and a
        // failure can print the whole list.
        references << av->avReference + QLatin1Char(' ') + av->avName;
        if (av->avReference == QLatin1String("2"))
            task2 = av->avTaskID;
    }
    // Stops here when task 2 is missing, since the checks below compare each child row's avTaskID
    // with this value.
    ASSERT_FALSE(task2.isEmpty()) << "no task 2 stored";
    EXPECT_TRUE(references.contains(QStringLiteral("2.1 New Task")))
        << references.join(QLatin1String(", ")).toStdString();
    // The wizard's five tasks and the one added.
    EXPECT_EQ(references.size(), 6) << references.join(QLatin1String(", ")).toStdString();

    const auto noteRows = db.Rows(QStringLiteral("SELECT note, avTaskID, projectID FROM Note"));
    // A single row proves both halves of the change: two would mean the deleted home note
    // survived, none that the field's note was lost.
    ASSERT_EQ(noteRows.size(), 1);
    EXPECT_EQ(noteRows[0].value(QStringLiteral("note")).toString(), QStringLiteral("Note from the field"));
    EXPECT_EQ(noteRows[0].value(QStringLiteral("avTaskID")).toString(), task2);
    EXPECT_EQ(noteRows[0].value(QStringLiteral("projectID")).toString(), kProject);

    const auto findingRows = db.Rows(QStringLiteral("SELECT findingTitle, findingReference, avTaskID FROM Finding"));
    ASSERT_EQ(findingRows.size(), 1);
    EXPECT_EQ(findingRows[0].value(QStringLiteral("findingTitle")).toString(),
              QStringLiteral("Stock count differences"));
    EXPECT_EQ(findingRows[0].value(QStringLiteral("findingReference")).toString(), QStringLiteral("F-7"));
    EXPECT_EQ(findingRows[0].value(QStringLiteral("avTaskID")).toString(), task2);

    const auto attachmentRows = db.Rows(QStringLiteral("SELECT Name, avTaskID, Attachment FROM Attachments"));
    ASSERT_EQ(attachmentRows.size(), 1);
    EXPECT_EQ(attachmentRows[0].value(QStringLiteral("Name")).toString(), QStringLiteral("field-evidence.txt"));
    EXPECT_EQ(attachmentRows[0].value(QStringLiteral("avTaskID")).toString(), task2);
    // Compares the stored content byte for byte, the final newline included, so an attachment that
    // came back by name only would fail.
    EXPECT_EQ(attachmentRows[0].value(QStringLiteral("Attachment")).toByteArray(),
              QByteArray("Count sheet signed by the store keeper\n"));
    // The flag is compared as the text TRUE, not as a number.
    EXPECT_EQ(db.Value(QStringLiteral("SELECT merged FROM Merge WHERE projectID = ?"), {kProject}).toString(),
              QStringLiteral("TRUE"));
}
