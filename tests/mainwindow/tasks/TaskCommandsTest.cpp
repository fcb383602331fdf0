/*
 * Runs the task commands against a test database with a scripted UI in place of real dialogs, and
 * checks both what the person is shown and what ends up stored. A test queues the answers it wants
 * on `ui`, calls one command, then reads the recorded requests and the tables. A question for
 * which no answer is queued counts as cancelled, so leaving the queue empty is how the cancel
 * paths are reached. Requests pile up from call to call until `ui->clear()`, so a test that counts
 * them or looks at the first one has to clear before the call.
 */
#include "TasksFixture.h"

#include "framework/testing/ScriptedUiServices.h"
#include "mainwindow/TabCaptions.h"
#include "mainwindow/TaskSignOff.h"
#include "mainwindow/tasks/AttachmentCopies.h"
#include "mainwindow/tasks/AttachmentQuestions.h"
#include "mainwindow/tasks/TaskCommands.h"
#include "mainwindow/tasks/WorkStepExport.h"
#include "projects/ExportFileImport.h"

#include <QFile>
#include <QFileInfo>
#include <optional>

namespace {

using Button = fw::MessageDialogSpec::Button;

class TaskCommandsTest : public TasksFixture {
protected:
    void TearDown() override {
        // The copies are reached through a static call and do not belong to the fixture object, so
        // one left by a test would otherwise still be there for the next.
        AttachmentCopies::RemoveAll();
        TasksFixture::TearDown();
    }
    // Reads the task's sign-offs only for the stamp that Read fills in, which SignOff takes as its
    // last argument. Call it right before signing, so that the stamp matches the stored state.
    fw::RowStamp signOffsOf(const Ardvel& task) {
        fw::RowStamp stamp;
        TaskSignOff::Read(&db(), task.avTaskID, &stamp);
        return stamp;
    }
    // The same for tab labels: RenameTabs gets a stamp taken at the moment of the call, with
    // nothing written in between.
    fw::RowStamp tabsShown() {
        fw::RowStamp stamp;
        TabCaptions::Load(&db(), kProject, &stamp);
        return stamp;
    }
    int merges() { return count(QStringLiteral("SELECT count(*) FROM Merge WHERE projectID = ?"), {kProject}); }
    // Gives the project one merge and replica values of 4 and 2, which differ from what a reset
    // leaves, so a reset that did nothing would be noticed. An ASSERT here returns from this
    // helper only; the calling test goes on.
    void addMerge() {
        ASSERT_TRUE(
            db().SQLExecute(QStringLiteral("INSERT INTO Merge (projectID, mergeNumber) VALUES (?, 1)"), {kProject}));
        ASSERT_TRUE(db().SQLExecute(QStringLiteral("UPDATE Projects SET replicaCount = 4, replicaStatus = 2")));
        ASSERT_TRUE(db().Commit());
    }
    // Google Test builds a new fixture object for each test, so answers and requests do not carry
    // over from one test to another.
    fw::ScopedScriptedUi ui;
};

TEST_F(TaskCommandsTest, ResetReplicasAsksTwiceAndCancellingEitherChangesNothing) {
    addMerge();
    // The result is true when the reset was given up and false when it was carried out. Nothing is
    // queued here, so the first question is cancelled and the second is not asked.
    EXPECT_TRUE(TaskCommands::ResetReplicas(&db(), kProject));
    EXPECT_EQ(ui->requests().size(), 1);

    ui->clear();
    // One answer for two questions: the first is accepted, the second finds the queue empty and
    // cancels. The merge row must survive that.
    ui->answerDialog(Button::Action);
    EXPECT_TRUE(TaskCommands::ResetReplicas(&db(), kProject));
    ASSERT_EQ(ui->requests().size(), 2);
    EXPECT_TRUE(ui->requests()[1].text.startsWith(QStringLiteral("This is your SECOND Warning!")));
    EXPECT_EQ(merges(), 1);

    ui->clear();
    ui->answerDialog(Button::Action);
    ui->answerDialog(Button::Action);
    EXPECT_FALSE(TaskCommands::ResetReplicas(&db(), kProject));
    EXPECT_EQ(ui->requests().size(), 2);
    EXPECT_EQ(merges(), 0);
    // The `||` joins both columns as text: a count of 0 and a status of 1 read as "01", where the
    // values set by addMerge would read as "42".
    EXPECT_EQ(
        value(QStringLiteral("SELECT replicaCount || replicaStatus FROM Projects WHERE projectID = ?"), {kProject}),
        QStringLiteral("01"));
}

TEST_F(TaskCommandsTest, ExportCancelledOrDoneSaysSo) {
    // With no file name queued the save dialog is cancelled. The dialog is the first request and
    // the message about it the last.
    TaskCommands::ExportWorkSteps(&db(), kProject);
    EXPECT_EQ(ui->lastMessage(), QStringLiteral("Export Cancelled."));
    ASSERT_EQ(ui->requests().first().kind, QStringLiteral("SaveFile"));
    EXPECT_EQ(ui->requests().first().title, QStringLiteral("Export File Creation"));

    const QString file = path(QStringLiteral("out.avx"));
    ui->answerFile(file);
    TaskCommands::ExportWorkSteps(&db(), kProject);
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_TRUE(ui->lastMessage().contains(QStringLiteral("unencrypted")));

    ui->clear();
    // The folder "missing" has not been created, so opening the file for writing fails after a
    // name was chosen, which is a different outcome from cancelling.
    ui->answerFile(path(QStringLiteral("missing/out.avx")));
    TaskCommands::ExportWorkSteps(&db(), kProject);
    EXPECT_TRUE(ui->lastMessage().startsWith(QStringLiteral("The export file could not be created")));
}

TEST_F(TaskCommandsTest, ImportTellsEachOutcome) {
    storeTask(QStringLiteral("1"), QStringLiteral("One"), 1);
    const QString file = path(QStringLiteral("P1.avx"));
    ui->answerFile(file);
    // The import needs a real export file, so one is written first from the single task stored
    // above.
    TaskCommands::ExportWorkSteps(&db(), kProject);
    ASSERT_TRUE(QFileInfo::exists(file));
    ui->clear();

    TaskCommands::ImportWorkSteps();
    EXPECT_EQ(ui->lastMessage(), QStringLiteral("Import Operation Cancelled."));
    EXPECT_EQ(ui->requests().first().title, QStringLiteral("Select a Ardvels Export File"));

    // The project is still in the database, so its own export file must be turned away by the
    // project ID.
    ui->answerFile(file);
    TaskCommands::ImportWorkSteps();
    EXPECT_EQ(ui->lastMessage(),
              QStringLiteral("A project with this same project ID already exists. Operation aborted."));

    // Only the row in Projects goes, which is enough for the import to accept the ID again. The
    // task row stays behind, so the count below is 2: the one left over and the one imported.
    ASSERT_TRUE(db().SQLExecute(QStringLiteral("DELETE FROM Projects WHERE projectID = 'P1'")) && db().Commit());
    ui->answerFile(file);
    TaskCommands::ImportWorkSteps();
    EXPECT_EQ(ui->lastMessage(), QStringLiteral("Import Complete!"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Ardvel")), 2);
    EXPECT_EQ(Security::progKey, Security::ProgKeyFor(kProject));
}

// Both ways a project of some hundred tasks shows its progress up to the last task, and the end
// says what was done.
TEST_F(TaskCommandsTest, ExportAndImportShowProgressAndEndWithWhatWasDone) {
    for (int i = 1; i <= 300; ++i)
        storeTask(QString::number(i), QStringLiteral("Task %1").arg(i), 1);
    const QString file = path(QStringLiteral("P1.avx"));
    ui->answerFile(file);
    TaskCommands::ExportWorkSteps(&db(), kProject);
    EXPECT_EQ(ui->lastMessage(),
              WorkStepExport::ExportedMsg(300, file) + QLatin1Char('\n') + WorkStepExport::PlainTextNotice());
    EXPECT_TRUE(ui->lastMessage().startsWith(QStringLiteral("Exported 300 tasks to ")));
    ASSERT_GE(ui->progress().size(), 2); // at least one beat during the run, and the end
    EXPECT_EQ(ui->progress().first().caption, QStringLiteral("Exporting the tasks of project P1…"));
    EXPECT_EQ(ui->progress().last().value, 300);
    EXPECT_EQ(ui->progress().last().maximum, 300);
    EXPECT_EQ(ui->progressEnds(), 1);

    ASSERT_TRUE(db().SQLExecute(QStringLiteral("DELETE FROM Projects WHERE projectID = 'P1'")) && db().Commit());
    // The UI still holds the reports of the export, so those of the import are measured from here:
    // at least two more reports, and exactly one more end.
    auto ends = ui->progressEnds();
    auto reports = ui->progress().size();
    ui->answerFile(file);
    TaskCommands::ImportWorkSteps();
    EXPECT_EQ(ui->lastMessage(), QStringLiteral("Import Complete!"));
    ASSERT_GE(ui->progress().size(), reports + 2);
    EXPECT_EQ(ui->progress().last().caption, ExportFileImport::ProgressCaption());
    EXPECT_EQ(ui->progress().last().value, 300);
    EXPECT_EQ(ui->progress().last().maximum, 300);
    EXPECT_EQ(ui->progressEnds(), ends + 1);
}

TEST_F(TaskCommandsTest, AttachmentsNeedASelectedTaskAndOpenThroughTheirCopy) {
    const QString file = path(QStringLiteral("memo.txt"));
    {
        // The inner block closes the file: QFile's destructor flushes it, so the four bytes are on
        // disk before the path is handed to DropAttachment.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("memo");
    }
    // The second argument says whether a task is selected. Without one the file is refused and no
    // row is written, even though a task ID is passed along.
    EXPECT_FALSE(TaskCommands::DropAttachment(&db(), false, file, QStringLiteral("t1"), kProject, {}));
    EXPECT_EQ(ui->lastMessage(),
              QStringLiteral("Please select a node in the task list prior to inserting attachments."));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Attachments")), 0);

    EXPECT_TRUE(TaskCommands::DropAttachment(&db(), true, file, QStringLiteral("t1"), kProject, {}));
    ui->clear();
    TaskCommands::OpenAttachment(&db(), QStringLiteral("memo.txt"), QStringLiteral("t1"));
    ASSERT_EQ(ui->requests().size(), 1);
    EXPECT_EQ(ui->requests()[0].kind, QStringLiteral("LaunchFile"));
    // The text of a LaunchFile request is the path that was to be opened. Reading that file shows
    // that the stored bytes reached the copy.
    QFile copy(ui->requests()[0].text);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("memo"));

    ui->clear();
    // Attachments are looked up by name and task together. "t2" has none called memo.txt, so
    // nothing is launched and nothing is said.
    TaskCommands::OpenAttachment(&db(), QStringLiteral("memo.txt"), QStringLiteral("t2"));
    EXPECT_TRUE(ui->requests().isEmpty());

    // A machine with no program for the file: the person is told, with where the copy is.
    ui->clear();
    ui->launchesSucceed(false);
    TaskCommands::OpenAttachment(&db(), QStringLiteral("memo.txt"), QStringLiteral("t1"));
    // The attempted launch is recorded first and the message second, so the path of the copy is
    // found in request 0.
    ASSERT_EQ(ui->requests().size(), 2);
    EXPECT_EQ(ui->lastMessage(), TaskCommands::NoViewerMsg(QStringLiteral("memo.txt"), ui->requests()[0].text));

    // An edited copy opens as it is, and the person learns that the edits are not stored.
    ui->launchesSucceed(true);
    // The file is still open for reading from above, and QFile refuses to open twice. The path
    // from the first opening still holds, because later openings use the same copy.
    copy.close();
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly | QIODevice::Truncate));
    copy.write("memo, edited");
    copy.close();
    ui->clear();
    TaskCommands::OpenAttachment(&db(), QStringLiteral("memo.txt"), QStringLiteral("t1"));
    // This time the order is reversed: the notice about the edits comes before the launch, so the
    // person reads it before the program appears.
    ASSERT_EQ(ui->requests().size(), 2);
    EXPECT_EQ(ui->requests()[0].text, TaskCommands::EditedCopyMsg(QStringLiteral("memo.txt"), copy.fileName()));
    EXPECT_EQ(ui->requests()[1].text, copy.fileName());
}

