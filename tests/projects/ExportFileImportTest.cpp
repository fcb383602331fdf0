/*
 * Builds export files, and files that merely resemble them, imports them into the fixture's
 * database and checks both the rows and the message that come out. ExportFileReader decides
 * whether a file has the right shape and which tasks can be taken; ExportFileImport then writes
 * the project and its tasks as one unit, so a failure leaves neither. Imported tasks get new IDs
 * and new references, and their texts are stored enciphered under the imported project's key. That
 * key is global state in Security::progKey, so tests set it before they load tasks back.
 */
#include "ProjectsFixture.h"

#include "app/store/AVMethods.h"
#include "app/store/DatabaseSchema.h"
#include "mainwindow/tasks/TaskDeletion.h"
#include "mainwindow/tasks/WorkStepExport.h"
#include "projects/ExportFileImport.h"
#include "projects/ExportFileReader.h"
#include "replica/ReplicaFile.h"
#include "ui/texts/DialogStrings.h"

#include <QSet>

namespace {

using Status = ExportFileImport::Outcome::Status;

// One task row as the helper below writes it. The project ID is given per task, so a file can also
// hold rows that belong to a project other than its own.
struct PlainTask {
    QString projectID;
    QString reference;
    QString name;
    QString workStep;
    QString workStepStyle;
};

class Import : public ProjectsFixture {
protected:
    // An export file as the main window's export writes it: plain names and texts.
    QString exportFile(const QString& name, const QList<QStringList>& projects, const QList<PlainTask>& tasks,
                       bool withArdvelTable = true) {
        const QString file = path(name);
        fw::Database db(file);
        EXPECT_TRUE(db.CreateDatabaseFile());
        EXPECT_TRUE(db.SQLExecute(DatabaseSchema::CreateProjectsWithoutReplicaCountSQL()));
        // Leaving this table out gives a file that has a project but nowhere to hold tasks.
        if (withArdvelTable) {
            EXPECT_TRUE(db.SQLExecute(DatabaseSchema::CreateTableSQL(QStringLiteral("Ardvel"))));
        }
        for (const QStringList& p : projects) {
            fw::DatabaseRecord r;
            r.Column(QStringLiteral("projectID"), p.value(0));
            r.Column(QStringLiteral("projectName"), p.value(1));
            r.Column(QStringLiteral("projectColor"), p.value(2));
            r.Column(QStringLiteral("projectStartDate"), QStringLiteral("2023-01-01"));
            EXPECT_TRUE(db.InsertRecord(QStringLiteral("Projects"), r));
        }
        for (const PlainTask& t : tasks) {
            fw::DatabaseRecord r;
            // The depth follows from the dots in the reference: "1" gives 1 and "1.1" gives 2.
            // Tests that need a depth that doesn't fit the reference change the row afterwards.
            r.Column(QStringLiteral("avDepth"), QString::number(t.reference.count(QLatin1Char('.')) + 1));
            // A recognizable old ID, so a test can see that the import makes its own. Tasks with
            // the same reference also share this ID.
            r.Column(QStringLiteral("avTaskID"), QStringLiteral("old-id-") + t.reference);
            r.Column(QStringLiteral("projectID"), t.projectID);
            r.Column(QStringLiteral("avReference"), t.reference);
            r.Column(QStringLiteral("avName"), t.name);
            r.Column(QStringLiteral("avDate"), QStringLiteral("2023-02-01 10:00:00"));
            r.Column(QStringLiteral("avDate1"), QStringLiteral("2023-02-02 11:00:00"));
            r.Column(QStringLiteral("workStep"), t.workStep);
            r.Column(QStringLiteral("workStepStyle"), t.workStepStyle);
            // Filled in so that a test can show that the import drops it.
            r.Column(QStringLiteral("priority"), QStringLiteral("3"));
            EXPECT_TRUE(db.InsertRecord(QStringLiteral("Ardvel"), r));
        }
        EXPECT_TRUE(db.Commit());
        // Committed and closed here, so the importer opens a finished file.
        db.Close();
        return file;
    }

    QString standardFile() {
        return exportFile(QStringLiteral("audit.avx"), {{"EXP1", "Exported", "#336699"}},
                          {{"EXP1", "1", "Cash", "Count the till", "style-1"}, {"EXP1", "1.1", "Petty cash", "", ""}});
    }

