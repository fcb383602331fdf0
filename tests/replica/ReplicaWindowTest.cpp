/*
 * Drives the window that makes and merges replicas through its real buttons, while scripted
 * answers stand in for the file choosers and dialogs. Most tests make a replica of P1, change it
 * or the working database, script the answers, click, and then check the messages shown and the
 * rows stored. Answers have to be queued before the click, because the click runs the whole
 * operation. A merge closes and reopens the project's windows, so windows are held in guarded
 * pointers and looked up again afterwards. The last tests open the window from the palette and
 * need the event loop to turn before it appears.
 */
#include "ReplicaFixture.h"

#include "app/security/Security.h"
#include "app/store/ProtectedText.h"
#include "app/store/ScopedProgKey.h"
#include "framework/Text.h"
#include "framework/controls/TreeView.h"
#include "framework/testing/ScriptedUiServices.h"
#include "mainwindow/ArdvelsWindow.h"
#include "mainwindow/DatabaseMethodsOpenProject.h"
#include "mainwindow/WorkPaperEditor.h"
#include "replica/RegisterReplicaWindows.h"
#include "replica/ReplicaCreation.h"
#include "replica/ReplicaMerge.h"
#include "replica/ReplicaWindow.h"
#include "ui/palette/PaletteTools.h"
#include "ui/palette/ToolBarWindow.h"
#include "ui/texts/DialogStrings.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <ostream>

namespace {

// Flattens a list so that it compares in one step: a row with P1, First and 2 becomes
// "P1|First|2", and an empty last cell leaves a trailing bar.
QStringList cells(QTreeWidget* list) {
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList row;
        for (int c = 0; c < list->columnCount(); ++c)
            row << list->topLevelItem(i)->text(c);
        out << row.join(QLatin1Char('|'));
    }
    return out;
}

class ReplicaWindowTest : public ReplicaFixture {
protected:
    // P1 gets exactly one task and P2 none. Tests rely on this: their UPDATE statements on Ardvel
    // have no WHERE clause and are meant to change that single task.
    void SetUp() override {
        ReplicaFixture::SetUp();
        m_ui.emplace();
        addProject(QStringLiteral("P1"), QStringLiteral("First"));
        addProject(QStringLiteral("P2"), QStringLiteral("Second"), QVariant());
        addTask(QStringLiteral("P1"), QStringLiteral("1"), QStringLiteral("Plan"));
    }
    // Windows go first, while the scripted answers and the fixture's database still exist, since
    // closing a window may use both.
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            w->close();
        // Windows that delete themselves on close do so through a posted event. No event loop runs
        // here, so those events are delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_ui.reset();
        ReplicaFixture::TearDown();
    }
    // Fetches the shared window on first use and again after it has been freed, because the
    // guarded pointer is null by then.
    ReplicaWindow* window() {
        if (!m_window)
            m_window = ReplicaWindow::Shared();
        return m_window;
    }
    // Sends a real mouse click to the button of that name. BevelButton2 makes a replica and
    // BevelButton3 merges one.
    void click(const char* button) {
        QTest::mouseClick(window()->Control<QPushButton>(QLatin1String(button)), Qt::LeftButton);
    }
    // Stores a text as P1's tasks hold it; the key is set only for the length of this call.
    static QString cipher(const QString& plain) {
        const ScopedProgKey key(QStringLiteral("P1"));
        return ProtectedText::Store(plain);
    }
    // The replica's tasks as the field left them: a new work step, saved a minute from now.
    static bool workDoneInReplica(const QString& file, const QString& stored) {
        // The save time lies 60 seconds ahead, so callers move the clock on by 120 before merging
        // to put it in the past. The connection closes on return, which leaves the file free for
        // the merge.
        fw::Database replica(file);
        return replica.Connect() &&
               replica.SQLExecute(QStringLiteral("UPDATE Ardvel SET workStep = ?, avDate1 = ?"),
                                  {stored, fw::SQLDateTime(fw::Now().addSecs(60))}) &&
               replica.Commit();
    }
    // Rows count from 0 in the order shown: 0 is P1 and 1 is P2.
    void select(int row) { window()->ProjectList()->setCurrentItem(window()->ProjectList()->topLevelItem(row)); }

    std::optional<fw::ScopedScriptedUi> m_ui;
    // Guarded because a merge can close and free the window in the middle of a test.
    QPointer<ReplicaWindow> m_window;
};

