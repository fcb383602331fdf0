// A note or finding a window read is written only over the row as it was read: another writer's
// change (of any column, or a delete) between the read and the save is reported, never overwritten,
// until the person chooses to keep their own. A delete from a list is checked the same way.
#include "app/store/DatabaseSchema.h"
#include "framework/database/Database.h"
#include "mainwindow/tasks/AttachmentStore.h"
#include "records/FindingStore.h"
#include "records/NoteStore.h"
#include "records/TaskAttachments.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace {

const QString kTask = QStringLiteral("P1-1-20240301080000");
const NoteStore::Note kNote{kTask, "P1", "User Not Assigned", "Cash", "2024-03-02 10:00:00", "counted", false, false};
const NoteStore::Key kNoteKey{kNote.noteDate, kNote.avName, kNote.noteCreator, kNote.projectID, kNote.avTaskID};
const FindingStore::Finding kFinding{"Cat",    kTask,        "P1",         "detail", "F-1", "owner",
                                     "fix it", "2024-04-01", "2024-03-03", "Gap",    "Cash"};

// One kind of record: reads it as its window does, and saves "mine" over what was read.
struct Record {
    std::function<fw::RowStamp(fw::Database&)> read;
    std::function<StoreResult(fw::Database&, const fw::RowStamp&, SaveCheck)> saveMine;
    const char* mineStored; // a WHERE clause true only of the row saved as mine
};

const Record kNoteRecord{
    [](fw::Database& db) { return NoteStore::Find(db, kNoteKey).value_or(NoteStore::Note{}).stamp; },
    [](fw::Database& db, const fw::RowStamp& read, SaveCheck check) {
        NoteStore::Note mine = kNote;
        mine.note = QStringLiteral("mine");
        mine.stamp = read;
        return NoteStore::Update(db, kNoteKey, mine, check);
    },
    "SELECT count(*) FROM Note WHERE note = 'mine'"};

const Record kFindingRecord{
    [](fw::Database& db) { return FindingStore::Find(db, kTask, "F-1", "P1").value_or(FindingStore::Finding{}).stamp; },
    [](fw::Database& db, const fw::RowStamp& read, SaveCheck check) {
        FindingStore::Finding mine = kFinding;
        mine.findingDetail = QStringLiteral("mine");
        mine.stamp = read;
        return FindingStore::Overwrite(db, kTask, "F-1", "P1", mine, check);
    },
    "SELECT count(*) FROM Finding WHERE findingDetail = 'mine'"};

struct Case {
    const char* name;
    const Record* record;
    const char* otherWriter; // run through a second connection between the read and the save
    bool gone;
};

// Named in a log as in the test's name.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

const Case kCases[] = {
    {"NoteText", &kNoteRecord, "UPDATE Note SET note = 'theirs'", false},
    {"NoteFlag", &kNoteRecord, "UPDATE Note SET reviewNote = 1", false},
    {"NoteDeleted", &kNoteRecord, "DELETE FROM Note", true},
    {"FindingOwner", &kFindingRecord, "UPDATE Finding SET owner = 'theirs'", false},
    {"FindingTargetDate", &kFindingRecord, "UPDATE Finding SET targetDate = '2025-01-01'", false},
    {"FindingDeleted", &kFindingRecord, "DELETE FROM Finding", true},
};

// One kind of record a list shows and deletes.
struct Listed {
    const char* name;
    std::function<fw::RowStamp(fw::Database&)> read; // as the list reads it
    std::function<StoreResult(fw::Database&, const fw::RowStamp&, SaveCheck)> remove;
    const char* otherWriter;
    const char* remaining; // counts the record
};

const Listed kListed[] = {
    {"Note", kNoteRecord.read,
     [](fw::Database& db, const fw::RowStamp& shown, SaveCheck check) {
         return NoteStore::Remove(db, kNoteKey, shown, check);
     },
     "UPDATE Note SET note = 'theirs'", "SELECT count(*) FROM Note"},
    {"Finding", kFindingRecord.read,
     [](fw::Database& db, const fw::RowStamp& shown, SaveCheck check) {
         FindingStore::Finding f = kFinding;
         f.stamp = shown;
         return FindingStore::DeleteShown(db, f, check);
     },
     "UPDATE Finding SET findingDetail = 'theirs'", "SELECT count(*) FROM Finding"},
    {"Attachment", [](fw::Database& db) { return AttachmentStore::ListedOf(db, kTask).value("a.txt"); },
     [](fw::Database& db, const fw::RowStamp& shown, SaveCheck check) {
         return TaskAttachments::Remove(db, "a.txt", kTask, shown, check);
     },
     "UPDATE Attachments SET Attachment = x'7468656972732121'", "SELECT count(*) FROM Attachments"},
};

