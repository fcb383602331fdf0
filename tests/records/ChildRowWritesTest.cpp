// Every write of a task's notes, findings and attachments moves that task's avDate1, in the file
// written to, so that the replica merge counts field work done only in child rows.
#include "app/store/DatabaseMethods.h"
#include "app/store/DatabaseSchema.h"
#include "framework/Clock.h"
#include "framework/database/Database.h"
#include "mainwindow/tasks/AttachmentStore.h"
#include "records/FindingStore.h"
#include "records/NoteStore.h"
#include "records/TaskAttachments.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// Earlier than the 2024-03-05 09:30:00 the test's clock is fixed at, so a moved stamp can't be
// mistaken for one left alone.
const QString kBefore = QStringLiteral("2024-03-01 08:00:00");
const QString kTask = QStringLiteral("P1-1-20240301080000");
const QString kOther = QStringLiteral("P1-2-20240301080001");

const NoteStore::Note kNote{kTask, "P1", "User Not Assigned", "Cash", "2024-03-02 10:00:00", "counted", false, false};
// Built from kNote's own fields, so the change and delete cases keep addressing the stored row if
// kNote is edited.
const NoteStore::Key kNoteKey{kNote.noteDate, kNote.avName, kNote.noteCreator, kNote.projectID, kNote.avTaskID};
const FindingStore::Finding kFinding{"Cat",    kTask,        "P1",         "detail", "F-1", "owner",
                                     "fix it", "2024-04-01", "2024-03-03", "Gap",    "Cash"};

// One write to try on whichever file is passed in. The name becomes part of a test name, so it has
// to be unique and free of spaces. Writes that need no file on disk ignore folder.
struct Write {
    const char* name;
    std::function<StoreResult(fw::Database&, const QString& folder)> run;
};

// The change and delete entries rely on the rows makeFile stores first: kNote, finding F-1 and the
// attachment kept.bin.
const Write kWrites[] = {
    {"NoteAdded", [](fw::Database& db, const QString&) { return NoteStore::Insert(db, kNote); }},
    {"NoteChanged",
     [](fw::Database& db, const QString&) {
         NoteStore::Note changed = kNote;
         changed.note = QStringLiteral("changed");
         return NoteStore::Update(db, kNoteKey, changed, SaveCheck::Overwrite);
     }},
    {"NoteDeleted", [](fw::Database& db, const QString&) { return NoteStore::Remove(db, kNoteKey); }},
    {"FindingAdded",
     [](fw::Database& db, const QString&) {
         FindingStore::Finding added = kFinding;
         // A second reference keeps this insert from meeting the F-1 the same task already holds.
         added.findingReference = QStringLiteral("F-2");
         return FindingStore::Insert(db, added);
     }},
    {"FindingChanged",
     [](fw::Database& db, const QString&) {
         FindingStore::Finding changed = kFinding;
         changed.findingDetail = QStringLiteral("changed");
         return FindingStore::Overwrite(db, kTask, kFinding.findingReference, "P1", changed, SaveCheck::Overwrite);
     }},
    {"FindingDeleted", [](fw::Database& db, const QString&) { return FindingStore::DeleteFirst(db, kTask, "F-1"); }},
    {"AttachmentAdded",
     [](fw::Database& db, const QString& folder) {
         const QString path = folder + QStringLiteral("/memo.txt");
         QFile file(path);
         // A short write counts as a failure too: "memo" is four bytes, so any result but 4 ends
         // the case before the store is tried.
         if (!file.open(QIODevice::WriteOnly) || file.write("memo") != 4)
             return StoreResult::Failed(file.errorString());
         // QFile buffers what is written, so the file is closed before StoreFile is given its
         // path.
         file.close();
         return AttachmentStore::StoreFile(db, path, kTask, "P1");
     }},
    {"AttachmentDeleted",
     [](fw::Database& db, const QString&) { return TaskAttachments::Remove(db, "kept.bin", kTask); }},
};

struct Case {
    Write write;
    bool inReplica;
};

// GoogleTest finds this by the argument's type, so it has to stay in Case's namespace; otherwise a
// failing case would be logged as raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.write.name << (c.inReplica ? " in a replica" : " in the working database");
}

