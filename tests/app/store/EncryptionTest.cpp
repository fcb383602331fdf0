/*
 * Drives avEncryptDecrypt against a real database file in the fixture's folder and checks what is
 * left on disk, what the person is told and whether the file opens again. SetUp puts one project
 * into a plain database, and its name is the row the tests read back after encryption, decryption,
 * failure or a kill. The tool reports through a callback into messages and the connection code
 * asks for passwords through a callback that counts in prompts, so a test clears or resets these
 * between phases. The open connection lives in the shared DB, dbFile and Replica variables, so a
 * test closes DB before it compares file bytes and sets dbFile to switch files.
 */
#include "StoreFixture.h"
#include "app/store/ProjectHandler.h"
#include "app/store/avEncryptDecrypt.h"
#include "tests/support/FileSteps.h"

#include <QDir>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace DatabaseMethods;

namespace {

// The length of 16 is given so that the closing zero byte counts as part of the header; built from
// the literal alone, the array would stop at that zero and hold 15 bytes. A file whose first 16
// bytes equal this is taken as plain.
const QByteArray kPlainHeader("SQLite format 3\0", 16);
// Seven characters, one more than the "Six666" that the tool refuses as too short.
const QString kPassword = QStringLiteral("Secret7");

class Encryption : public StoreFixture {
protected:
    // A failed assertion here keeps the test body from running, so every test may rely on an open,
    // plain database holding exactly this project.
    void SetUp() override {
        StoreFixture::SetUp();
        createWorkingDatabase();
        ASSERT_TRUE(ProjectHandler().AddProject(QStringLiteral("P1"), QStringLiteral("Kept through it all")));
    }

    // Each call gives a fresh tool, so one run passes nothing to the next through the object
    // itself. The messages of successive runs pile up in the same list until a test clears it.
    avEncryptDecrypt tool() {
        return avEncryptDecrypt([this](const QString& m) { messages << m; });
    }
    // Replaces the earlier answer but leaves the counter alone, so counts add up across answers: a
    // wrong password and then the right one give 1 and then 2.
    void answerPrompt(const QString& password) {
        SetPasswordPrompt([this, password] {
            ++prompts;
            return password;
        });
    }
    QByteArray header(const QString& file) const { return fileBytes(file).left(16); }
    QString pwFile() const { return path(kPasswordFileName); }
    QString backup() const { return path(QStringLiteral("AVPreEncrypt.rsd")); }
    QStringList projectNames() { return column(QStringLiteral("SELECT projectName FROM Projects")); }

    // Runs the step with the database failing after 0, 1, 2 … statements until it succeeds; after
    // each failure the check looks at what was left. Returns how many runs failed, or -1 when the
    // step never succeeded.
    int failAtEachStep(const std::function<bool()>& step, const std::function<void()>& checkAfterFailure) {
        // The first run that succeeds ends the loop, so the count equals its n: if n = 0 to 3 fail
        // and n = 4 succeeds, the result is 4. The state after the call is therefore that of a
        // successful run, which callers check next.
        int failures = 0;
        for (int n = 0; n < 20; ++n) {
            messages.clear();
            DB->SetFailAfter(n);
            const bool succeeded = step();
            // The step may have closed the database, hence the null test. The failure is switched
            // off before the check runs, because the check does its own queries and they must not
            // fail too.
            if (DB)
                DB->SetFailAfter(-1);
            if (succeeded)
                return failures;
            ++failures;
            SCOPED_TRACE(n);
            checkAfterFailure();
            // A fatal assertion inside the check only leaves that lambda. Without this test the
            // loop would go on running the step on a state already known to be broken.
            if (HasFatalFailure())
                return failures;
        }
        return -1;
    }

    // An archive beside the working database, plain, with one row to read back.
    QString makeArchive() {
        // No key is set on this object, so the archive starts plain. The row is committed before
        // the object goes out of scope, since later checks read it through new connections.
        const QString archive = path(QStringLiteral("avArchiveDB.rsd"));
        fw::Database db(archive);
        EXPECT_TRUE(db.CreateDatabaseFile());
        EXPECT_TRUE(db.SQLExecute(QStringLiteral("create table Note (note VarChar)")));
        EXPECT_TRUE(db.SQLExecute(QStringLiteral("insert into Note values ('kept in the archive')")));
        EXPECT_TRUE(db.Commit());
        return archive;
    }
    static bool archiveReads(fw::Database& db) {
        auto rs = db.SQLSelect(QStringLiteral("select note from Note"));
        // The record count is tested before the field is read, so an empty result gives false
        // instead of a read without a row. Fields count from 1 here.
        return rs && rs->RecordCount() == 1 && rs->IdxField(1).StringValue() == QLatin1String("kept in the archive");
    }
    // Opens the archive through a connection of its own, so the answer depends only on the file
    // and the key given. An empty key stands for a plain file, and a row must be read back as
    // well, not just the connection made.
    bool archiveOpensWith(const QString& key) {
        fw::Database db(path(QStringLiteral("avArchiveDB.rsd")));
        db.SetEncryptionKey(key);
        return db.Connect() && archiveReads(db);
    }