TEST_F(ReplicaWindowTest, ListsProjectsAndTheSelectedProjectsReplicas) {
    fw::DatabaseRecord inner;
    // A project with this status must not appear in the list, although it is a row of the same
    // table.
    inner.Column(QStringLiteral("replicaStatus"), QStringLiteral("2"));
    inner.Column(QStringLiteral("projectID"), QStringLiteral("R"));
    ASSERT_TRUE(working().InsertRecord(QStringLiteral("Projects"), inner));
    makeReplica(QStringLiteral("P1"), QStringLiteral("a.avr"));
    makeReplica(QStringLiteral("P1"), QStringLiteral("b.avr"));
    EXPECT_EQ(window()->windowTitle(), QStringLiteral("Replicate & Merge"));
    EXPECT_EQ(window()->size(), QSize(718, 402));
    // P1 counts its two replicas; a project without replicas shows an empty cell, not 0.
    EXPECT_EQ(cells(window()->ProjectList()),
              (QStringList{QStringLiteral("P1|First|2"), QStringLiteral("P2|Second|")}));
    EXPECT_EQ(window()->ProjectList()->headerItem()->text(2), QStringLiteral("Replica Count"));
    EXPECT_TRUE(cells(window()->MergeList()).isEmpty());
    select(0);
    // The replicas of a project are numbered from 1, and FALSE says that they have not been merged
    // yet.
    EXPECT_EQ(cells(window()->MergeList()),
              (QStringList{QStringLiteral("P1|1|FALSE|"), QStringLiteral("P1|2|FALSE|")}));
    select(1);
    EXPECT_TRUE(cells(window()->MergeList()).isEmpty());
}

// Three clicks go one step further each time: no project selected, a project but no file chosen,
// then both.
TEST_F(ReplicaWindowTest, CreateReplicaAsksForASelectionAndAFile) {
    click("BevelButton2");
    EXPECT_EQ((*m_ui)->lastMessage(), DialogStrings::SelectTaskReplicaStr());
    select(0);
    click("BevelButton2");
    // No file answer was scripted, so the chooser counts as cancelled.
    EXPECT_EQ((*m_ui)->lastMessage(), DialogStrings::ReplicaCancelledStr());
    EXPECT_EQ((*m_ui)->requests().last().kind, QStringLiteral("MsgBox"));
    // A cancelled attempt must leave no row behind, or the project would count a replica that has
    // no file.
    EXPECT_EQ(one(working(), QStringLiteral("SELECT count(*) FROM Merge")), QStringLiteral("0"));

    const QString file = path(QStringLiteral("P1.avr"));
    (*m_ui)->answerFile(file);
    (*m_ui)->clear();
    // Selected anew, so this step does not depend on what the cancelled attempt left selected.
    select(0);
    click("BevelButton2");
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ((*m_ui)->messages(), QStringList{ReplicaCreation::MadeMsg(file, QStringLiteral("P1"), 1)});
    // The list is refreshed after the replica is made: the count now reads 1 and the selection is
    // gone.
    EXPECT_EQ(cells(window()->ProjectList()).first(), QStringLiteral("P1|First|1"));
    EXPECT_TRUE(window()->ProjectList()->selectedItems().isEmpty());
    EXPECT_FALSE(window()->Progress()->isEnabled());
}

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        // Returning false lets the event go on to the widget, so counting does not stop the
        // painting.
        return false;
    }
};

