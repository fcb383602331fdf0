// The file that keeps typed input the database could not take: beside it, owner-only, as protected
// as the database, and gone with its last entry.
#include "StoreFixture.h"

#include "app/store/InputRecoveryFile.h"

#include <QFileInfo>
#include <sys/stat.h>

namespace {

// The parameter says whether the database has a key: the test body runs once plain and once
// encrypted, and the expectations that differ are written in terms of it.
class InputRecoveryFileTest : public StoreFixture, public ::testing::WithParamInterface<bool> {};

const InputRecovery::RecoveredInput kFinding{"Finding", "1 Cash", QDateTime(QDate(2024, 3, 5), QTime(9, 30)),
                                             "Title:\nTill short\n\nDetail:\nThree days late"};

} // namespace

TEST_P(InputRecoveryFileTest, KeepsEntriesBesideTheDatabaseAsProtectedAsItIs) {
    const bool encrypted = GetParam();
    fw::Database db(dbPath());
    if (encrypted)
        db.SetEncryptionKey(QStringLiteral("vault key"));
    ASSERT_TRUE(db.CreateDatabaseFile());
    const QString file = InputRecoveryFile::PathBeside(dbPath());
    EXPECT_TRUE(InputRecoveryFile::Read(db).empty());
    EXPECT_FALSE(QFileInfo::exists(file)) << "reading makes no file";

    QString error;
    ASSERT_TRUE(InputRecoveryFile::Add(db, "P1", kFinding, &error)) << error.toStdString();
    ASSERT_TRUE(InputRecoveryFile::Add(db, "P2", {"Note", "", kFinding.time.addSecs(60), "Counted twice"}));

    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The header check flips with the parameter, yet the texts must be unreadable in both runs: in
    // a plain SQLite file only encryption of the fields themselves can hide "Till short" and "1
    // Cash".
    const QByteArray bytes = fileBytes(file);
    EXPECT_FALSE(bytes.contains("Till short"));
    EXPECT_FALSE(bytes.contains("1 Cash"));
    EXPECT_EQ(bytes.startsWith("SQLite format 3"), !encrypted);
    if (encrypted) {
        // A missing key need not show on opening, since SQLite reads the file lazily, so either
        // step may be the one that fails.
        fw::Database keyless(file);
        EXPECT_FALSE(keyless.Connect() && keyless.SQLSelect("SELECT count(*) FROM RecoveredInput"));
    }

    // Each entry reads back under its own project's field key, whichever project is open.
    const std::vector<InputRecoveryFile::Entry> kept = InputRecoveryFile::Read(db);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].input.form, "Finding");
    EXPECT_EQ(kept[0].input.task, "1 Cash");
    EXPECT_EQ(kept[0].input.time, kFinding.time);
    EXPECT_EQ(kept[0].input.text, kFinding.text);
    EXPECT_EQ(kept[1].input.text, "Counted twice");
    // An empty task is kept and read back as empty, not refused or dropped.
    EXPECT_EQ(kept[1].input.task, "");

    // One entry is left after this, so the file must still be there and readable; the second
    // removal empties it and takes the file along.
    EXPECT_TRUE(InputRecoveryFile::Remove(db, kept[0].id));
    ASSERT_EQ(InputRecoveryFile::Read(db).size(), 1u);
    EXPECT_TRUE(InputRecoveryFile::Remove(db, kept[1].id));
    EXPECT_FALSE(QFileInfo::exists(file));
}

INSTANTIATE_TEST_SUITE_P(Database, InputRecoveryFileTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Encrypted" : "Plain"; });