// Holds two files with the same contents. A case writes to one of them, and the other shows
// whether the stamp leaked across.
class ChildRowWrites : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        // The working database stays the program's open one while a replica is written to.
        DatabaseMethods::DB = makeFile(QStringLiteral("ArdvelsDB.rsd"));
        m_replica = makeFile(QStringLiteral("P1.avr"));
        ASSERT_TRUE(DatabaseMethods::DB && m_replica);
        // Borrowed: DatabaseMethods::DB owns the object, so the pointer is good until TearDown
        // resets it.
        m_working = DatabaseMethods::DB.get();
    }
    // The open database is a static that outlives the fixture, so it is closed here, before m_dir
    // removes the folder.
    void TearDown() override { DatabaseMethods::DB.reset(); }

    // A file with the two tasks, a note, a finding and an attachment of the first, all stamped earlier.
    std::unique_ptr<fw::Database> makeFile(const QString& name) {
        auto db = std::make_unique<fw::Database>(m_dir.filePath(name));
        // The note marks as a main window adds them to the file it opens.
        if (!db->CreateDatabaseFile() || !DatabaseSchema::CreateTables(*db) ||
            !db->SQLExecute(QStringLiteral("ALTER TABLE Note ADD COLUMN clearNote Boolean")) ||
            !db->SQLExecute(QStringLiteral("ALTER TABLE Note ADD COLUMN reviewNote Boolean")))
            return nullptr;
        // Both tasks start with avDate1 equal to replicaDate. The second one has no child rows and
        // shows that a write leaves other tasks alone.
        for (const QString& task : {kTask, kOther})
            if (!db->SQLExecute(QStringLiteral("INSERT INTO Ardvel (avTaskID, projectID, avReference, avDate1, "
                                               "replicaDate) VALUES (?, 'P1', '1', ?, ?)"),
                                {task, kBefore, kBefore}))
                return nullptr;
        fw::DatabaseRecord attachment;
        attachment.Column(QStringLiteral("Name"), QStringLiteral("kept.bin"));
        // The length is given because the first byte is zero; measured as a C string the blob
        // would be empty.
        attachment.BlobColumn(QStringLiteral("Attachment"), QByteArray("\x00\x01", 2));
        attachment.Column(QStringLiteral("avTaskID"), kTask);
        attachment.Column(QStringLiteral("projectID"), QStringLiteral("P1"));
        // The order matters: adding the note and finding moves the task's avDate1 itself, so the
        // stamps are set back to kBefore after the inserts and before the commit. The chain stops
        // at the first failure, and the caller gets null.
        if (!db->InsertRecord(QStringLiteral("Attachments"), attachment) || !NoteStore::Insert(*db, kNote) ||
            !FindingStore::Insert(*db, kFinding) ||
            !db->SQLExecute(QStringLiteral("UPDATE Ardvel SET avDate1 = ?"), {kBefore}) || !db->Commit())
            return nullptr;
        return db;
    }

    // Returns the stored stamp, or "no row" when the task is missing or there twice. That text
    // equals no expected date, so the comparison fails with a readable value.
    static QString avDate1(fw::Database& db, const QString& task) {
        auto rs = db.SQLSelect(QStringLiteral("SELECT avDate1 FROM Ardvel WHERE avTaskID = ?"), {task});
        if (!rs || rs->RecordCount() != 1)
            return QStringLiteral("no row");
        rs->MoveFirst();
        // Fields are counted from 1, so this is the one column selected.
        return rs->IdxField(1).StringValue();
    }

    // Declared before m_replica, so it is destroyed after it: the replica is closed before its
    // folder is deleted.
    QTemporaryDir m_dir;
    fw::Database* m_working = nullptr;
    std::unique_ptr<fw::Database> m_replica;
};

} // namespace

TEST_P(ChildRowWrites, MoveTheTasksAvDate1InTheFileWrittenOnly) {
    const Case& c = GetParam();
    fw::Database& written = c.inReplica ? *m_replica : *m_working;
    // Fixes the time the stamp is checked against: 5 March 2024, 9:30 is expected in the column as
    // "2024-03-05 09:30:00".
    fw::FixedClock clock(QDateTime(QDate(2024, 3, 5), QTime(9, 30, 0)));
    const StoreResult result = c.write.run(written, m_dir.path());
    ASSERT_TRUE(result.ok()) << result.message.toStdString();

    EXPECT_EQ(avDate1(written, kTask), "2024-03-05 09:30:00");
    EXPECT_EQ(avDate1(written, kOther), kBefore);
    // The same task in the file not written to keeps its old stamp, which a store stamping the
    // program's open database instead of the one passed in would break.
    EXPECT_EQ(avDate1(c.inReplica ? *m_working : *m_replica, kTask), kBefore);

    // Stamp and row went in one commit: another connection sees both.
    fw::Database reader(written.DatabaseFile());
    // A separate connection can't see uncommitted changes, so a write left in an open transaction
    // fails here although the checks above pass.
    ASSERT_TRUE(reader.Connect());
    EXPECT_EQ(avDate1(reader, kTask), "2024-03-05 09:30:00");
}

// Crosses the eight writes with both files, giving sixteen cases.
INSTANTIATE_TEST_SUITE_P(Writes, ChildRowWrites, ::testing::ValuesIn([] {
                             std::vector<Case> cases;
                             for (const Write& w : kWrites)
                                 for (bool inReplica : {false, true})
                                     cases.push_back({w, inReplica});
                             return cases;
                         }()),
                         [](const auto& info) {
                             // Test names can't hold spaces, so PrintTo's wording is not reused:
                             // the first write gives NoteAddedInWorkingDatabase and
                             // NoteAddedInReplica.
                             return std::string(info.param.write.name) +
                                    (info.param.inReplica ? "InReplica" : "InWorkingDatabase");
                         });