// A task with one note, one finding and one attachment.
class RecordsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_db = std::make_unique<fw::Database>(m_dir.filePath(QStringLiteral("ArdvelsDB.rsd")));
        ASSERT_TRUE(m_db->CreateDatabaseFile() && DatabaseSchema::CreateTables(*m_db));
        ASSERT_TRUE(m_db->SQLExecute(QStringLiteral("ALTER TABLE Note ADD COLUMN clearNote Boolean")) &&
                    m_db->SQLExecute(QStringLiteral("ALTER TABLE Note ADD COLUMN reviewNote Boolean")));
        ASSERT_TRUE(m_db->SQLExecute(QStringLiteral("INSERT INTO Ardvel (avTaskID, projectID, avReference) VALUES "
                                                    "(?, 'P1', '1')"),
                                     {kTask}));
        ASSERT_TRUE(NoteStore::Insert(*m_db, kNote).ok() && FindingStore::Insert(*m_db, kFinding).ok());
        ASSERT_TRUE(m_db->SQLExecute(QStringLiteral("INSERT INTO Attachments (Name, Attachment, avTaskID, projectID) "
                                                    "VALUES ('a.txt', x'6d696e65', ?, 'P1')"),
                                     {kTask}) &&
                    m_db->Commit());
    }
    void otherWriter(const char* sql) {
        fw::Database other(m_db->DatabaseFile());
        ASSERT_TRUE(other.Connect());
        ASSERT_TRUE(other.SQLExecute(QLatin1String(sql)) && other.Commit()) << other.ErrorMessage().toStdString();
    }
    int count(const char* sql) {
        auto rs = m_db->SQLSelect(QLatin1String(sql));
        if (!rs || rs->RecordCount() == 0)
            return -1;
        rs->MoveFirst();
        return int(rs->IdxField(1).IntegerValue());
    }

    QTemporaryDir m_dir;
    std::unique_ptr<fw::Database> m_db;
};

class StoredRowCheck : public RecordsFixture, public ::testing::WithParamInterface<Case> {};

} // namespace

TEST_P(StoredRowCheck, AChangeSinceTheReadIsReportedAndKeptUntilMineIsChosen) {
    const Case& c = GetParam();
    const fw::RowStamp read = c.record->read(*m_db);
    ASSERT_FALSE(read.isEmpty());
    otherWriter(c.otherWriter);

    const StoreResult checked = c.record->saveMine(*m_db, read, SaveCheck::StoredUnchanged);
    EXPECT_EQ(checked.status, StoreResult::Status::Changed);
    EXPECT_EQ(checked.rowGone, c.gone);
    EXPECT_TRUE(checked.message.contains("\"Cash\"")) << checked.message.toStdString();
    EXPECT_EQ(count(c.record->mineStored), 0);
    // Nothing is left pending: another connection can write at once.
    otherWriter("UPDATE Ardvel SET avName = 'x'");

    const StoreResult kept = c.record->saveMine(*m_db, read, SaveCheck::Overwrite);
    ASSERT_TRUE(kept.ok()) << kept.message.toStdString();
    EXPECT_EQ(count(c.record->mineStored), 1);
}

class ShownRowDelete : public RecordsFixture {};

// A delete removes only what the list showed: a row another writer changed since stays until the
// person chooses to delete it as it is stored now.
TEST_F(ShownRowDelete, AChangeSinceTheListingKeepsTheRowUntilDeleteAnywayIsChosen) {
    for (const Listed& l : kListed) {
        SCOPED_TRACE(l.name);
        const fw::RowStamp shown = l.read(*m_db);
        ASSERT_FALSE(shown.isEmpty());
        otherWriter(l.otherWriter);
        const StoreResult checked = l.remove(*m_db, shown, SaveCheck::StoredUnchanged);
        EXPECT_EQ(checked.status, StoreResult::Status::Changed);
        EXPECT_TRUE(checked.message.contains("not deleted")) << checked.message.toStdString();
        EXPECT_EQ(count(l.remaining), 1);
        otherWriter("UPDATE Ardvel SET avName = 'x'");
        // Listed afresh, it goes at once.
        EXPECT_EQ(l.remove(*m_db, l.read(*m_db), SaveCheck::StoredUnchanged).status, StoreResult::Status::Done);
        EXPECT_EQ(count(l.remaining), 0);
    }
}

TEST_F(ShownRowDelete, DeleteAnywayDeletesWhatIsStoredNow) {
    for (const Listed& l : kListed) {
        SCOPED_TRACE(l.name);
        const fw::RowStamp shown = l.read(*m_db);
        otherWriter(l.otherWriter);
        EXPECT_TRUE(l.remove(*m_db, shown, SaveCheck::Overwrite).ok());
        EXPECT_EQ(count(l.remaining), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Records, StoredRowCheck, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });
