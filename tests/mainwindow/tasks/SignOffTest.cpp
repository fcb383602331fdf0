/*
 * Follows a sign-off from the menu caption to the stored row: the caption gives a stage, the rules
 * decide from role, user and stored signers, and the store writes signer and date. The rules are
 * tested by a table without a database, one test for each row. The store tests work on a task from
 * the fixture, pass along the stamp of the row as last read, and read the columns back. New dates
 * come from the fixture's clock, which is why they can be compared exactly.
 */
#include "TasksFixture.h"

#include "mainwindow/TaskSignOff.h"

#include "mainwindow/tasks/SignOffRules.h"
#include "mainwindow/tasks/SignOffStore.h"
#include <cctype>
#include <string>

namespace {

using Stage = SignOffRules::Stage;
using Action = SignOffRules::Decision::Action;

// Only the beginning of the message: the rows of the table add the stored preparer and a full
// stop, as in "prepared by: bob.". These strings are copied into kDecisions during static
// initialisation, which goes in order of definition within a file, so they have to stay above it.
const QString kAlready = QStringLiteral("This task has already been prepared by: ");
const QString kReviewer = QStringLiteral("You are currently logged into this project as a reviewer.");
// One text for three refusals: nobody has prepared the task, the user is the preparer, or the task
// already has a reviewer.
const QString kSameAsPrep = QStringLiteral(
    "The current user is the same as the preparing user, or the task has not yet been marked as prepared.");

// One row of the decision table: five inputs, then the expected result. signerOrMessage holds the
// signer for Action::Sign and the message for Action::Message, and is empty for Action::Nothing.
struct DecisionCase {
    Stage stage;
    const char* role;
    const char* preparer;
    const char* reviewer;
    const char* user;
    Action action;
    QString signerOrMessage;
};

// Googletest prints a failing row through this operator; the quotes make empty fields visible.
std::ostream& operator<<(std::ostream& os, const DecisionCase& c) {
    return os << int(c.stage) << " role '" << c.role << "' P '" << c.preparer << "' R '" << c.reviewer << "' U '"
              << c.user << "'";
}

const QString NAU = QStringLiteral("NonAuthUser");

const DecisionCase kDecisions[] = {
    // Prepared, no role: signs an unprepared task, as NonAuthUser without a user name.
    {Stage::Prepared, "", "", "", "", Action::Sign, NAU},
    {Stage::Prepared, "", "", "", "ann", Action::Sign, QStringLiteral("ann")},
    {Stage::Prepared, "", "bob", "", "ann", Action::Message, kAlready + QStringLiteral("bob.")},
    {Stage::Prepared, "", "NonAuthUser", "", "", Action::Message, kAlready + QStringLiteral("NonAuthUser.")},
    {Stage::Prepared, "", "ann", "cy", "ann", Action::Message, kAlready + QStringLiteral("ann.")},
    // Administrator and Editor take over another signer's preparation, never their own.
    {Stage::Prepared, "Administrator", "bob", "", "ann", Action::Sign, QStringLiteral("ann")},
    {Stage::Prepared, "Editor", "bob", "cy", "ann", Action::Sign, QStringLiteral("ann")},
    {Stage::Prepared, "Administrator", "", "", "", Action::Sign, NAU},
    {Stage::Prepared, "Editor", "", "", "ed", Action::Sign, QStringLiteral("ed")},
    {Stage::Prepared, "Administrator", "ann", "", "ann", Action::Nothing, {}},
    {Stage::Prepared, "editor", "ANN", "", "ann", Action::Nothing, {}},
    // An empty user name is stored as NonAuthUser, never as the empty text; a preparation by
    // NonAuthUser is not the empty user's own, so it is prepared again with a new date.
    {Stage::Prepared, "Administrator", "bob", "", "", Action::Sign, NAU},
    {Stage::Prepared, "Editor", "NonAuthUser", "", "", Action::Sign, NAU},
    {Stage::Prepared, "Administrator", "NonAuthUser", "", "ann", Action::Sign, QStringLiteral("ann")},
    {Stage::Prepared, "Reviewer", "", "", "rita", Action::Message, kReviewer},
    {Stage::Prepared, "Reviewer", "bob", "", "", Action::Message, kReviewer},
    {Stage::Prepared, "Auditor", "", "", "al", Action::Nothing, {}},
    // Reviewed: prepared, not yet reviewed, by someone other than the preparer; any role.
    {Stage::Reviewed, "", "", "", "ann", Action::Message, kSameAsPrep},
    {Stage::Reviewed, "Administrator", "bob", "cy", "ann", Action::Message, kSameAsPrep},
    {Stage::Reviewed, "Editor", "ann", "", "ann", Action::Message, kSameAsPrep},
    {Stage::Reviewed, "Editor", "bob", "", "ann", Action::Sign, QStringLiteral("ann")},
    {Stage::Reviewed, "Reviewer", "bob", "", "rita", Action::Sign, QStringLiteral("rita")},
    {Stage::Reviewed, "", "bob", "", "", Action::Sign, NAU},
    {Stage::Reviewed, "", "NonAuthUser", "", "", Action::Sign, NAU},
    {Stage::Reviewed, "Auditor", "bob", "", "al", Action::Sign, QStringLiteral("al")},
    // Completed: prepared and reviewed, by anybody, again and again.
    {Stage::Completed, "", "", "cy", "ann", Action::Nothing, {}},
    {Stage::Completed, "Administrator", "bob", "", "ann", Action::Nothing, {}},
    {Stage::Completed, "Reviewer", "bob", "cy", "rita", Action::Sign, QStringLiteral("rita")},
    {Stage::Completed, "", "bob", "cy", "", Action::Sign, NAU},
    {Stage::Completed, "Editor", "ann", "ann", "ann", Action::Sign, QStringLiteral("ann")},
    {Stage::None, "", "bob", "cy", "ann", Action::Nothing, {}},
};

class SignOffDecision : public ::testing::TestWithParam<DecisionCase> {};

// Compares the signer only when the row expects a signature, and the message otherwise, so a row
// with Action::Nothing also requires an empty message. The row with role "editor", preparer "ANN"
// and user "ann" expects Nothing, which holds only if both role and user are compared without
// regard to case.
TEST_P(SignOffDecision, FollowsTheTable) {
    const DecisionCase& c = GetParam();
    const auto d = SignOffRules::Decide(c.stage, QLatin1String(c.role), QLatin1String(c.preparer),
                                        QLatin1String(c.reviewer), QLatin1String(c.user));
    EXPECT_EQ(d.action, c.action);
    EXPECT_EQ(c.action == Action::Sign ? d.signer : d.message, c.signerOrMessage);
}

// "Reviewed_Editor_Pann_R_Uann_3": the stage, the role, the stored preparer and reviewer, the user,
// and the row, which keeps two rows that differ only in case or blanks apart.
std::string decisionName(const ::testing::TestParamInfo<DecisionCase>& info) {
    // Indexed by the number of the stage, so the names must stay in the order of the Stage values.
    static const char* stages[] = {"None", "Prepared", "Reviewed", "Completed"};
    const DecisionCase& c = info.param;
    // The first row, with all its texts empty, becomes "Prepared_NoRole_P_R_U_0".
    std::string name = std::string(stages[int(c.stage)]) + '_' + (*c.role ? c.role : "NoRole") + "_P" + c.preparer +
                       "_R" + c.reviewer + "_U" + c.user + '_' + std::to_string(info.index);
    // Googletest accepts only letters, digits and underscores in these names. The cast is needed
    // because isalnum is undefined for negative char values.
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(RoleUserAndStoredSigners, SignOffDecision, ::testing::ValuesIn(kDecisions), decisionName);

// Case is ignored, as "status : completed" shows. A caption without a stage, or from another menu,
// gives Stage::None.
TEST(SignOffStage, IsReadFromTheStatusMenuCaption) {
    const struct {
        const char* caption;
        Stage stage;
    } cases[] = {
        {"Status : Prepared", Stage::Prepared},
        {"Status : Reviewed", Stage::Reviewed},
        {"status : completed", Stage::Completed},
        {"Status", Stage::None},
        {"Status : ", Stage::None},
        {"Size : 9", Stage::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SignOffRules::StageFromCaption(QLatin1String(c.caption)), c.stage) << c.caption;
    // With no task selected, preparing has a message to show while reviewing has an empty one.
    EXPECT_EQ(SignOffRules::NoSelectionMessage(Stage::Prepared),
              QStringLiteral("Please select a task prior to performing sign-off"));
    EXPECT_TRUE(SignOffRules::NoSelectionMessage(Stage::Reviewed).isEmpty());
}

class SignOffStoreTest : public TasksFixture {
protected:
    // The base SetUp has to come first, because storeTask writes to the database it prepares.
    void SetUp() override {
        TasksFixture::SetUp();
        task = storeTask(QStringLiteral("1"), QStringLiteral("One"), 1);
    }
    // Expects the given signer and date in the task's row. The column names go into the SQL text
    // since they cannot be bound; the trailing underscore is there because signed is a C++
    // keyword.
    void signed_(const char* userColumn, const char* dateColumn, const QString& user, const QString& date) {
        const QString sql = QStringLiteral("SELECT %1 FROM Ardvel WHERE avTaskID = ?");
        EXPECT_EQ(value(sql.arg(QLatin1String(userColumn)), {task->avTaskID}), user);
        EXPECT_EQ(value(sql.arg(QLatin1String(dateColumn)), {task->avTaskID}), date);
    }
    // Writes the preparation directly, bypassing the rules. Its January date differs from the
    // March date of the clock, so a test can tell a kept preparation from a rewritten one. The
    // commit keeps it through a later rollback.
    void prepareAs(const QString& user) {
        ASSERT_TRUE(db().SQLExecute(QStringLiteral("UPDATE Ardvel SET prepareUser = ?, prepareDate = "
                                                   "'2024-01-02 03:04:05' WHERE avTaskID = ?"),
                                    {user, task->avTaskID}));
        ASSERT_TRUE(db().Commit());
    }
    // Reads the stamp immediately before signing. SaveCheck::StoredUnchanged refuses a row that no
    // longer matches its stamp, so a second sign-off in the same test needs a new stamp after the
    // first has changed the row.
    SignOffStore::Outcome signOff(Stage stage, const QString& role, const QString& user) {
        fw::RowStamp shown;
        TaskSignOff::Read(&db(), task->avTaskID, &shown);
        return SignOffStore::SignOff(db(), task->avTaskID, stage, role, user, shown, SaveCheck::StoredUnchanged);
    }
    ArdvelPtr task;
};

TEST_F(SignOffStoreTest, WithoutALoginTheTaskIsPreparedByNonAuthUserAndShowsTheDate) {
    const auto out = signOff(Stage::Prepared, QString(), QString());
    ASSERT_EQ(out.kind, SignOffStore::Outcome::Kind::Signed) << out.message.toStdString();
    EXPECT_EQ(out.icon, QStringLiteral("dot4a"));
    // Without a user name the caption is the date; the stored signer is NonAuthUser all the same.
    EXPECT_EQ(out.caption, QStringLiteral("2024-03-05 09:30:15"));
    signed_("prepareUser", "prepareDate", NAU, QStringLiteral("2024-03-05 09:30:15"));
    EXPECT_EQ(value(QStringLiteral("SELECT reviewUser FROM Ardvel WHERE avTaskID = ?"), {task->avTaskID}), QString());
    // A sign-off is a save of the task: a replica's merge by dates sees it.
    EXPECT_EQ(value(QStringLiteral("SELECT avDate1 FROM Ardvel WHERE avTaskID = ?"), {task->avTaskID}),
              QStringLiteral("2024-03-05 09:30:15"));
}

// Both columns must change: ann and the January date give way to ed and the clock's time. With a
// user name given, the caption is that name.
TEST_F(SignOffStoreTest, AnEditorTakesOverAnotherUsersPreparation) {
    prepareAs(QStringLiteral("ann"));
    const auto out = signOff(Stage::Prepared, QStringLiteral("Editor"), QStringLiteral("ed"));
    ASSERT_EQ(out.kind, SignOffStore::Outcome::Kind::Signed);
    EXPECT_EQ(out.caption, QStringLiteral("ed"));
    signed_("prepareUser", "prepareDate", QStringLiteral("ed"), QStringLiteral("2024-03-05 09:30:15"));
}

// A reviewer may not prepare, so the outcome has a message and no icon, and both ann and the
// January date stay.
TEST_F(SignOffStoreTest, ARefusalWritesNothingAndCarriesTheMessage) {
    prepareAs(QStringLiteral("ann"));
    const auto out = signOff(Stage::Prepared, QStringLiteral("Reviewer"), QStringLiteral("rita"));
    EXPECT_EQ(out.kind, SignOffStore::Outcome::Kind::Message);
    EXPECT_EQ(out.message, kReviewer);
    EXPECT_TRUE(out.icon.isEmpty());
    signed_("prepareUser", "prepareDate", QStringLiteral("ann"), QStringLiteral("2024-01-02 03:04:05"));
}

TEST_F(SignOffStoreTest, ReviewThenCompleteTwiceReplacesTheCompletion) {
    prepareAs(QStringLiteral("ann"));
    auto out = signOff(Stage::Reviewed, QStringLiteral("Reviewer"), QStringLiteral("rita"));
    ASSERT_EQ(out.kind, SignOffStore::Outcome::Kind::Signed);
    EXPECT_EQ(out.icon, QStringLiteral("dot3a"));
    signed_("reviewUser", "reviewDate", QStringLiteral("rita"), QStringLiteral("2024-03-05 09:30:15"));

    // This first completion has no user name. The second one below must replace it, although the
    // task is already completed.
    out = signOff(Stage::Completed, QString(), QString());
    ASSERT_EQ(out.kind, SignOffStore::Outcome::Kind::Signed);
    // Moves the clock from 09:30:15 to 09:31:15, so the stored date shows which of the two
    // completions is in the row.
    m_clock->advanceSeconds(60);
    out = signOff(Stage::Completed, QString(), QStringLiteral("cy"));
    EXPECT_EQ(out.icon, QStringLiteral("dot1a"));
    EXPECT_EQ(out.caption, QStringLiteral("cy"));
    signed_("completeUser", "completeDate", QStringLiteral("cy"), QStringLiteral("2024-03-05 09:31:15"));
    // The later stages write their own columns and leave the preparation as it was.
    signed_("prepareUser", "prepareDate", QStringLiteral("ann"), QStringLiteral("2024-01-02 03:04:05"));
}

// Moves the forced failure one step later in each round, until the sign-off gets through or four
// rounds are done. After each failure both columns must still be empty, wherever the write was
// interrupted.
TEST_F(SignOffStoreTest, AFailedWriteChangesNothingAndGivesTheDatabasesMessage) {
    bool failedOnce = false;
    for (int n = 0; n < 4; ++n) {
        fw::RowStamp shown;
        // The stamp is read before the failure is switched on, so that the failure hits the
        // sign-off and not this read.
        TaskSignOff::Read(&db(), task->avTaskID, &shown);
        db().SetFailAfter(n);
        const auto out = SignOffStore::SignOff(db(), task->avTaskID, Stage::Prepared, QString(), QStringLiteral("ann"),
                                               shown, SaveCheck::StoredUnchanged);
        // Has to come before signed_, whose queries use the same database.
        db().SetFailAfter(-1);
        if (out.kind == SignOffStore::Outcome::Kind::Signed)
            break;
        failedOnce = true;
        EXPECT_EQ(out.kind, SignOffStore::Outcome::Kind::Failed) << n;
        EXPECT_FALSE(out.message.isEmpty()) << n;
        signed_("prepareUser", "prepareDate", QString(), QString());
    }
    // Without this the test would pass even if the very first round had signed and no failure had
    // been tried.
    EXPECT_TRUE(failedOnce);
}

// No row has this id and the stamp is empty. The outcome must be Failed with a message, not
// Changed or Signed.
TEST_F(SignOffStoreTest, ATaskWithoutARowIsReported) {
    const auto out = SignOffStore::SignOff(db(), QStringLiteral("9-P1-gone"), Stage::Prepared, QString(), QString(), {},
                                           SaveCheck::StoredUnchanged);
    EXPECT_EQ(out.kind, SignOffStore::Outcome::Kind::Failed);
    EXPECT_FALSE(out.message.isEmpty());
}

} // namespace
