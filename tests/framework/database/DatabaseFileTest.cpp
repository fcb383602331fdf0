// Creating, connecting and encrypting whole files, on real engine files in a temporary folder.
#include "framework/database/Database.h"
#include "tests/support/OtherProcessHold.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>

namespace {

using fw::Database;

// An unencrypted SQLite file begins with these bytes. An encrypted one doesn't, so the tests tell
// the two apart without opening a connection.
const QByteArray kPlainHeader("SQLite format 3");

// Gives empty bytes for a file that can't be opened, so a missing file and an empty one look
// alike; a test that must tell them apart also asks whether the file exists.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the whole content of an existing file. A failed ASSERT_TRUE returns from this helper
// only, and the calling test goes on.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Each test gets a new fixture and with it a new temporary folder, which is removed with its files
// when the fixture is destroyed.
class DatabaseFileTest : public ::testing::Test {
protected:
    QString Path(const QString& name = QStringLiteral("work.rsd")) const { return m_dir.filePath(name); }

    // A file with one table and two rows, plain or under a key, left closed.
    void MakeDatabase(const QString& path, const QString& key = QString()) {
        Database db(path);
        // The key is set before the file is created, so its first page is already written under
        // it. An empty key makes a plain file.
        db.SetEncryptionKey(key);
        ASSERT_TRUE(db.CreateDatabaseFile()) << db.ErrorMessage().toStdString();
        ASSERT_TRUE(db.SQLExecute(QStringLiteral("CREATE TABLE Projects (projectID VarChar, projectName VarChar)")));
        ASSERT_TRUE(db.SQLExecute(QStringLiteral("INSERT INTO Projects VALUES (?1, ?2), ('P2', 'Two')"),
                                  {QStringLiteral("P1"), QStringLiteral("One")}));
        // A value kept in the file's header rather than in a table, so that a later test can see
        // whether encrypting carries it over.
        ASSERT_TRUE(db.SQLExecute(QStringLiteral("PRAGMA user_version = 7")));
        ASSERT_TRUE(db.Commit());
    }

    // Gives -1 when the select fails, so an unreadable table isn't mistaken for an empty one.
    static int ProjectCount(Database& db) {
        auto rs = db.SQLSelect(QStringLiteral("SELECT projectID FROM Projects"));
        return rs ? rs->RecordCount() : -1;
    }