    // The table name is pasted into the SQL, so pass only fixed names.
    static int count(const QString& table) {
        return column(QStringLiteral("SELECT count(*) FROM ") + table).value(0).toInt();
    }
};

TEST_F(Import, AddsTheProjectAndItsTasksUnderTheProjectsKey) {
    // The open project differs from the imported one, so a task enciphered under the wrong key
    // would show up when it is read back below.
    DatabaseMethods::projectID = QStringLiteral("OPEN");
    const auto outcome = ExportFileImport::ImportFile(standardFile());
    ASSERT_EQ(outcome.status, Status::Imported) << outcome.message.toStdString();
    EXPECT_EQ(outcome.message, QStringLiteral("Import Complete!"));

    EXPECT_EQ(
        column(QStringLiteral("SELECT projectName || '|' || projectColor FROM Projects WHERE projectID = 'EXP1'")),
        QStringList{QStringLiteral("Exported|#336699")});
    // The export's dates and counters are not carried over.
    EXPECT_EQ(column(QStringLiteral("SELECT count(*) FROM Projects WHERE projectStartDate IS NULL AND replicaStatus "
                                    "IS NULL AND replicaCount IS NULL")),
              QStringList{QStringLiteral("1")});

    // An ID is made of the new reference, the project ID and the time of the import. The fixture's
    // clock stands still, which makes the whole text predictable.
    EXPECT_EQ(
        column(QStringLiteral("SELECT avTaskID FROM Ardvel ORDER BY avReference")),
        (QStringList{QStringLiteral("1-EXP1-2024-03-05 09:30:15"), QStringLiteral("1.1-EXP1-2024-03-05 09:30:15")}));
    // The file gives every task priority 3, so an empty priority here means it was dropped and not
    // just missing.
    EXPECT_EQ(column(QStringLiteral("SELECT count(*) FROM Ardvel WHERE priority IS NULL AND prepareDate IS NULL")),
              QStringList{QStringLiteral("2")});
    EXPECT_EQ(column(QStringLiteral("SELECT workStepStyle FROM Ardvel WHERE avReference = '1'")),
              QStringList{QStringLiteral("style-1")});
    EXPECT_EQ(column(QStringLiteral("SELECT avDate || '|' || avDate1 FROM Ardvel WHERE avReference = '1'")),
              QStringList{QStringLiteral("2023-02-01 10:00:00|2023-02-02 11:00:00")});

    // Stored protected, and read back under the imported project's key as the main window reads it.
    Security::progKey = Security::ProgKeyFor(QStringLiteral("EXP1"));
    const auto papers = DatabaseMethods::LoadProjectArdvels(QStringLiteral("EXP1"));
    ASSERT_EQ(papers.size(), 2u);
    EXPECT_EQ(papers[0]->avName, QStringLiteral("Cash"));
    EXPECT_EQ(papers[0]->workStep, QStringLiteral("Count the till"));
    EXPECT_EQ(papers[1]->avName, QStringLiteral("Petty cash"));
    EXPECT_EQ(papers[1]->workStep, QString());
    // The raw column must differ from the name, or the text would have been stored as it came.
    EXPECT_NE(column(QStringLiteral("SELECT avName FROM Ardvel WHERE avReference = '1'")).value(0),
              QStringLiteral("Cash"));
}

TEST_F(Import, LeavesTheKeyOfTheCurrentProject) {
    DatabaseMethods::projectID = QStringLiteral("OPEN");
    // A key that belongs to no project. The import doesn't put this value back but derives the key
    // anew from the current project ID, which is what the last line checks.
    Security::progKey = QStringLiteral("something else");
    ASSERT_EQ(ExportFileImport::ImportFile(standardFile()).status, Status::Imported);
    EXPECT_EQ(Security::progKey, Security::ProgKeyFor(QStringLiteral("OPEN")));
}

TEST_F(Import, TheSameFileTwiceIsRefusedAndWritesNothing) {
    const QString file = standardFile();
    ASSERT_EQ(ExportFileImport::ImportFile(file).status, Status::Imported);
    const QByteArray before = fileBytes(dbPath());
    // A refusal comes before the key is touched, unlike a finished import, which sets it again.
    // The odd value would reveal any change.
    Security::progKey = QStringLiteral("unchanged");

    const auto second = ExportFileImport::ImportFile(file);
    EXPECT_EQ(second.status, Status::ProjectExists);
    EXPECT_EQ(second.message, QStringLiteral("A project with this same project ID already exists. Operation aborted."));
    EXPECT_EQ(count(QStringLiteral("Projects")), 1);
    EXPECT_EQ(count(QStringLiteral("Ardvel")), 2);
    EXPECT_EQ(Security::progKey, QStringLiteral("unchanged"));
    // Comparing the file's bytes also catches writes that the two row counts would miss.
    EXPECT_EQ(fileBytes(dbPath()), before);
}

TEST_F(Import, AnIDThatDiffersOnlyInLetterCaseIsTaken) {
    // The stored ID is in small letters and the file's in capitals. Both count as the same
    // project.
    addProject(QStringLiteral("exp1"));
    EXPECT_EQ(ExportFileImport::ImportFile(standardFile()).status, Status::ProjectExists);
}

TEST_F(Import, FilesThatAreNotExportFilesWriteNothing) {
    QFile text(path(QStringLiteral("notes.txt")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("These are my notes, not a database.\n");
    text.close();
    const QString noProjectRow = exportFile(QStringLiteral("empty.avx"), {}, {});
    const QString noTaskTable =
        exportFile(QStringLiteral("half.avx"), {{"EXP2", "Half", ""}}, {}, /*withArdvelTable=*/false);

    // Four ways to fail: no database at all, no project row, no task table and no file. All get
    // the same status and the same opening of the message, which names the file in the platform's
    // own path style.
    for (const QString& file : {text.fileName(), noProjectRow, noTaskTable, path(QStringLiteral("missing.avx"))}) {
        SCOPED_TRACE(file.toStdString());
        const auto outcome = ExportFileImport::ImportFile(file);
        EXPECT_EQ(outcome.status, Status::NotExportFile);
        EXPECT_TRUE(outcome.message.startsWith(
            QStringLiteral("Database connect error. File selected is not a Ardvels export file. The file ") +
            QDir::toNativeSeparators(file) + QStringLiteral(" holds no work steps")))
            << outcome.message.toStdString();
        EXPECT_EQ(count(QStringLiteral("Projects")), 0);
    }
    // Trying to read a foreign file must not alter it.
    EXPECT_EQ(fileBytes(text.fileName()), QByteArray("These are my notes, not a database.\n"));
}

// Their texts are enciphered already: importing them would encipher them a second time.
TEST_F(Import, OnlyTheExportsShapeIsAnExportFile) {
    addProject(QStringLiteral("WORK1"), QStringLiteral("Working"));
    addTask(QStringLiteral("WORK1"), QStringLiteral("1"), QStringLiteral("Cash"), 1, QStringLiteral("Count"));
    const QString working = path(QStringLiteral("working.avx"));
    // The copy is taken while the project is still in the database, which is emptied further down.
    ASSERT_TRUE(QFile::copy(dbPath(), working));

    const QString replica = path(QStringLiteral("replica.avx"));
    {
        fw::Database db(replica);
        ASSERT_TRUE(db.CreateDatabaseFile());
        ASSERT_TRUE(ReplicaFile::CreateTables(db));
        ASSERT_TRUE(db.SQLExecute(QStringLiteral("INSERT INTO Projects (replicaStatus, projectID, projectName, "
                                                 "replicaNumber) VALUES (2, 'REP1', 'Replica', 1)")));
        ASSERT_TRUE(db.SQLExecute(QStringLiteral("INSERT INTO Ardvel (projectID, avReference, avName) VALUES "
                                                 "('REP1', '1', 'enciphered')")));
        ASSERT_TRUE(db.Commit());
    }

    // Only two tables, but Projects in the working layout.
    const QString workingProjects = path(QStringLiteral("working-projects.avx"));
    {
        fw::Database db(workingProjects);
        ASSERT_TRUE(db.CreateDatabaseFile());
        ASSERT_TRUE(db.SQLExecute(DatabaseSchema::CreateTableSQL(QStringLiteral("Ardvel"))));
        // Both table names match those of an export, so only the columns of Projects can give this
        // file away.
        ASSERT_TRUE(db.SQLExecute(DatabaseSchema::CreateTableSQL(QStringLiteral("Projects"))));
        ASSERT_TRUE(db.SQLExecute(QStringLiteral("INSERT INTO Projects (projectID) VALUES ('WP1')")));
        ASSERT_TRUE(db.Commit());
    }

    const QString exported = path(QStringLiteral("real.avx"));
    // The export reads enciphered texts and writes plain ones, so it needs the key of the project
    // it exports.
    Security::progKey = Security::ProgKeyFor(QStringLiteral("WORK1"));
    ASSERT_TRUE(WorkStepExport::Export(*DatabaseMethods::DB, QStringLiteral("WORK1"), exported).ok());

    // Without this the exported project would still be present, and importing it would end in
    // ProjectExists instead of Imported. The working copy and the export have both been made by
    // now.
    ASSERT_TRUE(DatabaseMethods::DB->SQLExecute(QStringLiteral("DELETE FROM Ardvel")));
    ASSERT_TRUE(DatabaseMethods::DB->SQLExecute(QStringLiteral("DELETE FROM Projects")));
    ASSERT_TRUE(DatabaseMethods::DB->Commit());

    const QString archive = path(QStringLiteral("archive.avx"));
    {
        fw::Database db(archive);
        ASSERT_TRUE(db.CreateDatabaseFile());
        // Here Projects has the same layout as in an export, and it is the other tables that mark
        // the file as an archive.
        for (const QString& table : ReplicaFile::TableNames())
            ASSERT_TRUE(db.SQLExecute(table == QLatin1String("Projects")
                                          ? DatabaseSchema::CreateProjectsWithoutReplicaCountSQL()
                                          : DatabaseSchema::CreateTableSQL(table)));
        ASSERT_TRUE(db.Commit());
    }

    const struct {
        const char* what;
        QString file;
        bool accepted;
        const char* told; // part of the message of a refusal
    } cases[] = {{"working database", working, false, "is an Ardvels working database, not an export file"},
                 {"replica", replica, false, "is an Ardvels replica, not an export file"},
                 {"archive", archive, false, "is an Ardvels archive, not an export file"},
                 {"working layout of Projects", workingProjects, false, "is not a Ardvels export file."},
                 {"export file", exported, true, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray fileBefore = fileBytes(c.file);
        const QByteArray databaseBefore = fileBytes(dbPath());
        // The reader on its own and the import as a whole must agree on every file.
        EXPECT_EQ(ExportFileReader::Read(c.file).has_value(), c.accepted);
        const auto outcome = ExportFileImport::ImportFile(c.file);
        EXPECT_EQ(fileBytes(c.file), fileBefore);
        // The accepted case ends here, as it has no refusal text to look for and does change the
        // database.
        if (c.accepted) {
            EXPECT_EQ(outcome.status, Status::Imported) << outcome.message.toStdString();
            continue;
        }
        EXPECT_EQ(outcome.status, Status::NotExportFile);
        EXPECT_TRUE(outcome.message.contains(QLatin1String(c.told))) << outcome.message.toStdString();
        EXPECT_EQ(fileBytes(dbPath()), databaseBefore);
    }

    // The import has set the key back to the open project's, so it is chosen again. Readable texts
    // then prove that they were enciphered once, not twice.
    Security::progKey = Security::ProgKeyFor(QStringLiteral("WORK1"));
    const auto papers = DatabaseMethods::LoadProjectArdvels(QStringLiteral("WORK1"));
    ASSERT_EQ(papers.size(), 1u);
    EXPECT_EQ(papers[0]->avName, QStringLiteral("Cash"));
    EXPECT_EQ(papers[0]->workStep, QStringLiteral("Count"));
}

TEST_F(Import, AFailureHalfWayLeavesNothing) {
    const QString file =
        exportFile(QStringLiteral("three.avx"), {{"EXP3", "Three", ""}},
                   {{"EXP3", "1", "A", "a", ""}, {"EXP3", "2", "B", "b", ""}, {"EXP3", "3", "C", "c", ""}});
    // The statements of an import: the duplicate select, a commit of what was pending, the project
    // row, the three tasks each after the look-up of its ID, the commit. A failed look-up asks the
    // tables one by one, and the import goes on.
    const struct {
        const char* what;
        int statementsBefore;
    } cases[] = {{"project row", 2}, {"first task", 4}, {"second task", 6}, {"last task", 8}, {"commit", 9}};
    // The count says how many statements succeed first. The select and the commit let the project
    // row fail at 2; its insert and the first look-up make it 4 for the first task, and each
    // further task adds two. After 8 the last task fails, after 9 the closing commit. The odd
    // counts in between would hit a look-up, which doesn't stop the import.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DatabaseMethods::DB->SetFailAfter(c.statementsBefore);
        const auto outcome = ExportFileImport::ImportFile(file);
        // Switched off before the tables are counted, since those queries use statements too.
        DatabaseMethods::DB->SetFailAfter(-1);
        EXPECT_EQ(outcome.status, Status::Failed);
        EXPECT_FALSE(outcome.message.isEmpty());
        EXPECT_EQ(count(QStringLiteral("Projects")), 0);
        EXPECT_EQ(count(QStringLiteral("Ardvel")), 0);
    }
    // The same file now goes in whole, so the failures came from the countdown, and none of them
    // left a project row that would block a new try.
    EXPECT_EQ(ExportFileImport::ImportFile(file).status, Status::Imported);
    EXPECT_EQ(count(QStringLiteral("Ardvel")), 3);
}

// The tasks are read as they are written: rows that break off half-way leave nothing behind.
TEST_F(Import, ATaskTableThatBreaksOffHalfWayWritesNothing) {
    QList<PlainTask> tasks;
    // 200 texts of 400 characters spread the table over many pages, so damage to the last page
    // leaves the earlier rows readable.
    for (int i = 1; i <= 200; ++i)
        tasks.append(
            {"EXP4", QString::number(i), QStringLiteral("Task %1").arg(i), QString(400, QLatin1Char('w')), ""});
    const QString file = exportFile(QStringLiteral("broken.avx"), {{"EXP4", "Broken", ""}}, tasks);
    {
        // The last page holds the last task rows: the first ones read well, then reading fails.
        QFile f(file);
        // ReadWrite keeps the contents. WriteOnly alone would cut the file to nothing on opening.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_GT(f.size(), 8 * 4096);
        ASSERT_TRUE(f.seek(f.size() - 4096));
        f.write(QByteArray(4096, '\xff'));
    }
    // The damage must not show when the file is first checked, or the test would never reach the
    // point where reading the rows fails.
    ASSERT_TRUE(ExportFileReader(file).IsReadable());
    const auto outcome = ExportFileImport::ImportFile(file);
    EXPECT_EQ(outcome.status, Status::NotExportFile);
    EXPECT_EQ(outcome.message, ExportFileReader::RefusalMessage(file));
    EXPECT_EQ(count(QStringLiteral("Projects")), 0);
    EXPECT_EQ(count(QStringLiteral("Ardvel")), 0);
}

TEST_F(Import, OnlyTheRowsOfTheFilesOwnProjectAreTaken) {
    // Both projects have a row of their own here. The first row decides whose file it is, and the
    // other project is dropped together with its task.
    const QString file = exportFile(QStringLiteral("mixed.avx"), {{"EXP4", "Mine", ""}, {"OTHER", "Theirs", ""}},
                                    {{"EXP4", "1", "Mine", "", ""}, {"OTHER", "1", "Theirs", "", ""}});
    const auto contents = ExportFileReader::Read(file);
    ASSERT_TRUE(contents);
    EXPECT_EQ(contents->project.projectID, QStringLiteral("EXP4"));
    ASSERT_EQ(contents->tasks.size(), 1);
    EXPECT_EQ(contents->tasks.first().avName, QStringLiteral("Mine"));

    ASSERT_EQ(ExportFileImport::ImportFile(file).status, Status::Imported);
    EXPECT_EQ(column(QStringLiteral("SELECT projectID FROM Projects")), QStringList{QStringLiteral("EXP4")});
    EXPECT_EQ(column(QStringLiteral("SELECT projectID FROM Ardvel")), QStringList{QStringLiteral("EXP4")});
}

TEST_F(Import, TasksOfAnotherProjectAreNamedInTheEndMessage) {
    const QString file = exportFile(QStringLiteral("six.avx"), {{"EXP6", "Mine", ""}},
                                    {{"EXP6", "1", "Cash", "", ""},
                                     {"OTHER", "2", "Theirs", "", ""},
                                     {"EXP6", "3", "Sales", "", ""},
                                     {"EXP6", "3.1", "Returns", "", ""},
                                     {"OTHER", "5", "Also theirs", "", ""},
                                     {"EXP6", "6", "Stock", "", ""}});
    // Tasks 2 and 5 belong to OTHER, which leaves four of six. The rest close up: 3 becomes 2, its
    // subtask 3.1 becomes 2.1, and 6 becomes 3.
    const auto outcome = ExportFileImport::ImportFile(file);
    EXPECT_EQ(outcome.status, Status::Imported);
    EXPECT_EQ(outcome.message, QStringLiteral("Import Complete!\n4 of 6 tasks were imported. Left out, as the task "
                                              "tree cannot show them: 2 (of project \"OTHER\"), 5 (of project "
                                              "\"OTHER\")."));
    // The rows left out leave no gaps in the numbers.
    EXPECT_EQ(column(QStringLiteral("SELECT avReference FROM Ardvel WHERE projectID = 'EXP6' ORDER BY avReference")),
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("2.1"), QStringLiteral("3")}));
}

// Files the program itself writes from a tree stored out of shape, all imported within one second
// of the clock: each task is its own row, whatever a later write of one of them does.
TEST_F(Import, EveryImportedTaskHasAnIDOfItsOwn) {
    // The new numbers follow the order of the old references, not of the rows. In the second case
    // the three tasks numbered 1 become 1, 2 and 3, and both subtasks 1.1 end up under the last of
    // them as 3.1 and 3.2. In the third, 4.1 has no parent 4, so it joins the subtasks of 1 behind
    // both 1.1 rows, as 1.3, and 5 becomes 2.
    struct Case {
        const char* what;
        QStringList references;
        QStringList stored; // references as imported, in row order
    } cases[] = {
        {"a reference held twice", {"1", "2", "2", "3"}, {"1", "2", "3", "4"}},
        {"three times, with subtasks", {"1", "1", "1.1", "1", "1.1"}, {"1", "2", "3.1", "3", "3.2"}},
        {"out of shape", {"1", "1.1", "4.1", "1.1", "5"}, {"1", "1.1", "1.3", "1.2", "2"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new project ID for each case, as a repeated one would be refused.
        const QString project = QStringLiteral("TW%1").arg(++n);
        QList<PlainTask> tasks;
        // The running number in the name tells apart tasks that share a reference.
        for (const QString& reference : c.references)
            tasks.append({project, reference, QStringLiteral("Task %1").arg(tasks.size()), QString(), QString()});
        ASSERT_EQ(
            ExportFileImport::ImportFile(exportFile(project + QStringLiteral(".avx"), {{project, "Twins", ""}}, tasks))
                .status,
            Status::Imported);
        // Ordered by row number, so the results line up with the order in which the case lists its
        // tasks.
        const QStringList ids =
            column(QStringLiteral("SELECT avTaskID FROM Ardvel WHERE projectID = ? ORDER BY av_ID"), {project});
        ASSERT_EQ(ids.size(), c.references.size());
        // A set drops duplicates, so equal sizes mean that no ID occurs twice. The time part can't
        // keep them apart here, because the clock doesn't move.
        EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), ids.size()) << ids.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(
            column(QStringLiteral("SELECT avReference FROM Ardvel WHERE projectID = ? ORDER BY av_ID"), {project}),
            c.stored);

        // Typing into each task and saving it writes its own row only.
        Security::progKey = Security::ProgKeyFor(project);
        std::vector<ArdvelPtr> papers = DatabaseMethods::LoadProjectArdvels(project);
        ASSERT_EQ(papers.size(), size_t(c.references.size()));
        for (const ArdvelPtr& a : papers) {
            // The text is built from the task's own name, so a save that landed in another task's
            // row would leave a text that doesn't match its name.
            a->workStep = QStringLiteral("typed into ") + a->avName;
            ASSERT_TRUE(DatabaseMethods::saveAV(*a).ok()) << a->avReference.toStdString();
        }
        // Deleting the first leaves every other one whole.
        ASSERT_TRUE(TaskDeletion::Delete(*DatabaseMethods::DB, *papers.front()).ok());
        const std::vector<ArdvelPtr> left = DatabaseMethods::LoadProjectArdvels(project);
        ASSERT_EQ(left.size(), papers.size() - 1);
        for (const ArdvelPtr& a : left)
            EXPECT_EQ(a->workStep, QStringLiteral("typed into ") + a->avName);
        // Back to the open project's key before the next case starts.
        Security::progKey = Security::ProgKeyFor(DatabaseMethods::projectID);
    }
}

TEST_F(Import, TasksTheTreeCannotShowAreNeverImported) {
    // A task table without a column the tree needs: the file is refused as a whole.
    for (const char* dropped : {"avName", "avDepth", "workStep"}) {
        SCOPED_TRACE(dropped);
        const QString file = exportFile(QStringLiteral("%1.avx").arg(QLatin1String(dropped)), {{"EXP6", "Six", ""}},
                                        {{"EXP6", "1", "A", "a", ""}});
        {
            fw::Database db(file);
            ASSERT_TRUE(db.Connect());
            // The table is rebuilt without the column: copy the remaining ones, drop the original,
            // then give the copy its name. The chain stops at the first step that fails, and the
            // error text is added to the test's output.
            QStringList kept = db.ColumnNames(QStringLiteral("Ardvel"));
            kept.removeAll(QLatin1String(dropped));
            ASSERT_TRUE(db.SQLExecute(QStringLiteral("CREATE TABLE Slim AS SELECT %1 FROM Ardvel")
                                          .arg(kept.join(QStringLiteral(", ")))) &&
                        db.SQLExecute(QStringLiteral("DROP TABLE Ardvel")) &&
                        db.SQLExecute(QStringLiteral("ALTER TABLE Slim RENAME TO Ardvel")) && db.Commit())
                << db.ErrorMessage().toStdString();
        }
        const auto outcome = ExportFileImport::ImportFile(file);
        EXPECT_EQ(outcome.status, Status::NotExportFile);
        EXPECT_TRUE(outcome.message.contains(QStringLiteral("lacks the column %1.").arg(QLatin1String(dropped))))
            << outcome.message.toStdString();
        EXPECT_EQ(count(QStringLiteral("Projects")), 0);
        EXPECT_EQ(count(QStringLiteral("Ardvel")), 0);
    }

    // Depths outside 1 to 6, or not numbers: those rows are left out and named.
    const QString file = exportFile(QStringLiteral("depths.avx"), {{"EXP7", "Seven", ""}},
                                    {{"EXP7", "1", "Kept", "", ""},
                                     {"EXP7", "2", "Zero", "", ""},
                                     {"EXP7", "3", "Nine", "", ""},
                                     {"EXP7", "4", "Text", "", ""},
                                     {"EXP7", "1.1.1.1.1.1", "Six deep", "", ""}});
    {
        fw::Database db(file);
        ASSERT_TRUE(db.Connect());
        // The helper derives depths from the references, so these unsuitable ones have to be
        // written in by hand.
        for (const auto& [reference, depth] : {std::pair{"2", "0"}, std::pair{"3", "9"}, std::pair{"4", "deep"}})
            ASSERT_TRUE(db.SQLExecute(QStringLiteral("UPDATE Ardvel SET avDepth = ?1 WHERE avReference = ?2"),
                                      {QString::fromLatin1(depth), QString::fromLatin1(reference)}));
        ASSERT_TRUE(db.Commit());
    }
    const auto outcome = ExportFileImport::ImportFile(file);
    // Bad rows don't spoil the file, unlike a missing column, which refuses it as a whole. The two
    // tasks kept are 1 and 1.1.1.1.1.1, whose five dots give a depth of 6, just within the range.
    EXPECT_EQ(outcome.status, Status::Imported);
    EXPECT_EQ(outcome.message, QStringLiteral("Import Complete!\n2 of 5 tasks were imported. Left out, as the task "
                                              "tree cannot show them: 2 (depth \"0\"), 3 (depth \"9\"), 4 (depth "
                                              "\"deep\")."));
    // The six-deep task has no task above it and shows at the top level: it is stored numbered so.
    EXPECT_EQ(column(QStringLiteral("SELECT avReference || ':' || avDepth FROM Ardvel ORDER BY avReference")),
              (QStringList{QStringLiteral("1:1"), QStringLiteral("2:1")}));
}

// Such a text would hold the editors for minutes; the other tasks of the file still come in.
TEST_F(Import, TasksWithANameOrTextOverTheLimitAreLeftOutAndNamed) {
    // The exact limit and one character more, so the checks fall on either side of the boundary.
    const QString atLimit(AVMethods::kTextLimit, QLatin1Char('y'));
    const QString overLimit = atLimit + QLatin1Char('x');
    // Counted as the editors count: the characters shown, not the markup around them.
    const auto styled = [](const QString& text) {
        // Splitting the text into two runs makes the saved form carry markup and so grow longer
        // than the characters it shows. At the limit it must still be accepted.
        StyledText t;
        t.AppendStyleRun({text.left(10), {}, 0, true});
        t.AppendStyleRun({text.mid(10)});
        return AVMethods::SaveStyledText(t);
    };
    const QString file = exportFile(QStringLiteral("long.avx"), {{"EXP8", "Eight", ""}},
                                    {{"EXP8", "1", "Cash", "Count", ""},
                                     {"EXP8", "2", "Dump", overLimit, ""},
                                     {"EXP8", "3", "Sales", atLimit, ""},
                                     {"EXP8", "4", "Stock", "", ""},
                                     {"EXP8", "5", overLimit, "", ""},
                                     {"EXP8", "6", "Styled", styled(atLimit), ""},
                                     {"EXP8", "7", "Bold", styled(overLimit), ""}});
    {
        fw::Database db(file);
        ASSERT_TRUE(db.Connect());
        // The helper doesn't fill this column. It shows that the limit also covers texts other
        // than the name and the work step.
        ASSERT_TRUE(db.SQLExecute(QStringLiteral("UPDATE Ardvel SET results3 = ?1 WHERE avReference = '4'"),
                                  {QString(300000, QLatin1Char('z'))}));
        ASSERT_TRUE(db.Commit());
    }
    const auto outcome = ExportFileImport::ImportFile(file);
    EXPECT_EQ(outcome.status, Status::Imported);
    // Kept are 1, 3 and 6. Each task left out is listed with the field that is too long and its
    // length; task 5 appears without its name, because the name itself is the long text.
    EXPECT_EQ(outcome.message,
              QStringLiteral("Import Complete!\n3 of 7 tasks were imported. Left out, as a name or text is longer than "
                             "the 250,000 characters the program shows: 2 \"Dump\" (Work Step: 250,001 characters), 4 "
                             "\"Stock\" (Other: 300,000 characters), 5 (name: 250,001 characters), 7 \"Bold\" (Work "
                             "Step: 250,001 characters)."));
    // Numbered without the gaps of the rows left out.
    EXPECT_EQ(column(QStringLiteral("SELECT avReference FROM Ardvel ORDER BY avReference")),
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    Security::progKey = Security::ProgKeyFor(QStringLiteral("EXP8"));
    const auto papers = DatabaseMethods::LoadProjectArdvels(QStringLiteral("EXP8"));
    ASSERT_EQ(papers.size(), 3u);
    // The former task 3 is now second, and its text of exactly the limit comes back uncut.
    EXPECT_EQ(papers[1]->workStep, atLimit);
}

TEST_F(Import, AProjectRowWithoutTasksIsImportedAlone) {
    // An empty task table is fine as long as there is a project row. A file without the table, or
    // without a project row, is refused.
    const QString file = exportFile(QStringLiteral("bare.avx"), {{"EXP5", "Bare", ""}}, {});
    EXPECT_EQ(ExportFileImport::ImportFile(file).status, Status::Imported);
    EXPECT_EQ(count(QStringLiteral("Projects")), 1);
    EXPECT_EQ(count(QStringLiteral("Ardvel")), 0);
}

} // namespace
