#include "MainWindowFixture.h"

#include "app/store/AVMethods.h"
#include "mainwindow/WorkPaperEditor.h"

#include <QTest>

using WorkPaperText = MainWindowFixture;

namespace {

QByteArray storedBytes(const QString& avTaskID, const char* column) {
    auto rs = DatabaseMethods::DB->SQLSelect(
        QStringLiteral("SELECT %1 FROM Ardvel WHERE avTaskID = ?").arg(QLatin1String(column)), {avTaskID});
    if (!rs || rs->RecordCount() == 0)
        return "<no row>";
    rs->MoveFirst();
    return rs->IdxField(1).Value().toByteArray();
}

} // namespace

// Laid out whole, such a line held the program for minutes; cut to fit, it would be saved over the
// stored text.
TEST_F(WorkPaperText, AStoredTextOverTheLimitIsWithheldAndStaysAsStored) {
    addProject("P1");
    QString line = QStringLiteral("audit");
    while (line.size() <= 2'000'000)
        line += QStringLiteral(" evidence");
    const ArdvelPtr big = addTask("P1", "1", "Dump", 1, line);
    addTask("P1", "2", "Cash", 1, "Count the till");
    const QByteArray stored = storedBytes(big->avTaskID, "workStep");
    ArdvelsWindow* w = openProject("P1");

    clickTask("1");
    WorkPaperEditor* editor = w->Editor(0);
    EXPECT_TRUE(editor->document()->isEmpty());
    EXPECT_TRUE(editor->isReadOnly());
    EXPECT_EQ(editor->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(editor->placeholderText().contains(AVMethods::CharacterCount(line.size())));
    EXPECT_EQ(
        (*m_ui)->messages(),
        QStringList{QStringLiteral("The task \"1 Dump\" holds more than the 250,000 characters the editors show in: "
                                   "Work Step (%1 characters). Each such text is kept as stored; it is not "
                                   "shown and cannot be edited here.")
                        .arg(AVMethods::CharacterCount(line.size()))});
    EXPECT_FALSE(w->Editor(1)->isReadOnly());

    // A click marks the work paper, and leaving the first editor hands its text to the task.
    QTest::mouseClick(editor->viewport(), Qt::LeftButton);
    w->WorkStepEditField_LostFocus();
    EXPECT_TRUE(w->TextHasChanged);
    EXPECT_EQ(big->workStep, line);

    clickTask("2");
    EXPECT_FALSE(editor->isReadOnly());
    EXPECT_EQ(editor->toPlainText(), "Count the till");
    clickTask("1");
    closeWindow();
    EXPECT_EQ(storedBytes(big->avTaskID, "workStep"), stored);
}

// A stretch without a break is wrapped anywhere: Qt's word wrap takes time growing with its square.
TEST_F(WorkPaperText, ALongStretchWithoutBreaksIsShownWrappedAnywhere) {
    addProject("P1");
    const QString stretch(40'000, QLatin1Char('x'));
    addTask("P1", "1", "Words", 1, "Count the till and the safe");
    addTask("P1", "2", "Stretch", 1, stretch);
    ArdvelsWindow* w = openProject("P1");
    const struct {
        const char* reference;
        QString shown;
        QTextOption::WrapMode wrap;
    } cases[] = {{"2", stretch, QTextOption::WrapAnywhere},
                 {"1", QStringLiteral("Count the till and the safe"), QTextOption::WrapAtWordBoundaryOrAnywhere}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reference);
        clickTask(c.reference);
        EXPECT_EQ(w->Editor(0)->toPlainText(), c.shown);
        EXPECT_EQ(w->Editor(0)->wordWrapMode(), c.wrap);
    }
    EXPECT_TRUE((*m_ui)->messages().isEmpty());
}