TEST_F(TaskCommandsTest, EncryptingRemovesThePlainCopiesFirstAndAsksAboutEditedOnes) {
    // In each case scan.pdf is left alone and memo.txt is edited or not. Take "Cancel": the call
    // returns false and the edited memo.txt stays, but the copy of scan.pdf is gone even so,
    // because an unedited copy can be written again from the database.
    const struct {
        const char* name;
        bool edited;
        std::optional<Button> answer; // none: nothing is asked
        // The expected result of the call, that is, whether encrypting may go ahead.
        bool encrypts;
        // Whether memo.txt's copy is still there afterwards. It is false for "NoneEdited" too,
        // since an unedited copy is removed without a question.
        bool editedKept;
    } cases[] = {
        {"NoneEdited", false, std::nullopt, true, false},
        {"KeepCopies", true, Button::Action, true, true},
        {"DeleteCopies", true, Button::Alternate, true, false},
        {"Cancel", true, Button::Cancel, false, true},
    };
    for (const auto& c : cases) {
        ui->clear();
        QString copies[2];
        for (int i = 0; i < 2; ++i) {
            const QString name = i == 0 ? QStringLiteral("scan.pdf") : QStringLiteral("memo.txt");
            QFile f(path(name));
            // Truncate matters from the second case on, as the same two source files are written
            // again each time.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write("stored") > 0);
            f.close();
            ASSERT_TRUE(AttachmentStore::StoreFile(db(), f.fileName(), QStringLiteral("t1"), kProject).ok());
            copies[i] = AttachmentStore::WriteTemporaryCopy(db(), name, QStringLiteral("t1")).path;
        }
        if (c.edited) {
            // Only the second copy is changed, from "stored" to "stored, edited". The file is
            // closed at the end of the block, before the copies are examined.
            QFile f(copies[1]);
            ASSERT_TRUE(f.open(QIODevice::Append) && f.write(", edited") > 0);
        }
        if (c.answer)
            ui->answerDialog(*c.answer);
        EXPECT_EQ(AttachmentQuestions::RemoveCopiesBeforeEncrypt(db().DatabaseFile()), c.encrypts) << c.name;
        EXPECT_FALSE(QFileInfo::exists(copies[0])) << c.name;
        EXPECT_EQ(QFileInfo::exists(copies[1]), c.editedKept) << c.name;
        ASSERT_EQ(ui->requests().size(), c.answer ? 1 : 0) << c.name;
        if (c.answer) {
            const fw::MessageDialogSpec& q = ui->requests()[0].dialog;
            EXPECT_TRUE(q.message.contains(QDir::toNativeSeparators(copies[1]))) << q.message.toStdString();
            // Pressing Enter without reading must neither delete edits nor start the encryption.
            EXPECT_TRUE(q.cancelIsDefault);
        }
        // A copy kept in one case would still count as edited in the next and bring up a question
        // there.
        AttachmentCopies::RemoveAll();
    }
}

