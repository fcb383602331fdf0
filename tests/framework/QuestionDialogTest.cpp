/*
 * Builds question dialogs from one shared description and drives them as a person would, by
 * showing them, clicking and pressing keys. The screen rectangle is handed to the dialog's
 * constructor, so the size limits don't depend on the machine running the tests. Each test waits
 * for the window to be exposed before it measures or sends keys, then reads the outcome from the
 * dialog's geometry, its visibility and Answer().
 */
#include "framework/QuestionDialog.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using Button = fw::MessageDialogSpec::Button;

// Fills every caption, so that all four buttons exist; only the explanation varies between tests.
// The alternate button is made the default, which lets a test tell Return (Alternate) from Escape
// (Cancel).
fw::MessageDialogSpec question(const QString& explanation) {
    fw::MessageDialogSpec desc;
    desc.message = QStringLiteral("Changed on both sides.");
    desc.explanation = explanation;
    desc.actionCaption = QStringLiteral("Merge");
    desc.cancelCaption = QStringLiteral("Cancel");
    desc.alternateCaption = QStringLiteral("Skip");
    desc.alternateIsDefault = true;
    desc.details = QStringLiteral("the tab \"Work\"\n\nHere:\n<b>home</b>\n\nIn the replica:\nfield");
    desc.detailsCaption = QStringLiteral("Show Both");
    desc.detailsTitle = QStringLiteral("1 -- Plan: the tab \"Work\"");
    return desc;
}

// However long the explanation, the box fits the screen and every button stays in view.
TEST(QuestionDialog, FitsTheScreenWithItsButtonsWhateverTheText) {
    const QRect screen(0, 0, 1024, 768);
    for (int lines : {1, 20, 5000}) {
        QStringList text;
        for (int i = 0; i < lines; ++i)
            text << QStringLiteral("a note of ann was added to the task, line %1").arg(i);
        fw::QuestionDialog dialog(question(text.join(QLatin1Char('\n'))), nullptr, screen);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        EXPECT_LE(dialog.height(), screen.height()) << lines;
        EXPECT_LE(dialog.width(), screen.width()) << lines;
        // A short text is shown whole; a long one scrolls in all the room the screen leaves.
        const auto* scroll = dialog.findChild<QScrollArea*>();
        ASSERT_TRUE(scroll);
        // A scroll bar maximum of 0 means nothing is left to scroll to, so 1 and 20 lines must fit
        // whole. For 5000 lines the area must take more than half of the screen's 768 pixels, so
        // above 384.
        if (lines <= 20) {
            EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0) << lines;
        } else {
            EXPECT_GT(scroll->height(), screen.height() / 2);
        }
        for (QPushButton* b : {dialog.Button(Button::Action), dialog.Button(Button::Cancel),
                               dialog.Button(Button::Alternate), dialog.DetailsButton()}) {
            ASSERT_TRUE(b);
            EXPECT_TRUE(b->isVisible()) << b->text().toStdString();
            // The button's corner is mapped into the dialog's coordinates, since a button may sit
            // in a nested widget. isVisible() alone would also be true for a button pushed outside
            // the dialog's edge.
            const QRect at(b->mapTo(&dialog, QPoint(0, 0)), b->size());
            EXPECT_TRUE(dialog.rect().contains(at)) << b->text().toStdString() << " at line count " << lines;
        }
    }
}

TEST(QuestionDialog, ReturnTakesTheDefaultAndTheTextsArePlain) {
    fw::QuestionDialog dialog(question(QStringLiteral("<i>typed</i>")), nullptr, QRect(0, 0, 1024, 768));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.Explanation()->textFormat(), Qt::PlainText);
    // The details' view shows the text as it is, and closing it leaves the question open.
    QString shown;
    // Queued before the click because the details' view runs its own event loop inside click():
    // the timer fires in there, copies the text and closes the view, which lets click() return.
    QTimer::singleShot(0, [&shown] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("QuestionDetails") && w->isVisible()) {
                shown = w->findChild<QPlainTextEdit*>()->toPlainText();
                w->close();
            }
    });
    dialog.DetailsButton()->click();
    // The details hold quotes, blank lines and <b> tags; equality shows that none of them was
    // taken as markup or dropped.
    EXPECT_EQ(shown, question(QString()).details);
    EXPECT_TRUE(dialog.isVisible());
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.Answer(), Button::Alternate);
}

TEST(QuestionDialog, EscapeIsCancel) {
    fw::QuestionDialog dialog(question(QStringLiteral("x")), nullptr, QRect(0, 0, 1024, 768));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.Answer(), Button::Cancel);
}

} // namespace
