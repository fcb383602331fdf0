// What the merge's questions show a person: where two versions of a text differ, a long list in
// brief, and when merging again needs a question at all.
#include "ReplicaFixture.h"

#include "app/store/AVMethods.h"
#include "app/store/ProtectedText.h"
#include "app/store/ScopedProgKey.h"
#include "replica/ReplicaMerge.h"
#include "replica/VersionDifference.h"

namespace {

using Choice = ReplicaMerge::Choice;

// Words enough for a work paper of about `length` characters.
QString paperOf(qsizetype length, const QString& word) {
    // Numbered words make each place in the text recognisable: "word1 word2 " and so on, with a
    // full stop and line break after every twelfth. The loop overshoots by at most part of a word,
    // and left() trims to the exact length.
    QString text;
    for (int i = 1; text.size() < length; ++i)
        text += word + QString::number(i) + (i % 12 == 0 ? QStringLiteral(".\n") : QStringLiteral(" "));
    return text.left(length);
}

// Splits the text at character 20 into two runs of different style, so that the stored form
// carries more than the plain characters a person should see in the question.
QString styled(const QString& text) {
    StyledText s;
    s.AppendStyleRun({text.left(20), QString(), 0, true});
    s.AppendStyleRun({text.mid(20), QStringLiteral("Helvetica"), 14, false, true});
    return AVMethods::SaveStyledText(s);
}

// One conflict to stage: base is what both sides start from, home is then written to the working
// database and field to the replica. With styledText the three are stored as styled runs.
struct PassageCase {
    const char* name;
    QString base, home, field;
    bool styledText;
    QString hereShows, thereShows; // in the question's passage of each side
};

class ReplicaConflictPassage : public ReplicaFixture, public ::testing::WithParamInterface<PassageCase> {
protected:
    // Enciphers under P1's key, the project that the test's only task belongs to; the key lasts
    // just for this call.
    QString stored(const QString& text) {
        const ScopedProgKey key(QStringLiteral("P1"));
        return ProtectedText::Store(GetParam().styledText ? styled(text) : text);
    }
    // The commit matters: the merge opens the replica by its path, apart from the connection used
    // here, and would not see changes still pending.
    void write(fw::Database& db, const QString& text) {
        ASSERT_TRUE(db.SQLExecute(QStringLiteral("UPDATE Ardvel SET workStep = ? WHERE avTaskID = ?"),
                                  {stored(text), m_task}) &&
                    db.Commit())
            << db.ErrorMessage().toStdString();
    }
    QString m_task;
};

TEST_P(ReplicaConflictPassage, ShowsWhereTheVersionsDiffer) {
    const PassageCase& c = GetParam();
    addProject(QStringLiteral("P1"));
    m_task = addTask(QStringLiteral("P1"), QStringLiteral("1"), QStringLiteral("Plan"));
    // The base goes in before the replica is made, so both sides hold it. Only the two later
    // writes, one to each side, turn the task into a conflict.
    write(working(), c.base);
    const QString file = makeReplica(QStringLiteral("P1"));
    fw::Database replica(file);
    ASSERT_TRUE(replica.Connect());
    write(working(), c.home);
    write(replica, c.field);

    ReplicaMerge merge(file);
    ASSERT_EQ(merge.Open(working()), ReplicaMerge::OpenStatus::Opened);
    std::vector<fw::MessageDialogSpec> asked;
    ReplicaMerge::Hooks hooks;
    // Records each question and answers Skip, so the test needs no dialog and can examine what a
    // person would have been shown.
    hooks.askConflict = [&](const fw::MessageDialogSpec& desc) {
        asked.push_back(desc);
        return Choice::Skip;
    };
    ASSERT_EQ(merge.Run(working(), m_progress, hooks).status, ReplicaMerge::RunStatus::Merged);
    // ASSERT and not EXPECT, because front() on an empty vector is undefined.
    ASSERT_EQ(asked.size(), 1u);
    const fw::MessageDialogSpec& q = asked.front();
    const QStringList lines = q.explanation.split(QLatin1Char('\n'));
    // Returns what follows the given label on the first line that starts with it, indentation
    // ignored. A missing label gives an empty string, which then fails the contains checks.
    const auto lineOf = [&lines](const QString& start) {
        for (const QString& l : lines)
            if (l.trimmed().startsWith(start))
                return l.trimmed().mid(start.size());
        return QString();
    };
    const QString here = lineOf(QStringLiteral("here: ")), there = lineOf(QStringLiteral("in the replica: "));
    EXPECT_TRUE(here.contains(c.hereShows)) << q.explanation.toStdString();
    EXPECT_TRUE(there.contains(c.thereShows)) << q.explanation.toStdString();
    EXPECT_NE(here, there);
    // Short whatever the texts' length; both versions whole are a click away, and Return drops nothing.
    EXPECT_LT(q.explanation.size(), 700) << q.explanation.toStdString();
    EXPECT_EQ(q.detailsCaption, QStringLiteral("Show Both"));
    EXPECT_TRUE(q.details.startsWith(QStringLiteral("the tab \""))) << q.details.left(80).toStdString();
    // The details hold both texts in full, however short the passage is; blanks at the ends are
    // left out of the comparison.
    EXPECT_TRUE(q.details.contains(c.home.trimmed()));
    EXPECT_TRUE(q.details.contains(c.field.trimmed()));
    EXPECT_TRUE(q.alternateIsDefault);
    EXPECT_EQ(q.alternateCaption, QStringLiteral("Skip"));
}

const QString kPaper = paperOf(2000, QStringLiteral("word"));
// Differs from kPaper in the single character at index 1000, with the length unchanged. Constants
// in one file are initialised from top to bottom, so kPaper has to stay above this one.
const QString kMiddleChanged = [] {
    QString home = kPaper;
    home[1000] = QLatin1Char('#');
    return home;
}();
const QString kJapanese = paperOf(600, QStringLiteral("監査手続"));

// In the middle case both expected passages are characters 990 to 1000, ten shared ones and then #
// or %; simplified() turns a line break among them into a space, as the passage stands on one
// line. The appended cases have a difference that starts only after 2000 or 600 shared characters,
// so a passage taken from the start of the text would miss it.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReplicaConflictPassage,
    ::testing::Values(PassageCase{"BothAppended", kPaper,
                                  kPaper + QStringLiteral(" Home counted the petty cash twice."),
                                  kPaper + QStringLiteral(" The field found two unsigned vouchers."), false,
                                  QStringLiteral("Home counted the petty cash twice."),
                                  QStringLiteral("The field found two unsigned vouchers.")},
                      PassageCase{"OneCharacterInTheMiddle", kPaper, kMiddleChanged,
                                  kPaper.left(1000) + QLatin1Char('%') + kPaper.mid(1001), false,
                                  kMiddleChanged.mid(990, 11).simplified(),
                                  (kPaper.left(1000) + QLatin1Char('%')).right(11).simplified()},
                      PassageCase{"StyledAppended", kPaper, kPaper + QStringLiteral(" Reviewed at home."),
                                  kPaper + QStringLiteral(" Reviewed in the field."), true,
                                  QStringLiteral("Reviewed at home."), QStringLiteral("Reviewed in the field.")},
                      // The two last characters share their first half: the cut falls before the whole character.
                      PassageCase{"Japanese", kJapanese, kJapanese + QStringLiteral("現金を数えた。𠮷"),
                                  kJapanese + QStringLiteral("現金を数えた。𠮟"), true,
                                  QStringLiteral("現金を数えた。𠮷"), QStringLiteral("現金を数えた。𠮟")}),
    [](const auto& info) { return std::string(info.param.name); });

// The passage starts at a word, cuts between whole characters, and says how much more differs.
TEST(VersionDifference, PassagesAndWhatMoreDiffers) {
    // Both sides share the paper and a space, then 500 characters stand against the one word
    // "field". Here() must open with an ellipsis and a whole word of the shared text. More than
    // 350 characters left over means that fewer than 150 of the 500 are shown, while the short
    // side fits whole and leaves 0.
    const VersionDifference appended(kPaper + QStringLiteral(" ") + paperOf(500, QStringLiteral("home")),
                                     kPaper + QStringLiteral(" field"));
    EXPECT_TRUE(appended.Here().startsWith(QStringLiteral("\"…word"))) << appended.Here().toStdString();
    EXPECT_GT(appended.MoreHere(), 350);
    EXPECT_EQ(appended.MoreThere(), 0);
    EXPECT_EQ(appended.Lines().last(), QStringLiteral("(%1 more characters differ here)").arg(appended.MoreHere()));

    // In UTF-16 the two characters are D842 DFB7 and D842 DF9F, so a comparison by code unit finds
    // the difference in the middle of a character. The passage has to step back to its start, or
    // it would show half a character.
    const VersionDifference surrogate(QStringLiteral("前𠮷"), QStringLiteral("前𠮟"));
    EXPECT_EQ(surrogate.Here(), QStringLiteral("\"前𠮷\""));
    EXPECT_EQ(surrogate.There(), QStringLiteral("\"前𠮟\""));

    // No value at all means the text was deleted; a value without characters means it is empty.
    // The two must not be mixed up in a question.
    EXPECT_EQ(VersionDifference(QStringLiteral("a b"), std::nullopt).There(), QStringLiteral("(deleted)"));
    EXPECT_EQ(VersionDifference(QStringLiteral("a b"), QString()).There(), QStringLiteral("(empty)"));
    // Both passages would look alike here, so the last line has to say what kind of difference is
    // left.
    EXPECT_EQ(VersionDifference(QStringLiteral("a\nb"), QStringLiteral("a b")).Lines().last(),
              QStringLiteral("(they differ only in spaces or line breaks)"));
    EXPECT_EQ(VersionDifference(QStringLiteral("same"), QStringLiteral("same")).Lines().last(),
              QStringLiteral("(the same text on both sides: only its styles differ)"));
}

// A merge of one project's replica, a task worked on in the field between merges.
class ReplicaMergeAgain : public ReplicaFixture {
protected:
    void SetUp() override {
        ReplicaFixture::SetUp();
        addProject(QStringLiteral("P1"));
        m_task = addTask(QStringLiteral("P1"), QStringLiteral("1"), QStringLiteral("Plan"));
        m_file = makeReplica(QStringLiteral("P1"));
        // The connection stays open through the test, as if the replica were still being worked on
        // while it is merged.
        m_replica.SetDatabaseFile(m_file);
        ASSERT_TRUE(m_replica.Connect());
    }
    // Adds field work to the replica and commits it, so that the merge, which opens the file for
    // itself, finds the note.
    void fieldNote(const QString& text) {
        ASSERT_TRUE(m_replica.SQLExecute(QStringLiteral("INSERT INTO Note (projectID, avTaskID, noteCreator, note) "
                                                        "VALUES ('P1', ?, 'ann', ?)"),
                                         {m_task, text}) &&
                    m_replica.Commit());
    }
    // Opens the replica afresh on each call, as a person merging again would. Questions from
    // successive calls pile up in m_asked, and each gets the same answer, Skip unless the test
    // says otherwise.
    ReplicaMerge::RunResult merge(Choice answer = Choice::Skip) {
        ReplicaMerge m(m_file);
        EXPECT_EQ(m.Open(working()), ReplicaMerge::OpenStatus::Opened);
        ReplicaMerge::Hooks hooks;
        hooks.askConflict = [&](const fw::MessageDialogSpec& desc) {
            m_asked.push_back(desc);
            return answer;
        };
        return m.Run(working(), m_progress, hooks);
    }
    QString m_task, m_file;
    fw::Database m_replica;
    std::vector<fw::MessageDialogSpec> m_asked;
};

// A null statement means that side is left as the first merge left it.
struct AgainCase {
    const char* name;
    const char* homeSql;  // run on the working database after the first merge
    const char* fieldSql; // and on the replica
    bool asks;
};

class ReplicaMergedAgain : public ReplicaMergeAgain, public ::testing::WithParamInterface<AgainCase> {};

// Merging a replica still in use again is how its work comes home; only a file whose baseline is
// not the one kept here (lost, or merged into a state this database no longer holds) is asked about.
TEST_P(ReplicaMergedAgain, AsksOnlyWhenTheBaselinesDisagree) {
    const AgainCase& c = GetParam();
    // Kept from before the first merge, so that a case can put it back afterwards. Hex survives
    // the passage through text and fits the blob literal x'%1' in the case's statement.
    const QByteArray before = one(working(), QStringLiteral("SELECT hex(baseline) FROM ReplicaBaseline")).toLatin1();
    fieldNote(QStringLiteral("first"));
    ASSERT_EQ(merge().status, ReplicaMerge::RunStatus::Merged);
    // A second note after the merge makes the replica one still in use, with work that has not
    // come home yet.
    fieldNote(QStringLiteral("second"));
    if (c.homeSql) {
        ASSERT_TRUE(working().SQLExecute(QString::fromLatin1(c.homeSql).arg(QString::fromLatin1(before))) &&
                    working().Commit());
    }
    if (c.fieldSql) {
        ASSERT_TRUE(m_replica.SQLExecute(QLatin1String(c.fieldSql)) && m_replica.Commit());
    }
    // A new ReplicaMerge is opened after the statements above, so it judges the baselines as they
    // now stand.
    ReplicaMerge again(m_file);
    ASSERT_EQ(again.Open(working()), ReplicaMerge::OpenStatus::Opened);
    // That the replica was merged before holds in all three cases; only whether it calls for a
    // question differs, so the two must not be treated as one condition.
    EXPECT_TRUE(again.AlreadyMerged());
    EXPECT_EQ(again.AskBeforeMergingAgain(), c.asks);
}

