/*
 * Exports project P1 from a working database to a file, imports that file into a second database,
 * and checks both halves through SQL on the results. SetUp stores three tasks and picks the export
 * path, and exportProject writes the file. otherDatabase then puts a new database with project Q1
 * into DatabaseMethods::DB, because the import is given only a file name and takes its target from
 * there. Security::progKey is shared state, so several tests compare it before and after an
 * operation. Failures are provoked with SetFailAfter, at a later point in each round until the
 * operation succeeds.
 */
#include "TasksFixture.h"

#include "app/store/DatabaseSchema.h"
#include "app/store/ProtectedText.h"
#include "mainwindow/tasks/ProgKeyScope.h"
#include "mainwindow/tasks/WorkStepExport.h"
#include "projects/ExportFileImport.h"
#include "tests/support/LargeProject.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kComplete = QStringLiteral("Import Complete!");
// Compared as the start of the message only, since the refusal also names the file.
const QString kNotExport = QStringLiteral("Database connect error. File selected is not a Ardvels export file.");
const QString kExists = QStringLiteral("A project with this same project ID already exists. Operation aborted.");

// Starts with tasks 1, 1.1 and 2 in project P1; the row counts of 3 in the tests below come from
// these.
class WorkStepTransferTest : public TasksFixture {
protected:
    void SetUp() override {
        TasksFixture::SetUp();
        planning = storeTask(QStringLiteral("1"), QStringLiteral("Planning"), 1);
        storeTask(QStringLiteral("1.1"), QStringLiteral("Scope"), 2);
        storeTask(QStringLiteral("2"), QStringLiteral("Fieldwork"), 1);
        // Only task 1 gets values in these columns, so one export shows both filled and unfilled
        // ones.
        ASSERT_TRUE(db().SQLExecute(QStringLiteral("UPDATE Ardvel SET priority = 3, endDate = '2024-05-01', reviewDate "
                                                   "= '2024-02-02 10:00:00', reviewUser = 'bob' WHERE avTaskID = ?"),
                                    {planning->avTaskID}));
        ASSERT_TRUE(db().Commit());
        exportFile = path(WorkStepExport::SuggestedFileName(kProject));
    }

    void exportProject() {
        const StoreResult exported = WorkStepExport::Export(db(), kProject, exportFile);
        ASSERT_TRUE(exported.ok()) << exported.message.toStdString();
    }

    // Another working database becomes the open one, with project Q1 open in it.
    fw::Database* otherDatabase() {
        auto other = std::make_unique<fw::Database>(path(QStringLiteral("Other.rsd")));
        EXPECT_TRUE(other->CreateDatabaseFile());
        EXPECT_TRUE(DatabaseSchema::CreateTables(*other));
        EXPECT_TRUE(
            other->SQLExecute(QStringLiteral("INSERT INTO Projects (projectID, projectName) VALUES ('Q1', 'q')")));
        EXPECT_TRUE(other->Commit());
        // The first database is kept alive in m_working instead of being destroyed when the new
        // one takes its place.
        m_working = std::move(DatabaseMethods::DB);
        DatabaseMethods::DB = std::move(other);
        DatabaseMethods::projectID = QStringLiteral("Q1");
        // Q1's key differs from P1's, so a test can tell whether an import of P1 put the former
        // key back.
        Security::progKey = Security::ProgKeyFor(QStringLiteral("Q1"));
        // The caller only borrows this pointer: DatabaseMethods::DB owns the database until
        // TearDown resets it.
        return DatabaseMethods::DB.get();
    }

    static ExportFileImport::Outcome import(const QString& file) { return ExportFileImport::ImportFile(file); }

    // Like the fixture's value(), but on a given database, so that it can also read an export
    // file.
    static QString single(fw::Database& d, const QString& sql, const QVariantList& params = {}) {
        auto rs = d.SQLSelect(sql, params);
        if (!rs || rs->RecordCount() == 0)
            return QStringLiteral("<no row>");
        rs->MoveFirst();
        return rs->IdxField(1).StringValue();
    }

    ArdvelPtr planning;
    QString exportFile;
    std::unique_ptr<fw::Database> m_working;
};

using Imported = ExportFileImport::Outcome::Status;

