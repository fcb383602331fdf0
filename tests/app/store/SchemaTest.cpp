/*
 * Compares the tables that DatabaseSchema creates or upgrades with layouts written out by hand in
 * kTables. The declared text goes through expected and the real table through tableInfo; both give
 * Columns, which describe turns back into one line, so that a mismatch prints readably. The
 * upgrade tests first build an old file with makeOldFile, then point dbFile at it and connect. The
 * index test at the end uses its own temporary folder and connection instead of the fixture.
 */
#include "StoreFixture.h"
#include "app/security/Security.h"
#include "app/store/DatabaseSchema.h"

using namespace DatabaseMethods;

namespace {

using Columns = QList<QPair<QString, QString>>; // name, declared type

struct TableCase {
    const char* table;
    // The text is split at comma plus space, then at single spaces, so a type must be one word.
    // Order and letter case count: currentUser is declared Varchar, the other text columns
    // VarChar.
    const char* columns; // "name type, name type, ..."
};

// What stored files rely on, written out independently of the statements.
const TableCase kTables[] = {
    {"Assignments", "ass_id integer, projectID VarChar, avTaskID VarChar, endDate VarChar, startDate VarChar, "
                    "loginName VarChar, avReference VarChar, avName VarChar"},
    {"Attachments",
     "att_id integer, projectID VarChar, Description VarChar, Name VarChar, avTaskID VarChar, Attachment Blob"},
    {"Finding", "finding_ID integer, findingCategory VarChar, avTaskID VarChar, projectID VarChar, findingDetail "
                "VarChar, findingReference VarChar, owner VarChar, recommendation VarChar, targetDate Date, "
                "findingDate Date, findingTitle VarChar, avName VarChar"},
    {"FindingCategory", "fc_ID integer, category VarChar, projectID VarChar"},
    {"Note", "note_ID integer, avTaskID VarChar, projectID VarChar, noteCreator VarChar, avName VarChar, noteDate "
             "Timestamp, note VarChar, noteClear Boolean, noteReview Boolean"},
    {"Users", "user_ID integer, address VarChar, userID VarChar, cellPhoneNumber VarChar, certifications VarChar, "
              "email VarChar, fax VarChar, firstName VarChar, lastName VarChar, other VarChar, phoneNumberWork "
              "VarChar, phoneNumberHome VarChar, phoneNumberOther VarChar, chat VarChar, role VarChar, title "
              "VarChar, loginName VarChar, password VarChar"},
    {"Ardvel",
     "av_ID integer, priority integer, endDate VarChar, avDepth integer, avTaskID VarChar, projectID VarChar, "
     "completeDate Timestamp, currentUser Varchar, avName Blob, prepareDate Timestamp, replicaDate Timestamp, "
     "results Blob, results1 Blob, results2 Blob, results3 Blob, reviewDate Timestamp, startDate VarChar, workStep "
     "Blob, workStep1 Blob, workStep2 Blob, workStep3 Blob, avDate Timestamp, avReference VarChar, avDate1 "
     "Timestamp, prepareUser VarChar, reviewUser VarChar, completeUser VarChar, completeStatus Boolean, "
     "workStep3Style Blob, workStep2Style Blob, workStep1Style Blob, workStepStyle Blob, results3Style Blob, "
     "results2Style Blob, results1Style Blob, resultsStyle Blob"},
    {"Projects", "project_ID integer, replicaStatus integer, projectColor Blob, projectEndDate VarChar, "
                 "projectStartDate VarChar, projectID VarChar, projectName VarChar, replicaCount integer"},
    {"Tabs", "tab_ID integer, bottomtab1 VarChar, bottomtab2 VarChar, bottomtab3 VarChar, bottomtab4 VarChar, "
             "toptab1 VarChar, toptab2 VarChar, toptab3 VarChar, toptab4 VarChar, projectID VarChar"},
    {"DBPreferences", "dbPreferences_ID integer, fileLocation VarChar, dbType VarChar, dbHostIP VarChar, dbName "
                      "VarChar, dbLogin VarChar, dbPW Blob, altField VarChar, altField1 VarChar, altField2 VarChar, "
                      "altField3 VarChar, altField4 VarChar"},
    {"Merge", "merge_ID integer, projectID VarChar, mergeNumber integer, merged Boolean, mergeDate VarChar"},
};

// "fc_ID integer, category VarChar" gives the pairs (fc_ID, integer) and (category, VarChar). A
// part without a type gets an empty one through value(), not an index failure.
Columns expected(const char* desc) {
    Columns out;
    for (const QString& part : QString::fromLatin1(desc).split(QStringLiteral(", "))) {
        const QStringList nt = part.split(QLatin1Char(' '));
        out.append({nt.value(0), nt.value(1)});
    }
    return out;
}

Columns tableInfo(fw::Database& db, const QString& table) {
    Columns out;
    auto rs = db.SQLSelect(QStringLiteral("PRAGMA table_info(%1)").arg(table));
    if (!rs)
        return out;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        out.append({rs->Field(QStringLiteral("name")).StringValue(), rs->Field(QStringLiteral("type")).StringValue()});
    return out;
}

QString describe(const Columns& c) {
    QStringList parts;
    for (const auto& [n, t] : c)
        parts << n + QLatin1Char(' ') + t;
    return parts.join(QStringLiteral(", "));
}

class Schema : public StoreFixture {};

TEST_F(Schema, NewDatabaseHasTheElevenTablesAsDeclared) {
    createWorkingDatabase();
    // The loop below finds a table that is missing or wrong; this count finds one that was added
    // to the schema but not to kTables.
    EXPECT_EQ(DatabaseSchema::TableNames().size(), std::size(kTables));
    for (const TableCase& t : kTables) {
        EXPECT_EQ(describe(tableInfo(*DB, QLatin1String(t.table))), describe(expected(t.columns))) << t.table;
        EXPECT_EQ(column(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(t.table))),
                  QStringList{QStringLiteral("0")})
            << t.table;
    }
    EXPECT_EQ(DBName, dbPath());
}

