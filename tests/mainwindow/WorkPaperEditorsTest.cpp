#include "MainWindowFixture.h"

#include "app/store/AVMethods.h"
#include "mainwindow/WorkPaperEditor.h"

#include <QApplication>
#include <QClipboard>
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

// 45,000 characters in 5,000 bold runs are stored as over 300,000 characters of markup; the limit
// counts what a person sees, so the text stays shown and editable.
TEST_F(WorkPaperText, AStyledTextIsMeasuredByTheCharactersItShows) {
    addProject("P1");
    StyledText styled;
    for (int run = 0; run < 5000; ++run)
        styled.AppendStyleRun({QStringLiteral("evidence "), {}, 0, run % 2 == 0});
    const QString stored = AVMethods::SaveStyledText(styled);
    ASSERT_GT(stored.size(), AVMethods::kTextLimit);
    EXPECT_EQ(AVMethods::VisibleLength(stored), 45000);
    addTask("P1", "1", "Styled", 1, stored);
    ArdvelsWindow* w = openProject("P1");
    clickTask("1");
    EXPECT_TRUE((*m_ui)->messages().isEmpty());
    EXPECT_FALSE(w->Editor(0)->isReadOnly());
    EXPECT_EQ(w->Editor(0)->Length(), 45000);
}

// Nothing over the limit reaches the store: a paste is cut at it and typing stops there, and the
// text comes back shown when its task is selected again.
TEST_F(WorkPaperText, TheEditorStopsAtTheLimit) {
    addProject("P1");
    addTask("P1", "1", "Full", 1, QString(AVMethods::kTextLimit - 5, QLatin1Char('y')));
    addTask("P1", "2", "Other", 1);
    ArdvelsWindow* w = openProject("P1");
    clickTask("1");
    WorkPaperEditor* editor = w->Editor(0);
    QTest::mouseClick(editor->viewport(), Qt::LeftButton);
    editor->moveCursor(QTextCursor::End);
    QApplication::clipboard()->setText(QStringLiteral("0123456789"));
    editor->paste();
    EXPECT_EQ(editor->Length(), AVMethods::kTextLimit);
    EXPECT_TRUE(editor->toPlainText().endsWith(QStringLiteral("yy01234")));
    EXPECT_EQ((*m_ui)->lastMessage(), WorkPaperEditor::PasteCutMsg());
    (*m_ui)->clear();
    QTest::keyClicks(editor, QStringLiteral("z"));
    EXPECT_EQ(editor->Length(), AVMethods::kTextLimit);
    EXPECT_EQ((*m_ui)->lastMessage(), WorkPaperEditor::FullMsg());

    (*m_ui)->clear();
    clickTask("2");
    clickTask("1");
    EXPECT_TRUE((*m_ui)->messages().isEmpty());
    EXPECT_FALSE(editor->isReadOnly());
    EXPECT_EQ(editor->Length(), AVMethods::kTextLimit);
    EXPECT_EQ(AVMethods::VisibleLength(ArdvelsWindow::ArdvelOf(nodeByReference("1"))->workStep), AVMethods::kTextLimit);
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
