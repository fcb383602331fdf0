/*
 * Stores files as rows of the Attachments table, opens them through copies on disk, and checks
 * what becomes of both. A copy lies in a private folder that belongs to the database file, next to
 * a copies.ini record. The tests follow one path: make a file, store it for a task, write the
 * copy, perhaps edit it, then store or tidy up again. What decides the outcome is whether the copy
 * was edited since it was written: an untouched one may be refreshed or removed, an edited one
 * stays.
 */
#include "TasksFixture.h"

#include "mainwindow/tasks/AttachmentCopies.h"
#include "mainwindow/tasks/AttachmentStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <functional>
#include <unistd.h>

namespace {

const QString kTask = QStringLiteral("1-P1-2024-01-01 08:00:00");
const QString kOtherTask = QStringLiteral("2-P1-2024-01-01 08:00:00");

class AttachmentStoreTest : public TasksFixture {
protected:
    // The copies go first, while the fixture is still up, so that none left by one test turns up
    // in the next.
    void TearDown() override {
        AttachmentCopies::RemoveAll();
        TasksFixture::TearDown();
    }

    // Truncates, so a second call with the same name gives the same path new content; tests use
    // this to store a new version. EXPECT is used because ASSERT cannot stand in a function that
    // returns a value.
    QString makeFile(const QString& name, const QByteArray& bytes) {
        const QString file = path(name);
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return file;
    }

    // The marker tells a file that cannot be opened from an empty one, which the case "empty.txt"
    // depends on.
    static QByteArray read(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }

    // The task's file stored and opened through its copy; edited: the person then changes the copy.
    QString openedCopy(const QString& name, bool edited) {
        EXPECT_TRUE(AttachmentStore::StoreFile(db(), makeFile(name, "stored"), kTask, kProject).ok());
        const QString copy = AttachmentStore::WriteTemporaryCopy(db(), name, kTask).path;
        // Appending turns "stored" into "stored and edited". The file closes at the end of this
        // block, so the change is on disk before the caller gets the path.
        if (edited) {
            QFile f(copy);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Append) && f.write(" and edited") > 0);
        }
        return copy;
    }

    // Counts across all tasks: the same name stored for two tasks gives 2.
    int rows(const QString& name) {
        return count(QStringLiteral("SELECT count(*) FROM Attachments WHERE Name = ?"), {name});
    }
};

TEST_F(AttachmentStoreTest, ADroppedFileOpensAsAByteIdenticalCopy) {
    // Since 7 is odd, i * 7 cut to a byte runs through all 256 values, zero included, and then
    // repeats: i = 37 gives 259, stored as 3. A copy that stopped at a zero byte or changed line
    // ends would differ.
    QByteArray binary;
    for (int i = 0; i < 70000; ++i)
        binary.append(char(i * 7));
    // Besides the binary data, the cases cover a file with no bytes, which must still be stored
    // and opened, and an apostrophe in both name and content, which would end a quoted SQL literal
    // early.
    const struct {
        const char* name;
        QByteArray bytes;
    } files[] = {{"empty.txt", QByteArray()}, {"data.bin", binary}, {"auditor's notes.txt", "it's here"}};
    for (const auto& f : files) {
        const QString name = QString::fromUtf8(f.name);
        const StoreResult stored = AttachmentStore::StoreFile(db(), makeFile(name, f.bytes), kTask, kProject);
        ASSERT_TRUE(stored.ok()) << f.name << ": " << stored.message.toStdString();
        EXPECT_EQ(value(QStringLiteral("SELECT projectID FROM Attachments WHERE Name = ?"), {name}), kProject);

        const auto copy = AttachmentStore::WriteTemporaryCopy(db(), name, kTask);
        ASSERT_TRUE(copy.result.ok()) << f.name << ": " << copy.result.message.toStdString();
        EXPECT_EQ(QFileInfo(copy.path).fileName(), name);
        EXPECT_EQ(read(copy.path), f.bytes) << f.name;
    }
}