TEST_F(Schema, NoteFlagColumnsExistOnlyOnceAdded) {
    createWorkingDatabase();
    // The declared table already has noteClear and noteReview; clearNote and reviewNote are
    // separate columns with the words the other way round, and must not be taken for them.
    const QStringList before = DB->ColumnNames(QStringLiteral("Note"));
    EXPECT_FALSE(before.contains(QStringLiteral("clearNote")));
    EXPECT_FALSE(before.contains(QStringLiteral("reviewNote")));
    DB->SQLExecute(QStringLiteral("ALTER TABLE Note ADD COLUMN clearNote Boolean"));
    DB->SQLExecute(QStringLiteral("ALTER TABLE Note ADD COLUMN reviewNote Boolean"));
    const QStringList after = DB->ColumnNames(QStringLiteral("Note"));
    // SQLite appends added columns at the end, so everything from the old length on must be
    // exactly the two new names, in the order they were added. A failed ALTER would show here too.
    EXPECT_EQ(after.mid(before.size()), (QStringList{QStringLiteral("clearNote"), QStringLiteral("reviewNote")}));
}

TEST_F(Schema, CreateNeverTouchesAnExistingFile) {
    QFile f(dbPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The content is no database at all, so the refusal must come from the file being there.
    // Comparing the bytes afterwards also catches a file that was opened and emptied before the
    // refusal.
    f.write("not a database, but somebody's file");
    f.close();
    const QByteArray before = fileBytes(dbPath());
    const auto made = CreateDatabase();
    EXPECT_EQ(made.result, CreateResult::FileExists);
    EXPECT_EQ(made.message, QStringLiteral("Database not created"));
    EXPECT_EQ(fileBytes(dbPath()), before);
}

TEST_F(Schema, ATableThatFailsDoesNotHoldBackTheOthers) {
    fw::Database db(dbPath());
    ASSERT_TRUE(db.CreateDatabaseFile());
    // Assignments and its check run; the Attachments statement fails.
    db.SetFailAfter(2);
    // The result is false as soon as one table fails, although the remaining ones are still made.
    EXPECT_FALSE(DatabaseSchema::CreateTables(db));
    db.SetFailAfter(-1);
    ASSERT_TRUE(db.Commit());
    // Reconnecting makes the check read what reached the file.
    db.Close();
    ASSERT_TRUE(db.Connect());
    for (const QString& table : DatabaseSchema::TableNames())
        EXPECT_EQ(db.TableExists(table), table != QLatin1String("Attachments")) << table.toStdString();
}

// A file as older versions made it: no Merge, no replicaCount, with a project in it.
void makeOldFile(const QString& file, bool withReplicaCount) {
    fw::Database old(file);
    ASSERT_TRUE(old.CreateDatabaseFile());
    for (const QString& table : DatabaseSchema::TableNames()) {
        if (table == QLatin1String("Merge"))
            continue;
        // Apart from what is left out here, the old file gets the current statements, so a column
        // added to them later appears in it as well.
        QString sql = DatabaseSchema::CreateTableSQL(table);
        if (table == QLatin1String("Projects") && !withReplicaCount)
            sql = DatabaseSchema::CreateProjectsWithoutReplicaCountSQL();
        ASSERT_TRUE(old.SQLExecute(sql)) << old.ErrorMessage().toStdString();
    }
    // replicaCount is not named, so the same insert fits both forms of Projects.
    ASSERT_TRUE(old.SQLExecute(QStringLiteral("INSERT INTO Projects (projectID, projectName, replicaStatus) VALUES "
                                              "('OLD', 'Old project', 1)")));
    // The caller opens the file through another connection, which would not see uncommitted
    // tables.
    ASSERT_TRUE(old.Commit());
}

TEST_F(Schema, UpgradeAddsMergeAndReplicaCountOnceAndCommits) {
    makeOldFile(dbPath(), false);
    dbFile = dbPath();
    ASSERT_TRUE(DBConnect());
    // Connecting alone does not upgrade; UpgradeAVDB has to be called.
    ASSERT_FALSE(DB->TableExists(QStringLiteral("Merge")));
    EXPECT_TRUE(DatabaseSchema::UpgradeAVDB(*DB));
    DBClose(); // nothing committed by anyone else: the upgrade must hold by itself
    ASSERT_TRUE(DBConnect());

    // The positions in kTables matter here: 10 is Merge and 7 is Projects. A table inserted before
    // them shifts both.
    EXPECT_EQ(describe(tableInfo(*DB, QStringLiteral("Merge"))), describe(expected(kTables[10].columns)));
    EXPECT_EQ(describe(tableInfo(*DB, QStringLiteral("Projects"))), describe(expected(kTables[7].columns)));
    // The project that was there before gets null, not the 0 that AddProject writes, so code
    // reading replicaCount meets both. typeof returns the word "null", which cannot be mistaken
    // for a missing row.
    EXPECT_EQ(column(QStringLiteral("SELECT typeof(replicaCount) FROM Projects")), QStringList{QStringLiteral("null")});

    DBClose();
    // Read while the database is closed, so that the bytes are complete. The second upgrade must
    // find nothing to do and leave the file identical.
    const QByteArray once = fileBytes(dbPath());
    ASSERT_TRUE(DBConnect());
    EXPECT_TRUE(DatabaseSchema::UpgradeAVDB(*DB));
    DBClose();
    EXPECT_EQ(fileBytes(dbPath()), once);
}

TEST_F(Schema, UpgradeOfAFileThatHasReplicaCountAddsOnlyMerge) {
    makeOldFile(dbPath(), true);
    dbFile = dbPath();
    ASSERT_TRUE(DBConnect());
    EXPECT_TRUE(DatabaseSchema::UpgradeAVDB(*DB));
    EXPECT_TRUE(DB->TableExists(QStringLiteral("Merge")));
    // SQLite refuses to add a column that exists, so the upgrade has to look before it alters; its
    // success above and the single column here show that it does.
    EXPECT_EQ(DB->ColumnNames(QStringLiteral("Projects")).count(QStringLiteral("replicaCount")), 1);
}

} // namespace

