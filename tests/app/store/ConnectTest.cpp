#include "StoreFixture.h"
#include "tests/support/OtherProcessHold.h"

using namespace DatabaseMethods;

namespace {

class Connect : public StoreFixture {
protected:
    int prompts = 0;
    void countPrompts(const QString& answer) {
        SetPasswordPrompt([this, answer] {
            ++prompts;
            return answer;
        });
    }
    static void writeFile(const QString& file, const QByteArray& bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

TEST_F(Connect, TellsNoFileFromAFileThatWouldNotOpen) {
    EXPECT_EQ(TryDBConnect(), ConnectResult::NoFileSet);
    EXPECT_FALSE(Connected);
    ASSERT_NE(DB, nullptr); // a new, unconnected object all the same

    dbFile = dbPath();
    EXPECT_FALSE(DBConnect());
    EXPECT_EQ(LastConnectResult(), ConnectResult::FileMissing);
    EXPECT_FALSE(QFile::exists(dbPath())); // connecting never creates

    const QByteArray garbage(4096, 'x');
    writeFile(dbPath(), garbage);
    EXPECT_FALSE(DBConnect());
    EXPECT_EQ(LastConnectResult(), ConnectResult::OpenFailed);
    EXPECT_FALSE(LastConnectError().isEmpty());
    EXPECT_EQ(fileBytes(dbPath()), garbage);
    // The creation road must not take over such a file either.
    EXPECT_EQ(CreateDatabase().result, CreateResult::FileExists);
    EXPECT_EQ(fileBytes(dbPath()), garbage);
}

TEST_F(Connect, NoFileSetMessageNamesThePath) {
    DBName = QStringLiteral("/x/ArdvelsDB.rsd");
    EXPECT_EQ(NoDatabaseFileMessage(),
              QStringLiteral("Cannot find the Database /x/ArdvelsDB.rsd. Press OK to proceed to create a new one."));
    EXPECT_EQ(NoDatabaseFileTitle(), QStringLiteral("Could Not Connect To Ardvels Database"));
}

TEST_F(Connect, AsksForThePasswordOnlyBesideAnEncryptedFile) {
    createWorkingDatabase();
    DBClose();
    countPrompts(QString());
    ASSERT_TRUE(DBConnect());
    EXPECT_EQ(prompts, 0);
    EXPECT_TRUE(LastConnectNotice().isEmpty());

    // Beside a plain file a password file is no key: it is set aside, once, and said so.
    writeFile(path(kPasswordFileName), "whatever");
    ASSERT_TRUE(DBConnect());
    EXPECT_EQ(prompts, 0);
    EXPECT_TRUE(LastConnectNotice().contains(QStringLiteral(".avpw-stale")));
    EXPECT_FALSE(QFile::exists(path(kPasswordFileName)));
    EXPECT_EQ(fileBytes(StalePasswordFileOf(dbPath())), QByteArray("whatever"));
    ASSERT_TRUE(DBConnect());
    EXPECT_TRUE(LastConnectNotice().isEmpty());

    ASSERT_TRUE(DB->Encrypt(QStringLiteral("Secret7")));
    DBClose();
    writeFile(path(kPasswordFileName), "whatever");
    DBConnect();
    EXPECT_EQ(prompts, 1);
    DBConnect();
    EXPECT_EQ(prompts, 2); // every connection asks again

    Replica = true; // no password file goes with a replica: an encrypted one asks for its own password
    DBConnect();
    EXPECT_EQ(prompts, 3);
}

TEST_F(Connect, APasswordFileBelongsToTheFileBesideIt) {
    EXPECT_EQ(PasswordFileOf(dbPath()), path(QStringLiteral(".avpw")));
    EXPECT_EQ(PasswordFileOf(QStringLiteral("/a/b/ArdvelsDB.rsd")), QStringLiteral("/a/b/.avpw"));
    EXPECT_EQ(PasswordFileOf(QStringLiteral("/a/b/Team.rsd")), QStringLiteral("/a/b/.Team.rsd.avpw"));
}

TEST_F(Connect, CloseDropsUncommittedWrites) {
    createWorkingDatabase();
    ASSERT_TRUE(DB->SQLExecute(QStringLiteral("INSERT INTO Merge (projectID) VALUES ('P')")));
    DBClose();
    EXPECT_EQ(DB, nullptr);
    ASSERT_TRUE(DBConnect());
    EXPECT_EQ(column(QStringLiteral("SELECT count(*) FROM Merge")), QStringList{QStringLiteral("0")});
}

} // namespace

// Another copy of the program works on the file: the person is asked, and either nothing opens or the
// file opens with every write refused, naming the file and the copy that holds it.
TEST_F(Connect, AFileAnotherCopyHoldsOpensReadOnlyOrNotAtAllAsThePersonSays) {
    createWorkingDatabase();
    DBClose();
    OtherProcessHold other(dbPath());
    ASSERT_TRUE(other.Holds());
    QStringList asked;
    for (const bool readOnly : {false, true}) {
        SetHeldFileQuestion([&](const QString& message) {
            asked << message;
            return readOnly;
        });
        dbFile = dbPath();
        EXPECT_EQ(TryDBConnect(), readOnly ? ConnectResult::Connected : ConnectResult::HeldElsewhere);
    }
    SetHeldFileQuestion({});
    ASSERT_EQ(asked.size(), 2);
    EXPECT_TRUE(asked[0].contains(dbPath())) << asked[0].toStdString();
    EXPECT_TRUE(asked[0].contains(QStringLiteral("process %1 on this computer").arg(other.Pid())))
        << asked[0].toStdString();
    EXPECT_FALSE(DB->SQLExecute(QStringLiteral("INSERT INTO Projects (projectID) VALUES ('P9')")));
    EXPECT_TRUE(DB->ErrorMessage().startsWith(QStringLiteral("Nothing can be saved into ") + dbPath()))
        << DB->ErrorMessage().toStdString();

    other.Stop();
    ASSERT_EQ(TryDBConnect(), ConnectResult::Connected);
    EXPECT_TRUE(LastConnectNotice().contains(QStringLiteral("which no longer runs")))
        << LastConnectNotice().toStdString();
    EXPECT_TRUE(DB->SQLExecute(QStringLiteral("INSERT INTO Projects (projectID) VALUES ('P9')")) && DB->Commit());
}