TEST_F(AttachmentStoreTest, CopiesArePrivateAndNeverExecutable) {
    ASSERT_TRUE(AttachmentStore::StoreFile(db(), makeFile(QStringLiteral("run.sh"), "echo hi"), kTask, kProject).ok());
    const auto copy = AttachmentStore::WriteTemporaryCopy(db(), QStringLiteral("run.sh"), kTask);
    ASSERT_TRUE(copy.result.ok());
    // Qt reports the rights of the owner and of the current user separately. The test runs as the
    // owner, so both sets appear, and equality also rules out any right for group or others.
    EXPECT_EQ(QFileInfo(AttachmentCopies::Folder(db().DatabaseFile())).permissions(),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser |
                  QFile::ExeUser);
    const QFile::Permissions p = QFileInfo(copy.path).permissions();
    // Passes only if none of the listed bits is set; run.sh must lose its execute right even for
    // the owner.
    EXPECT_FALSE(p & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther | QFile::ReadGroup | QFile::ReadOther));
    EXPECT_EQ(QFileInfo(copy.path).absolutePath(),
              QFileInfo(AttachmentCopies::Folder(db().DatabaseFile())).absoluteFilePath());
}

TEST_F(AttachmentStoreTest, AStoredNameCannotWriteOutsideThePrivateFolder) {
    const char* names[] = {"../../escaped.txt", "../escaped.txt", "sub/../../escaped.txt", "..\\escaped.txt", "..",
                           "/tmp/escaped.txt"};
    for (const char* stored : names) {
        // The row is inserted directly instead of through StoreFile, since makeFile could not
        // produce a file whose name is ".." or holds a path.
        fw::DatabaseRecord row;
        row.Column(QStringLiteral("Name"), QString::fromUtf8(stored));
        row.BlobColumn(QStringLiteral("Attachment"), QByteArray("payload"));
        row.Column(QStringLiteral("avTaskID"), kTask);
        ASSERT_TRUE(db().InsertRecord(QStringLiteral("Attachments"), row));
        const auto copy = AttachmentStore::WriteTemporaryCopy(db(), QString::fromUtf8(stored), kTask);
        ASSERT_TRUE(copy.result.ok()) << stored;
        // The copy must lie directly in the private folder, neither above it nor in a subfolder
        // such as "sub".
        EXPECT_EQ(QFileInfo(copy.path).absolutePath(),
                  QFileInfo(AttachmentCopies::Folder(db().DatabaseFile())).absoluteFilePath())
            << stored;
        EXPECT_EQ(read(copy.path), QByteArray("payload"));
    }
    const QDir folder(AttachmentCopies::Folder(db().DatabaseFile()));
    EXPECT_FALSE(QFileInfo::exists(folder.absoluteFilePath(QStringLiteral("../escaped.txt"))));
    EXPECT_FALSE(QFileInfo::exists(folder.absoluteFilePath(QStringLiteral("../../escaped.txt"))));
    // Nothing usable is left of "..", so a fixed name takes its place.
    EXPECT_EQ(AttachmentCopies::SafeFileName(QStringLiteral("..")), QStringLiteral("attachment"));
}

TEST_F(AttachmentStoreTest, DroppingTheSameNameAgainReplacesTheTasksCopyOnly) {
    const QString file = makeFile(QStringLiteral("plan.doc"), "first");
    // The other task stores the file first, so a replacement that matched on the name alone would
    // overwrite its row.
    ASSERT_TRUE(AttachmentStore::StoreFile(db(), file, kOtherTask, kProject).ok());
    ASSERT_TRUE(AttachmentStore::StoreFile(db(), file, kTask, kProject).ok());
    makeFile(QStringLiteral("plan.doc"), "second");
    ASSERT_TRUE(AttachmentStore::StoreFile(db(), file, kTask, kProject).ok());

    // Three stores leave two rows, one for each pair of name and task.
    EXPECT_EQ(rows(QStringLiteral("plan.doc")), 2);
    EXPECT_EQ(read(AttachmentStore::WriteTemporaryCopy(db(), QStringLiteral("plan.doc"), kTask).path), "second");
    EXPECT_EQ(read(AttachmentStore::WriteTemporaryCopy(db(), QStringLiteral("plan.doc"), kOtherTask).path), "first");
}