TEST_F(WorkStepTransferTest, TheFileHoldsExactlyArdvelAndProjectsWithPlainTexts) {
    exportProject();
    fw::Database file(exportFile);
    ASSERT_TRUE(file.Connect()) << file.ErrorMessage().toStdString();
    // sqlite_master lists indexes as well as tables, so this also rules out any index in the file.
    // The inner SELECT sorts the names before they are joined.
    EXPECT_EQ(single(file, QStringLiteral("SELECT group_concat(name) FROM (SELECT name FROM sqlite_master ORDER BY "
                                          "name)")),
              QStringLiteral("Ardvel,Projects"));
    EXPECT_EQ(file.ColumnNames(QStringLiteral("Ardvel")), db().ColumnNames(QStringLiteral("Ardvel")));
    EXPECT_EQ(file.ColumnNames(QStringLiteral("Projects")),
              (QStringList{"project_ID", "replicaStatus", "projectColor", "projectEndDate", "projectStartDate",
                           "projectID", "projectName"}));

    EXPECT_EQ(single(file, QStringLiteral("SELECT replicaStatus || '|' || projectID || '|' || projectName FROM "
                                          "Projects")),
              QStringLiteral("2|P1|P1 name"));
    EXPECT_EQ(single(file, QStringLiteral("SELECT count(*) FROM Ardvel")), QStringLiteral("3"));
    // One distinct value means that all three tasks carry the same time, which is that of the
    // fixed clock.
    EXPECT_EQ(single(file, QStringLiteral("SELECT count(DISTINCT replicaDate) || ' ' || min(replicaDate) FROM Ardvel")),
              QStringLiteral("1 2024-03-05 09:30:15"));
    // typeof is needed here because a blob and a text with the same bytes would look alike once
    // joined.
    EXPECT_EQ(single(file, QStringLiteral("SELECT typeof(avName) || ' ' || avName || ' ' || typeof(workStep) || ' ' || "
                                          "workStep FROM Ardvel WHERE avReference = '1'")),
              QStringLiteral("blob Planning blob Step of Planning"));
    // storeTask leaves results3 unset. It must arrive as a blob of length 0; a NULL would turn the
    // whole expression into NULL.
    EXPECT_EQ(single(file, QStringLiteral("SELECT typeof(results3) || length(results3) FROM Ardvel WHERE avReference "
                                          "= '1'")),
              QStringLiteral("blob0"));
    // Written only when not NULL, and present columns as the empty text.
    EXPECT_EQ(single(file, QStringLiteral("SELECT priority || endDate || reviewDate || reviewUser FROM Ardvel WHERE "
                                          "avReference = '1'")),
              QStringLiteral("32024-05-012024-02-02 10:00:00bob"));
    // Task 2 never got these values: the first three stay NULL, while reviewUser comes out as the
    // empty text.
    EXPECT_EQ(single(file, QStringLiteral("SELECT count(*) FROM Ardvel WHERE avReference = '2' AND priority IS NULL "
                                          "AND endDate IS NULL AND reviewDate IS NULL AND reviewUser = ''")),
              QStringLiteral("1"));
    EXPECT_EQ(single(file, QStringLiteral("SELECT workStep1Style FROM Ardvel WHERE avReference = '1.1'")),
              QStringLiteral("style-1"));

    // The texts in the file are readable without a key, so group and others must have neither read
    // nor write permission.
    const QFile::Permissions p = QFileInfo(exportFile).permissions();
    EXPECT_FALSE(p & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));
}

// Tasks made out of order stand in the file in the tree's order, numbers compared as numbers.
TEST_F(WorkStepTransferTest, TheFileHoldsTheTasksInTheTreesOrder) {
    // The depth is the number of dots plus one: "10" gets 1 and "1.10" gets 2. Compared as text,
    // "1.10" would come before "1.2" and "10" before "2".
    for (const char* reference : {"10", "1.10", "1.2", "9"})
        storeTask(QLatin1String(reference), QStringLiteral("Later"), int(QString(reference).count('.')) + 1);
    exportProject();
    fw::Database file(exportFile);
    ASSERT_TRUE(file.Connect());
    // There is no ORDER BY, so the result shows the order in which the file itself yields its
    // rows.
    EXPECT_EQ(single(file, QStringLiteral("SELECT group_concat(avReference, ' ') FROM Ardvel")),
              QStringLiteral("1 1.1 1.2 1.10 2 9 10"));
}