// The second case takes the baseline away from the replica, the third puts the older one back in
// the working database. Either way the two sides disagree and the question is due, while untouched
// baselines pass without one.
INSTANTIATE_TEST_SUITE_P(Baselines, ReplicaMergedAgain,
                         ::testing::Values(AgainCase{"StillInUse", nullptr, nullptr, false},
                                           AgainCase{"ReplicaLostItsBaseline", nullptr, "DROP TABLE ReplicaBaseline",
                                                     true},
                                           // As after a restore of the working database from before the last merge.
                                           AgainCase{"WorkingDatabaseFromBefore",
                                                     "UPDATE ReplicaBaseline SET baseline = x'%1'", nullptr, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The account's counts are those of its lists, and a baseline missing here is named.
TEST_F(ReplicaMergeAgain, TheAccountCountsWhatItListsAndNamesAMissingBaseline) {
    // The name is put in with arg() because SQL does not let a table name be bound as a parameter.
    // The deletions wait for the commit below, which covers them together with the baseline's.
    for (const char* table : {"Ardvel", "Note", "Finding", "Attachments"})
        ASSERT_TRUE(working().SQLExecute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table))));
    ASSERT_TRUE(working().SQLExecute(QStringLiteral("DELETE FROM ReplicaBaseline")) && working().Commit());
    fieldNote(QStringLiteral("from the field"));
    // The task is gone at home but present in the field, which leads to a single question; the
    // answer Merge brings it back with its note.
    const auto result = merge(Choice::Merge);
    ASSERT_EQ(result.status, ReplicaMerge::RunStatus::Merged) << result.message.toStdString();
    ASSERT_EQ(m_asked.size(), 1u);
    // A task is listed as its reference and name. It counts as merged and brought back but not as
    // added, since this database had it before.
    EXPECT_EQ(result.restored, QStringList{QStringLiteral("1 -- Plan")});
    EXPECT_EQ(result.tasksMerged, 1);
    EXPECT_EQ(result.tasksAdded, 0);
    const QString account = ReplicaMerge::Account(result);
    EXPECT_TRUE(account.startsWith(QStringLiteral("Merge complete.\nTasks brought back: 1\nTasks skipped: 0\nTasks "
                                                  "added: 0\n")))
        << account.toStdString();
    EXPECT_TRUE(account.contains(QStringLiteral("This database keeps no baseline for the replica")))
        << account.toStdString();
}

// A row is named by the start of its title: a title of pages keeps the question short.
TEST_F(ReplicaMergeAgain, ALongTitleIsNamedByItsStart) {
    // Deleting the task at home while the field adds a finding to it is what makes the merge ask.
    ASSERT_TRUE(working().SQLExecute(QStringLiteral("DELETE FROM Ardvel")) && working().Commit());
    // The title runs to 11 + 5000 characters, so an explanation under 400 can hold only its
    // beginning.
    const QString title = QStringLiteral("Petty cash ") + paperOf(5000, QStringLiteral("count"));
    ASSERT_TRUE(m_replica.SQLExecute(QStringLiteral("INSERT INTO Finding (projectID, avTaskID, findingTitle) VALUES "
                                                    "('P1', ?, ?)"),
                                     {m_task, title}) &&
                m_replica.Commit());
    // Skipping the one conflict still ends the run as Merged.
    ASSERT_EQ(merge().status, ReplicaMerge::RunStatus::Merged);
    ASSERT_EQ(m_asked.size(), 1u);
    EXPECT_LT(m_asked.front().explanation.size(), 400) << m_asked.front().explanation.toStdString();
    EXPECT_TRUE(m_asked.front().explanation.contains(QStringLiteral("a finding titled \"Petty cash count1 count2")))
        << m_asked.front().explanation.toStdString();
}

// An account of many tasks is given in brief, with the whole of it a click away.
TEST(ReplicaMergeAccount, ALongAccountIsGivenInBrief) {
    // An empty result needs no brief form, so LongAccount returns nothing.
    ReplicaMerge::RunResult result;
    EXPECT_FALSE(ReplicaMerge::LongAccount(result));
    // Sixty tasks in each of two lists: "and 57 more" below means that three are named and the
    // others only counted.
    for (int i = 0; i < 60; ++i) {
        result.keptDeleted << QStringLiteral("%1 -- Kept").arg(i);
        result.restored << QStringLiteral("%1 -- Back").arg(i);
    }
    const std::optional<fw::MessageDialogSpec> brief = ReplicaMerge::LongAccount(result);
    // The optional must hold a value before the lines below dereference it.
    ASSERT_TRUE(brief);
    EXPECT_EQ(brief->message, QStringLiteral("Merge complete."));
    EXPECT_LT(brief->explanation.count(QLatin1Char('\n')), 20) << brief->explanation.toStdString();
    EXPECT_TRUE(brief->explanation.contains(QStringLiteral("and 57 more")));
    // The last entry, number 59, of both lists must be in the details, and no "more" may appear
    // there, so nothing is shortened in the full account.
    EXPECT_TRUE(brief->details.contains(QStringLiteral("59 -- Kept")) &&
                brief->details.contains(QStringLiteral("59 -- Back")));
    EXPECT_FALSE(brief->details.contains(QStringLiteral("more")));
}

} // namespace