TEST_F(TaskCommandsTest, SignOffSaysWhatRefusesAndSignsOnlyASelectedTask) {
    const ArdvelPtr task = storeTask(QStringLiteral("1"), QStringLiteral("One"), 1);
    EXPECT_EQ(TaskCommands::SignOff(&db(), QStringLiteral("Status : Prepared"), nullptr, {}, {}, {}).kind,
              SignOffStore::Outcome::Kind::Nothing);
    EXPECT_EQ(ui->lastMessage(), QStringLiteral("Please select a task prior to performing sign-off"));
    ui->clear();
    // For this status a missing task is passed over in silence, unlike "Prepared" above, which
    // asks for a selection.
    TaskCommands::SignOff(&db(), QStringLiteral("Status : Reviewed"), nullptr, {}, {}, {});
    EXPECT_TRUE(ui->requests().isEmpty());

    // The fourth argument makes the difference: as "Reviewer" the person may not sign as preparer
    // and is told so. The task stays unsigned, so the same call with an empty value can sign it
    // below.
    const auto reviewer = TaskCommands::SignOff(&db(), QStringLiteral("Status : Prepared"), task.get(),
                                                QStringLiteral("Reviewer"), {}, signOffsOf(*task));
    EXPECT_EQ(reviewer.kind, SignOffStore::Outcome::Kind::Message);
    EXPECT_EQ(ui->lastMessage(), QStringLiteral("You are currently logged into this project as a reviewer."));

    ui->clear();
    const auto prepared =
        TaskCommands::SignOff(&db(), QStringLiteral("Status : Prepared"), task.get(), {}, {}, signOffsOf(*task));
    EXPECT_EQ(prepared.kind, SignOffStore::Outcome::Kind::Signed);
    EXPECT_TRUE(ui->requests().isEmpty());
}