TEST_F(WorkStepTransferTest, AnExportFromAnEncryptedDatabaseOpensWithoutAKey) {
    // Only the working database gets a key. The file is then opened with the same plain Connect as
    // in the other tests.
    ASSERT_TRUE(db().Encrypt(QStringLiteral("s3cret")));
    exportProject();
    fw::Database file(exportFile);
    ASSERT_TRUE(file.Connect());
    EXPECT_EQ(single(file, QStringLiteral("SELECT avName FROM Ardvel WHERE avReference = '2'")),
              QStringLiteral("Fieldwork"));
}

TEST_F(WorkStepTransferTest, AFileStandingThereIsReplacedNotAppendedTo) {
    {
        // The inner block ends the life of the QFile, which closes it and writes its bytes out
        // before the export starts.
        QFile junk(exportFile);
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        junk.write("not a database");
    }
    // The first export meets a file that is no database, the second a complete export. Appending
    // would leave 6 tasks and 2 projects instead of 3 and 1.
    exportProject();
    exportProject();
    fw::Database file(exportFile);
    ASSERT_TRUE(file.Connect());
    EXPECT_EQ(single(file, QStringLiteral("SELECT count(*) FROM Ardvel")), QStringLiteral("3"));
    EXPECT_EQ(single(file, QStringLiteral("SELECT count(*) FROM Projects")), QStringLiteral("1"));
}

TEST_F(WorkStepTransferTest, AnExportThatCannotBeMadeSaysWhyAndKeepsTheKey) {
    // This key belongs to neither P1 nor Q1, so finding it unchanged at the end shows that a
    // failed export leaves the caller's key in place.
    Security::progKey = Security::ProgKeyFor(QStringLiteral("Other"));
    // The parent folders don't exist, so no file can be created at this path.
    const StoreResult failed = WorkStepExport::Export(db(), kProject, path(QStringLiteral("no/such/folder/x.avx")));
    EXPECT_FALSE(failed.ok());
    EXPECT_FALSE(failed.message.isEmpty());
    EXPECT_EQ(Security::progKey, Security::ProgKeyFor(QStringLiteral("Other")));
}

// The tasks are read while the file is written: a read that fails anywhere leaves no file.
TEST_F(WorkStepTransferTest, AFailedReadLeavesNoFileAndSaysWhy) {
    bool failedOnce = false;
    // Each round lets the failure strike one step later, until an export gets through. The bound
    // of 10 only stops the loop if none ever does.
    for (int n = 0; n < 10; ++n) {
        db().SetFailAfter(n);
        const StoreResult exported = WorkStepExport::Export(db(), kProject, exportFile);
        // Switches the failure off again before anything else uses the database.
        db().SetFailAfter(-1);
        if (exported.ok())
            break;
        failedOnce = true;
        EXPECT_FALSE(exported.message.isEmpty()) << n;
        EXPECT_FALSE(QFileInfo::exists(exportFile)) << n;
        // Hidden entries are listed too, so a leftover working file with TasksExport in its name
        // would be found even if the final name was never taken.
        EXPECT_EQ(QDir(QFileInfo(exportFile).absolutePath())
                      .entryList(QDir::Hidden | QDir::AllEntries | QDir::NoDotAndDotDot)
                      .filter(QStringLiteral("TasksExport")),
                  QStringList())
            << n;
    }
    // Without this, an export that succeeded in the first round would pass with none of the
    // failure checks run.
    EXPECT_TRUE(failedOnce);
    // A failed round leaves no file, so its presence shows that the loop ended with a success and
    // not by running out of rounds.
    EXPECT_TRUE(QFileInfo::exists(exportFile));
}

