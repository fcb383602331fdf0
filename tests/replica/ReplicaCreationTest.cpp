/*
 * Checks what creating a replica puts in the new file and what it changes in the working database.
 * The tests share one set of rows, two projects with tasks, child rows and two users, and most
 * then make a replica, open its file as a second database and compare query results as text. The
 * parameterised suites derive from the same class and so run on the same rows: one starts from a
 * plain or an encrypted working database, the other arms a failure at a numbered statement. The
 * clock moves only when a helper or test moves it, so dates can be compared exactly.
 */
#include "ReplicaFixture.h"

#include "app/store/ProtectedText.h"
#include "app/store/ScopedProgKey.h"
#include "app/store/avEncryptDecrypt.h"
#include "framework/Text.h"
#include "replica/ReplicaCreation.h"
#include "replica/ReplicaFile.h"
#include "replica/ReplicaMerge.h"
#include "tests/support/LargeProject.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <utility>

namespace {

// P2 is there to be left out: its rows sit beside those of P1 in the same tables, so a copy that
// forgot the project filter shows a foreign projectID or a row too many. The second task's text
// has an apostrophe and a line break, which would upset SQL built from quoted values.
class ReplicaCreationTest : public ReplicaFixture {
protected:
    // The base SetUp has to run first, since the helpers write through working(), which
    // dereferences the database created there.
    void SetUp() override {
        ReplicaFixture::SetUp();
        addProject(QStringLiteral("P1"), QStringLiteral("First"));
        addProject(QStringLiteral("P2"), QStringLiteral("Second"));
        t1 = addTask(QStringLiteral("P1"), QStringLiteral("1"), QStringLiteral("Plan"));
        t2 = addTask(QStringLiteral("P1"), QStringLiteral("1.1"), QStringLiteral("Do"), QStringLiteral("it's\nfine"));
        other = addTask(QStringLiteral("P2"), QStringLiteral("1"), QStringLiteral("Elsewhere"));
        addChildRows(QStringLiteral("P1"), t1, QStringLiteral("a"));
        addChildRows(QStringLiteral("P2"), other, QStringLiteral("b"));
        addUser(QStringLiteral("ann"));
        addUser(QStringLiteral("bob"), QStringLiteral("Reviewer"));
    }

