/*
 * Checks how the three sign-off dates of a task put it in one stage, how the stages become rows
 * with percentages, and how the status window shows those rows. The tests write dates straight
 * into the Ardvel table, then compare the counters and Rows() of TaskStatus::Count, or read the
 * items of StatusWindow::List() after show(). The window is one shared object that keeps the
 * counts it was filled with, so it has to be closed and deleted before new data can appear.
 */
#include "tests/reports/ReportsFixture.h"

#include "reports/StatusWindow.h"
#include "reports/TaskStatus.h"

#include <QHeaderView>
#include <QTest>
#include <QTreeWidget>

namespace {

class Status : public ReportsFixture {
protected:
    // Closes the windows first, then has their deletion carried out, and only then lets the base
    // fixture tear down, so that no window outlives its test.
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            w->close();
        // No event loop runs between tests, so a pending deleteLater() would wait; sending the
        // DeferredDelete events carries it out now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ReportsFixture::TearDown();
    }
    // Overwrites all three dates at once, so a null argument clears a date set earlier. The bound
    // values follow the placeholders, with the task last.
    static void dates(const QString& task, const QVariant& prep, const QVariant& rev, const QVariant& comp) {
        exec(QStringLiteral("UPDATE Ardvel SET prepareDate = ?, reviewDate = ?, completeDate = ? WHERE avTaskID = ?"),
             {prep, rev, comp, task});
    }
    // Joins label, count and percentage of one row. The row must exist, because topLevelItem()
    // returns null for an index out of range.
    static QStringList rowTexts(QTreeWidget* list, int row) {
        QTreeWidgetItem* item = list->topLevelItem(row);
        return {item->text(0), item->text(1), item->text(2)};
    }
};

const QVariant N;                                         // NULL
const QVariant D = QStringLiteral("2024-03-02 10:00:00"); // a sign-off
const QVariant E = QString();                             // the empty text

// The first missing date decides the stage, and later dates do not bridge the gap: {N, D, D} still
// awaits preparation and {D, N, D} awaits review.
TEST_F(Status, EachTaskCountsInExactlyOneStage) {
    const struct {
        QVariant prep, rev, comp;
        int stage; // 0 preparation, 1 review, 2 completion, 3 complete
    } cases[] = {
        {N, N, N, 0}, {E, E, E, 0}, {N, D, D, 0}, {N, N, D, 0}, {D, N, N, 1},
        {D, N, D, 1}, {D, E, D, 1}, {D, D, N, 2}, {D, D, E, 2}, {D, D, D, 3},
    };
    int i = 0;
    for (const auto& c : cases) {
        // A project of its own for each case keeps the total at 1.
        const QString project = QStringLiteral("case%1").arg(i++);
        dates(addTask(project, QStringLiteral("1"), QStringLiteral("t")), c.prep, c.rev, c.comp);
        const auto s = TaskStatus::Count(db(), project);
        ASSERT_TRUE(s);
        // The order must match the stage numbers in the table, since the index is compared with
        // them.
        const int counts[] = {s->awaitingPreparation, s->awaitingReview, s->awaitingCompletion, s->complete};
        for (int stage = 0; stage < 4; ++stage)
            EXPECT_EQ(counts[stage], stage == c.stage ? 1 : 0) << "case " << i - 1 << " stage " << stage;
        EXPECT_EQ(s->total, 1);
    }
}

// One task of three stands in each of three stages, which gives 1/3 as 33.3; an empty stage gives
// a plain 0 without a decimal.
TEST_F(Status, SmallProjectRowsCountsAndPercentages) {
    makeSmallProject();
    dates(m_planning, D, N, N);
    dates(m_wrap, D, D, D);
    const auto s = TaskStatus::Count(db(), kProject);
    ASSERT_TRUE(s);
    const QString third = QStringLiteral("33.3");
    const QList<QStringList> expected{
        {QStringLiteral("Number of tasks awaiting preparation:"), QStringLiteral("1"), third},
        {QStringLiteral("Number of tasks awaiting review:"), QStringLiteral("1"), third},
        {QStringLiteral("Number of tasks awaiting completion:"), QStringLiteral("0"), QStringLiteral("0")},
        {QStringLiteral("Number of complete tasks:"), QStringLiteral("1"), third},
        {QStringLiteral("Total number of tasks:"), QStringLiteral("3"), QString()},
        {QString(), QString(), QString()},
        {QStringLiteral("Number of findings:"), QStringLiteral("2"), QString()},
        {QStringLiteral("Number of notes:"), QStringLiteral("2"), QString()},
    };
    EXPECT_EQ(s->Rows(), expected);
}