TEST_F(TaskCommandsTest, TabsSayTheyChangeOnlyWhenTheirLabelsWereStored) {
    // One empty label among four refuses the whole set: no message appears and Tabs stays empty,
    // rather than three labels being stored.
    EXPECT_FALSE(TaskCommands::RenameTabs(&db(), kProject, TabCaptionStore::Panel::Top, {"a", "", "c", "d"},
                                          tabsShown(), [] {}));
    EXPECT_TRUE(ui->messages().isEmpty());
    const auto tabs = db().SQLSelect(QStringLiteral("SELECT * FROM Tabs"));
    ASSERT_TRUE(tabs);
    EXPECT_EQ(tabs->RecordCount(), 0);
    ui->clear();
    EXPECT_TRUE(TaskCommands::RenameTabs(&db(), kProject, TabCaptionStore::Panel::Top, {"a", "b", "c", "d"},
                                         tabsShown(), [] {}));
    EXPECT_EQ(ui->lastMessage(),
              QStringLiteral("Tab labels will be changed the next time you open this project file."));
    ui->clear();
    EXPECT_TRUE(TaskCommands::ResetTabs(&db(), kProject));
    EXPECT_EQ(ui->messages().size(), 1);
}

TEST_F(TaskCommandsTest, TaskEditsReportRefusalsAndFailures) {
    const ArdvelPtr parent = storeTask(QStringLiteral("1"), QStringLiteral("One"), 1);
    // No child is stored for this task. The refusal rests on the count of 2 passed by the caller,
    // not on a query.
    EXPECT_FALSE(TaskCommands::DeleteTask(*parent, 2, QStringLiteral("1 One"), false));
    EXPECT_TRUE(ui->lastMessage().startsWith(QStringLiteral("Indirect deletion of child nodes is not allowed!")));

    ui->clear();
    // An empty name counts as nothing to do, so the result is false but no message is shown.
    EXPECT_FALSE(TaskCommands::RenameTask(*parent, QString()));
    EXPECT_TRUE(ui->requests().isEmpty());
    EXPECT_TRUE(TaskCommands::RenameTask(*parent, QStringLiteral("Uno")));

    // Fails one statement after another until the insert itself fails.
    for (int n = 0; n < 12; ++n) {
        ui->clear();
        // The database lets n statements through and then fails; -1 turns this off again. It has
        // to be off before the deletion below, which uses the same connection.
        db().SetFailAfter(n);
        const auto added = TaskCommands::AddTask(TaskPlace::TopLevel(1), kProject, kProject);
        db().SetFailAfter(-1);
        // The add may survive the failure of an early statement. The first round in which it does
        // not ends the test, with exactly one message.
        if (!added.added()) {
            EXPECT_EQ(ui->messages().size(), 1);
            EXPECT_FALSE(ui->lastMessage().isEmpty());
            return;
        }
        // A task added in spite of the failure is removed, so each round starts from the same
        // rows.
        ASSERT_TRUE(TaskEditing::DeleteTask(*added.av, 0).ok());
    }
    ADD_FAILURE() << "no failure reached the insert";
}

} // namespace