// A project of some hundred tasks: the bar runs full for the tasks and is painted on the way, and
// the end says how many went into the replica.
TEST_F(ReplicaWindowTest, CreateReplicaShowsProgressAndEndsWithWhatWasMade) {
    // Together with the task from SetUp this makes 300 tasks.
    for (int i = 2; i <= 300; ++i)
        addTask(QStringLiteral("P1"), QString::number(i), QStringLiteral("Task %1").arg(i));
    const QString file = path(QStringLiteral("P1.avr"));
    (*m_ui)->answerFile(file);
    // A hidden widget gets no paint events, so the window must be on screen before the click.
    window()->show();
    QProgressBar* bar = window()->Progress();
    PaintCounter painted;
    bar->installEventFilter(&painted);
    // The task stage is known by its maximum of 299, the last index of 300 tasks. The signal comes
    // only when the value changes, so reaching the end once counts once.
    int fullForTasks = 0;
    QObject::connect(bar, &QProgressBar::valueChanged, bar,
                     [&](int value) { fullForTasks += bar->maximum() == 299 && value == 299 ? 1 : 0; });
    select(0);
    click("BevelButton2");
    EXPECT_EQ(fullForTasks, 1);
    EXPECT_GT(painted.paints, 0);
    EXPECT_EQ((*m_ui)->messages(), QStringList{ReplicaCreation::MadeMsg(file, QStringLiteral("P1"), 300)});
}

// The paints a widget gets while a stage of a given measure runs.
class StagePaintCounter : public QObject {
public:
    // Tells the stages apart by the bar's maximum at the moment of painting, so the measure must
    // belong to the wanted stage alone.
    StagePaintCounter(QProgressBar* bar, int maximum) : m_bar(bar), m_maximum(maximum) {}
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint && m_bar->maximum() == m_maximum ? 1 : 0;
        return false;
    }

private:
    QProgressBar* m_bar;
    int m_maximum;
};

// The note stage asks for the bar at once after every row; it is painted only when what it shows
// moves on, not for each of the rows.
TEST_F(ReplicaWindowTest, CreateReplicaPaintsTheBarOnlyWhenItMovesOn) {
    constexpr int kNotes = 1500;
    const QString task = one(working(), QStringLiteral("SELECT avTaskID FROM Ardvel WHERE projectID = 'P1'"));
    // Writes 1500 notes for the one task before the replica is made, so that they are copied into
    // it.
    ASSERT_TRUE(working().SQLExecute(
                    QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                   "INSERT INTO Note (projectID, avTaskID, noteCreator, avName, noteDate, note) "
                                   "SELECT 'P1', ?, 'auditor', 'Plan', '2024-03-05 09:30:00', 'note ' || i FROM n")
                        .arg(kNotes),
                    {task}) &&
                working().Commit());
    const QString file = path(QStringLiteral("P1.avr"));
    (*m_ui)->answerFile(file);
    window()->show();
    QProgressBar* bar = window()->Progress();
    // The note stage runs to 1499, the last index of 1500 notes. P1 has a single task here, so the
    // task stage cannot be taken for it.
    StagePaintCounter painted(bar, kNotes - 1);
    bar->installEventFilter(&painted);
    select(0);
    click("BevelButton2");
    EXPECT_EQ((*m_ui)->messages(), QStringList{ReplicaCreation::MadeMsg(file, QStringLiteral("P1"), 1)});
    fw::Database replica(file);
    ASSERT_TRUE(replica.Connect());
    // The limit on paints means something only if the notes were really copied.
    EXPECT_EQ(one(replica, QStringLiteral("SELECT count(*) FROM Note")), QString::number(kNotes));
    // A hundred steps of the bar, and the bar's own paints as its fill grows.
    EXPECT_GT(painted.paints, 0);
    // Percentages from 0 to 100 are 101 positions, and two paints for each give 202 at the most,
    // far below one for each of the 1500 rows.
    EXPECT_LE(painted.paints, 2 * 101);
}

// The name both picks the file that the test prepares and names the test. The message is a
// function, called only when the test runs; it is null where the expected text contains the file's
// path.
struct MergeRefusal {
    const char* name;
    QString (*message)();
};

// Named in a log as in the test's name.
void PrintTo(const MergeRefusal& c, std::ostream* os) {
    *os << c.name;
}

class ReplicaWindowRefusal : public ReplicaWindowTest, public ::testing::WithParamInterface<MergeRefusal> {};