// A project's texts are never held whole: the export and the import hold a task at a time.
TEST_F(WorkStepTransferTest, ExportAndImportHoldOneTaskAtATime) {
    constexpr int kTasks = 1000;
    const QString text(16000, QLatin1Char('x'));
    // The text is stored in its protected form while P1's key is the current one, and bound as
    // bytes rather than as a string.
    ASSERT_TRUE(db().SQLExecute(QStringLiteral("UPDATE Ardvel SET workStep = ? WHERE avTaskID = ?"),
                                {ProtectedText::Store(text).toLatin1(), planning->avTaskID}));
    // Adds 1000 copies to the three tasks, which is why the count after the import is kTasks + 3.
    ASSERT_TRUE(CopyTaskRows(db(), planning->avTaskID, kTasks));
    // Held whole, the texts alone would be this much.
    const qint64 whole = qint64(kTasks) * text.size();
    {
        HeapPeak heap;
        exportProject();
        // A peak taken from a few samples would prove little, so at least one sample per copied
        // task is required.
        EXPECT_GE(heap.Samples(), kTasks);
        // The whole is 1000 * 16000 = 16,000,000, so the peak has to stay below 5,333,333.
        // Counting one byte per character is cautious, as a QString uses two.
        EXPECT_LT(heap.Peak(), whole / 3) << heap.Peak();
    }
    // Set up between the two measured blocks, so that creating the database counts towards neither
    // peak.
    fw::Database* other = otherDatabase();
    {
        HeapPeak heap;
        EXPECT_EQ(import(exportFile).status, Imported::Imported);
        EXPECT_GE(heap.Samples(), kTasks);
        EXPECT_LT(heap.Peak(), whole / 3) << heap.Peak();
    }
    EXPECT_EQ(single(*other, QStringLiteral("SELECT count(*) FROM Ardvel")), QString::number(kTasks + 3));
}

// Follows one project through the whole transfer: what is carried over, what is made anew and what
// is dropped.
TEST_F(WorkStepTransferTest, ImportMakesANewProjectEncipheredUnderItsOwnKey) {
    exportProject();
    fw::Database* other = otherDatabase();
    const auto imported = import(exportFile);
    ASSERT_EQ(imported.status, Imported::Imported) << imported.message.toStdString();
    EXPECT_EQ(imported.message, kComplete);
    // The import needs P1's key for the texts, yet Q1 is still the open project, so its key must
    // be back.
    EXPECT_EQ(Security::progKey, Security::ProgKeyFor(QStringLiteral("Q1")));

    EXPECT_EQ(single(*other, QStringLiteral("SELECT projectName FROM Projects WHERE projectID = 'P1'")),
              QStringLiteral("P1 name"));
    EXPECT_EQ(single(*other, QStringLiteral("SELECT count(*) FROM Ardvel WHERE projectID = 'P1'")),
              QStringLiteral("3"));
    const QString storedName = single(*other, QStringLiteral("SELECT avName FROM Ardvel WHERE avReference = '1'"));
    const QString storedStep = single(*other, QStringLiteral("SELECT workStep FROM Ardvel WHERE avReference = '1'"));
    EXPECT_NE(storedName, QStringLiteral("Planning"));
    {
        // P1's key applies only inside these braces. Afterwards Q1's key is in force again, and
        // the same stored name no longer reads as "Planning".
        const ProgKeyScope key(QStringLiteral("P1"), QStringLiteral("Q1"));
        EXPECT_EQ(ProtectedText::Read(storedName), QStringLiteral("Planning"));
        EXPECT_EQ(ProtectedText::Read(storedStep), QStringLiteral("Step of Planning"));
    }
    EXPECT_NE(ProtectedText::Read(storedName), QStringLiteral("Planning"));
    // The ID is rebuilt with the time of the import: storeTask had used 2024-01-01 08:00:00, and
    // the fixed clock says 2024-03-05 09:30:15.
    EXPECT_EQ(single(*other, QStringLiteral("SELECT avTaskID FROM Ardvel WHERE avReference = '1'")),
              QStringLiteral("1-P1-2024-03-05 09:30:15"));
    EXPECT_EQ(single(*other, QStringLiteral("SELECT avDepth || ' ' || workStep1Style FROM Ardvel WHERE avReference = "
                                            "'1.1'")),
              QStringLiteral("2 style-1"));
    // Task 1 has the first four values in the file and all tasks have a replicaDate, yet none of
    // the five reaches the new rows.
    EXPECT_EQ(single(*other, QStringLiteral("SELECT count(*) FROM Ardvel WHERE priority IS NULL AND endDate IS NULL "
                                            "AND reviewDate IS NULL AND reviewUser IS NULL AND replicaDate IS NULL")),
              QStringLiteral("3"));
}

