// The commands that write files, each run on a disk that is full: every message names the file,
// says what was not done and what stays. The full disk is a small file system of its own where one can
// be mounted, and everywhere a limit on the size of the files this program writes, past which a write
// fails with EFBIG as one fails with ENOSPC on a full disk.
#include "tests/support/SampleRows.h"

#include "app/store/ArdvelRows.h"
#include "app/store/DatabaseMethods.h"
#include "app/store/ScopedProgKey.h"
#include "app/store/avEncryptDecrypt.h"
#include "archive/ArchiveDatabase.h"
#include "archive/ArchiveImport.h"
#include "archive/ArchiveWriter.h"
#include "framework/AppFolder.h"
#include "framework/Clock.h"
#include "framework/database/Database.h"
#include "mainwindow/tasks/AttachmentStore.h"
#include "mainwindow/tasks/SignOffStore.h"
#include "mainwindow/tasks/TabCaptionStore.h"
#include "records/FindingStore.h"
#include "records/NoteStore.h"
#include "replica/ReplicaCreation.h"
#include "replica/ReplicaProgress.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <tuple>

namespace {

const QString kProject = QStringLiteral("P1");

// A tmpfs of its own in a mount namespace of this test program, so nothing of it is seen outside
// and it goes with the program however it ends. Empty when this machine allows none.
QString mountSmallDisk(const QString& folder) {
    // Done once per process, as the static's first use, and its result holds for the later tests.
    // Making "/" private, with all mounts below it, keeps the new mounts from spreading back to
    // the rest of the machine. Either call fails without the needed rights, and the small-disk
    // tests are then skipped.
    static const bool ownNamespace =
        ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    if (!ownNamespace || ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=2m") != 0)
        return QString();
    return folder;
}

enum class Way { SmallDisk, FileSizeLimit };

// Written before the disk is full, beside it: only the database runs out of room.
QString receiptBeside(const QString& disk) {
    // The disk is the folder "disk" inside the test's temporary folder, so the ".." leads out of
    // the small file system and the receipt takes none of its room.
    return QDir(disk).filePath(QStringLiteral("../receipt.pdf"));
}

// What a command may work on. The databases and the task are references to the fixture's members,
// so a Context is good only while its test runs.
struct Context {
    QString disk;
    fw::Database& working;
    fw::Database& archive;
    Ardvel& task;
    QString archivedTaskID;
};

// A command and what its message must hold. file is a function because the path is known only once
// SetUp() has made the disk. notDone and kept are parts of the message and not the whole, and are
// compared letter for letter.
struct Command {
    const char* name;
    // The file the message must name, in the small disk.
    QString (*file)(const Context&);
    const char* notDone;
    const char* kept;
    std::function<QString(Context&)> run; // the message the person is given
};

// Named in a log as in the test's name.
void PrintTo(const Command& c, std::ostream* os) {
    *os << c.name;
}

void PrintTo(Way w, std::ostream* os) {
    *os << (w == Way::SmallDisk ? "a small disk" : "a file size limit");
}

QString workingFile(const Context& c) {
    return c.working.DatabaseFile();
}

// The commands run in the test's body, after SetUp() has filled the disk, so each one starts from
// complete data and meets the lack of room by itself.
const Command kCommands[] = {
    {"CreateReplica", [](const Context& c) { return QDir(c.disk).filePath(QStringLiteral("P1.avr")); },
     "could not be made", "Nothing was changed in the working database",
     [](Context& c) {
         ReplicaProgress progress;
         return ReplicaCreation::Create(c.working, kProject, QDir(c.disk).filePath(QStringLiteral("P1.avr")), progress)
             .message;
     }},
    {"MakeTheArchive", [](const Context& c) { return QDir(c.disk).filePath(QStringLiteral("new archive.rsd")); },
     "could not be made", "Nothing was archived",
     [](Context& c) {
         // No file of this name exists yet, so Open() has to create one. The message comes back
         // through told and not in the result.
         fw::Database made;
         QString told;
         ArchiveDatabase::Open(made, QDir(c.disk).filePath(QStringLiteral("new archive.rsd")), &told);
         return told;
     }},
    {"ArchiveAllTasks", [](const Context& c) { return c.archive.DatabaseFile(); }, "could not be archived",
     "Nothing was archived",
     [](Context& c) {
         ArchiveChoice choice;
         choice.all = true;
         return ArchiveWriter(c.archive, c.working).ArchiveAllTasks(kProject, choice, fw::Now()).message;
     }},
    {"ArchiveTask", [](const Context& c) { return c.archive.DatabaseFile(); }, "could not be archived",
     "Nothing was archived",
     [](Context& c) {
         ArchiveChoice choice;
         choice.details = choice.notes = true;
         return ArchiveWriter(c.archive, c.working).ArchiveTask(c.task, choice, fw::Now()).message;
     }},
    {"ImportFromArchive", workingFile, "could not be imported", "Nothing was imported",
     [](Context& c) {
         // Brought back as a second task, "2", with an ID of its own, because task "1" is still in
         // the working database and the import must fail for lack of room and not over a task that
         // is already there.
         Ardvel back = c.task;
         back.avReference = QStringLiteral("2");
         back.avTaskID = NewTaskID(back.avReference, kProject, fw::Now());
         ArchiveChoice choice;
         choice.all = true;
         choice.Settle();
         return ArchiveImport::Import(c.archive, c.working, back, c.archivedTaskID, kProject, choice, fw::Now())
             .message;
     }},
    {"SaveNote", workingFile, "could not be saved", "stays open with your text",
     [](Context& c) {
         // The 3000 characters make sure that the row needs new room. A short note could fit into
         // space the database file already has.
         return NoteStore::Insert(c.working, {c.task.avTaskID, kProject, NoteStore::UnassignedCreator(), c.task.avName,
                                              QStringLiteral("2024-03-05 10:00:00"), QString(3000, QLatin1Char('n')),
                                              false, false})
             .message;
     }},
    {"SaveFinding", workingFile, "could not be saved", "stays open with your text",
     [](Context& c) {
         FindingStore::Finding f;
         f.avTaskID = c.task.avTaskID;
         f.projectID = kProject;
         f.avName = c.task.avName;
         f.findingTitle = QStringLiteral("Till short");
         f.findingReference = QStringLiteral("F1");
         f.findingDetail = QString(3000, QLatin1Char('d'));
         return FindingStore::Insert(c.working, f).message;
     }},
    {"AddAttachment", workingFile, "was not added", "the file itself is unchanged",
     [](Context& c) {
         // The receipt lies outside the full disk and can still be read, so the failure comes from
         // storing it in the database.
         return AttachmentStore::StoreFile(c.working, receiptBeside(c.disk), c.task.avTaskID, kProject).message;
     }},
    {"SignOff", workingFile, "was not signed off", "stay as they were",
     [](Context& c) {
         return SignOffStore::SignOff(c.working, c.task.avTaskID, SignOffRules::Stage::Prepared,
                                      QStringLiteral("Editor"), QStringLiteral("ann"), {}, SaveCheck::Overwrite)
             .message;
     }},
    {"RenameTabs", workingFile, "could not be saved", "keeps the captions it had",
     [](Context& c) {
         // One caption of 2000 characters makes the change need more room, as the long texts do
         // for a note and a finding.
         const TabCaptionStore::Labels labels{QStringLiteral("Steps"), QStringLiteral("Scope"), QStringLiteral("Risk"),
                                              QString(2000, QLatin1Char('t'))};
         return TabCaptionStore::RenameTabs(c.working, kProject, TabCaptionStore::Panel::Top, labels, {},
                                            SaveCheck::Overwrite)
             .message;
     }},
    {"Encrypt", workingFile, "was not encrypted", "stays as it was",
     [](Context&) {
         // The message is given to a callback and not returned, so it is caught in told, which
         // must outlive the call.
         QString told;
         avEncryptDecrypt(([&told](const QString& m) { told = m; })).AVDBEncrypt(QStringLiteral("long password"));
         return told;
     }},
};

class DiskFullTest : public ::testing::TestWithParam<std::tuple<Command, Way>> {
protected:
    // Everything a command needs is made while there is still room: the receipt, the working
    // database with its sample rows, and an archive that already holds the task. Only then is the
    // disk filled or the limit set. A step that writes has to go before that point, or SetUp()
    // itself fails.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir().mkpath(m_dir.filePath(QStringLiteral("disk"))));
        if (way() == Way::SmallDisk) {
            m_disk = mountSmallDisk(m_dir.filePath(QStringLiteral("disk")));
            m_mounted = !m_disk.isEmpty();
            // A skip leaves SetUp() at once and the test's body is not run, but TearDown() still
            // is. That is why m_mounted and m_limited say what there is to undo.
            if (!m_mounted)
                GTEST_SKIP() << "no small file system can be mounted here";
        } else {
            m_disk = m_dir.filePath(QStringLiteral("disk"));
        }
        QFile receipt(receiptBeside(m_disk));
        // 256 KiB, written before the size limit is set, since the limit would stop this file too.
        ASSERT_TRUE(receipt.open(QIODevice::WriteOnly) && receipt.write(QByteArray(256 * 1024, 'r')) == 256 * 1024);
        receipt.close();
        // Has to come before CreateDatabase() and AppFile(), so that the working database and the
        // archive both lie on the disk that is filled later.
        fw::SetApplicationFolder(m_disk);
        DatabaseMethods::DB.reset();
        // A fixed time makes the IDs and time stamps drawn from it the same in every run.
        m_clock.emplace(QDateTime(QDate(2024, 3, 5), QTime(9, 30, 0)));
        ASSERT_EQ(DatabaseMethods::CreateDatabase().result, DatabaseMethods::CreateResult::Created);
        ASSERT_EQ(InsertSampleProject(working(), kProject, QStringLiteral("Audit")), QString());
        // As the main window leaves an older file when it opens a project.
        ASSERT_TRUE(working().SQLExecute(QStringLiteral("ALTER TABLE Note ADD COLUMN clearNote Boolean")) &&
                    working().SQLExecute(QStringLiteral("ALTER TABLE Note ADD COLUMN reviewNote Boolean")) &&
                    working().Commit());
        m_task = SampleTask(kProject, QStringLiteral("1"), QStringLiteral("Cash"), QStringLiteral("count the till"));
        {
            // The key is held only for createAV() and given up at the end of the block, before the
            // other rows are put in.
            const ScopedProgKey key(kProject);
            ASSERT_TRUE(DatabaseMethods::createAV(m_task).ok());
        }
        ASSERT_EQ(InsertSampleChildRows(working(), kProject, m_task.avTaskID, QStringLiteral("cash")), QString());
        // Created, and not merely opened, shows that the archive is new and holds nothing from
        // elsewhere.
        ASSERT_EQ(ArchiveDatabase::Open(m_archive, fw::AppFile(ArchiveDatabase::FileName())),
                  ArchiveDatabase::OpenResult::Created);
        ArchiveChoice choice;
        choice.details = choice.notes = true;
        // Puts one copy of the task into the archive while there is room, so ImportFromArchive has
        // something to bring back. LastTaskID() gives the ID to ask the archive for.
        ArchiveWriter writer(m_archive, working());
        ASSERT_TRUE(writer.ArchiveTask(m_task, choice, fw::Now()).ok());
        m_archivedTaskID = writer.LastTaskID();
        // The commands run at 09:31:00, a minute after the copy was archived, so what they stamp
        // differs from what SetUp() stamped at 09:30:00.
        m_clock->advanceSeconds(60);
        if (way() == Way::SmallDisk) {
            fillDisk();
        } else {
            // No file may grow: every write of this program fails, as the first one that needs a block
            // fails on a full disk.
            ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &m_limit), 0);
            rlimit none = m_limit;
            // Only the soft limit is lowered. The hard limit stays, so TearDown() can raise the
            // soft one again without special rights.
            none.rlim_cur = 0;
            // By default SIGXFSZ ends the process at the first write past the limit. Ignored, it
            // lets the write fail with EFBIG, so it has to be set before the limit is.
            m_sizeSignal = std::signal(SIGXFSZ, SIG_IGN);
            ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &none), 0);
            // Set only once the limit is in force, so TearDown() puts back no limit that was never
            // saved.
            m_limited = true;
        }
        // Counted in the log of the run, so it says how many ran each way.
        std::printf("disk full by %s\n", way() == Way::SmallDisk ? "a small file system" : "a file size limit");
    }

    // The limit goes first, since closing the databases may write, and the signal is given back
    // only after it, so no write in between can end the program. The databases are closed before
    // the disk is taken away, and the shared names, clock and folder are cleared for the next
    // test.
    void TearDown() override {
        if (m_limited) {
            ::setrlimit(RLIMIT_FSIZE, &m_limit);
            std::signal(SIGXFSZ, m_sizeSignal);
        }
        m_archive.Close();
        DatabaseMethods::DBClose();
        DatabaseMethods::dbFile.clear();
        DatabaseMethods::DBName.clear();
        m_clock.reset();
        fw::SetApplicationFolder(QString());
        // A lazy unmount works even if a file on the disk is still open. It has to be done before
        // m_dir is destroyed, because a folder that is still a mount point cannot be removed.
        if (m_mounted)
            ::umount2(QFile::encodeName(m_disk).constData(), MNT_DETACH);
    }

    static Way way() { return std::get<1>(GetParam()); }
    // Good only after CreateDatabase() in SetUp() and until DBClose() in TearDown().
    fw::Database& working() { return *DatabaseMethods::DB; }

    // Takes every block that is left.
    void fillDisk() {
        QFile filler(QDir(m_disk).filePath(QStringLiteral("filler")));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'f');
        // QFile buffers what is written, so write() alone would go on succeeding; flush() passes
        // each block to the system and shows when there is no room. On an empty disk of 2 MiB that
        // would be at most 512 blocks of 4096 bytes. The file stays there, so the room stays
        // taken.
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }

    // Declared first and so destroyed last, after the archive database that has its file inside.
    QTemporaryDir m_dir;
    QString m_disk;
    bool m_mounted = false;
    bool m_limited = false;
    // The limits as they were before the test; they mean something only while m_limited is true.
    rlimit m_limit{};
    void (*m_sizeSignal)(int) = SIG_DFL;
    std::optional<fw::FixedClock> m_clock;
    fw::Database m_archive;
    Ardvel m_task;
    QString m_archivedTaskID;
};