TEST_F(Status, AllCompleteShowsAHundredPerCent) {
    for (const char* ref : {"1", "2"})
        dates(addTask(kProject, QLatin1String(ref), QStringLiteral("t")), D, D, D);
    const auto rows = TaskStatus::Count(db(), kProject)->Rows();
    EXPECT_EQ(rows[3][1], QStringLiteral("2"));
    // A whole number carries no decimal: 100, not 100.0.
    EXPECT_EQ(rows[3][2], QStringLiteral("100"));
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(rows[r].mid(1), (QStringList{QStringLiteral("0"), QStringLiteral("0")}));
}

TEST_F(Status, EmptyProjectShowsTheHeadingsOnly) {
    // Findings and notes of a project without tasks are not shown either; nothing divides by 0.
    addFinding(kProject, QStringLiteral("f"), N, N, N);
    addNote(kProject, QStringLiteral("t"), QStringLiteral("2024-03-01 00:00:00"), QStringLiteral("a"),
            QStringLiteral("n"));
    // Without tasks Count gives an empty optional, so callers must test it before asking for rows.
    EXPECT_FALSE(TaskStatus::Count(db(), kProject));
    EXPECT_EQ(TaskStatus::Percentage(0, 0), QString());
    // One decimal at most.
    EXPECT_EQ(TaskStatus::Percentage(9, 11), QStringLiteral("81.8"));
    // 2/3 is 66.66..., so this case shows rounding where cutting off would give 66.6.
    EXPECT_EQ(TaskStatus::Percentage(2, 3), QStringLiteral("66.7"));
    StatusWindow* w = StatusWindow::Shared();
    w->show();
    EXPECT_EQ(w->List()->topLevelItemCount(), 0);
    EXPECT_EQ(w->List()->headerItem()->text(0), QStringLiteral("Status Item"));
    EXPECT_EQ(w->List()->headerItem()->text(2), QStringLiteral("%"));
}

TEST_F(Status, WindowFillsItsListWithRowColoursByPosition) {
    makeSmallProject();
    StatusWindow* w = StatusWindow::Shared();
    EXPECT_EQ(StatusWindow::Shared(), w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Status"));
    EXPECT_EQ(w->size(), QSize(375, 223));
    w->show();
    QTreeWidget* list = w->List();
    ASSERT_EQ(list->topLevelItemCount(), 8);
    EXPECT_EQ(rowTexts(list, 4),
              (QStringList{QStringLiteral("Total number of tasks:"), QStringLiteral("3"), QString()}));
    // Indexed by row: only rows 1, 2, 3 and 6 are coloured, whatever their counts are.
    const std::optional<QColor> colours[] = {std::nullopt,        QColor(152, 251, 152), QColor(255, 250, 205),
                                             QColor(255, 99, 71), std::nullopt,          std::nullopt,
                                             QColor(255, 99, 71), std::nullopt};
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 3; ++col) {
            EXPECT_EQ(StatusWindow::TaskStatusListBox_CellBackgroundPaint(row, col), colours[row]) << row;
            const QBrush b = list->topLevelItem(row)->background(col);
            // A row without a colour must leave the item's brush unset, not paint it white.
            EXPECT_EQ(b.style() != Qt::NoBrush, colours[row].has_value()) << row;
        }
    // A heading click sorts nothing.
    list->header()->sectionClicked(1);
    EXPECT_EQ(rowTexts(list, 0)[0], QStringLiteral("Number of tasks awaiting preparation:"));

    // Counted once: a sign-off shows only in the next window.
    dates(m_cash, D, N, N);
    // The open window still shows 1 although m_cash has just been prepared.
    EXPECT_EQ(rowTexts(list, 0)[1], QStringLiteral("1"));
    w->close();
    // Until the closed window is really deleted, Shared() could hand back the old one with its old
    // counts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    StatusWindow* again = StatusWindow::Shared();
    again->show();
    EXPECT_EQ(rowTexts(again->List(), 0)[1], QStringLiteral("0"));
    // m_cash has moved from row 0 to row 1, which goes from 1 to 2.
    EXPECT_EQ(rowTexts(again->List(), 1)[1], QStringLiteral("2"));

    // Escape closes it as Close does.
    QTest::keyClick(again->List(), Qt::Key_Escape);
    EXPECT_TRUE(again->IsClosing());
}

} // namespace