    // Hidden files are listed too, so a temporary copy or journal left behind is noticed whatever
    // its name.
    QStringList Entries() const { return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir m_dir;
};

TEST_F(DatabaseFileTest, CreateMakesAPlainOrEncryptedFileAndStaysConnected) {
    for (const QString& key : {QString(), QStringLiteral("pass word")}) {
        const QString path = Path(key.isEmpty() ? QStringLiteral("plain.rsd") : QStringLiteral("locked.rsd"));
        Database db(path);
        db.SetEncryptionKey(key);
        ASSERT_TRUE(db.CreateDatabaseFile()) << db.ErrorMessage().toStdString();
        EXPECT_TRUE(db.IsConnected());
        EXPECT_TRUE(db.SQLExecute(QStringLiteral("CREATE TABLE t (a)")));
        EXPECT_TRUE(db.Commit());
        db.Close();
        // The plain header must be there exactly when no key was set.
        EXPECT_EQ(ReadAll(path).startsWith(kPlainHeader), key.isEmpty());
        Database again(path);
        again.SetEncryptionKey(key);
        EXPECT_TRUE(again.Connect()) << again.ErrorMessage().toStdString();
        // The table was created as "t", so this also shows that names are matched without regard
        // to case.
        EXPECT_TRUE(again.TableExists(QStringLiteral("T")));
    }
}

TEST_F(DatabaseFileTest, ANewFileAndItsJournalAreTheOwnersOnly) {
    // Masks off the file type and keeps the permission bits. A failed stat gives 0, which equals
    // none of the modes expected below.
    const auto mode = [](const QString& file) {
        struct stat st {};
        return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? unsigned(st.st_mode & 0777) : 0u;
    };
    Database db(Path());
    ASSERT_TRUE(db.CreateDatabaseFile());
    EXPECT_EQ(mode(Path()), 0600u);
    ASSERT_TRUE(db.SQLExecute(QStringLiteral("CREATE TABLE t (a)")) && db.Commit());
    ASSERT_TRUE(db.SQLExecute(QStringLiteral("INSERT INTO t VALUES (1)"))); // the journal stands while it is open
    ASSERT_TRUE(QFile::exists(Path() + QStringLiteral("-journal")));
    EXPECT_EQ(mode(Path() + QStringLiteral("-journal")), 0600u);
    EXPECT_TRUE(db.Commit());
    // Encrypting keeps the mode the owner has given the file since.
    ASSERT_TRUE(QFile::setPermissions(Path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    ASSERT_TRUE(db.Encrypt(QStringLiteral("pass word")));
    // Owner read and write plus group read make 0640. A copy put in place with the mode of a new
    // file would show 0600 instead.
    EXPECT_EQ(mode(Path()), 0640u);
}

TEST_F(DatabaseFileTest, CreateRefusesAnExistingFileAndLeavesItsBytes) {
    MakeDatabase(Path(QStringLiteral("db.rsd")));
    WriteAll(Path(QStringLiteral("text.rsd")), "not a database\n");
    WriteAll(Path(QStringLiteral("empty.rsd")), QByteArray());
    // A database, a foreign file and an empty one: even a file of no bytes counts as existing and
    // must not be filled.
    for (const char* name : {"db.rsd", "text.rsd", "empty.rsd"}) {
        const QString path = Path(QLatin1String(name));
        const QByteArray before = ReadAll(path);
        Database db(path);
        db.SetEncryptionKey(QStringLiteral("key"));
        EXPECT_FALSE(db.CreateDatabaseFile()) << name;
        EXPECT_TRUE(db.Error());
        EXPECT_FALSE(db.IsConnected());
        EXPECT_EQ(ReadAll(path), before) << name;
    }
}

TEST_F(DatabaseFileTest, ConnectFailsWithoutCreatingOrChangingAnything) {
    MakeDatabase(Path(QStringLiteral("locked.rsd")), QStringLiteral("right"));
    MakeDatabase(Path(QStringLiteral("plain.rsd")));
    WriteAll(Path(QStringLiteral("text.rsd")), QByteArray(4096, 'x'));
    // The cases are a missing file, a wrong key, no key for an encrypted file, a file that isn't a
    // database, and a key for a plain file.
    const struct {
        const char* file;
        const char* key;
    } cases[] = {
        {"missing.rsd", ""}, {"locked.rsd", "wrong"}, {"locked.rsd", ""}, {"text.rsd", ""}, {"plain.rsd", "a key"},
    };
    for (const auto& c : cases) {
        const QString path = Path(QLatin1String(c.file));
        const QByteArray before = ReadAll(path);
        Database db(path);
        db.SetEncryptionKey(QLatin1String(c.key));
        EXPECT_FALSE(db.Connect()) << c.file << " / " << c.key;
        EXPECT_FALSE(db.IsConnected());
        EXPECT_TRUE(db.Error());
        EXPECT_FALSE(db.ErrorMessage().isEmpty());
        EXPECT_EQ(ReadAll(path), before);
        // Without a connection even a statement that touches no table must fail.
        EXPECT_FALSE(db.SQLExecute(QStringLiteral("SELECT 1")));
    }
    // Asked separately because ReadAll gives the same empty bytes for a missing file and for one
    // newly created by the attempt.
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("missing.rsd"))));
}

TEST_F(DatabaseFileTest, ConnectIsTrueWhileConnected) {
    MakeDatabase(Path());
    Database db(Path());
    ASSERT_TRUE(db.Connect());
    ASSERT_TRUE(db.SQLExecute(QStringLiteral("DELETE FROM Projects")));
    // A new connection would not see the uncommitted delete and would count 2 rows, so the 0 below
    // shows that the first one was kept.
    EXPECT_TRUE(db.Connect());
    EXPECT_EQ(ProjectCount(db), 0); // still the same connection with its pending delete
}

TEST_F(DatabaseFileTest, EncryptThenReconnectOnlyWithTheKey) {
    MakeDatabase(Path());
    QFile::setPermissions(Path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    // Read back from the file rather than written out again, so the later comparison uses what the
    // file system really stored.
    const QFile::Permissions permissions = QFile::permissions(Path());
    {
        Database db(Path());
        ASSERT_TRUE(db.Connect());
        // A pending write goes into the encrypted file too.
        ASSERT_TRUE(db.SQLExecute(QStringLiteral("INSERT INTO Projects VALUES ('P3', 'Three')")));
        // The quote in the key would end an SQL string early if the key were put into a statement
        // unescaped.
        ASSERT_TRUE(db.Encrypt(QStringLiteral("s3cret'key"))) << db.ErrorMessage().toStdString();
        EXPECT_FALSE(db.Error());
        EXPECT_TRUE(db.IsConnected());
        // Two rows from MakeDatabase and the pending one. The connection stays usable after the
        // file under it has been replaced.
        EXPECT_EQ(ProjectCount(db), 3);
    }
    EXPECT_FALSE(ReadAll(Path()).startsWith(kPlainHeader));
    EXPECT_EQ(QFile::permissions(Path()), permissions);
    // The copy used for encrypting and any journal must be gone, leaving one file in the folder.
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("work.rsd")});

    Database withoutKey(Path());
    EXPECT_FALSE(withoutKey.Connect());
    Database withKey(Path());
    withKey.SetEncryptionKey(QStringLiteral("s3cret'key"));
    ASSERT_TRUE(withKey.Connect()) << withKey.ErrorMessage().toStdString();
    EXPECT_EQ(ProjectCount(withKey), 3);
    auto version = withKey.SQLSelect(QStringLiteral("PRAGMA user_version"));
    ASSERT_TRUE(version);
    // IdxField counts columns from 1. The 7 was set by MakeDatabase and has to survive the export
    // into the encrypted copy.
    EXPECT_EQ(version->IdxField(1).IntegerValue(), 7);
}

TEST_F(DatabaseFileTest, DecryptRestoresAPlainFile) {
    MakeDatabase(Path(), QStringLiteral("key"));
    {
        Database db(Path());
        db.SetEncryptionKey(QStringLiteral("key"));
        ASSERT_TRUE(db.Connect());
        ASSERT_TRUE(db.Decrypt()) << db.ErrorMessage().toStdString();
        // Read through the connection that decrypted the file, while the block below opens the
        // result again without any key.
        EXPECT_EQ(ProjectCount(db), 2);
    }
    EXPECT_TRUE(ReadAll(Path()).startsWith(kPlainHeader));
    Database plain(Path());
    ASSERT_TRUE(plain.Connect());
    EXPECT_EQ(ProjectCount(plain), 2);
}

TEST_F(DatabaseFileTest, AFailedEncryptionLeavesTheFileWholeAndConnected) {
    MakeDatabase(Path());
    const QByteArray before = ReadAll(Path());
    // The steps: attach the copy, export into it, detach it, put it in place of the file.
    for (int step = 0; step < 4; ++step) {
        Database db(Path());
        ASSERT_TRUE(db.Connect());
        // Makes the step of this number fail: 0 fails the attach and 3 the final replacement. Each
        // round starts from the same untouched file, as the previous one must have left it
        // unchanged.
        db.SetFailAfter(step);
        EXPECT_FALSE(db.Encrypt(QStringLiteral("key"))) << "step " << step;
        EXPECT_TRUE(db.Error());
        EXPECT_FALSE(db.ErrorMessage().isEmpty());
        EXPECT_TRUE(db.IsConnected());
        EXPECT_EQ(ProjectCount(db), 2);
        // Shows that the connection can still write after the failure. The rollback takes the
        // table away again, so the bytes can be compared below.
        EXPECT_TRUE(db.SQLExecute(QStringLiteral("CREATE TABLE later (a)")));
        EXPECT_TRUE(db.Rollback());
        db.Close();
        EXPECT_EQ(ReadAll(Path()), before) << "step " << step;
        EXPECT_EQ(Entries(), QStringList{QStringLiteral("work.rsd")}) << "step " << step;
    }
}

// Attached, another file reads under its own key or none, whatever this one's; what this one had
// pending is committed first, as the engine attaches only outside a transaction.
TEST_F(DatabaseFileTest, AnAttachedFileReadsUnderItsOwnKeyAndKeepsWhatWasPending) {
    for (const auto& [mine, theirs] :
         {std::pair{"Mine-7", ""}, std::pair{"", "Theirs-7"}, std::pair{"Mine-7", "Theirs-7"}}) {
        // Both keys go into the names, so each round works on files of its own and isn't refused
        // for a file that already exists.
        const QString here = Path(QStringLiteral("here-%1-%2.rsd").arg(QLatin1String(mine), QLatin1String(theirs)));
        const QString there = Path(QStringLiteral("there-%1-%2.rsd").arg(QLatin1String(mine), QLatin1String(theirs)));
        MakeDatabase(here, QLatin1String(mine));
        MakeDatabase(there, QLatin1String(theirs));
        Database db(here), other(there);
        db.SetEncryptionKey(QLatin1String(mine));
        other.SetEncryptionKey(QLatin1String(theirs));
        ASSERT_TRUE(db.Connect() && other.Connect());
        ASSERT_TRUE(db.SQLExecute(QStringLiteral("DELETE FROM Projects WHERE projectID = 'P2'")));
        ASSERT_TRUE(db.Attach(other, QStringLiteral("other"))) << db.ErrorMessage().toStdString();
        auto rows = db.SQLSelect(QStringLiteral("SELECT count(*) FROM other.Projects"));
        ASSERT_TRUE(rows) << db.ErrorMessage().toStdString();
        rows->MoveFirst();
        // The other file still has both rows; the delete touched just this one.
        EXPECT_EQ(rows->IdxField(1).IntegerValue(), 2);
        // SQLite does not detach a database inside an open transaction, so the record set is
        // released and the rollback done before Detach.
        rows.reset();
        EXPECT_TRUE(db.Rollback());
        // The rollback can't bring P2 back, because Attach had committed its delete: 1 row, not 2.
        EXPECT_EQ(ProjectCount(db), 1);
        EXPECT_TRUE(db.Detach(QStringLiteral("other")));
        EXPECT_FALSE(db.SQLSelect(QStringLiteral("SELECT count(*) FROM other.Projects")));
    }
}

TEST_F(DatabaseFileTest, RecordSetsOfTheOldFileNoLongerWrite) {
    MakeDatabase(Path());
    Database db(Path());
    ASSERT_TRUE(db.Connect());
    // Opened before the encryption, so it belongs to the connection to the old file.
    auto rs = db.SQLSelect(QStringLiteral("SELECT projectName FROM Projects"));
    ASSERT_TRUE(rs);
    ASSERT_TRUE(db.Encrypt(QStringLiteral("key")));
    // Values already fetched can still be read, but an edit or a delete would reach a file that
    // has been replaced, so both must be refused.
    EXPECT_EQ(rs->Field(QStringLiteral("projectName")).StringValue(), QStringLiteral("One"));
    EXPECT_FALSE(rs->Edit());
    EXPECT_FALSE(rs->DeleteRecord());
    EXPECT_TRUE(db.Error());
    EXPECT_EQ(ProjectCount(db), 2);
}

} // namespace