TEST_P(DiskFullTest, TheMessageNamesTheFileWhatWasNotDoneAndWhatStays) {
    const Command& command = std::get<0>(GetParam());
    // Built after SetUp(), when the paths and the archived ID are known.
    Context context{m_disk, working(), m_archive, m_task, m_archivedTaskID};
    const QString told = command.run(context);
    // The path is compared as a person sees it, with the system's own separators.
    EXPECT_TRUE(told.contains(QDir::toNativeSeparators(command.file(context)))) << told.toStdString();
    EXPECT_TRUE(told.contains(QLatin1String(command.notDone))) << told.toStdString();
    EXPECT_TRUE(told.contains(QLatin1String(command.kept))) << told.toStdString();
    // What a file's own writer (not the database's) was told is the system's word for either.
    EXPECT_TRUE(told.contains(QLatin1String("the disk is full")) || told.contains(QLatin1String("No space left")) ||
                (way() == Way::FileSizeLimit && told.contains(QLatin1String("File too large"))))
        << told.toStdString();
    // This is the database engine's own wording, which must not reach the person. It cannot
    // satisfy the check above by accident either: "or disk is full" does not contain "the disk is
    // full".
    EXPECT_FALSE(told.contains(QLatin1String("database or disk is full"))) << told.toStdString();
}

// Each of the 11 commands runs both ways, which makes 22 tests.
INSTANTIATE_TEST_SUITE_P(Commands, DiskFullTest,
                         ::testing::Combine(::testing::ValuesIn(kCommands),
                                            ::testing::Values(Way::SmallDisk, Way::FileSizeLimit)),
                         [](const auto& info) {
                             // Gives names such as SaveNote_SmallDisk and SaveNote_FileSizeLimit,
                             // so a log shows which way a command failed.
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == Way::SmallDisk ? "_SmallDisk" : "_FileSizeLimit");
                         });

} // namespace
