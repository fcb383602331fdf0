/*
 * Checks renaming and resetting the tab captions of a project, which share one row of Tabs.
 * Captions 0 to 3 belong to the top panel and 4 to 7 to the bottom one, and a rename stores one
 * panel at a time. The tests read the result through TabCaptions::Load, which gives the default
 * for a caption that is not stored.
 */
#include "TasksFixture.h"

#include "mainwindow/TabCaptions.h"
#include "mainwindow/tasks/TabCaptionStore.h"

namespace {

using Panel = TabCaptionStore::Panel;

class TabCaptionStoreTest : public TasksFixture {
protected:
    TabCaptions::Captions captions() { return TabCaptions::Load(&db(), kProject); }
    // Reads the stamp anew on each call. The second rename of a test has to carry the stamp of the
    // row the first one left, as an older stamp would be answered with Status::Changed.
    fw::RowStamp shown() {
        fw::RowStamp stamp;
        TabCaptions::Load(&db(), kProject, &stamp);
        return stamp;
    }
    int rows() { return count(QStringLiteral("SELECT count(*) FROM Tabs WHERE projectID = ?"), {kProject}); }
};

TEST_F(TabCaptionStoreTest, RenamingTheTopPanelInsertsARowWithTheBottomColumnsNull) {
    const StoreResult stored = TabCaptionStore::RenameTabs(
        db(), kProject, Panel::Top, {"Plan", "Rules", " ", "Notes 'x'"}, shown(), SaveCheck::StoredUnchanged);
    ASSERT_EQ(stored.status, StoreResult::Status::Done) << stored.message.toStdString();
    EXPECT_EQ(rows(), 1);
    // The bottom columns have to be null and not a stored copy of the defaults; "Response" below
    // is the default that Load puts in for bottomtab1.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Tabs WHERE bottomtab1 IS NULL AND bottomtab4 IS NULL")), 1);
    const auto c = captions();
    EXPECT_EQ(c[0], QStringLiteral("Plan"));
    // A single blank counts as a label and is stored, unlike an empty text.
    EXPECT_EQ(c[2], QStringLiteral(" "));
    EXPECT_EQ(c[3], QStringLiteral("Notes 'x'"));
    EXPECT_EQ(c[4], QStringLiteral("Response"));
}

TEST_F(TabCaptionStoreTest, RenamingTheBottomPanelKeepsTheTopCaptions) {
    ASSERT_TRUE(TabCaptionStore::RenameTabs(db(), kProject, Panel::Top, {"a", "b", "c", "d"}, shown(),
                                            SaveCheck::StoredUnchanged)
                    .ok());
    ASSERT_TRUE(TabCaptionStore::RenameTabs(db(), kProject, Panel::Bottom, {"w", "x", "y", "z"}, shown(),
                                            SaveCheck::StoredUnchanged)
                    .ok());
    // The second rename must update the row of the first: there is still one row, with "b" from
    // the top panel and "z" from the bottom one.
    EXPECT_EQ(rows(), 1);
    const auto c = captions();
    EXPECT_EQ(c[1], QStringLiteral("b"));
    EXPECT_EQ(c[7], QStringLiteral("z"));
}

// One empty label among the four skips the whole rename, so "w", "y" and "z" are not stored
// either.
TEST_F(TabCaptionStoreTest, AnEmptyLabelStoresNothing) {
    const StoreResult skipped = TabCaptionStore::RenameTabs(db(), kProject, Panel::Bottom, {"w", "", "y", "z"}, shown(),
                                                            SaveCheck::StoredUnchanged);
    EXPECT_EQ(skipped.status, StoreResult::Status::Skipped);
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(captions(), TabCaptions::Defaults());
}

TEST_F(TabCaptionStoreTest, ResetDeletesTheRowAndIsCommitted) {
    ASSERT_TRUE(TabCaptionStore::RenameTabs(db(), kProject, Panel::Top, {"a", "b", "c", "d"}, shown(),
                                            SaveCheck::StoredUnchanged)
                    .ok());
    // The reset has to commit by itself, since the test does not.
    ASSERT_TRUE(TabCaptionStore::ResetTabs(db(), kProject).ok());
    // A rollback of anything pending no longer brings the row back.
    db().Rollback();
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(captions(), TabCaptions::Defaults());
}

TEST_F(TabCaptionStoreTest, AFailedStoreRollsBackAndSaysWhy) {
    db().SetFailAfter(1);
    const StoreResult failed = TabCaptionStore::RenameTabs(db(), kProject, Panel::Top, {"a", "b", "c", "d"}, shown(),
                                                           SaveCheck::StoredUnchanged);
    // Switched off before rows(), which queries the same database. No row existed before the
    // rename, so none may be left after the failure.
    db().SetFailAfter(-1);
    EXPECT_EQ(failed.status, StoreResult::Status::Failed);
    EXPECT_FALSE(failed.message.isEmpty());
    EXPECT_EQ(rows(), 0);
}

TEST(TabCaptionStoreTexts, TheMessageSaysTheLabelsChangeAtTheNextOpen) {
    EXPECT_EQ(TabCaptionStore::ChangedMessage(),
              QStringLiteral("Tab labels will be changed the next time you open this project file."));
}

} // namespace
