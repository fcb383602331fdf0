// A note or finding a window read is written only over the row as it was read: another writer's
// change (of any column, or a delete) between the read and the save is reported, never overwritten,
// until the person chooses to keep their own.
#include "app/store/DatabaseSchema.h"
#include "framework/database/Database.h"
#include "records/FindingStore.h"
#include "records/NoteStore.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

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

const Case kCases[] = {
    {"NoteText", &kNoteRecord, "UPDATE Note SET note = 'theirs'", false},
    {"NoteFlag", &kNoteRecord, "UPDATE Note SET reviewNote = 1", false},
    {"NoteDeleted", &kNoteRecord, "DELETE FROM Note", true},
    {"FindingOwner", &kFindingRecord, "UPDATE Finding SET owner = 'theirs'", false},
    {"FindingTargetDate", &kFindingRecord, "UPDATE Finding SET targetDate = '2025-01-01'", false},
    {"FindingDeleted", &kFindingRecord, "DELETE FROM Finding", true},
};

class StoredRowCheck : public ::testing::TestWithParam<Case> {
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

INSTANTIATE_TEST_SUITE_P(Records, StoredRowCheck, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });
