#include "framework/ProgressWindow.h"
#include "framework/QtUiServices.h"
#include "framework/testing/ScriptedUiServices.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace fw;

TEST(ScriptedUi, RecordsAndAnswersInOrder) {
    ScopedScriptedUi ui;
    ui->answerDialog(MessageDialogSpec::Button::Alternate);
    ui->answerFile(QStringLiteral("/tmp/a.avx"));

    Ui().MsgBox(QStringLiteral("Hello  there"));
    MessageDialogSpec desc;
    desc.message = QStringLiteral("Save?");
    desc.cancelCaption = QStringLiteral("Cancel");
    desc.alternateCaption = QStringLiteral("Don't Save");
    EXPECT_EQ(Ui().MessageDialog(desc), MessageDialogSpec::Button::Alternate);
    EXPECT_EQ(Ui().OpenFile({}), QStringLiteral("/tmp/a.avx"));
    EXPECT_EQ(Ui().OpenFile({}), QString()); // unscripted: cancelled
    EXPECT_EQ(Ui().MessageDialog(desc), MessageDialogSpec::Button::Cancel);

    EXPECT_EQ(ui->messages(),
              (QStringList{QStringLiteral("Hello  there"), QStringLiteral("Save?"), QStringLiteral("Save?")}));
    EXPECT_EQ(ui->requests()[1].dialog.alternateCaption, QStringLiteral("Don't Save"));
}

// The real progress window of a command that can stop: once shown, its Cancel button (or Escape)
// stops the command at its next report, and no other window takes input meanwhile.
TEST(QtUiProgress, ACancelledProgressStopsItsCommandAndBlocksNoWindowAfter) {
    QWidget owner;
    owner.show();
    QtUiServices ui;
    const QString caption = QStringLiteral("Printing page 1 of 9…");
    ProgressWindow* window = nullptr;
    // It shows only once the command has run a second.
    QElapsedTimer since;
    since.start();
    while (!window && since.elapsed() < 5000) {
        EXPECT_FALSE(ui.StoppableProgress(caption, 1, 9));
        window = owner.findChild<ProgressWindow*>();
        if (!window)
            window = qobject_cast<ProgressWindow*>(QApplication::activeModalWidget());
    }
    ASSERT_NE(window, nullptr);
    EXPECT_GE(since.elapsed(), 1000);
    EXPECT_EQ(QApplication::activeModalWidget(), window);
    auto* cancel = window->findChild<QPushButton*>(QStringLiteral("ProgressCancel"));
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), QStringLiteral("Cancel"));
    EXPECT_FALSE(ui.StoppableProgress(caption, 2, 9));
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_TRUE(ui.StoppableProgress(caption, 3, 9));
    // The window stays until the command is over; a close box stops, it does not close.
    window->close();
    EXPECT_TRUE(window->isVisible());
    ui.EndProgress();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The next command starts afresh.
    EXPECT_FALSE(ui.StoppableProgress(caption, 1, 9));
    ui.EndProgress();
}

// Escape in the window asks the stop as its Cancel button does.
TEST(QtUiProgress, EscapeStopsAsCancelDoes) {
    ProgressWindow window(nullptr, true);
    window.Show(QStringLiteral("Counting the pages…"), 0, 5);
    EXPECT_FALSE(window.StopAsked());
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(window.StopAsked());
    EXPECT_TRUE(window.isVisible());
    window.Finish();
}
