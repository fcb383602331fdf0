// A sign-off, a rename of the tab captions or a file replacing a listed attachment writes only over
// what the window showed: another writer's change between the read and the save is reported, and
// stays until the person keeps theirs.
#include "TasksFixture.h"

#include "mainwindow/TabCaptions.h"
#include "mainwindow/TaskSignOff.h"
#include "mainwindow/tasks/AttachmentStore.h"
#include "mainwindow/tasks/SignOffStore.h"
#include "mainwindow/tasks/TabCaptionStore.h"

#include <QFile>
#include <ostream>

namespace {

enum class Kind { SignOff, Tabs, Attachment };

struct Case {
    const char* name;
    const char* otherWriter; // %1: the task's avTaskID
    Kind kind;
    const char* mineStored; // true only when my save was written
};

// Named in a log as in the test's name.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

constexpr auto SignOff = Kind::SignOff;
constexpr auto Tabs = Kind::Tabs;
constexpr auto Attachment = Kind::Attachment;
const char* const kMyFile = "SELECT count(*) FROM Attachments WHERE Name = 'memo.txt' AND Attachment = x'6d696e65'";

const Case kCases[] = {
    {"SignOffReviewed", "UPDATE Ardvel SET reviewUser = 'rita', reviewDate = '2024-03-01' WHERE avTaskID = '%1'",
     SignOff, "SELECT count(*) FROM Ardvel WHERE prepareUser = 'ed'"},
    {"SignOffUserOnly", "UPDATE Ardvel SET completeUser = 'cy' WHERE avTaskID = '%1'", SignOff,
     "SELECT count(*) FROM Ardvel WHERE prepareUser = 'ed'"},
    {"TabsOtherPanel", "UPDATE Tabs SET bottomtab2 = 'theirs'", Tabs,
     "SELECT count(*) FROM Tabs WHERE toptab1 = 'mine'"},
    {"TabsReset", "DELETE FROM Tabs", Tabs, "SELECT count(*) FROM Tabs WHERE toptab1 = 'mine'"},
    {"TabsFirstSaved", "INSERT INTO Tabs (projectID, toptab1) VALUES ('P1', 'theirs')", Tabs,
     "SELECT count(*) FROM Tabs WHERE toptab1 = 'mine'"},
    {"AttachmentBytes", "UPDATE Attachments SET Attachment = x'00010203'", Attachment, kMyFile},
    {"AttachmentDescription", "UPDATE Attachments SET Description = 'theirs'", Attachment, kMyFile},
    {"AttachmentReplaced",
     "DELETE FROM Attachments; INSERT INTO Attachments (Name, Attachment, avTaskID, projectID) VALUES "
     "('memo.txt', x'746865697273', '%1', 'P1')",
     Attachment, kMyFile},
    {"AttachmentAddedUnlisted",
     "INSERT INTO Attachments (Name, Attachment, avTaskID, projectID) VALUES ('memo.txt', x'7468656972', '%1', 'P1')",
     Attachment, kMyFile},
};

class StoredRowCheck : public TasksFixture, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        TasksFixture::SetUp();
        task = storeTask(QStringLiteral("1"), QStringLiteral("Cash"), 1);
        // What the window finds stored when it reads: a file, the bottom captions, or neither.
        const QLatin1String name(GetParam().name);
        if (GetParam().kind == Attachment && name != QLatin1String("AttachmentAddedUnlisted")) {
            ASSERT_TRUE(AttachmentStore::StoreFile(db(), file("memo.txt", "first"), task->avTaskID, kProject).ok());
        }
        if (GetParam().kind != Attachment && name != QLatin1String("TabsFirstSaved")) {
            ASSERT_TRUE(TabCaptionStore::RenameTabs(db(), kProject, TabCaptionStore::Panel::Bottom,
                                                    {"w", "x", "y", "z"}, {}, SaveCheck::Overwrite)
                            .ok());
        }
    }
    QString file(const char* name, const char* bytes) {
        QFile f(path(QLatin1String(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == qint64(qstrlen(bytes)));
        return f.fileName();
    }
    // What the window read: the sign-offs, the captions, or the listed files (one stamp per name).
    fw::RowStamp read() {
        fw::RowStamp stamp;
        switch (GetParam().kind) {
        case SignOff:
            TaskSignOff::Read(&db(), task->avTaskID, &stamp);
            break;
        case Tabs:
            TabCaptions::Load(&db(), kProject, &stamp);
            break;
        case Attachment:
            m_listed = AttachmentStore::ListedOf(db(), task->avTaskID);
            // The list as a whole: a file that was not listed counts as well.
            stamp = fw::StampOf(QStringList(m_listed.keys())) + m_listed.value(QStringLiteral("memo.txt"));
            break;
        }
        return stamp;
    }
    StoreResult::Status saveMine(const fw::RowStamp& shown, SaveCheck check) {
        if (GetParam().kind == Tabs)
            return TabCaptionStore::RenameTabs(db(), kProject, TabCaptionStore::Panel::Top, {"mine", "b", "c", "d"},
                                               shown, check)
                .status;
        if (GetParam().kind == Attachment)
            return AttachmentStore::StoreFile(db(), file("memo.txt", "mine"), task->avTaskID, kProject, m_listed, check)
                .status;
        const auto out = SignOffStore::SignOff(db(), task->avTaskID, SignOffRules::Stage::Prepared,
                                               QStringLiteral("Editor"), QStringLiteral("ed"), shown, check);
        return out.kind == SignOffStore::Outcome::Kind::Changed  ? StoreResult::Status::Changed
               : out.kind == SignOffStore::Outcome::Kind::Signed ? StoreResult::Status::Done
                                                                 : StoreResult::Status::Failed;
    }
    void otherWriter() {
        fw::Database other(db().DatabaseFile());
        ASSERT_TRUE(other.Connect());
        for (const QString& sql : QString::fromLatin1(GetParam().otherWriter).replace("%1", task->avTaskID).split("; "))
            ASSERT_TRUE(other.SQLExecute(sql)) << other.ErrorMessage().toStdString();
        ASSERT_TRUE(other.Commit()) << other.ErrorMessage().toStdString();
    }
    ArdvelPtr task;
    AttachmentStore::Listed m_listed;
};

} // namespace

TEST_P(StoredRowCheck, AChangeSinceTheReadIsReportedAndKeptUntilMineIsChosen) {
    const fw::RowStamp shown = read();
    ASSERT_FALSE(shown.isEmpty());
    otherWriter();
    EXPECT_EQ(saveMine(shown, SaveCheck::StoredUnchanged), StoreResult::Status::Changed);
    EXPECT_EQ(count(QLatin1String(GetParam().mineStored)), 0);
    EXPECT_EQ(saveMine(shown, SaveCheck::Overwrite), StoreResult::Status::Done);
    EXPECT_EQ(count(QLatin1String(GetParam().mineStored)), 1);
    // Read again, the row is the window's own: the next save needs no question.
    EXPECT_NE(saveMine(read(), SaveCheck::StoredUnchanged), StoreResult::Status::Changed);
}

INSTANTIATE_TEST_SUITE_P(Rows, StoredRowCheck, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });
