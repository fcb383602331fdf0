/*
 * Tests the storage of work papers in the Ardvel table: creating, loading, saving and deleting
 * them through DatabaseMethods. Names and texts are encrypted under the project key, so a
 * ScopedProgKey must be in force around these calls. A row is found by its avTaskID, which stays
 * the same when the reference changes. Papers can be loaded whole or as a tree without texts,
 * which LoadArdvelTexts fills in later. Saves that cannot be carried out must be reported through
 * StoreResult and leave the stored rows as they were.
 */
#include "StoreFixture.h"
#include "app/security/Security.h"
#include "app/store/AVMethods.h"
#include "app/store/ArdvelRows.h"
#include "app/store/ScopedProgKey.h"
#include "app/store/TaskIdentity.h"
#include "framework/Base64.h"
#include "framework/Text.h"

#include <QRegularExpression>

using namespace DatabaseMethods;

namespace {

const QString kProject = QStringLiteral("AUD-1");

QString styledXml(const QString& text, bool bold) {
    StyleRun r;
    r.Text = text;
    r.Size = 12;
    r.Font = QStringLiteral("Times");
    r.Bold = bold;
    StyledText t;
    t.AppendStyleRun(r);
    return AVMethods::SaveStyledText(t);
}

class WorkPapers : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        createWorkingDatabase();
        // The key for kProject stays in force for the whole test, since loads and saves depend on
        // it.
        m_key.emplace(kProject);
    }
    void TearDown() override {
        // Released before the base class clears the store, in reverse of the order in SetUp.
        m_key.reset();
        StoreFixture::TearDown();
    }

    // Builds a paper in memory only; createAV has to store it. The ID comes from the reference,
    // the project and the clock, so with the fixed clock two papers with one reference get the
    // same ID unless time is advanced.
    static Ardvel paper(const QString& reference, int depth = 1) {
        Ardvel av;
        av.avReference = reference;
        av.avDepth = depth;
        av.projectID = kProject;
        av.avName = QStringLiteral("Task ") + reference;
        av.avDate = fw::SQLDateTime(fw::Now());
        av.avTaskID = NewTaskID(reference, kProject, fw::Now());
        return av;
    }

    // Goes through the text and style members by way of the pointers in kArdvelTexts. Each text
    // contains its own column name and each style its index, so a mix-up between columns shows in
    // a comparison. Entries at odd indexes are bold, and the line end with a carriage return tests
    // exact storage.
    static void fillTexts(Ardvel& av, const QString& tag) {
        int i = 0;
        for (const ArdvelTextField& f : kArdvelTexts) {
            av.*f.text = styledXml(tag + QLatin1String(f.column) + QStringLiteral(" \u00e9 line\r\nnext"), i % 2);
            av.*f.style = QStringLiteral("style-%1-%2").arg(tag).arg(i);
            ++i;
        }
    }

    // Compares the fields that a load brings back. The dates are left out because loading does not
    // fill avDate.
    static void expectSame(const Ardvel& a, const Ardvel& b) {
        EXPECT_EQ(a.avReference, b.avReference);
        EXPECT_EQ(a.avName, b.avName);
        EXPECT_EQ(a.avTaskID, b.avTaskID);
        EXPECT_EQ(a.projectID, b.projectID);
        EXPECT_EQ(a.avDepth, b.avDepth);
        for (const ArdvelTextField& f : kArdvelTexts) {
            EXPECT_EQ(a.*f.text, b.*f.text) << f.column;
            EXPECT_EQ(a.*f.style, b.*f.style) << f.styleColumn;
        }
    }

    // Reads the column as it lies in the table, without decryption. The column name is put into
    // the SQL text because only values can be bound as parameters. If no row matches, the result
    // is an empty string.
    QString stored(const QString& column, const QString& taskID) {
        return this->column(QStringLiteral("SELECT %1 FROM Ardvel WHERE avTaskID = ?").arg(column), {taskID}).value(0);
    }

    // Optional so that SetUp and TearDown decide when the key is set and restored, not the
    // fixture's construction and destruction.
    std::optional<ScopedProgKey> m_key;
};

TEST_F(WorkPapers, TaskIdIsReferenceProjectAndTimeOfCreation) {
    EXPECT_EQ(NewTaskID(QStringLiteral("1.2"), kProject, fw::Now()), QStringLiteral("1.2-AUD-1-2024-03-05 09:30:15"));
}

TEST_F(WorkPapers, CreateSaveAndReloadWithAllEightStyledTexts) {
    Ardvel av = paper(QStringLiteral("1"));
    fillTexts(av, QStringLiteral("first "));
    ASSERT_TRUE(createAV(av));

    auto loaded = LoadProjectArdvels(kProject);
    ASSERT_EQ(loaded.size(), 1u);
    expectSame(*loaded[0], av);
    EXPECT_TRUE(loaded[0]->avDate.isEmpty()); // not loaded
    EXPECT_TRUE(loaded[0]->notes.isEmpty());
    EXPECT_EQ(stored(QStringLiteral("avDate"), av.avTaskID), QStringLiteral("2024-03-05 09:30:15"));

    // One hour later the save must stamp avDate1 with 10:30:15, while avDate keeps the creation
    // time of 09:30:15.
    m_clock->advanceSeconds(3600);
    Ardvel changed = *loaded[0];
    changed.avName = QStringLiteral("  Renamed task  ");
    // The reference changes but avTaskID keeps the old one inside it, so the save has to find the
    // row by its ID and not by its reference.
    changed.avReference = QStringLiteral("2");
    fillTexts(changed, QStringLiteral("second "));
    ASSERT_TRUE(saveAV(changed));
    DBClose(); // the save committed by itself
    ASSERT_TRUE(DBConnect());

    loaded = LoadProjectArdvels(kProject);
    ASSERT_EQ(loaded.size(), 1u);
    changed.avName = QStringLiteral("Renamed task"); // blanks at the ends do not survive
    expectSame(*loaded[0], changed);
    // Confirms that the carriage return before the line feed survives both the XML form and the
    // encryption.
    for (const ArdvelTextField& f : kArdvelTexts) {
        const auto styled = AVMethods::LoadStyledText((*loaded[0]).*f.text);
        ASSERT_TRUE(styled.has_value());
        EXPECT_EQ(styled->StyleRunAt(0).Text,
                  QStringLiteral("second ") + QLatin1String(f.column) + QStringLiteral(" \u00e9 line\r\nnext"));
    }
    EXPECT_EQ(stored(QStringLiteral("avDate1"), av.avTaskID), QStringLiteral("2024-03-05 10:30:15"));
    EXPECT_EQ(stored(QStringLiteral("avDate"), av.avTaskID), QStringLiteral("2024-03-05 09:30:15"));
}

TEST_F(WorkPapers, NameAndTextsAreStoredAsBase64Ciphertext) {
    Ardvel av = paper(QStringLiteral("1"));
    fillTexts(av, QStringLiteral("secret "));
    // One text is left empty to show that an empty value is stored as ciphertext too, not as an
    // empty column.
    av.workStep3.clear();
    ASSERT_TRUE(createAV(av));
    const QRegularExpression base64(QStringLiteral("^[A-Za-z0-9+/=\r\n]+$"));
    struct Expect {
        const char* column;
        QString plain;
    };
    QList<Expect> columns{{"avName", av.avName}};
    for (const ArdvelTextField& f : kArdvelTexts)
        columns.append({f.column, av.*f.text});
    for (const auto& [name, plain] : columns) {
        const QString raw = stored(QLatin1String(name), av.avTaskID);
        EXPECT_TRUE(base64.match(raw).hasMatch()) << name;
        EXPECT_FALSE(raw.contains(QStringLiteral("secret")) || raw.contains(QStringLiteral("Task"))) << name;
        const QByteArray cipher = fw::DecodeBase64(raw);
        // The ciphertext is 16 bytes longer than the UTF-8 text: the name Task 1 has 6 bytes and
        // gives 22, an empty text gives 16.
        EXPECT_EQ(cipher.size(), plain.toUtf8().size() + 16) << name; // an empty text too
        // The plain text is padded with 16 blanks so that short and empty texts also have 16 bytes
        // to compare.
        EXPECT_NE(cipher.left(16), (plain.toUtf8() + QByteArray(16, ' ')).left(16)) << name;
    }
    for (const ArdvelTextField& f : kArdvelTexts)
        EXPECT_EQ(stored(QLatin1String(f.styleColumn), av.avTaskID), av.*f.style) << "style stays plain";

    // Under another project's key the texts are not readable.
    ScopedProgKey other(QStringLiteral("OTHER"));
    // The row is still returned under the wrong key; it is its name that does not come out right.
    EXPECT_NE(LoadProjectArdvels(kProject).at(0)->avName, av.avName);
}

TEST_F(WorkPapers, ScopedKeyRestoresTheKeyBefore) {
    // This is already the key set by m_key, so the test covers one scoped key nested inside
    // another.
    const QString before = Security::progKey;
    {
        ScopedProgKey other(QStringLiteral("OTHER"));
        EXPECT_EQ(Security::progKey, Security::ProgKeyFor(QStringLiteral("OTHER")));
    }
    EXPECT_EQ(Security::progKey, before);
}

TEST_F(WorkPapers, SaveOfADeletedRowIsReportedAndNothingIsInserted) {
    Ardvel av = paper(QStringLiteral("1"));
    ASSERT_TRUE(createAV(av));
    ASSERT_TRUE(DeleteArdvel(av));
    av.workStep = QStringLiteral("edits that must not vanish silently");
    const StoreResult r = saveAV(av);
    EXPECT_EQ(r.status, StoreResult::Status::NotFound);
    EXPECT_EQ(r.message, WorkPaperMissingMsg());
    // The save must not fall back to an insert, so the table stays empty.
    EXPECT_EQ(column(QStringLiteral("SELECT count(*) FROM Ardvel")), QStringList{QStringLiteral("0")});
}

TEST_F(WorkPapers, FailedUpdateIsReportedAndTheRowKeepsItsTexts) {
    Ardvel av = paper(QStringLiteral("1"));
    av.workStep = QStringLiteral("kept");
    ASSERT_TRUE(createAV(av));
    av.workStep = QStringLiteral("lost?");
    DB->SetFailAfter(1); // the select runs, the write fails
    const StoreResult r = saveAV(av);
    // Turns the simulated failure off again before the load below, which needs a working select.
    DB->SetFailAfter(-1);
    EXPECT_EQ(r.status, StoreResult::Status::Failed);
    EXPECT_FALSE(r.message.isEmpty());
    EXPECT_EQ(LoadProjectArdvels(kProject).at(0)->workStep, QStringLiteral("kept"));
}

TEST_F(WorkPapers, WithoutAReferenceSaveAndDeleteDoNothing) {
    Ardvel av = paper(QString());
    ASSERT_TRUE(createAV(av)); // created all the same
    av.avName = QStringLiteral("changed");
    EXPECT_EQ(saveAV(av).status, StoreResult::Status::Skipped);
    EXPECT_EQ(DeleteArdvel(av).status, StoreResult::Status::Skipped);
    const auto loaded = LoadProjectArdvels(kProject);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0]->avName, QStringLiteral("Task")); // unchanged (and trimmed)
}

TEST_F(WorkPapers, OtherColumnsKeepTheirValuesThroughSaves) {
    Ardvel av = paper(QStringLiteral("1"));
    ASSERT_TRUE(createAV(av));
    // Sets columns directly in the table that saveAV must leave alone.
    ASSERT_TRUE(DB->SQLExecute(QStringLiteral("UPDATE Ardvel SET prepareUser = 'ann', priority = 3, startDate = "
                                              "'2024-04-01', completeStatus = 1 WHERE avTaskID = ?"),
                               {av.avTaskID}));
    ASSERT_TRUE(DB->Commit());
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(saveAV(av));
    // The four values are joined into one string: ann, 3, 2024-04-01 and 1 give ann32024-04-011.
    EXPECT_EQ(column(QStringLiteral("SELECT prepareUser || priority || startDate || completeStatus FROM Ardvel")),
              QStringList{QStringLiteral("ann32024-04-011")});
}

// Nothing tells which of two rows under one ID the paper was read from: neither is written.
TEST_F(WorkPapers, DuplicateRowsAreNeitherSavedNorDeleted) {
    Ardvel av = paper(QStringLiteral("1"));
    ASSERT_TRUE(createAV(av));
    // createAV does not refuse a second row with the same ID, which is how the duplicate comes
    // about.
    ASSERT_TRUE(createAV(av));
    av.avName = QStringLiteral("new");
    // The message names the paper by its reference and its current name in memory, hence "1 new",
    // although both rows still hold Task 1.
    const QString refusal = TaskIdentity::HeldByRowsMsg(QStringLiteral("1 new"), 2);
    EXPECT_EQ(saveAV(av).message, refusal);
    EXPECT_EQ(DeleteArdvel(av).message, refusal);
    QStringList names;
    for (const auto& a : LoadProjectArdvels(kProject))
        names << a->avName;
    EXPECT_EQ(names, (QStringList{QStringLiteral("Task 1"), QStringLiteral("Task 1")}));
}

// References are ordered part by part as numbers. Ordered as text, 1.10 would come before 1.2, and
// 10 before 2.
TEST_F(WorkPapers, LoadOrdersByReferenceNumber) {
    for (const char* ref : {"2", "1.10", "10", "1", "1.2", "1.1"})
        ASSERT_TRUE(createAV(paper(QLatin1String(ref))));
    QStringList order;
    for (const auto& a : LoadProjectArdvels(kProject))
        order << a->avReference;
    EXPECT_EQ(order.join(QLatin1Char(' ')), QStringLiteral("1 1.1 1.2 1.10 2 10"));
}

TEST_F(WorkPapers, AnEmptyTextColumnLeavesItsStyleUnread) {
    Ardvel av = paper(QStringLiteral("1"));
    ASSERT_TRUE(createAV(av));
    // createAV stores even an empty text as ciphertext, so truly empty columns have to be made by
    // a direct update. Such a column loads as an empty string.
    ASSERT_TRUE(DB->SQLExecute(
        QStringLiteral("UPDATE Ardvel SET workStep = '', workStepStyle = 'orphan', avName = '' WHERE avTaskID = ?"),
        {av.avTaskID}));
    const auto loaded = LoadProjectArdvels(kProject);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_TRUE(loaded[0]->workStep.isEmpty());
    EXPECT_TRUE(loaded[0]->workStepStyle.isEmpty());
    EXPECT_TRUE(loaded[0]->avName.isEmpty());
}

// The tree is read without the texts; reading them later gives the paper a full load gives, and
// a save in between (a rename, a renumbering) leaves the stored texts alone.
TEST_F(WorkPapers, TreeLoadReadsTextsLaterAndASaveBeforeKeepsThem) {
    Ardvel first = paper(QStringLiteral("1"));
    fillTexts(first, QStringLiteral("a"));
    Ardvel second = paper(QStringLiteral("1.1"), 2);
    fillTexts(second, QStringLiteral("b"));
    ASSERT_TRUE(createAV(first));
    ASSERT_TRUE(createAV(second));

    const auto tree = LoadProjectTree(kProject);
    ASSERT_EQ(tree.size(), 2u);
    for (const ArdvelPtr& a : tree) {
        // textsInRow holds a value as long as the texts have not been read from the row. It
        // distinguishes texts that are not loaded from texts that are really empty, so a save does
        // not overwrite stored texts with blanks.
        EXPECT_TRUE(a->textsInRow.has_value());
        for (const ArdvelTextField& f : kArdvelTexts)
            EXPECT_TRUE((*a.*f.text).isEmpty()) << f.column;
    }
    EXPECT_EQ(tree[1]->avName, second.avName);
    EXPECT_EQ(tree[1]->avDepth, 2);

    tree[0]->avName = QStringLiteral("renamed");
    tree[0]->avReference = QStringLiteral("2");
    ASSERT_TRUE(saveAV(*tree[0]));
    for (const ArdvelPtr& a : tree)
        ASSERT_TRUE(LoadArdvelTexts(*a));
    first.avName = QStringLiteral("renamed");
    first.avReference = QStringLiteral("2");
    expectSame(*tree[0], first);
    expectSame(*tree[1], second);
    EXPECT_FALSE(tree[0]->textsInRow.has_value());

    const auto full = LoadProjectArdvels(kProject);
    ASSERT_EQ(full.size(), 2u);
    // With its new reference 2, the first paper now sorts after 1.1 and has moved to index 1.
    expectSame(*full[1], first);
    EXPECT_FALSE(full[0]->textsInRow.has_value());

    // Once read, the texts are the paper's own and a save writes them.
    tree[1]->results2 = QStringLiteral("changed");
    ASSERT_TRUE(saveAV(*tree[1]));
    EXPECT_EQ(LoadProjectArdvels(kProject)[0]->results2, QStringLiteral("changed"));
}

TEST_F(WorkPapers, TextsOfARowDeletedMeanwhileAreEmpty) {
    Ardvel av = paper(QStringLiteral("1"));
    fillTexts(av, QStringLiteral("a"));
    ASSERT_TRUE(createAV(av));
    const auto tree = LoadProjectTree(kProject);
    ASSERT_EQ(tree.size(), 1u);
    ASSERT_TRUE(DeleteArdvel(av));
    // A missing row is not an error for this call: it succeeds and the texts stay empty. The save
    // that follows is what reports that the paper is gone.
    EXPECT_TRUE(LoadArdvelTexts(*tree[0]));
    EXPECT_TRUE(tree[0]->workStep.isEmpty());
    EXPECT_EQ(saveAV(*tree[0]).status, StoreResult::Status::NotFound);
}

} // namespace