    QStringList messages;
    int prompts = 0;
};

// Gives only the permission bits. A file that cannot be examined gives 0, so a missing file fails
// a comparison with 0600 instead of passing unnoticed.
unsigned modeOf(const QString& file) {
    struct stat st {};
    return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? unsigned(st.st_mode & 0777) : 0u;
}

TEST_F(Encryption, EncryptThenReconnectWithTheRightAndAWrongPassword) {
    ASSERT_TRUE(tool().AVDBEncrypt(kPassword));
    EXPECT_EQ(messages, (QStringList{avEncryptDecrypt::BackupNoticeMsg(), avEncryptDecrypt::EncryptedMsg()}));
    EXPECT_NE(header(dbPath()), kPlainHeader);
    EXPECT_EQ(QFileInfo(pwFile()).size(), kPassword.size() + 15);
    EXPECT_EQ(modeOf(pwFile()), 0600u);
    EXPECT_EQ(header(backup()), kPlainHeader);
    EXPECT_EQ(modeOf(backup()), 0600u);
    EXPECT_EQ(projectNames(), QStringList{QStringLiteral("Kept through it all")}); // still open and readable

    DBClose();
    // The bytes are taken while the file is closed and serve as the reference twice: neither the
    // failed connection nor the attempt to create a database may change one of them.
    const QByteArray encrypted = fileBytes(dbPath());
    dbFile = dbPath();
    answerPrompt(QStringLiteral("secret7")); // letter case counts
    EXPECT_EQ(TryDBConnect(), ConnectResult::OpenFailed);
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(fileBytes(dbPath()), encrypted);
    EXPECT_EQ(CreateDatabase().result, CreateResult::FileExists); // the creation road leaves it alone
    EXPECT_EQ(fileBytes(dbPath()), encrypted);

    answerPrompt(kPassword);
    ASSERT_EQ(TryDBConnect(), ConnectResult::Connected);
    EXPECT_EQ(prompts, 2);
    EXPECT_EQ(projectNames(), QStringList{QStringLiteral("Kept through it all")});
}

TEST_F(Encryption, EveryFileRenamedIntoPlaceIsOnTheDiskFirstAndItsNameAfter) {
    const QString pending = PendingPasswordFileOf(dbPath());
    // Must exist before the tool runs, as it records the file steps of both runs. In the list
    // below, the first three names belong to encryption: backup, database, then password file. The
    // last two belong to decryption, which first moves to the pending name and then puts the plain
    // file in place.
    FileSteps files;
    ASSERT_TRUE(tool().AVDBEncrypt(kPassword));
    ASSERT_TRUE(tool().AVDBDecrypt(kPassword));
    EXPECT_EQ(files.renamedTo(), (QStringList{backup(), dbPath(), pwFile(), pending, dbPath()}));
    EXPECT_EQ(files.notDurable(), QStringList());
    // The password file's bytes reach the disk before the encrypted file takes the database's name.
    const auto swap = std::find_if(files.steps.begin(), files.steps.end(), [&](const QString& step) {
        // The search stops at the first rename onto the database, which is the encrypting one;
        // decryption renames onto the same name later.
        return step.endsWith(QStringLiteral(" > ") + dbPath());
    });
    EXPECT_LT(files.steps.indexOf(QStringLiteral("sync ") + pending), swap - files.steps.begin());
}

TEST_F(Encryption, DecryptRestoresAPlainFileAndRemovesThePasswordFile) {
    ASSERT_TRUE(tool().AVDBEncrypt(kPassword));
    DBClose();
    dbFile = dbPath();
    answerPrompt(kPassword);
    ASSERT_TRUE(DBConnect());
    messages.clear();

    EXPECT_FALSE(tool().AVDBDecrypt(QStringLiteral("Wrong-password")));
    EXPECT_EQ(messages, QStringList{avEncryptDecrypt::WrongPasswordMsg()});
    EXPECT_TRUE(QFile::exists(pwFile()));

    messages.clear();
    ASSERT_TRUE(tool().AVDBDecrypt(kPassword));
    EXPECT_EQ(messages, QStringList{avEncryptDecrypt::DecryptedMsg()});
    EXPECT_FALSE(QFile::exists(pwFile()));
    EXPECT_EQ(header(dbPath()), kPlainHeader);
    DBClose();
    ASSERT_TRUE(DBConnect());
    EXPECT_EQ(prompts, 1); // no password asked any more
    EXPECT_EQ(projectNames(), QStringList{QStringLiteral("Kept through it all")});
}

TEST_F(Encryption, AFailureAtAnyStepLeavesNoPasswordFileAndAnIntactPlainDatabase) {
    // The reference bytes are read with the database closed, and it is opened again because the
    // tool works on the open connection.
    const QByteArray plain = [this] {
        DBClose();
        QByteArray b = fileBytes(dbPath());
        DBConnect();
        return b;
    }();
    const int failures = failAtEachStep(
        [this] { return tool().AVDBEncrypt(kPassword); },
        [&] {
            EXPECT_FALSE(QFile::exists(pwFile()));
            EXPECT_FALSE(messages.contains(avEncryptDecrypt::EncryptedMsg()));
            EXPECT_GE(messages.size(), 2); // the notice, then what went wrong
            EXPECT_TRUE(messages.last().startsWith(
                QStringLiteral("The database %1 was not encrypted: ").arg(QDir::toNativeSeparators(dbPath()))))
                << messages.last().toStdString();
            // After a failure the tool itself must leave a working connection; the check does not
            // reconnect before this point.
            ASSERT_TRUE(DB && DB->IsConnected());
            EXPECT_EQ(projectNames(), QStringList{QStringLiteral("Kept through it all")});
            // Closed so that the bytes can be compared, then opened again below because the next
            // run of the step starts from an open database.
            DBClose();
            EXPECT_EQ(fileBytes(dbPath()), plain);
            ASSERT_TRUE(DBConnect());
            // Nothing but the database and the backup lies in the folder.
            QStringList others = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden);
            others.removeAll(kDatabaseFileName);
            others.removeAll(QStringLiteral("AVPreEncrypt.rsd"));
            others.removeAll(QFileInfo(fw::FileHold::LockFileOf(dbPath())).fileName()); // it is open
            EXPECT_TRUE(others.isEmpty()) << others.join(QLatin1Char(' ')).toStdString();
        });
    EXPECT_NE(failures, -1); // and once nothing fails, it works
    EXPECT_GE(failures, 4);  // the commit, the export's steps and the swap each failed once
}

TEST_F(Encryption, RefusalsChangeNothing) {
    struct Case {
        const char* name;
        QString password;
        // When set, a password file is written beside the database although the database is still
        // plain. Its presence alone must bring the "already encrypted" refusal.
        bool passwordFileFirst;
        QStringList expected;
    } cases[] = {
        {"six characters", QStringLiteral("Six666"), false, {avEncryptDecrypt::PasswordTooShortMsg()}},
        {"already encrypted", kPassword, true, {avEncryptDecrypt::AlreadyEncryptedMsg()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        if (c.passwordFileFirst) {
            QFile f(pwFile());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("earlier");
        }
        const QByteArray before = fileBytes(dbPath());
        EXPECT_FALSE(tool().AVDBEncrypt(c.password));
        // Exactly one message is expected, without the backup notice, so the refusal comes before
        // any backup is begun.
        EXPECT_EQ(messages, c.expected);
        EXPECT_EQ(fileBytes(dbPath()), before);
        EXPECT_EQ(QFile::exists(pwFile()), c.passwordFileFirst);
        EXPECT_FALSE(QFile::exists(backup()));
        QFile::remove(pwFile());
    }
}

TEST_F(Encryption, DecryptWithoutAPasswordFile) {
    // A missing password file is reported but does not end the run: its content counts as empty,
    // which "Secret7" does not match, so a second message follows.
    EXPECT_FALSE(tool().AVDBDecrypt(kPassword));
    EXPECT_EQ(messages, (QStringList{avEncryptDecrypt::NoPasswordFileMsg(), avEncryptDecrypt::WrongPasswordMsg()}));
    messages.clear();
    // An empty password matches the empty content: the plain file is rewritten plain.
    EXPECT_TRUE(tool().AVDBDecrypt(QString()));
    EXPECT_EQ(messages, (QStringList{avEncryptDecrypt::NoPasswordFileMsg(), avEncryptDecrypt::DecryptedMsg()}));
    EXPECT_EQ(header(dbPath()), kPlainHeader);
}

// A replica of an encrypted database is made under its key, without a password file of its own:
// open in place of the working database, it decrypts with that password, and only with it.
TEST_F(Encryption, AReplicaOfAnEncryptedDatabaseDecryptsWithItsPasswordAlone) {
    ASSERT_TRUE(tool().AVDBEncrypt(kPassword));
    const QString replica = path(QStringLiteral("P1-1.avr"));
    {
        // Created under the same key as the working database, in a scope of its own so that this
        // connection is gone before the file is opened as the replica.
        fw::Database made(replica);
        made.SetEncryptionKey(kPassword);
        ASSERT_TRUE(made.CreateDatabaseFile());
        ASSERT_TRUE(made.SQLExecute(QStringLiteral("create table Note (note VarChar)")) && made.Commit());
    }
    DBClose();
    Replica = true;
    dbFile = replica;
    ASSERT_TRUE(DBConnect());
    messages.clear();
    // The wrong password has the same length as the right one and differs only in its last
    // character.
    EXPECT_FALSE(tool().AVDBDecrypt(QStringLiteral("Secret8")));
    EXPECT_EQ(messages, QStringList{avEncryptDecrypt::WrongPasswordMsg()});
    EXPECT_NE(header(replica), kPlainHeader);

    messages.clear();
    EXPECT_TRUE(tool().AVDBDecrypt(kPassword));
    // Only one message is expected: for a replica the absent password file is normal and is not
    // reported, unlike for a plain working database.
    EXPECT_EQ(messages, QStringList{avEncryptDecrypt::DecryptedMsg()});
    EXPECT_EQ(header(replica), kPlainHeader);
    // The working database keeps its password and its password file.
    EXPECT_NE(header(dbPath()), kPlainHeader);
    EXPECT_TRUE(QFileInfo::exists(pwFile()));
}

TEST_F(Encryption, AtAnAlternateLocationTheOpenFileIsBackedUpAndOpensAfterARestart) {
    // With and without another file of the same name in the application's folder.
    for (const bool appFileToo : {true, false}) {
        SCOPED_TRACE(appFileToo);
        QTemporaryDir elsewhere;
        const QString remote = elsewhere.filePath(kDatabaseFileName);
        DBClose();
        ASSERT_TRUE(QFile::copy(dbPath(), remote));
        const QByteArray appFile = fileBytes(dbPath());
        if (!appFileToo)
            QFile::remove(dbPath());
        dbFile = remote;
        ASSERT_TRUE(DBConnect());
        // The two files start as copies, so the project is renamed in the remote one. Reading
        // "remote" later proves which file was opened, and the commit is needed because closing
        // drops uncommitted writes.
        ASSERT_TRUE(DB->SQLExecute(QStringLiteral("UPDATE Projects SET projectName = 'remote'")) && DB->Commit());
        DBClose();
        const QByteArray remotePlain = fileBytes(remote);
        ASSERT_TRUE(DBConnect());
        messages.clear();

        ASSERT_TRUE(tool().AVDBEncrypt(kPassword));
        EXPECT_EQ(messages, (QStringList{avEncryptDecrypt::BackupNoticeMsg(), avEncryptDecrypt::EncryptedMsg()}));
        EXPECT_NE(header(remote), kPlainHeader);
        // The backup goes into the application's folder even though the open file lies elsewhere,
        // while the password file goes beside the open file.
        EXPECT_EQ(fileBytes(backup()), remotePlain);
        EXPECT_TRUE(QFile::exists(elsewhere.filePath(kPasswordFileName)));
        EXPECT_EQ(modeOf(elsewhere.filePath(kPasswordFileName)), 0600u);
        EXPECT_FALSE(QFile::exists(pwFile()));
        // In the second pass there was no application file, and the empty result shows that
        // encryption did not create one there.
        EXPECT_EQ(fileBytes(dbPath()), appFileToo ? appFile : QByteArray());

        // After a restart, from either location.
        DBClose();
        answerPrompt(kPassword);
        // The application's file is still plain, so opening it asks nothing. The remote one then
        // brings the count to 1.
        if (appFileToo) {
            dbFile = dbPath();
            ASSERT_TRUE(DBConnect());
            EXPECT_EQ(prompts, 0);
        }
        dbFile = remote;
        ASSERT_TRUE(DBConnect());
        EXPECT_EQ(prompts, 1);
        EXPECT_EQ(projectNames(), QStringList{QStringLiteral("remote")});

        ASSERT_TRUE(tool().AVDBDecrypt(kPassword));
        EXPECT_EQ(header(remote), kPlainHeader);
        EXPECT_FALSE(QFile::exists(elsewhere.filePath(kPasswordFileName)));
        DBClose();
        // Readies the next pass, so that it checks a backup of its own and counts prompts from
        // zero. QFile::copy does not overwrite, so after the first pass the application's file
        // stays as it is, and the copy matters only where that file had been removed.
        QFile::remove(backup());
        prompts = 0;
        QFile::copy(remote, dbPath());
    }
}

TEST_F(Encryption, AFailureAtAnyStepOfDecryptLeavesItEncryptedWithItsPasswordFile) {
    ASSERT_TRUE(tool().AVDBEncrypt(kPassword));
    const int failures = failAtEachStep(
        [this] { return tool().AVDBDecrypt(kPassword); },
        [&] {
            EXPECT_NE(header(dbPath()), kPlainHeader);
            EXPECT_TRUE(QFile::exists(pwFile()));
            ASSERT_FALSE(messages.isEmpty());
            EXPECT_TRUE(messages.last().endsWith(QStringLiteral("It stays encrypted under its password.")))
                << messages.last().toStdString();
            // Reopening with a prompted password shows that the file and the password file still
            // fit together on disk, not just in the connection that was open. It also gives the
            // next run an open database.
            DBClose();
            answerPrompt(kPassword);
            ASSERT_TRUE(DBConnect());
            EXPECT_EQ(projectNames(), QStringList{QStringLiteral("Kept through it all")});
        });
    EXPECT_NE(failures, -1);
    EXPECT_GE(failures, 3);
    EXPECT_EQ(header(dbPath()), kPlainHeader);
    EXPECT_FALSE(QFile::exists(pwFile()));
}

// The archive beside the working database changes with it; a failure at any step of either run
// leaves both whole and readable under the key they had.
TEST_F(Encryption, AnArchiveChangesWithTheWorkingDatabaseAndAFailureLeavesBothUnderTheirOldKey) {
    const QString archive = makeArchive();
    // Checks both files against one key, where empty means plain. The archive must also refuse the
    // opposite key, so a file that opened under either would fail.
    const auto bothUnder = [&](const QString& key) {
        EXPECT_EQ(header(archive) == kPlainHeader, key.isEmpty());
        EXPECT_TRUE(archiveOpensWith(key));
        EXPECT_FALSE(archiveOpensWith(key.isEmpty() ? kPassword : QString()));
        EXPECT_EQ(header(dbPath()) == kPlainHeader, key.isEmpty());
        EXPECT_EQ(projectNames(), QStringList{QStringLiteral("Kept through it all")});
    };
    answerPrompt(kPassword);
    // The last run is the one that succeeds, so the files are under the new key when the call
    // returns. A result of -1, for a step that never succeeded, fails the bound as well.
    EXPECT_GE(failAtEachStep([this] { return tool().AVDBEncrypt(kPassword); }, [&] { bothUnder(QString()); }), 4);
    bothUnder(kPassword);
    EXPECT_EQ(prompts, 0); // the program holds the key it has just set
    EXPECT_GE(failAtEachStep([this] { return tool().AVDBDecrypt(kPassword); }, [&] { bothUnder(kPassword); }), 3);
    bothUnder(QString());
}

// The process is killed between two steps; the next start finds a file that opens with the
// password of its state, and nothing that would lock it.
TEST_F(Encryption, AKillBetweenStepsLeavesAFileThatOpensWithThePasswordOfItsState) {
    // Each case names the step after which the process dies and the state expected then. In both
    // directions the archive changes before the working database: a kill at "archive encrypted"
    // leaves a plain database beside an encrypted archive, and one at "archive decrypted" leaves
    // the reverse.
    struct Case {
        const char* step;
        bool decrypting;
        bool encryptedAfter;
        bool archiveEncryptedAfter;
    } cases[] = {
        {"backup", false, false, false}, {"archive encrypted", false, false, true}, {"encrypted", false, true, true},
        {"set aside", true, true, true}, {"archive decrypted", true, true, false},  {"decrypted", true, false, false},
    };
    const QString archive = makeArchive();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        if (c.decrypting) {
            ASSERT_TRUE(tool().AVDBEncrypt(kPassword));
        }
        // Closed before the fork because an SQLite connection must not be carried into a child
        // process. The child opens its own.
        DBClose();
        // Empties the output buffers, so that the child does not inherit unwritten text and print
        // it a second time.
        std::fflush(nullptr);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Only the file system is touched here; the parent's test state is not.
            answerPrompt(kPassword);
            // The hook is set only in the child's memory, so the parent's later runs are not
            // killed. SIGKILL cannot be caught, so no destructor or rollback tidies up after it.
            avEncryptDecrypt::SetStepHook([&c](const QString& step) {
                if (step == QLatin1String(c.step))
                    ::raise(SIGKILL);
            });
            // The child leaves by _exit so that the fixture's destructors do not run in it and
            // touch the folder the parent still uses. Code 3 means it could not connect and 4 that
            // the run ended without a kill; the parent prints the code when the child was not
            // killed.
            if (!DBConnect())
                ::_exit(3);
            c.decrypting ? tool().AVDBDecrypt(kPassword) : tool().AVDBEncrypt(kPassword);
            ::_exit(4); // the step was never reached
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << WEXITSTATUS(status);

        prompts = 0;
        answerPrompt(kPassword);
        ASSERT_EQ(TryDBConnect(), ConnectResult::Connected) << LastConnectError().toStdString();
        // An encrypted file asks once and a plain one not at all. After this connection the
        // password file must exist exactly when the database is encrypted, including where the run
        // died with it set aside.
        EXPECT_EQ(prompts, c.encryptedAfter ? 1 : 0);
        EXPECT_EQ(header(dbPath()) == kPlainHeader, !c.encryptedAfter);
        EXPECT_EQ(QFile::exists(pwFile()), c.encryptedAfter);
        EXPECT_EQ(projectNames(), QStringList{QStringLiteral("Kept through it all")});
        // The archive opens with the password of its own state, then follows the working database.
        EXPECT_EQ(header(archive) == kPlainHeader, !c.archiveEncryptedAfter);
        fw::Database side(archive);
        const OtherFileOpen open = ConnectOtherFile(side);
        ASSERT_EQ(open.result, OtherFileOpen::Connected);
        // True when both files are in the same state. In the two cases killed after the archive
        // step they differ, and the archive then has to be brought over to the working database's
        // key.
        EXPECT_EQ(open.underWorkingKey, c.encryptedAfter == c.archiveEncryptedAfter);
        if (!open.underWorkingKey) {
            ASSERT_TRUE(BringToWorkingKey(side));
        }
        EXPECT_TRUE(archiveReads(side));
        // Closed before its header is read from disk and before leftovers are removed.
        side.Close();
        EXPECT_EQ(header(archive) == kPlainHeader, !c.encryptedAfter);
        RemoveStaleCopies(dbPath());
        QStringList others = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden);
        for (const QString& kept :
             {kDatabaseFileName, QStringLiteral("AVPreEncrypt.rsd"), kPasswordFileName,
              QStringLiteral("avArchiveDB.rsd"), QFileInfo(fw::FileHold::LockFileOf(dbPath())).fileName()})
            others.removeAll(kept);
        EXPECT_TRUE(others.isEmpty()) << others.join(QLatin1Char(' ')).toStdString();
        // Back to plain for the next case.
        if (c.encryptedAfter) {
            // Only an encrypted result needs this; the other cases already end plain.
            ASSERT_TRUE(tool().AVDBDecrypt(kPassword));
        }
    }
}

TEST_F(Encryption, StaleCopiesOfInterruptedRunsAreRemoved) {
    const QStringList stale{QStringLiteral(".ArdvelsDB.rsd.a1B2c3"), QStringLiteral(".ArdvelsDB.rsd.a1B2c3-journal"),
                            QStringLiteral(".AVPreEncrypt.x9Y8z7"), QStringLiteral(".avpw-pending"),
                            QStringLiteral(".avArchiveDB.rsd.q4W5e6")};
    // Near misses that must survive: "notes" has five characters where the stale names end in six,
    // and the second name lacks the leading dot.
    const QStringList kept{QStringLiteral(".ArdvelsDB.rsd.notes"), QStringLiteral("ArdvelsDB.rsd.a1B2c3")};
    // The files are left empty, so the names alone decide which are removed.
    for (const QString& name : stale + kept) {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    RemoveStaleCopies(dbPath());
    for (const QString& name : stale)
        EXPECT_FALSE(QFile::exists(path(name))) << name.toStdString();
    for (const QString& name : kept)
        EXPECT_TRUE(QFile::exists(path(name))) << name.toStdString();
}

} // namespace
