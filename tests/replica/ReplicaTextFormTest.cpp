#include "ReplicaFixture.h"

#include "app/security/Security.h"
#include "app/store/AVMethods.h"
#include "app/store/ProtectedText.h"
#include "app/store/ScopedProgKey.h"
#include "app/store/TextContent.h"
#include "framework/Base64.h"
#include "framework/Clock.h"
#include "framework/Text.h"
#include "replica/ReplicaBaseline.h"
#include "replica/ReplicaMerge.h"
#include "tests/support/StoredTextForms.h"

namespace {

using Choice = ReplicaMerge::Choice;

// A replica of one project whose first task's texts some other writer stored.
class ReplicaTextForms : public ReplicaFixture {
protected:
    void make(const QString& stored) {
        addProject(QStringLiteral("P1"));
        t1 = addTask(QStringLiteral("P1"), QStringLiteral("1"), QStringLiteral("Plan"));
        t2 = addTask(QStringLiteral("P1"), QStringLiteral("1.1"), QStringLiteral("Do"));
        setText(working(), t1, "workStep", cipher(stored));
        setText(working(), t1, "results", cipher(stored));
        m_clock->advanceSeconds(10);
        file = makeReplica(QStringLiteral("P1"));
        replica.SetDatabaseFile(file);
        ASSERT_TRUE(replica.Connect());
        m_clock->advanceSeconds(600);
    }
    static QString cipher(const QString& plain, int lineLength = 76) {
        const ScopedProgKey key(QStringLiteral("P1"));
        return fw::EncodeBase64(Security::EncryptField(plain), lineLength);
    }
    static void setText(fw::Database& db, const QString& taskID, const char* column, const QString& stored) {
        ASSERT_TRUE(
            db.SQLExecute(
                QStringLiteral("UPDATE Ardvel SET %1 = ?, avDate1 = ? WHERE avTaskID = ?").arg(QLatin1String(column)),
                {stored, fw::SQLDateTime(fw::Now()), taskID}) &&
            db.Commit())
            << db.ErrorMessage().toStdString();
    }
    QString homeText(const QString& taskID, const char* column) {
        const ScopedProgKey key(QStringLiteral("P1"));
        return ProtectedText::Read(
            one(working(), QStringLiteral("SELECT %1 FROM Ardvel WHERE avTaskID = ?").arg(QLatin1String(column)),
                {taskID}));
    }
    ReplicaMerge::RunResult merge() {
        ReplicaMerge m(file);
        EXPECT_EQ(m.Open(working()), ReplicaMerge::OpenStatus::Opened);
        ReplicaMerge::Hooks hooks;
        hooks.askConflict = [this](const fw::MessageDialogSpec& desc) {
            asked << desc.message;
            return Choice::Skip;
        };
        return m.Run(working(), m_progress, hooks);
    }
    // Both files' baselines as replicas made before kept them: fingerprints of the stored values.
    void keepBaselinesTheOldWay() {
        for (fw::Database* db : {&working(), &replica}) {
            std::optional<ReplicaBaseline> b = ReplicaBaseline::Load(*db, QStringLiteral("P1"), QStringLiteral("1"));
            ASSERT_TRUE(b && b->textsByContent);
            ASSERT_TRUE(working().SQLSelectEach(
                QStringLiteral("SELECT avTaskID, ") + ReplicaBaseline::TaskColumns().join(QStringLiteral(", ")) +
                    QStringLiteral(" FROM Ardvel"),
                {}, [&b](fw::RecordSet& rs) {
                    QVariantList values;
                    for (int i = 2; i <= rs.FieldCount(); ++i)
                        values << rs.IdxField(i).Value();
                    const auto parts = ReplicaBaseline::TaskPartsOf(values, false);
                    b->tasks[ReplicaBaseline::TaskKey(rs.IdxField(1).StringValue())] = {parts, parts};
                    return true;
                }));
            b->textsByContent = false;
            ASSERT_TRUE(b->Store(*db, QStringLiteral("P1"), QStringLiteral("1")) && db->Commit());
        }
    }

    QString t1, t2, file;
    fw::Database replica;
    QStringList asked;
};

class StoredAnotherWay : public ReplicaTextForms, public ::testing::WithParamInterface<StoredTextForm> {};

// The field stored the same texts again in this program's form, as a click once did; home wrote
// one of them anew. Nobody changed anything in the field: home's text stays, unasked.
TEST_P(StoredAnotherWay, IsNoChangeOfTheField) {
    const QString& text = GetParam().text;
    make(text);
    // As the editors gave it back after showing it: the text as read, trimmed at both ends.
    const QString again = AVMethods::SaveStyledText(TextContent::Of(text.trimmed()));
    setText(replica, t1, "workStep", cipher(again, 64));
    setText(replica, t1, "results", cipher(again));
    setText(working(), t1, "workStep", cipher(QStringLiteral("home's own")));

    const auto result = merge();
    ASSERT_EQ(result.status, ReplicaMerge::RunStatus::Merged) << result.message.toStdString();
    EXPECT_TRUE(asked.isEmpty()) << asked.join(QStringLiteral("\n")).toStdString();
    EXPECT_EQ(homeText(t1, "workStep"), QStringLiteral("home's own"));
    EXPECT_EQ(homeText(t1, "results"), text.trimmed());
    EXPECT_EQ(result.tasksMerged, 0);
}

INSTANTIATE_TEST_SUITE_P(Forms, StoredAnotherWay, ::testing::ValuesIn(StoredTextForms()),
                         [](const auto& info) { return std::string(info.param.name); });

// A replica out in the field with a baseline kept the old way merges exactly as it did, and keeps
// its baseline so.
TEST_F(ReplicaTextForms, ABaselineKeptTheOldWayMergesAsBefore) {
    make(StoredTextForms().front().text);
    keepBaselinesTheOldWay();
    setText(replica, t1, "workStep1", cipher(QStringLiteral("typed in the field")));
    setText(working(), t2, "workStep", cipher(QStringLiteral("typed at home")));
    setText(working(), t1, "results", cipher(QStringLiteral("home's result")));

    const auto result = merge();
    ASSERT_EQ(result.status, ReplicaMerge::RunStatus::Merged) << result.message.toStdString();
    EXPECT_TRUE(asked.isEmpty()) << asked.join(QStringLiteral("\n")).toStdString();
    EXPECT_EQ(homeText(t1, "workStep1"), QStringLiteral("typed in the field"));
    EXPECT_EQ(homeText(t1, "results"), QStringLiteral("home's result"));
    EXPECT_EQ(homeText(t2, "workStep"), QStringLiteral("typed at home"));
    for (fw::Database* db : {&working(), &replica}) {
        const auto kept = ReplicaBaseline::Load(*db, QStringLiteral("P1"), QStringLiteral("1"));
        ASSERT_TRUE(kept);
        EXPECT_FALSE(kept->textsByContent);
    }

    // Merged again with nothing new: nothing asked, nothing written.
    const QStringList after = snapshot();
    merge();
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(snapshot(), after);
    // Then both sides work on one text: the question a real change on both sides gets.
    setText(replica, t1, "workStep1", cipher(QStringLiteral("field later")));
    setText(working(), t1, "workStep1", cipher(QStringLiteral("home later")));
    merge();
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(homeText(t1, "workStep1"), QStringLiteral("home later"));
}

} // namespace
