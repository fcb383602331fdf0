#include "MainWindowFixture.h"

#include "app/store/ProtectedText.h"
#include "mainwindow/WorkPaperEditor.h"
#include "tests/support/StoredTextForms.h"

#include <QCryptographicHash>
#include <QTabWidget>
#include <QTest>

namespace {

// A click into a work paper, a selection, a cursor moved: nothing a person changed, so nothing is
// written, whatever form another writer stored the texts in.
class UntouchedTexts : public MainWindowFixture, public ::testing::WithParamInterface<StoredTextForm> {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        addProject(QStringLiteral("P1"));
        shown = addTask(QStringLiteral("P1"), QStringLiteral("1"), QStringLiteral("First"), 1)->avTaskID;
        addTask(QStringLiteral("P1"), QStringLiteral("2"), QStringLiteral("Second"), 1, QStringLiteral("Other"));
        // Every text of the task in the form under test, stored as that writer left it.
        QStringList set;
        QVariantList values;
        for (const ArdvelTextField& f : kArdvelTexts) {
            set << QLatin1String(f.column) + QStringLiteral(" = ?");
            values << ProtectedText::Store(GetParam().text);
        }
        ASSERT_TRUE(DatabaseMethods::DB->SQLExecute(QStringLiteral("UPDATE Ardvel SET ") +
                                                        set.join(QStringLiteral(", ")) +
                                                        QStringLiteral(" WHERE avTaskID = ?"),
                                                    values << shown) &&
                    DatabaseMethods::DB->Commit());
        m_clock->advanceSeconds(3600);
    }

    // Every column of the task's row, as the file holds it.
    QByteArray rowHash() const {
        QStringList quoted;
        for (const QString& c : DatabaseMethods::DB->ColumnNames(QStringLiteral("Ardvel")))
            quoted << QStringLiteral("quote(%1)").arg(c);
        auto rs = DatabaseMethods::DB->SQLSelect(
            QStringLiteral("SELECT %1 FROM Ardvel WHERE avTaskID = ?").arg(quoted.join(QStringLiteral(" || '|' || "))),
            {shown});
        if (!rs || rs->RecordCount() != 1)
            return QByteArray();
        rs->MoveFirst();
        return QCryptographicHash::hash(rs->IdxField(1).StringValue().toUtf8(), QCryptographicHash::Sha256).toHex();
    }

    // The editor's tab brought forward, then a click into its text, a selection and a cursor move.
    void clickInto(ArdvelsWindow* w, int i) {
        w->Control<QTabWidget>(i < 4 ? "TabPanel1" : "TabPanel2")->setCurrentIndex(i % 4);
        QCoreApplication::processEvents();
        WorkPaperEditor* e = w->Editor(i);
        QTest::mouseClick(e->viewport(), Qt::LeftButton, {}, QPoint(20, 8));
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(e, Qt::Key_End, Qt::ControlModifier);
        QTest::mouseDClick(e->viewport(), Qt::LeftButton, {}, QPoint(30, 8));
    }

    QString shown;
};

TEST_P(UntouchedTexts, ClicksIntoEveryEditorWriteNothing) {
    const QByteArray before = rowHash();
    ASSERT_FALSE(before.isEmpty());
    ArdvelsWindow* w = openProject(QStringLiteral("P1"));
    for (int round = 0; round < 2; ++round) {
        clickTask(QStringLiteral("1"));
        for (int i = 0; i < 8; ++i)
            clickInto(w, i);
        clickTask(QStringLiteral("2"));
    }
    EXPECT_EQ(rowHash(), before);
    clickTask(QStringLiteral("1"));
    clickInto(w, 0);
    closeWindow();
    EXPECT_EQ(rowHash(), before);
}

TEST_P(UntouchedTexts, OneTypedTextIsWrittenAndTheOthersKeepTheirForm) {
    const auto raw = [this](const char* column) { return storedPlain(shown, QLatin1String(column)); };
    const QString firstText = raw("workStep");
    ArdvelsWindow* w = openProject(QStringLiteral("P1"));
    clickTask(QStringLiteral("1"));
    clickInto(w, 0); // leaving the first editor puts its plain text into the paper
    clickInto(w, 5);
    QTest::keyClick(w->Editor(5), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(w->Editor(5), QStringLiteral(" typed"));
    clickTask(QStringLiteral("2"));
    EXPECT_TRUE(storedText(shown, QStringLiteral("results1")).contains(QStringLiteral("typed")));
    EXPECT_EQ(raw("workStep"), firstText);
    EXPECT_EQ(raw("results2"), firstText);
    // Typed and taken back again: what it shows is what is stored, so nothing more is written.
    const QByteArray stored = rowHash();
    clickTask(QStringLiteral("1"));
    QTest::keyClick(w->Editor(5), Qt::Key_End, Qt::ControlModifier);
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(w->Editor(5), Qt::Key_Backspace);
    QTest::keyClicks(w->Editor(5), QStringLiteral("typed"));
    clickTask(QStringLiteral("2"));
    EXPECT_EQ(rowHash(), stored);
}

INSTANTIATE_TEST_SUITE_P(Forms, UntouchedTexts, ::testing::ValuesIn(StoredTextForms()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