TEST_F(WorkStepTransferTest, ImportingTwiceIsRefusedAndWritesNothing) {
    exportProject();
    fw::Database* other = otherDatabase();
    ASSERT_EQ(import(exportFile).status, Imported::Imported);
    const auto again = import(exportFile);
    EXPECT_EQ(again.status, Imported::ProjectExists);
    EXPECT_EQ(again.message, kExists);
    // Two projects are Q1 and the P1 of the first import; the second import adds neither a project
    // nor tasks.
    EXPECT_EQ(single(*other, QStringLiteral("SELECT count(*) FROM Projects")), QStringLiteral("2"));
    EXPECT_EQ(single(*other, QStringLiteral("SELECT count(*) FROM Ardvel")), QStringLiteral("3"));
    EXPECT_EQ(Security::progKey, Security::ProgKeyFor(QStringLiteral("Q1")));
}

TEST_F(WorkStepTransferTest, AnyFileButAnExportFileIsRefused) {
    const QString junk = path(QStringLiteral("junk.avx"));
    const QString empty = path(QStringLiteral("empty.avx"));
    {
        QFile j(junk);
        ASSERT_TRUE(j.open(QIODevice::WriteOnly));
        // 4096 equal bytes can't be a database, as they lack the SQLite header.
        j.write(QByteArray(4096, 'x'));
        QFile e(empty);
        // Opening for writing is enough to create a file of 0 bytes. SQLite accepts such a file as
        // an empty database, so the refusal can't rest on a failed open alone.
        ASSERT_TRUE(e.open(QIODevice::WriteOnly));
    }
    fw::Database* other = otherDatabase();
    // The third path was never created, so a missing file has to give the same kind of refusal.
    for (const QString& file : {junk, empty, path(QStringLiteral("missing.avx"))}) {
        const auto refused = import(file);
        EXPECT_TRUE(refused.message.startsWith(kNotExport)) << refused.message.toStdString();
        EXPECT_TRUE(refused.message.contains(QDir::toNativeSeparators(file))) << refused.message.toStdString();
        EXPECT_EQ(Security::progKey, Security::ProgKeyFor(QStringLiteral("Q1")));
    }
    // The one project left is Q1, which otherDatabase inserted.
    EXPECT_EQ(single(*other, QStringLiteral("SELECT count(*) FROM Projects")), QStringLiteral("1"));
}

TEST_F(WorkStepTransferTest, AFailedImportRollsBackEverythingAndRestoresTheKey) {
    exportProject();
    fw::Database* other = otherDatabase();
    bool failedOnce = false;
    // Moves the failure through the import step by step, as in the export test above, with a
    // higher bound of 40 rounds.
    for (int n = 0; n < 40; ++n) {
        other->SetFailAfter(n);
        const auto imported = import(exportFile);
        other->SetFailAfter(-1);
        // Checked before the break, so it covers the successful round as well as the failed ones.
        EXPECT_EQ(Security::progKey, Security::ProgKeyFor(QStringLiteral("Q1"))) << n;
        if (imported.status == Imported::Imported)
            break;
        failedOnce = true;
        EXPECT_FALSE(imported.message.isEmpty()) << n;
        // Project row and tasks must vanish together: a project left behind would make the next
        // round end in ProjectExists.
        EXPECT_EQ(single(*other, QStringLiteral("SELECT count(*) FROM Projects WHERE projectID = 'P1'")),
                  QStringLiteral("0"))
            << n;
        EXPECT_EQ(single(*other, QStringLiteral("SELECT count(*) FROM Ardvel")), QStringLiteral("0")) << n;
    }
    EXPECT_TRUE(failedOnce);
    // Exactly 3 shows both that a round succeeded in the end and that the failed rounds before it
    // left no tasks behind.
    EXPECT_EQ(single(*other, QStringLiteral("SELECT count(*) FROM Ardvel")), QStringLiteral("3"));
}

TEST_F(WorkStepTransferTest, AProjectIDThatDiffersOnlyInLetterCaseIsTaken) {
    exportProject();
    fw::Database* other = otherDatabase();
    // The file holds P1, so a comparison that heeds letter case would let it in beside p1.
    ASSERT_TRUE(other->SQLExecute(QStringLiteral("INSERT INTO Projects (projectID) VALUES ('p1')")));
    ASSERT_TRUE(other->Commit());
    EXPECT_EQ(import(exportFile).message, kExists);
}

} // namespace