TEST(SchemaIndexes, LookupIndexesAreMadeOnceAndLeaveTheTablesAsDeclared) {
    // Declared before the database so that it is destroyed after it: the connection goes first,
    // then the folder.
    QTemporaryDir dir;
    fw::Database db(dir.filePath(QStringLiteral("idx.rsd")));
    ASSERT_TRUE(db.CreateDatabaseFile());
    ASSERT_TRUE(DatabaseSchema::CreateTables(db));
    const QStringList before = db.ColumnNames(QStringLiteral("Ardvel"));
    EXPECT_TRUE(DatabaseSchema::EnsureLookupIndexes(db));
    EXPECT_TRUE(DatabaseSchema::EnsureLookupIndexes(db)); // a second time changes nothing
    auto rs = db.SQLSelect(QStringLiteral("select name from sqlite_master where type = 'index' and tbl_name = 'Ardvel' "
                                          "and name like 'Ardvel%Index'"));
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->RecordCount(), 2);
    for (const char* table : {"Note", "Finding", "Attachments", "Assignments"}) {
        // The plan tells whether SQLite would use an index without running the query, so empty
        // tables are enough.
        auto plan = db.SQLSelect(QStringLiteral("explain query plan select * from %1 where avTaskID = ?")
                                     .arg(QLatin1String(table)),
                                 {QStringLiteral("T")});
        ASSERT_TRUE(plan && plan->RecordCount() > 0) << table;
        plan->MoveFirst();
        // Fields count from 1 here: a plan row holds id, parent, an unused number and the detail
        // text, which is the fourth. A full scan would have no "USING INDEX" in it.
        EXPECT_TRUE(plan->IdxField(4).StringValue().contains(QStringLiteral("USING INDEX"))) << table;
    }
    EXPECT_EQ(db.ColumnNames(QStringLiteral("Ardvel")), before);
}