    // The avTaskIDs as addTask returned them; they are not known until the tasks exist, so the
    // tests build their expected rows from these.
    QString t1, t2, other;
};

TEST_F(ReplicaCreationTest, FileHoldsTheNineDeclaredTablesAndItsBaseline) {
    fw::Database replica(makeReplica(QStringLiteral("P1")));
    ASSERT_TRUE(replica.Connect());
    // Ordering by rowid lists the tables as they were created, so this fixes the exact set and
    // also that the baseline table comes last.
    EXPECT_EQ(rows(replica, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid")),
              ReplicaFile::TableNames() + QStringList{QStringLiteral("ReplicaBaseline")});
    // mid(12) drops just the words "create table" (6 + 1 + 5 characters), which SQLite stores in
    // capitals; the rest must match letter for letter.
    for (const QString& table : ReplicaFile::TableNames())
        // The engine keeps the statement as written but for its first two words.
        EXPECT_EQ(one(replica, QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?"), {table}).mid(12),
                  ReplicaFile::CreateTableSQL(table).mid(12))
            << table.toStdString();
    EXPECT_EQ(ReplicaFile::CreateTableSQL(QStringLiteral("Projects")),
              QStringLiteral("create table Projects (project_ID integer not null, replicaStatus integer, projectColor "
                             "Blob, projectEndDate VarChar, projectStartDate VarChar, projectID VarChar, projectName "
                             "VarChar, replicaNumber integer, primary key(project_ID))"));
    // Merge belongs to the working database and not to the replica; a name outside the declared
    // ones yields an empty statement.
    EXPECT_TRUE(ReplicaFile::CreateTableSQL(QStringLiteral("Merge")).isEmpty());
    // It carries password verifiers and attachments in plain form.
    EXPECT_EQ(QFileInfo(replica.DatabaseFile()).permissions() & (QFile::ReadOther | QFile::ReadGroup),
              QFile::Permissions());
}

TEST_F(ReplicaCreationTest, HoldsExactlyTheProjectsRowsAndEveryUser) {
    fw::Database replica(makeReplica(QStringLiteral("P1")));
    ASSERT_TRUE(replica.Connect());
    // The colour is compared inside the query and comes back as 1, because bytes such as 00 80 ff
    // cannot be relied on to survive as text. The explicit length 3 keeps the leading zero from
    // ending the array. The status is 2 in the copy, while the working database keeps 1 for the
    // same project.
    EXPECT_EQ(rows(replica,
                   QStringLiteral("SELECT replicaStatus, projectColor = ?, projectEndDate, projectStartDate, "
                                  "projectID, projectName, replicaNumber FROM Projects"),
                   {QByteArray("\x00\x80\xff", 3)}),
              QStringList{QStringLiteral("2|1|2024-06-30|2024-03-01|P1|First|1")});
    // Ardvel has two rows, for t1 and t2; the others have one each, from the single addChildRows
    // call for P1.
    struct {
        const char* table;
        int rows;
    } const cases[] = {{"Ardvel", 2},      {"Assignments", 1},     {"Note", 1}, {"Finding", 1},
                       {"Attachments", 1}, {"FindingCategory", 1}, {"Tabs", 1}};
    for (const auto& c : cases) {
        const QString table = QLatin1String(c.table);
        // DISTINCT folds the rows to the one line P1. A row of P2 would add a second line and an
        // empty table would give none, so either fails.
        EXPECT_EQ(rows(replica, QStringLiteral("SELECT DISTINCT projectID FROM ") + table),
                  QStringList{QStringLiteral("P1")})
            << c.table;
        EXPECT_EQ(one(replica, QStringLiteral("SELECT count(*) FROM ") + table), QString::number(c.rows)) << c.table;
    }
    // Users are not chosen by project, so the expected rows are read straight from the working
    // database, passwords included.
    EXPECT_EQ(rows(replica, QStringLiteral("SELECT loginName, role, password FROM Users ORDER BY loginName")),
              rows(working(), QStringLiteral("SELECT loginName, role, password FROM Users ORDER BY loginName")));
    // A zero byte at the start and another before the last byte show that the blob is copied by
    // its length and not cut like a C string.
    EXPECT_EQ(
        rows(replica, QStringLiteral("SELECT Attachment = ? FROM Attachments"), {QByteArray("\x00\x01\x02\x00z", 5)}),
        QStringList{QStringLiteral("1")});
    EXPECT_EQ(rows(replica, QStringLiteral("SELECT toptab1, bottomtab4, toptab2 FROM Tabs")),
              QStringList{QStringLiteral("a|It's|<null>")});
    EXPECT_EQ(rows(replica, QStringLiteral("SELECT noteClear, noteReview, noteDate FROM Note")),
              QStringList{QStringLiteral("<null>|<null>|2024-03-02 10:00:00")});
}

TEST_F(ReplicaCreationTest, StoredCiphertextMovesUnchangedUnderTheSameTaskIDs) {
    // A minute past the making of the tasks, so that replicaDate can be told from the times the
    // rows already carry.
    const QDateTime made = fw::Now().addSecs(60);
    m_clock->set(made);
    fw::Database replica(makeReplica(QStringLiteral("P1")));
    ASSERT_TRUE(replica.Connect());
    // replicaDate is not listed because it is checked by itself below. The rest is compared as
    // stored, without deciphering, so a text enciphered anew to different bytes would fail.
    const QString columns =
        QStringLiteral("avTaskID, avName, workStep, workStep1, workStep2, workStep3, results, results1, results2, "
                       "results3, avDate, avDate1, avReference, avDepth");
    const QString sql =
        QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM Ardvel WHERE projectID = ? ORDER BY avTaskID");
    EXPECT_EQ(rows(replica, sql, {QStringLiteral("P1")}), rows(working(), sql, {QStringLiteral("P1")}));
    EXPECT_EQ(rows(replica, QStringLiteral("SELECT DISTINCT replicaDate FROM Ardvel")),
              QStringList{fw::SQLDateTime(made)});

    // The key in scope is that of P1, the same one addTask held when it made the text, so reading
    // it back shows that the copied bytes still decipher.
    const ScopedProgKey key(QStringLiteral("P1"));
    EXPECT_EQ(ProtectedText::Read(one(replica, QStringLiteral("SELECT workStep FROM Ardvel WHERE avTaskID = ?"), {t2})),
              QStringLiteral("it's\nfine"));
}

TEST_F(ReplicaCreationTest, NullColumnsStayNullRowByRow) {
    // Only t1 gets values, and t2 follows it in av_ID order. If a value bound for one row stayed
    // on for the next, t2 would show 3 as its priority where null is expected.
    ASSERT_TRUE(working().SQLExecute(
        QStringLiteral("UPDATE Ardvel SET reviewDate = ?, priority = ?, endDate = ? WHERE avTaskID = ?"),
        {QStringLiteral("2024-03-09 08:00:00"), qint64(3), QStringLiteral("2024/4/1"), t1}));
    ASSERT_TRUE(working().Commit());
    fw::Database replica(makeReplica(QStringLiteral("P1")));
    ASSERT_TRUE(replica.Connect());
    EXPECT_EQ(
        rows(replica, QStringLiteral("SELECT avTaskID, reviewDate, priority, endDate FROM Ardvel ORDER BY av_ID")),
        (QStringList{t1 + QStringLiteral("|2024-03-09 08:00:00|3|2024/4/1"),
                     t2 + QStringLiteral("|<null>|<null>|<null>")}));
}

TEST_F(ReplicaCreationTest, EachReplicaIsNumberedAndRecorded) {
    // The two replicas need names of their own, since the suggested name is asked for with the
    // project ID alone and would lead both to one path.
    makeReplica(QStringLiteral("P1"), QStringLiteral("one.avr"));
    m_clock->advanceSeconds(60);
    fw::Database second(makeReplica(QStringLiteral("P1"), QStringLiteral("two.avr")));
    ASSERT_TRUE(second.Connect());
    EXPECT_EQ(one(second, QStringLiteral("SELECT replicaNumber FROM Projects")), QStringLiteral("2"));
    // Each creation adds a Merge row whose number equals the replicaNumber in its file: 1 for the
    // first, 2 for the second, neither merged yet.
    EXPECT_EQ(rows(working(), QStringLiteral("SELECT projectID, mergeNumber, merged, mergeDate FROM Merge")),
              (QStringList{QStringLiteral("P1|1|FALSE|<null>"), QStringLiteral("P1|2|FALSE|<null>")}));
    // Numbering is per project: P1 counts two replicas while P2 stays at 0.
    EXPECT_EQ(rows(working(), QStringLiteral("SELECT projectID, replicaStatus, replicaCount FROM Projects")),
              (QStringList{QStringLiteral("P1|1|2"), QStringLiteral("P2|1|0")}));
}

TEST_F(ReplicaCreationTest, EmptyCountAndQuotedIDAndProjectWithoutRows) {
    // The replica count starts as null here, not 0, and the first replica must still be number 1.
    // The apostrophe in the ID goes through each query that selects by project.
    addProject(QStringLiteral("O'Brien"), QStringLiteral("Quoted"), QVariant());
    fw::Database replica(makeReplica(QStringLiteral("O'Brien"), QStringLiteral("q.avr")));
    ASSERT_TRUE(replica.Connect());
    EXPECT_EQ(one(replica, QStringLiteral("SELECT replicaNumber || projectID FROM Projects")),
              QStringLiteral("1O'Brien"));
    EXPECT_EQ(one(replica, QStringLiteral("SELECT count(*) FROM Ardvel")), QStringLiteral("0"));
    EXPECT_EQ(one(replica, QStringLiteral("SELECT count(*) FROM Users")), QStringLiteral("2"));
    EXPECT_EQ(one(working(), QStringLiteral("SELECT replicaCount FROM Projects WHERE projectID = ?"),
                  {QStringLiteral("O'Brien")}),
              QStringLiteral("1"));
}

// Made from an encrypted working database, the replica is encrypted under the same password and
// opens only with it; the program, holding that key, merges it without asking.
class ReplicaProtection : public ReplicaCreationTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ReplicaProtection, ReplicaIsProtectedAsTheWorkingDatabase) {
    const bool encrypted = GetParam();
    const QString password = QStringLiteral("Replica-Secret7");
    // This must come before makeReplica, because the replica takes its protection from the state
    // of the working database when it is made.
    if (encrypted) {
        ASSERT_TRUE(avEncryptDecrypt().AVDBEncrypt(password));
    }
    const QString file = makeReplica(QStringLiteral("P1"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // An unencrypted SQLite file starts with these 16 bytes, the closing zero included, hence the
    // explicit length.
    EXPECT_EQ(f.read(16) == QByteArray("SQLite format 3\0", 16), !encrypted);
    // Both keys are tried on both kinds of file: no key must open only the plain one, the password
    // only the encrypted one. Joining Connect with Identify means a key counts only if the content
    // can also be read as a replica.
    for (const auto& [key, opens] : {std::pair{QString(), !encrypted}, std::pair{password, encrypted}}) {
        fw::Database db(file);
        db.SetEncryptionKey(key);
        EXPECT_EQ(db.Connect() && ReplicaFile::Identify(db).isReplica, opens) << key.toStdString();
    }
    ReplicaMerge merge(file);
    EXPECT_EQ(merge.Open(working()), ReplicaMerge::OpenStatus::Opened);
}

INSTANTIATE_TEST_SUITE_P(Working, ReplicaProtection, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Encrypted" : "Plain"; });

// A failure anywhere leaves no file and no record of a replica.
class ReplicaCreationFault : public ReplicaCreationTest, public ::testing::WithParamInterface<int> {};

TEST_P(ReplicaCreationFault, LeavesNoFileAndTheWorkingDatabaseUnchanged) {
    const QStringList before = snapshot();
    const QString file = path(QStringLiteral("P1.avr"));
    // The parameter runs from 0 to 19, one test for each statement. Should creation come to use
    // fewer statements, the highest numbers would no longer be reached, creation would succeed and
    // the test would fail; should it use more, the range has to grow to cover them.
    working().SetFailAfter(GetParam());
    const StoreResult made = ReplicaCreation::Create(working(), QStringLiteral("P1"), file, m_progress);
    // The fault is switched off before the checks, since snapshot() reads through this same
    // database.
    working().SetFailAfter(-1);
    EXPECT_FALSE(made.ok());
    EXPECT_FALSE(made.message.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(file));
    // Hidden entries are listed too, so a staging folder left behind, whose name starts with a
    // dot, would show up here.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{
                  QFileInfo(fw::FileHold::LockFileOf(working().DatabaseFile())).fileName(), // the open database's hold
                  DatabaseMethods::kDatabaseFileName}));
    EXPECT_EQ(snapshot(), before);
}

// What a creation stopped by a kill left, a staging folder with its copy of the project and the
// hold of a process that no longer runs, goes at the next creation; a hidden folder of the person's
// own stays.
TEST_F(ReplicaCreationTest, AStagingFolderLeftByAKillGoesAtTheNextCreation) {
    const QString left = path(QStringLiteral(".P1.avr-Ab12Cd"));
    const QString own = path(QStringLiteral(".photos-123456"));
    ASSERT_TRUE(QDir().mkpath(left) && QDir().mkpath(own));
    // The person's folder resembles a staging folder in its leading dot, its six-character ending
    // and even a replica.avr inside, but it has another file as well and gets no lock.
    for (const QString& file : {left + QStringLiteral("/replica.avr"), own + QStringLiteral("/replica.avr"),
                                own + QStringLiteral("/holiday.jpg")}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("a copy of the project");
    }
    // The lock names this machine as its host, because whether a process still runs can be told
    // only on the machine it ran on.
    QFile lock(fw::FileHold::LockFileOf(left + QStringLiteral("/replica.avr")));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(
        QStringLiteral("999999999\n%1\nArdvels\n2026-12-01T08:00:00Z\n").arg(QSysInfo::machineHostName()).toUtf8());
    // Closing flushes the buffered lines, so the next creation finds the whole lock on disk.
    lock.close();

    makeReplica(QStringLiteral("P1"));
    EXPECT_FALSE(QFileInfo::exists(left));
    EXPECT_TRUE(QFileInfo::exists(own + QStringLiteral("/holiday.jpg")));
    // The pattern also matches a staging folder of the creation just made, which must be gone as
    // well.
    EXPECT_EQ(QDir(m_dir.path()).entryList({QStringLiteral(".P1.avr-*")}, QDir::AllEntries | QDir::Hidden),
              QStringList());
}

// Every statement on the working database: the project's select, each stage's count and its rows
// read while the replica is written, the Merge insert, the project row's update and the commit.
INSTANTIATE_TEST_SUITE_P(Steps, ReplicaCreationFault, ::testing::Range(0, 20));

TEST_F(ReplicaCreationTest, UnknownProjectAndTheWorkingFileItselfAreRefused) {
    EXPECT_EQ(
        ReplicaCreation::Create(working(), QStringLiteral("P9"), path(QStringLiteral("x.avr")), m_progress).status,
        StoreResult::Status::NotFound);
    const QStringList before = snapshot();
    // The target is the open database's own file; the snapshot shows that the refusal came before
    // anything was written over it.
    EXPECT_EQ(ReplicaCreation::Create(working(), QStringLiteral("P1"), working().DatabaseFile(), m_progress).status,
              StoreResult::Status::Refused);
    EXPECT_EQ(snapshot(), before);
}

// A project's texts are never held whole: the replica is written a row at a time.
TEST_F(ReplicaCreationTest, HoldsOneRowAtATime) {
    constexpr int kTasks = 1000;
    const QString text(16000, QLatin1Char('x'));
    const QString big = addTask(QStringLiteral("P1"), QStringLiteral("2"), QStringLiteral("Big"), text);
    ASSERT_TRUE(CopyTaskRows(working(), big, kTasks));
    // The probe is built once the large rows exist and read before the replica is opened for
    // counting, so its figures concern the creation.
    HeapPeak heap;
    const QString file = makeReplica(QStringLiteral("P1"));
    // Without at least one sample per task, a low peak would prove nothing.
    EXPECT_GE(heap.Samples(), kTasks);
    // The limit is 1000 × 16000 / 3 = 5333333, whereas the texts together run to 16 million
    // characters, so gathering them before writing would go far beyond it.
    EXPECT_LT(heap.Peak(), qint64(kTasks) * text.size() / 3) << heap.Peak();
    fw::Database replica(file);
    ASSERT_TRUE(replica.Connect());
    auto rs = replica.SQLSelect(QStringLiteral("SELECT count(*) FROM Ardvel"));
    ASSERT_TRUE(rs);
    rs->MoveFirst();
    // The 1000 copies come on top of t1, t2 and the big task itself, which makes 1003.
    EXPECT_EQ(rs->IdxField(1).IntegerValue(), kTasks + 3);
}

TEST_F(ReplicaCreationTest, ProgressCountsTheTaskRowsAndResets) {
    QList<int> values;
    m_progress.OnChange([&](bool) { values << m_progress.Value(); });
    makeReplica(QStringLiteral("P1"));
    EXPECT_TRUE(m_progress.Enabled());
    // Tabs 0; tasks 1, 2 (Maximum 1); each side table 0.
    EXPECT_TRUE(values.contains(2));
    // The value goes back to 0 once creation is done, so the 2 reached for the tasks is seen only
    // through the recorded changes.
    EXPECT_EQ(m_progress.Value(), 0);
}

} // namespace