// Each case prepares a file that cannot be merged, then checks for one message and for both
// databases being as they were.
TEST_P(ReplicaWindowRefusal, MergeButtonShowsWhyAndWritesNothing) {
    const std::string name = GetParam().name;
    // Stays empty for Cancelled, which matches none of the branches below.
    QString file;
    if (name == "NotADatabase") {
        // The block ends with the file closed, so its text is on disk before the merge reads it.
        QFile f(path(QStringLiteral("x.avr")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a database at all, just text");
        file = f.fileName();
    } else if (name == "WorkingDatabase") {
        // The database in use is offered as its own replica.
        file = working().DatabaseFile();
    } else if (name == "NoTaskTable") {
        // A real replica that has lost its task table still opens as a database, so it is refused
        // with another message than plain text is.
        file = makeReplica(QStringLiteral("P1"));
        fw::Database db(file);
        ASSERT_TRUE(db.Connect());
        ASSERT_TRUE(db.SQLExecute(QStringLiteral("DROP TABLE Ardvel")) && db.Commit());
    } else if (name == "AnotherPassword") {
        // Made on another machine: no key the program holds opens it, and no password is given.
        file = makeReplica(QStringLiteral("P1"));
        fw::Database db(file);
        ASSERT_TRUE(db.Connect() && db.Encrypt(QStringLiteral("Elsewhere7")));
    }
    if (!file.isEmpty())
        (*m_ui)->answerFile(file);
    const QStringList before = snapshot();
    // The file's bytes before the click; an empty array if there is no file to open.
    const QByteArray replicaBefore = [&file] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    click("BevelButton3");
    const QString expected =
        GetParam().message ? GetParam().message()
                           : QStringLiteral("The file %1 is encrypted, and no password was given. It was not opened, "
                                            "and nothing was changed.")
                                 .arg(QFileInfo(file).absoluteFilePath());
    // Comparing the whole list also proves that no further message or question was shown.
    EXPECT_EQ((*m_ui)->messages(), QStringList{expected});
    QFile after(file);
    // With no file chosen the name is empty and opening fails, so the comparison is left out.
    if (after.open(QIODevice::ReadOnly)) {
        EXPECT_EQ(after.readAll(), replicaBefore);
    }
    EXPECT_EQ(snapshot(), before);
    // A refusal leaves the window open for another try.
    EXPECT_FALSE(window()->IsClosing());
}

INSTANTIATE_TEST_SUITE_P(Files, ReplicaWindowRefusal,
                         ::testing::Values(MergeRefusal{"Cancelled", &DialogStrings::MergeCancelledStr},
                                           MergeRefusal{"NotADatabase", &DialogStrings::DBErrorNotReplicaStr},
                                           MergeRefusal{"WorkingDatabase", &DialogStrings::NotReplicaStr},
                                           MergeRefusal{"NoTaskTable", &DialogStrings::NotReplicaStr},
                                           MergeRefusal{"AnotherPassword", nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

// Merged before, or not recorded here at all and made before replicas kept a baseline: the merge
// goes on only on the person's say.
class MergingUnlisted : public ReplicaWindowTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(MergingUnlisted, AsksAndCancelAborts) {
    const QString file = makeReplica(QStringLiteral("P1"));
    // The parameter holds one or more statements separated by semicolons, run and committed one at
    // a time.
    for (const QString& sql : QString::fromLatin1(GetParam()).split(QLatin1Char(';')))
        ASSERT_TRUE(working().SQLExecute(sql) && working().Commit());
    // The replica carries its own baseline table, which has to go as well; with it the file would
    // be refused outright instead of asked about.
    if (QLatin1String(GetParam()).contains(QLatin1String("ReplicaBaseline"))) {
        fw::Database replica(file);
        ASSERT_TRUE(replica.Connect() && replica.SQLExecute(QStringLiteral("DROP TABLE ReplicaBaseline")) &&
                    replica.Commit());
    }
    (*m_ui)->answerFile(file);
    (*m_ui)->answerDialog(fw::MessageDialogSpec::Button::Cancel);
    const QStringList before = snapshot();
    click("BevelButton3");
    // The requests are the file chooser, the question and the closing message, so the question is
    // at index 1.
    ASSERT_EQ((*m_ui)->requests().size(), 3);
    EXPECT_EQ((*m_ui)->requests().at(1).dialog.title,
              QStringLiteral("This replica is not listed in the outstanding replica table."));
    EXPECT_EQ((*m_ui)->lastMessage(), QStringLiteral("Merge Aborted!"));
    EXPECT_EQ(snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(MergeRows, MergingUnlisted,
                         ::testing::Values("UPDATE Merge SET merged = 'TRUE'",
                                           "DELETE FROM Merge;DROP TABLE ReplicaBaseline"));

// A replica that carries a baseline and is no longer recorded here (the replicas were reset) is
// refused with why, before anything is written.
TEST_F(ReplicaWindowTest, AReplicaNoLongerRecordedIsRefusedSayingWhy) {
    // Only the row in Merge is deleted below. The baselines stay, and that separates this case
    // from the one where the merge asks.
    const QString file = makeReplica(QStringLiteral("P1"));
    ASSERT_TRUE(working().SQLExecute(QStringLiteral("DELETE FROM Merge")) && working().Commit());
    (*m_ui)->answerFile(file);
    const QStringList before = snapshot();
    click("BevelButton3");
    // The file chooser and the refusal, with no question between them.
    ASSERT_EQ((*m_ui)->requests().size(), 2);
    EXPECT_TRUE((*m_ui)->lastMessage().contains(QStringLiteral("Its replicas were reset after this file was made")))
        << (*m_ui)->lastMessage().toStdString();
    EXPECT_EQ(snapshot(), before);
}

// Nothing was changed in the replica, so the counts are 0, yet the merge still opens the project
// and marks the replica as merged.
TEST_F(ReplicaWindowTest, MergeEndsInTheReplicasProjectWithTheWindowsShown) {
    const QString file = makeReplica(QStringLiteral("P1"));
    (*m_ui)->answerFile(file);
    click("BevelButton3");
    EXPECT_EQ((*m_ui)->messages(),
              QStringList{QStringLiteral("Merge complete.\nTasks brought back: 0\nTasks skipped: 0\nTasks added: 0")});
    EXPECT_EQ(DatabaseMethods::projectID, QStringLiteral("P1"));
    ASSERT_TRUE(DatabaseMethods::w);
    EXPECT_EQ(DatabaseMethods::w->windowTitle(), QStringLiteral("P1"));
    EXPECT_TRUE(ReplicaWindow::Shared()->isVisible());
    EXPECT_EQ(one(working(), QStringLiteral("SELECT merged FROM Merge")), QStringLiteral("TRUE"));
}

TEST_F(ReplicaWindowTest, MergeClosesTheOpenProjectFirstAndReopensIt) {
    const QString file = makeReplica(QStringLiteral("P1"));
    const QString stored = cipher(QStringLiteral("from the field"));
    ASSERT_TRUE(workDoneInReplica(file, stored));
    // Moves past the save time that was set 60 seconds ahead.
    m_clock->advanceSeconds(120);
    ASSERT_TRUE(DatabaseMethods::openProject(QStringLiteral("P1")));
    // Guarded, because the merge closes this window and may free it.
    const QPointer<ArdvelsWindow> before = DatabaseMethods::w.data();
    (*m_ui)->answerFile(file);
    click("BevelButton3");
    EXPECT_EQ((*m_ui)->messages(),
              QStringList{QStringLiteral("Merge complete.\nTasks brought back: 1\nTasks skipped: 0\nTasks added: 0")});
    ASSERT_TRUE(DatabaseMethods::w);
    EXPECT_NE(DatabaseMethods::w.data(), before.data());
    // The old window may already be freed or only be closing; both are right, as long as it is no
    // longer in use.
    EXPECT_TRUE(!before || before->IsClosing());
    // Compared in its stored form: the field's text arrives exactly as the replica held it.
    EXPECT_EQ(one(working(), QStringLiteral("SELECT workStep FROM Ardvel")), stored);
}

// The person kept the main window because its work paper could not be written: nothing is merged.
TEST_F(ReplicaWindowTest, MergeStopsWhenTheMainWindowStaysOpen) {
    const QString file = makeReplica(QStringLiteral("P1"));
    ASSERT_TRUE(workDoneInReplica(file, cipher(QStringLiteral("from the field"))));
    m_clock->advanceSeconds(120);
    ASSERT_TRUE(DatabaseMethods::openProject(QStringLiteral("P1")));
    const QPointer<ArdvelsWindow> w = DatabaseMethods::w.data();
    // Choosing the first task puts its texts into the editors, so that what is typed next belongs
    // to a task.
    w->TaskTreeView_NodeMouseDown(w->TaskTreeView()->Root(0), 0, 0);
    // Typed: a click alone leaves nothing to write.
    w->Editor(0)->insertPlainText(QStringLiteral("typed "));
    // Without an unsaved text the window would close with nothing to write, and the test would not
    // reach the failing save.
    ASSERT_TRUE(w->TextHasChanged);
    // The trigger makes updates of the task table fail, so the typed text cannot be saved when the
    // merge closes the window.
    ASSERT_TRUE(DatabaseMethods::DB->SQLExecute(
        QStringLiteral("CREATE TRIGGER held BEFORE UPDATE ON Ardvel BEGIN SELECT RAISE(ABORT, 'held'); END")));
    ASSERT_TRUE(DatabaseMethods::DB->Commit());
    const QString before = one(working(), QStringLiteral("SELECT workStep FROM Ardvel"));
    (*m_ui)->answerFile(file);
    (*m_ui)->answerDialog(fw::MessageDialogSpec::Button::Cancel); // keep the window
    click("BevelButton3");
    EXPECT_EQ((*m_ui)->lastMessage(), ReplicaMerge::AbortedMsg());
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->IsClosing());
    // The same window is still the current one, with the typed text in it, and neither the task
    // nor the merge row has changed.
    EXPECT_EQ(DatabaseMethods::w.data(), w.data());
    EXPECT_EQ(one(working(), QStringLiteral("SELECT workStep FROM Ardvel")), before);
    EXPECT_EQ(one(working(), QStringLiteral("SELECT merged FROM Merge")), QStringLiteral("FALSE"));
    // The trigger is still in place, so without this the closing in TearDown would try to save
    // again and fail.
    w->TextHasChanged = false;
}

TEST_F(ReplicaWindowTest, MergeStartedWhileTheReplicaIsOpenFindsItsRowInTheWorkingDatabase) {
    const QString file = makeReplica(QStringLiteral("P1"));
    // Noted now, because the connection is about to be switched to the replica.
    const QString workingFile = working().DatabaseFile();
    const QString stored = cipher(QStringLiteral("from the field"));
    ASSERT_TRUE(workDoneInReplica(file, stored));
    m_clock->advanceSeconds(120);
    // As the chooser's Open Replica leaves it.
    DatabaseMethods::DBClose();
    // The flag and the file must be set before connecting, which is when they are used.
    DatabaseMethods::Replica = true;
    DatabaseMethods::dbFile = file;
    ASSERT_TRUE(DatabaseMethods::DBConnect());
    ASSERT_TRUE(DatabaseMethods::openProject(QStringLiteral("P1")));
    window()->show();
    (*m_ui)->answerFile(file);
    click("BevelButton3");
    EXPECT_EQ((*m_ui)->messages(),
              QStringList{QStringLiteral("Merge complete.\nTasks brought back: 1\nTasks skipped: 0\nTasks added: 0")});
    // The merge has gone back from the replica to the working database. Its row in Merge is found
    // there and marked.
    EXPECT_FALSE(DatabaseMethods::Replica);
    EXPECT_EQ(working().DatabaseFile(), workingFile);
    EXPECT_EQ(one(working(), QStringLiteral("SELECT merged FROM Merge")), QStringLiteral("TRUE"));
    EXPECT_EQ(one(working(), QStringLiteral("SELECT workStep FROM Ardvel")), stored);
}

// One answer to the conflict question, with the work step in plain text that the working database
// must hold afterwards.
struct CloseDuringAnswer {
    const char* name;
    fw::MessageDialogSpec::Button answer;
    const char* stepAfter;
};

// Named in a log as in the test's name.
void PrintTo(const CloseDuringAnswer& c, std::ostream* os) {
    *os << c.name;
}

class ReplicaWindowConflict : public ReplicaWindowTest, public ::testing::WithParamInterface<CloseDuringAnswer> {
protected:
    // Reads the step as plain text, so that it can be compared with the table of answers.
    QString step() {
        const ScopedProgKey key(QStringLiteral("P1"));
        return ProtectedText::Read(one(working(), QStringLiteral("SELECT workStep FROM Ardvel")));
    }
};

// The open project makes the merge close its windows, and the question is asked while they are
// being freed. The merge must survive this and finish as answered.
TEST_P(ReplicaWindowConflict, MainWindowsCloseDuringTheAnswerFreesNothingTheMergeUses) {
    const CloseDuringAnswer& c = GetParam();
    m_clock->advanceSeconds(10);
    // Both saves are timed from here: the field's at 60 seconds and home's at 120. Both sides
    // changed the same text after the replica was made, so the merge has to ask.
    const QDateTime made = fw::Now();
    const QString file = makeReplica(QStringLiteral("P1"));
    {
        fw::Database replica(file);
        ASSERT_TRUE(replica.Connect());
        ASSERT_TRUE(replica.SQLExecute(QStringLiteral("UPDATE Ardvel SET workStep = ?, avDate1 = ?"),
                                       {cipher(QStringLiteral("from the field")), fw::SQLDateTime(made.addSecs(60))}) &&
                    replica.Commit());
    }
    ASSERT_TRUE(working().SQLExecute(QStringLiteral("UPDATE Ardvel SET workStep = ?, avDate1 = ?"),
                                     {cipher(QStringLiteral("at home")), fw::SQLDateTime(made.addSecs(120))}) &&
                working().Commit());
    // Puts both save times in the past before the merge runs.
    m_clock->advanceSeconds(600);
    ASSERT_TRUE(DatabaseMethods::openProject(QStringLiteral("P1")));
    window()->show();
    const QPointer<ReplicaWindow> first = window();
    (*m_ui)->answerFile(file);
    (*m_ui)->answerDialog(c.answer);
    bool goneDuringAnswer = false;
    bool progressShownDuringAnswer = false;
    (*m_ui)->onDialog([&](const fw::MessageDialogSpec&) {
        // A shown dialog turns the event loop: the windows the main window's close let go go now.
        QEventLoop loop;
        // A timer of zero quits the loop as soon as the events already waiting have been handled.
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
        loop.exec();
        // A nested loop does not carry out deletions that were requested outside it, so they are
        // forced here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The window that was clicked must be gone by now, and another one must be on screen to
        // show the progress.
        goneDuringAnswer = first.isNull();
        progressShownDuringAnswer = ReplicaWindow::Existing() && ReplicaWindow::Existing()->isVisible();
    });
    click("BevelButton3");

    EXPECT_TRUE(goneDuringAnswer);
    EXPECT_TRUE(progressShownDuringAnswer);
    // The conflict question and the closing message; the question ends with the task's number and
    // name.
    ASSERT_EQ((*m_ui)->messages().size(), 2) << (*m_ui)->lastMessage().toStdString();
    EXPECT_TRUE((*m_ui)->messages().first().endsWith(QStringLiteral("1 -- Plan")));
    const bool cancelled = c.answer == fw::MessageDialogSpec::Button::Cancel;
    // Cancel keeps nothing of the merge and says so; the project opens again as after any merge.
    EXPECT_EQ((*m_ui)->lastMessage().startsWith(QStringLiteral("Merge complete.")), !cancelled);
    if (cancelled) {
        EXPECT_EQ((*m_ui)->lastMessage(), ReplicaMerge::CancelledMsg());
    }
    EXPECT_EQ(step(), QLatin1String(c.stepAfter));
    // Skip and Cancel both leave home's text, but a skipped task still lets the merge finish and
    // be recorded, while Cancel leaves the replica unmerged.
    EXPECT_EQ(one(working(), QStringLiteral("SELECT merged FROM Merge")),
              cancelled ? QStringLiteral("FALSE") : QStringLiteral("TRUE"));
    // Existing() is asked instead of window(), which would fetch a window through Shared() and
    // could hide that none was left.
    ReplicaWindow* open = ReplicaWindow::Existing();
    ASSERT_TRUE(DatabaseMethods::w);
    EXPECT_FALSE(DatabaseMethods::w->IsClosing());
    ASSERT_TRUE(open);
    EXPECT_TRUE(open->isVisible());
    // The bar is full after a finished merge and back at 0 after a cancelled one.
    EXPECT_EQ(open->Progress()->value(), cancelled ? 0 : 100);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ReplicaWindowConflict,
    ::testing::Values(CloseDuringAnswer{"Merge", fw::MessageDialogSpec::Button::Action, "from the field"},
                      CloseDuringAnswer{"Skip", fw::MessageDialogSpec::Button::Alternate, "at home"},
                      CloseDuringAnswer{"Cancel", fw::MessageDialogSpec::Button::Cancel, "at home"}),
    [](const auto& info) { return std::string(info.param.name); });

// A reviewer is refused, and an empty role may use the tool.
TEST_F(ReplicaWindowTest, PaletteOpensTheWindowOnlyForAdministrators) {
    RegisterReplicaWindows();
    Security::currentRole = QStringLiteral("Reviewer");
    EXPECT_FALSE(PaletteTools::MayUse(PaletteTools::Tool::Replicas, Security::currentRole, QString()));
    Security::currentRole.clear();
    bool shown = false;
    QTimer closer;
    // Closes the window as soon as it is seen, so that a window running its own event loop cannot
    // hold up the test.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* r = qobject_cast<ReplicaWindow*>(w); r && r->isVisible()) {
                shown = true;
                r->close();
            }
    });
    closer.start(10);
    EXPECT_TRUE(PaletteTools::Open(PaletteTools::Tool::Replicas));
    // The window opens once the palette's click has returned to the event loop.
    for (int i = 0; i < 200 && !shown; ++i)
        QTest::qWait(10);
    EXPECT_TRUE(shown);
    // The opener is shared by the whole program, so it is taken out again before other tests run.
    PaletteTools::SetOpener(PaletteTools::Tool::Replicas, {});
}

// A merge closes the palette with the project window while the replica window is open: the window
// must open once the palette's click has returned, or that click goes on in a freed palette.
TEST_F(ReplicaWindowTest, PaletteClosedUnderTheReplicaWindowItOpened) {
    RegisterReplicaWindows();
    // Guarded, because the test waits for the palette to be freed.
    QPointer<ToolBarWindow> palette = ToolBarWindow::Shared();
    palette->show();
    QToolButton* replicas = palette->Control<QToolButton>(QStringLiteral("BevelButton6"));
    // Connected after the palette's own handler, so it runs once that handler has returned.
    bool clickReturned = false, openedAfterClick = false, shown = false;
    QObject::connect(replicas, &QToolButton::clicked, [&] { clickReturned = true; });
    QTimer merge;
    // The first tick that sees the replica window notes whether the click had returned and closes
    // the palette. Later ticks wait until the palette is freed and then close the replica window.
    QObject::connect(&merge, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* r = qobject_cast<ReplicaWindow*>(w); r && r->isVisible()) {
                // Noted only at the first sighting, since the click will have returned by a later
                // tick in either case.
                if (!shown)
                    openedAfterClick = clickReturned;
                shown = true;
                if (palette)
                    palette->close(); // freed by the loop the window runs in
                else
                    r->close();
            }
    });
    merge.start(10);
    // Through the palette's window, as the windowing system delivers a click.
    QTest::mouseClick(palette->windowHandle(), Qt::LeftButton, {}, replicas->mapTo(palette, replicas->rect().center()));
    // Waits up to 300 rounds of 10 milliseconds, until the window has been seen and the palette is
    // gone.
    for (int i = 0; i < 300 && (!shown || palette); ++i)
        QTest::qWait(10);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(openedAfterClick);
    // Null proves that the palette was really freed, not just hidden, while the replica window was
    // open.
    EXPECT_FALSE(palette);
    PaletteTools::SetOpener(PaletteTools::Tool::Replicas, {});
}

} // namespace
