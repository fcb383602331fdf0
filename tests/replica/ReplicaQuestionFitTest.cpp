// The questions a merge asks, as the screen shows them: whatever the field did, they fit.
#include "ReplicaFixture.h"

#include "framework/QuestionDialog.h"
#include "replica/ReplicaMerge.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

using Button = fw::MessageDialogSpec::Button;

class ReplicaQuestionFit : public ReplicaFixture {};

// Home deletes the task while the field adds notes to it, so the merge must ask, and the question
// must stay short however many notes there are.
TEST_F(ReplicaQuestionFit, ATaskDeletedHereWithTenThousandFieldNotesIsAskedInBrief) {
    addProject(QStringLiteral("P1"));
    const QString task = addTask(QStringLiteral("P1"), QStringLiteral("1"), QStringLiteral("Plan"));
    const QString file = makeReplica(QStringLiteral("P1"));
    {
        // The inner block closes this connection before the merge opens the same file.
        fw::Database replica(file);
        ASSERT_TRUE(replica.Connect());
        // The recursive query counts i from 1 to 10000 and names the creators ann1 to ann10000, so
        // the question can tell the notes apart.
        ASSERT_TRUE(replica.SQLExecute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                                      "WHERE i < 10000) INSERT INTO Note (projectID, avTaskID, "
                                                      "noteCreator, note) SELECT 'P1', ?, 'ann' || i, 'seen' FROM n"),
                                       {task}) &&
                    replica.Commit());
    }
    ASSERT_TRUE(working().SQLExecute(QStringLiteral("DELETE FROM Ardvel")) && working().Commit());

    ReplicaMerge merge(file);
    ASSERT_EQ(merge.Open(working()), ReplicaMerge::OpenStatus::Opened);
    std::vector<fw::MessageDialogSpec> asked;
    ReplicaMerge::Hooks hooks;
    // Keeps a copy of each question for the checks below and answers it with Skip.
    hooks.askConflict = [&asked](const fw::MessageDialogSpec& desc) {
        asked.push_back(desc);
        return ReplicaMerge::Choice::Skip;
    };
    const ReplicaMerge::RunResult result = merge.Run(working(), m_progress, hooks);
    ASSERT_EQ(result.status, ReplicaMerge::RunStatus::Merged) << result.message.toStdString();
    ASSERT_EQ(asked.size(), 1u);
    const fw::MessageDialogSpec& q = asked.front();
    // Three notes are spelled out and the rest counted: 10000 - 3 = 9997.
    EXPECT_TRUE(q.explanation.contains(QStringLiteral("10000 notes added or changed: a note of ann1 was added, a note "
                                                      "of ann2 was added, a note of ann3 was added, and 9997 more")))
        << q.explanation.left(300).toStdString();
    // The details still list the notes one to a line: 10000 lines have 9999 breaks between them
    // and none at the end.
    EXPECT_EQ(q.details.count(QLatin1Char('\n')), 9999);
    EXPECT_TRUE(q.alternateIsDefault);
    // The account names it as briefly.
    ASSERT_EQ(result.leftInReplica.size(), 1);
    EXPECT_LT(result.leftInReplica.first().size(), 200) << result.leftInReplica.first().toStdString();

    // A fixed screen is handed to the dialog, so the limits do not depend on the display the test
    // runs on.
    const QRect screen(0, 0, 1024, 768);
    fw::QuestionDialog dialog(q, nullptr, screen);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_LE(dialog.height(), screen.height());
    EXPECT_LE(dialog.width(), screen.width());
    // A dialog of the right size could still cut a button off, so each button's rectangle is
    // mapped into the dialog's coordinates and must lie wholly inside.
    for (QPushButton* b : {dialog.Button(Button::Action), dialog.Button(Button::Cancel),
                           dialog.Button(Button::Alternate), dialog.DetailsButton()}) {
        ASSERT_TRUE(b);
        EXPECT_TRUE(b->isVisible() && dialog.rect().contains(QRect(b->mapTo(&dialog, QPoint(0, 0)), b->size())))
            << b->text().toStdString();
    }
    EXPECT_EQ(dialog.Button(Button::Alternate)->text(), QStringLiteral("Skip"));
    EXPECT_TRUE(dialog.Button(Button::Alternate)->isDefault());
}

} // namespace