namespace {

// Zeroes the page of the file that holds the root of a table's rows.
void ZeroRootPage(const QString& path, const QString& table) {
    // Both values come from the engine and stay 0 if a query fails. The connection is closed at
    // the end of the block, before the raw write, so it can't hold or write back the page.
    qint64 page = 0, pageSize = 0;
    {
        Database db(path);
        ASSERT_TRUE(db.Connect());
        auto rs = db.SQLSelect(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = ?"), {table});
        ASSERT_TRUE(rs && rs->RecordCount() == 1);
        rs->MoveFirst();
        page = rs->IdxField(1).IntegerValue();
        auto size = db.SQLSelect(QStringLiteral("PRAGMA page_size"));
        ASSERT_TRUE(size && size->RecordCount() == 1);
        size->MoveFirst();
        pageSize = size->IdxField(1).IntegerValue();
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // SQLite numbers pages from 1, so page 3 with a page size of 4096 starts at byte 8192.
    ASSERT_TRUE(file.seek((page - 1) * pageSize));
    file.write(QByteArray(int(pageSize), '\0'));
}

} // namespace

TEST_F(DatabaseFileTest, QuickCheckPassesAWholeFileAndNamesADamagedOne) {
    MakeDatabase(Path());
    {
        Database db(Path());
        ASSERT_TRUE(db.Connect());
        EXPECT_TRUE(db.QuickCheck()) << db.ErrorMessage().toStdString();
        // Enough rows for the table's root to be an interior page.
        for (int i = 0; i < 400; ++i)
            ASSERT_TRUE(db.SQLExecute(QStringLiteral("INSERT INTO Projects VALUES (?1, ?2)"),
                                      {QString::number(i), QString(60, QLatin1Char('x'))}));
        // Pages a write not yet committed added are not in the file yet, and the file is whole.
        EXPECT_TRUE(db.QuickCheck()) << db.ErrorMessage().toStdString();
        // Without the commit the rows would be missing from the file, and the root page would not
        // have grown into an interior one.
        ASSERT_TRUE(db.Commit());
    }
    ZeroRootPage(Path(), QStringLiteral("Projects"));
    const QByteArray damaged = ReadAll(Path());
    Database db(Path());
    // Connecting still succeeds, as the damage lies in the table's page; it is the check that
    // finds it.
    ASSERT_TRUE(db.Connect());
    EXPECT_FALSE(db.QuickCheck());
    EXPECT_FALSE(db.ErrorMessage().isEmpty());
    db.Close();
    // The check just reads: a damaged file must keep its bytes exactly as they were found.
    EXPECT_EQ(ReadAll(Path()), damaged);
}

// The engine believes the header's page count over the file's length, and its check kept a mark
// for every page counted: half a gigabyte for a count of four billion.
TEST_F(DatabaseFileTest, AHeaderCountingMorePagesThanTheFileHoldsFailsTheCheckWithoutTheirMarks) {
    MakeDatabase(Path());
    QByteArray bytes = ReadAll(Path());
    // The header holds the page size at offset 16 as two bytes, high byte first: 0x10 0x00 gives
    // 4096. The casts keep a byte above 0x7f from turning negative.
    const int pageSize = (uchar(bytes[16]) << 8) | uchar(bytes[17]);
    ASSERT_GT(pageSize, 0);
    const qint64 pages = bytes.size() / pageSize;
    // Offset 28 holds the page count as four bytes, high byte first. 0xfffffff0 is 4,294,967,280,
    // the number the finding must name. The explicit length fixes the four bytes to copy.
    bytes.replace(28, 4, QByteArray("\xff\xff\xff\xf0", 4));
    WriteAll(Path(), bytes);
    Database db(Path());
    ASSERT_TRUE(db.Connect());
    // Resets SQLite's high-water mark to the memory in use now, so the reading after the check
    // covers the check alone.
    sqlite3_memory_highwater(1);
    EXPECT_FALSE(db.QuickCheck());
    // 64 << 20 is 64 MiB. One bit for each counted page would take about 512 MiB, so the limit
    // tells clearly whether the marks were allocated.
    EXPECT_LT(sqlite3_memory_highwater(0), 64 << 20);
    EXPECT_EQ(db.CheckFindings(),
              QStringLiteral("its header counts 4,294,967,280 pages, the file holds %1").arg(pages));
    EXPECT_FALSE(db.SQLExecute(QStringLiteral("INSERT INTO Projects VALUES ('P3', 'Three')")));
}

// Once the file failed its check nothing is written into it, not even into its whole tables, and
// connecting it again does not lift that; another file does.
TEST_F(DatabaseFileTest, AFileThatFailedItsCheckRefusesEveryWriteNamingIt) {
    MakeDatabase(Path());
    {
        Database db(Path());
        ASSERT_TRUE(db.Connect());
        for (int i = 0; i < 400; ++i)
            ASSERT_TRUE(db.SQLExecute(QStringLiteral("INSERT INTO Projects VALUES (?1, ?2)"),
                                      {QString::number(i), QString(60, QLatin1Char('x'))}));
        // A second table whose pages stay intact, to show that the refusal is for the file and not
        // just for the damaged table.
        ASSERT_TRUE(db.SQLExecute(QStringLiteral("CREATE TABLE Whole (a)")) && db.Commit());
    }
    ZeroRootPage(Path(), QStringLiteral("Projects"));
    const QByteArray damaged = ReadAll(Path());
    Database db(Path());
    ASSERT_TRUE(db.Connect());
    ASSERT_FALSE(db.QuickCheck());
    const QString findings = db.CheckFindings();
    EXPECT_FALSE(findings.isEmpty());
    // Every refused write has to fail and to name both the file and what the check found, so that
    // the person learns why.
    const auto refused = [&](bool result) {
        EXPECT_FALSE(result);
        EXPECT_TRUE(db.ErrorMessage().contains(Path())) << db.ErrorMessage().toStdString();
        EXPECT_TRUE(db.ErrorMessage().contains(findings));
    };
    refused(db.SQLExecute(QStringLiteral("INSERT INTO Whole VALUES (1)")));
    fw::DatabaseRecord r;
    r.IntegerColumn(QStringLiteral("a"), 2);
    refused(db.InsertRecord(QStringLiteral("Whole"), r));
    refused(db.Encrypt(QStringLiteral("a password")));
    // Reading stays allowed, so the contents of whole tables can still be got out.
    EXPECT_TRUE(db.SQLSelect(QStringLiteral("SELECT count(*) FROM Whole")));
    db.Close();
    ASSERT_TRUE(db.Connect());
    refused(db.SQLExecute(QStringLiteral("CREATE TABLE More (b)")));
    // Nothing was written, so there is nothing pending and the commit succeeds without touching
    // the file.
    EXPECT_TRUE(db.Commit());
    db.Close();
    EXPECT_EQ(ReadAll(Path()), damaged);

    const QString other = Path(QStringLiteral("other.rsd"));
    MakeDatabase(other);
    // The refusal belongs to the file that failed; pointing the same object at another one makes
    // writing possible again.
    db.SetDatabaseFile(other);
    ASSERT_TRUE(db.Connect());
    EXPECT_TRUE(db.SQLExecute(QStringLiteral("INSERT INTO Projects VALUES ('P9', 'Nine')")))
        << db.ErrorMessage().toStdString();
}

TEST_F(DatabaseFileTest, AWriteWaitsForAnotherConnectionToLetGo) {
    MakeDatabase(Path());
    // Tells the main thread that the other connection holds its write. Without this the main
    // thread might write first and never have to wait.
    std::promise<bool> holding;
    bool otherCommitted = false;
    // The promise is kept on every road, so a failure in the thread fails the test instead of hanging it.
    std::thread other([&] {
        Database db(Path());
        const bool holds = db.Connect() && db.SQLExecute(QStringLiteral("INSERT INTO Projects VALUES ('P3', 'Three')"));
        holding.set_value(holds);
        if (!holds)
            return;
        // Keeps the write lock long enough for the main thread's insert to run into it. That
        // insert must wait for the commit instead of failing as busy.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        otherCommitted = db.Commit();
    });
    const bool holds = holding.get_future().get();
    bool wrote = false, committed = false;
    QString error;
    Database db(Path());
    if (holds && db.Connect()) {
        wrote = db.SQLExecute(QStringLiteral("INSERT INTO Projects VALUES ('P4', 'Four')"));
        error = db.ErrorMessage();
        committed = wrote && db.Commit();
    }
    // Joined before any ASSERT, since an ASSERT that fails returns from the test, and destroying a
    // thread not yet joined ends the program. After the join otherCommitted can also be read
    // without a race.
    other.join();
    ASSERT_TRUE(holds) << "the other connection could not take its write";
    EXPECT_TRUE(wrote) << error.toStdString();
    EXPECT_TRUE(committed);
    EXPECT_TRUE(otherCommitted);
    // The two first rows and one from each connection, so neither write was lost.
    EXPECT_EQ(ProjectCount(db), 4);
}

TEST_F(DatabaseFileTest, ASecondProgramIsToldWhoHoldsTheFileAndTakesItOverOnlyOnceThatOneHasStopped) {
    MakeDatabase(Path());
    const QString lockFile = fw::FileHold::LockFileOf(Path());
    // Holds the file from a separate process, since two holds within one program count as one and
    // would not conflict.
    OtherProcessHold first(Path());
    ASSERT_TRUE(first.Holds());

    Database second(Path());
    fw::FileHolder holder;
    EXPECT_EQ(second.HoldFile(&holder), fw::FileHold::Result::HeldElsewhere);
    EXPECT_FALSE(second.HoldsFile());
    EXPECT_EQ(holder.pid, first.Pid());
    EXPECT_EQ(holder.host, QSysInfo::machineHostName());
    EXPECT_TRUE(holder.since.isValid());

    // Kept before the stop, to compare with the holder that the takeover reports below.
    const pid_t stopped = first.Pid();
    first.Stop();
    holder = {};
    // The lock file still names the stopped process, so the result is TakenOver and the holder
    // says whose place was taken.
    EXPECT_EQ(second.HoldFile(&holder), fw::FileHold::Result::TakenOver);
    EXPECT_EQ(holder.pid, stopped);

    // In one program the holds of one file are one; the lock file goes with the last of them.
    Database third(Path());
    // No conflict here, as second holds the file in the same program. Closing second therefore
    // leaves the lock file, and closing third removes it.
    EXPECT_EQ(third.HoldFile(), fw::FileHold::Result::Held);
    second.Close();
    EXPECT_TRUE(QFile::exists(lockFile));
    third.Close();
    EXPECT_FALSE(QFile::exists(lockFile));
}

// Another program's lock: its own open file of the name, locked, naming it.
struct LockOfAnotherProgram {
    explicit LockOfAnotherProgram(const QString& lockFile) {
        // Opens an existing lock file without emptying it, so that a lock refused below leaves the
        // holder's text readable.
        fd = ::open(QFile::encodeName(lockFile).constData(), O_RDWR | O_CREAT, 0600);
        const QByteArray named("4242\n" + QSysInfo::machineHostName().toUtf8() + "\nArdvels\n2026-12-01T08:00:00Z\n");
        // An flock belongs to the open file, not to the process, so this second open conflicts
        // with the program's own hold just as another process would. The text is written only
        // after the lock was taken.
        locked = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::write(fd, named.constData(), named.size()) > 0;
    }
    // Closing the descriptor releases the lock but leaves the file and its text on the disk.
    ~LockOfAnotherProgram() { ::close(fd); }
    int fd = -1;
    bool locked = false;
};

// A lock file removed while the file is held: taken back at the next save while nobody else took
// the name, so a second program is told again; taken by another program meanwhile, this one saves
// nothing more, says who, and leaves the other's lock file at its close.
TEST_F(DatabaseFileTest, ALockFileRemovedWhileHeldIsTakenBackOrItsNewHolderNamed) {
    MakeDatabase(Path());
    const QString lockFile = fw::FileHold::LockFileOf(Path());
    Database db(Path());
    ASSERT_EQ(db.HoldFile(), fw::FileHold::Result::Held);
    ASSERT_TRUE(db.Connect());

    // Removes the name alone; the open and locked file behind it lives on in db, but another
    // program could now create a new one under that name.
    ASSERT_TRUE(QFile::remove(lockFile));
    ASSERT_TRUE(db.SQLExecute(QStringLiteral("INSERT INTO Projects VALUES ('P3', 'Three')")) && db.Commit());
    fw::FileHolder holder;
    ASSERT_TRUE(fw::FileHold::ReadHolder(lockFile, &holder));
    EXPECT_EQ(holder.pid, QCoreApplication::applicationPid());
    // A temporary that tries the lock and is gone at the end of the statement. It must fail,
    // because the save above made and locked a new file.
    EXPECT_FALSE(LockOfAnotherProgram(lockFile).locked);

    ASSERT_TRUE(QFile::remove(lockFile));
    {
        // Takes the free name before db saves again, so db finds a lock file there that isn't its
        // own.
        const LockOfAnotherProgram other(lockFile);
        ASSERT_TRUE(other.locked);
        // Either the insert or the commit may be the one that fails; what counts is that the pair
        // doesn't succeed.
        EXPECT_FALSE(db.SQLExecute(QStringLiteral("INSERT INTO Projects VALUES ('P4', 'Four')")) && db.Commit());
        EXPECT_TRUE(db.ErrorMessage().contains(QStringLiteral("process 4242 on this computer")))
            << db.ErrorMessage().toStdString();
        db.Rollback();
        // Two first rows and P3, which was saved while the name could still be taken back; P4 is
        // not there.
        EXPECT_EQ(ProjectCount(db), 3);
        db.Close();
        // Closing removes a lock file only if it is db's own, so the other program's file must
        // still be there and name process 4242.
        EXPECT_TRUE(fw::FileHold::ReadHolder(lockFile, &holder));
        EXPECT_EQ(holder.pid, 4242);
    }
}

TEST_F(DatabaseFileTest, AHoldOfAnotherComputerIsNotTakenOver) {
    MakeDatabase(Path());
    const QString lockFile = fw::FileHold::LockFileOf(Path());
    // Written without any lock on it, yet it must be respected: whether process 4242 of another
    // computer still runs can't be asked from here.
    WriteAll(lockFile, "4242\nanother-computer\nArdvels\n2026-12-01T08:00:00Z\n");
    Database db(Path());
    fw::FileHolder holder;
    EXPECT_EQ(db.HoldFile(&holder), fw::FileHold::Result::HeldElsewhere);
    EXPECT_EQ(holder.host, QStringLiteral("another-computer"));
    EXPECT_EQ(holder.pid, 4242);
    EXPECT_EQ(ReadAll(lockFile), QByteArray("4242\nanother-computer\nArdvels\n2026-12-01T08:00:00Z\n"));
}

TEST_F(DatabaseFileTest, AWriteIntoAFileReplacedMeanwhileFailsNamingTheFile) {
    MakeDatabase(Path());
    Database other(Path());
    ASSERT_TRUE(other.Connect());
    ASSERT_EQ(ProjectCount(other), 2);
    Database db(Path());
    ASSERT_TRUE(db.Connect());
    // Puts a new file in place under the same name. The other connection keeps the old one open,
    // so FileMoved() is true for it and false for db, which is connected to the new file.
    ASSERT_TRUE(db.Encrypt(QStringLiteral("key")));
    EXPECT_TRUE(other.FileMoved());
    EXPECT_FALSE(db.FileMoved());

    // A write into the replaced file would be lost when it is closed, so the insert or the commit
    // has to fail.
    EXPECT_FALSE(other.SQLExecute(QStringLiteral("INSERT INTO Projects VALUES ('P3', 'Lost')")) && other.Commit());
    const QString told = other.ErrorMessage();
    EXPECT_TRUE(told.contains(QDir::toNativeSeparators(QFileInfo(Path()).absoluteFilePath()))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("moved or replaced"))) << told.toStdString();
}

TEST_F(DatabaseFileTest, AFullDiskNamesTheFile) {
    MakeDatabase(Path());
    Database db(Path());
    ASSERT_TRUE(db.Connect());
    // The file may grow no further: as good as a full disk to the engine.
    auto pages = db.SQLSelect(QStringLiteral("PRAGMA page_count"));
    ASSERT_TRUE(pages);
    pages->MoveFirst();
    // Caps the file at its present number of pages, so any write that needs a new page fails with
    // the engine's error for a full disk.
    ASSERT_TRUE(db.SQLExecute(QStringLiteral("PRAGMA max_page_count = %1").arg(pages->IdxField(1).IntegerValue())));
    // At the usual page size of 4096 this text needs about five pages, more than the space left in
    // the pages already there.
    const QString big(20000, QLatin1Char('x'));
    EXPECT_FALSE(db.SQLExecute(QStringLiteral("INSERT INTO Projects VALUES ('P3', ?1)"), {big}) && db.Commit());
    EXPECT_EQ(db.ErrorMessage(), QStringLiteral("The disk that holds %1 is full (database or disk is full).")
                                     .arg(QDir::toNativeSeparators(QFileInfo(Path()).absoluteFilePath())));
}