TEST_F(AttachmentStoreTest, OpeningAgainKeepsTheEditsInTheCopyAndRefreshesAnUntouchedOne) {
    const QString file = makeFile(QStringLiteral("memo.txt"), "stored");
    ASSERT_TRUE(AttachmentStore::StoreFile(db(), file, kTask, kProject).ok());
    const QString opened = AttachmentStore::WriteTemporaryCopy(db(), QStringLiteral("memo.txt"), kTask).path;
    ASSERT_EQ(read(opened), "stored");

    // Dropped again in a new version: the untouched copy shows it.
    makeFile(QStringLiteral("memo.txt"), "stored v2");
    ASSERT_TRUE(AttachmentStore::StoreFile(db(), file, kTask, kProject).ok());
    EXPECT_EQ(read(AttachmentStore::WriteTemporaryCopy(db(), QStringLiteral("memo.txt"), kTask).path), "stored v2");

    QFile edit(opened);
    ASSERT_TRUE(edit.open(QIODevice::WriteOnly | QIODevice::Truncate));
    edit.write("the person's edits");
    // Closing writes out the buffered bytes; otherwise the next call could still find the old
    // content and take the copy for something else.
    edit.close();
    // Nothing of the run is kept in memory: a restart finds the folder and its record as they are.
    const auto again = AttachmentStore::WriteTemporaryCopy(db(), QStringLiteral("memo.txt"), kTask);
    ASSERT_TRUE(again.result.ok());
    // Opening again leads to the same file and reports it as edited, instead of writing the stored
    // "stored v2" over it.
    EXPECT_EQ(again.path, opened);
    EXPECT_TRUE(again.edited);
    EXPECT_EQ(read(again.path), "the person's edits");
    EXPECT_EQ(QFileInfo(opened).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
}

TEST_F(AttachmentStoreTest, AnotherTasksFileIsNotOpened) {
    ASSERT_TRUE(AttachmentStore::StoreFile(db(), makeFile(QStringLiteral("x.txt"), "x"), kOtherTask, kProject).ok());
    const auto copy = AttachmentStore::WriteTemporaryCopy(db(), QStringLiteral("x.txt"), kTask);
    // The name exists, but under the other task. The result is NotFound with neither message nor
    // path, which sets it apart from a failure that has something to tell.
    EXPECT_EQ(copy.result.status, StoreResult::Status::NotFound);
    EXPECT_TRUE(copy.result.message.isEmpty());
    EXPECT_TRUE(copy.path.isEmpty());
}

TEST_F(AttachmentStoreTest, AnUnreadableOrTooLargeFileIsReportedAndKeepsTheEarlierCopy) {
    ASSERT_TRUE(AttachmentStore::StoreFile(db(), makeFile(QStringLiteral("big.bin"), "kept"), kTask, kProject).ok());
    QFile big(path(QStringLiteral("big.bin")));
    // One byte over the limit is the smallest size that must be refused. Resizing writes no data,
    // but a file system may still not allow it, and then the test is skipped.
    if (!big.resize(AttachmentStore::kMaxFileSize + 1))
        GTEST_SKIP() << "no room for a sparse file of 2 GiB";
    const StoreResult tooLarge = AttachmentStore::StoreFile(db(), big.fileName(), kTask, kProject);
    // Gives the space back at once; the result is already held in tooLarge.
    big.resize(0);
    EXPECT_EQ(tooLarge.message, AttachmentStore::TooLargeMessage());

    // A folder stands in for a file whose content cannot be read, which must give a message too.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("big.bin.d")));
    const StoreResult folder = AttachmentStore::StoreFile(db(), path(QStringLiteral("big.bin.d")), kTask, kProject);
    EXPECT_FALSE(folder.ok());
    EXPECT_FALSE(folder.message.isEmpty());
    // Both refusals came after "kept" was stored, and neither may have touched that row.
    EXPECT_EQ(read(AttachmentStore::WriteTemporaryCopy(db(), QStringLiteral("big.bin"), kTask).path), "kept");
}

TEST_F(AttachmentStoreTest, RemoveAllTakesTheFolderWithEveryCopy) {
    ASSERT_TRUE(AttachmentStore::StoreFile(db(), makeFile(QStringLiteral("a.txt"), "a"), kTask, kProject).ok());
    const auto copy = AttachmentStore::WriteTemporaryCopy(db(), QStringLiteral("a.txt"), kTask);
    const QString folder = AttachmentCopies::Folder(db().DatabaseFile());
    ASSERT_TRUE(QFileInfo::exists(copy.path));
    AttachmentCopies::RemoveAll();
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST_F(AttachmentStoreTest, CopiesNobodyEditedGoAndEditedOnesStayAndAreNamedOnce) {
    // The same scenario runs through three ways of tidying up. The lambda is there because the
    // last one takes a database file, while the other two are called without arguments.
    const struct {
        const char* when;
        std::function<AttachmentCopies::Kept()> tidy;
        bool names; // the caller names the kept copies, which the next tidy-up does not again
    } tidies[] = {
        {"quit", AttachmentCopies::RemoveUneditedOfThisRun, false},
        {"start", AttachmentCopies::RemoveUneditedNotInUse, true},
        {"encrypt", [this] { return AttachmentCopies::RemoveUneditedOf(db().DatabaseFile()); }, true},
    };
    // Each round ends with the copies folder gone, so the next starts without a record of which
    // copies were already named.
    for (const auto& t : tidies) {
        const QString untouched = openedCopy(QStringLiteral("scan.pdf"), false);
        const QString edited = openedCopy(QStringLiteral("memo.txt"), true);
        const AttachmentCopies::Kept kept = t.tidy();
        EXPECT_FALSE(QFileInfo::exists(untouched)) << t.when;
        EXPECT_EQ(read(edited), "stored and edited") << t.when;
        // Here paths lists every edited copy that stays, and untold those the person has not yet
        // been told of. On the first tidy-up both hold memo.txt.
        EXPECT_EQ(kept.paths, QStringList{edited}) << t.when;
        EXPECT_EQ(kept.untold, QStringList{edited}) << t.when;
        EXPECT_TRUE(AttachmentCopies::KeptMsg(kept.paths).contains(QDir::toNativeSeparators(edited)));
        // The mask keeps the bits for owner, group and others and leaves out those for the current
        // user, which Qt reports as well. What remains must be read and write for the owner alone.
        EXPECT_EQ(QFile::permissions(QFileInfo(edited).absolutePath() + QStringLiteral("/copies.ini")) & 0x7077,
                  QFile::ReadOwner | QFile::WriteOwner)
            << t.when;

        const AttachmentCopies::Kept again = t.tidy();
        EXPECT_EQ(again.paths, QStringList{edited}) << t.when;
        // After "start" and "encrypt" the copy counts as named, so untold is empty the second
        // time. The tidy-up at "quit" does not mark it, so it is still listed for a later one to
        // name.
        EXPECT_EQ(again.untold, t.names ? QStringList() : QStringList{edited}) << t.when;

        // With the edited copy deleted by hand nothing is left to keep, and the next tidy-up
        // removes the folder along with its record.
        ASSERT_TRUE(QFile::remove(edited));
        EXPECT_TRUE(t.tidy().paths.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(edited).absolutePath())) << t.when;
    }
}

TEST_F(AttachmentStoreTest, AnEditedCopyStoredAgainNoLongerCountsAsEdited) {
    const QString copy = openedCopy(QStringLiteral("memo.txt"), true);
    // The copy itself is the source here, so afterwards the row holds the same bytes as the copy.
    // Nothing would be lost by removing it, and the tidy-up does.
    ASSERT_TRUE(AttachmentStore::StoreFile(db(), copy, kTask, kProject).ok());
    EXPECT_TRUE(AttachmentCopies::RemoveUneditedOfThisRun().paths.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(copy));
}

TEST_F(AttachmentStoreTest, AtStartTheCopiesOfAnotherRunningProgramStay) {
    const QString copy = openedCopy(QStringLiteral("scan.pdf"), false);
    // The parent process is certainly another one and normally still running, so its ID plays the
    // other program. The temporary QSettings object writes the file when it is destroyed at the
    // end of this statement, before the tidy-ups read it.
    QSettings(QFileInfo(copy).absolutePath() + QStringLiteral("/copies.ini"), QSettings::IniFormat)
        .setValue(QStringLiteral("writer"), qint64(getppid()));
    // Neither tidy-up lists the copy in paths, although it stays: it was left alone, not kept for
    // its edits.
    EXPECT_TRUE(AttachmentCopies::RemoveUneditedNotInUse().paths.isEmpty());
    EXPECT_TRUE(AttachmentCopies::RemoveUneditedOfThisRun().paths.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(copy));
    // Its own database's copies go before it is encrypted, whoever wrote them.
    AttachmentCopies::RemoveUneditedOf(db().DatabaseFile());
    EXPECT_FALSE(QFileInfo::exists(copy));
}

} // namespace
