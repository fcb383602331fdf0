/*
 * Checks the dialogs for renaming a task and the tabs: their layout, their keyboard focus and what
 * is left of the typed text after each way of leaving them. A test fills the shared dialog,
 * connects a handler that types and leaves, then calls ShowModal, which returns once the handler
 * has ended the dialog. The caller reads the result from the dialog afterwards, so OK must leave
 * it alive with its text, while Cancel must lead to a fresh, empty one.
 */
#include "records/RenameTabWindow.h"
#include "records/RenameTaskWindow.h"

#include "framework/testing/ScriptedUiServices.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// Runs f from the dialog's modal wait, once its show has begun.
template <class W> void whenShown(W* dialog, std::function<void(W*)> f) {
    // Has to be connected before ShowModal. The queued connection delays f until the event loop
    // runs, after the code that emitted the signal has finished, and the single shot keeps f from
    // running again if the same dialog is shown once more.
    QObject::connect(
        dialog, &fw::Window::windowOpened, dialog, [dialog, f] { f(dialog); },
        Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
}

class RenameDialogs : public ::testing::Test {
protected:
    // A Cancel over typed input is confirmed with Discard; the other endings leave the answer unused.
    void SetUp() override { m_ui->answerDialog(fw::MessageDialogSpec::Button::Alternate); }
    void TearDown() override {
        // Closes dialogs a test left open, such as those of the layout tests, so that the next
        // test does not get a used one from Shared.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<fw::Window*>(w))
                w->close();
        // Closing may only schedule a deletion, and no event loop runs between tests to carry it
        // out. Sending those events here finishes it before the next test starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    fw::ScopedScriptedUi m_ui;
};

struct Placed {
    const char* name;
    QRect rect;
    const char* text;
};

// The ASSERT guards the use of the pointer below it. It ends only this helper, so the remaining
// controls go unchecked but the calling test carries on. A control that is not a label, line edit
// or button compares as having empty text.
void expectLayout(fw::Window* w, const std::vector<Placed>& controls) {
    for (const Placed& c : controls) {
        QWidget* control = w->Control(QLatin1String(c.name));
        ASSERT_NE(control, nullptr) << c.name;
        EXPECT_EQ(control->geometry(), c.rect) << c.name;
        QString text;
        if (auto* label = qobject_cast<QLabel*>(control))
            text = label->text();
        else if (auto* edit = qobject_cast<QLineEdit*>(control))
            text = edit->text();
        else if (auto* button = qobject_cast<QPushButton*>(control))
            text = button->text();
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.name;
    }
}

} // namespace

TEST_F(RenameDialogs, TaskDialogLayout) {
    RenameTaskWindow* w = RenameTaskWindow::Shared();
    EXPECT_EQ(w->windowTitle(), "Change Task Name");
    EXPECT_EQ(w->size(), QSize(301, 95));
    expectLayout(w, {{"CurrentNameEditField", {108, 6, 186, 22}, ""},
                     {"NewNameEditField", {108, 36, 186, 22}, ""},
                     {"StaticText1", {6, 9, 100, 20}, "Current Name:"},
                     {"StaticText2", {6, 39, 100, 20}, "New Task Name:"},
                     {"CancelRenameButton", {14, 69, 80, 20}, "Cancel"},
                     {"ApplyRenameButton", {214, 69, 80, 20}, "OK"}});
}

TEST_F(RenameDialogs, TaskDialogTakesTypingInTheNewName) {
    RenameTaskWindow* shown = RenameTaskWindow::Shared();
    shown->CurrentNameEditField()->setText("Old name");
    whenShown<RenameTaskWindow>(shown, [](RenameTaskWindow* d) {
        // The new name must have the focus without a click, so the keys on the next line go to
        // whichever widget really has it.
        EXPECT_EQ(d->focusWidget(), d->NewNameEditField());
        QTest::keyClicks(d->focusWidget(), "Typed at once");
        // Typing is aimed at the current name on purpose. The field is read-only, so the text must
        // still be "Old name" afterwards.
        QTest::keyClicks(d->CurrentNameEditField(), "x");
        // Return ends the dialog as OK does. Without it ShowModal would go on waiting.
        QTest::keyClick(d, Qt::Key_Return);
    });
    shown->ShowModal();
    EXPECT_TRUE(shown->CurrentNameEditField()->isReadOnly());
    EXPECT_EQ(shown->CurrentNameEditField()->text(), "Old name");
    EXPECT_EQ(shown->NewNameEditField()->text(), "Typed at once");
}

TEST_F(RenameDialogs, TabDialogLayout) {
    RenameTabWindow* w = RenameTabWindow::Shared();
    EXPECT_EQ(w->windowTitle(), "Rename Tabs");
    EXPECT_EQ(w->size(), QSize(292, 283));
    // Positions are compared to the pixel, including uneven ones: in the second group the caption
    // sits at 75 and the label beside it at 76.
    expectLayout(w, {{"StaticText1", {6, 20, 100, 20}, "Current Label:"},
                     {"CurrentTabStaticText1", {105, 20, 179, 20}, "Untitled"},
                     {"StaticText2", {6, 43, 80, 20}, "Label 1:"},
                     {"NewLabelEditField1", {88, 40, 196, 22}, ""},
                     {"PushButton1", {204, 251, 80, 20}, "OK"},
                     {"PushButton2", {6, 251, 80, 20}, "Cancel"},
                     {"StaticText4", {6, 75, 100, 20}, "Current Label:"},
                     {"CurrentTabStaticText2", {105, 76, 179, 20}, "Untitled"},
                     {"StaticText6", {6, 99, 80, 20}, "Label 2:"},
                     {"NewLabelEditField2", {88, 96, 196, 22}, ""},
                     {"StaticText8", {6, 131, 100, 20}, "Current Label:"},
                     {"CurrentTabStaticText3", {105, 131, 179, 20}, "Untitled"},
                     {"StaticText10", {6, 157, 80, 20}, "Label 3:"},
                     {"NewLabelEditField3", {88, 154, 196, 22}, ""},
                     {"StaticText12", {6, 189, 100, 20}, "Current Label:"},
                     {"CurrentTabStaticText4", {105, 189, 179, 20}, "Untitled"},
                     {"StaticText14", {6, 213, 80, 20}, "Label 4:"},
                     {"NewLabelEditField4", {88, 210, 196, 22}, ""}});
}

// How the user leaves the dialog, and whether the caller then reads what was typed.
struct Ending {
    const char* name;
    // Takes the base window type, so that one list of endings serves both dialogs.
    std::function<void(fw::Window*)> leave;
    bool keepsInput;
};

// Named in a log as in the test's name.
void PrintTo(const Ending& c, std::ostream* os) {
    *os << c.name;
}

class RenameDialogEnding : public RenameDialogs, public ::testing::WithParamInterface<Ending> {};

TEST_P(RenameDialogEnding, TaskDialogKeepsTheNameOnlyAfterOK) {
    RenameTaskWindow* shown = RenameTaskWindow::Shared();
    shown->CurrentNameEditField()->setText("Old name");
    whenShown<RenameTaskWindow>(shown, [](RenameTaskWindow* d) {
        // The leading spaces must survive, which shows that the dialog hands back the name
        // untrimmed.
        d->NewNameEditField()->setText("  New name");
        GetParam().leave(d);
    });
    // Cancel may delete the dialog before ShowModal returns, so it is watched through a QPointer
    // and not used through the raw pointer again.
    const QPointer<RenameTaskWindow> guard(shown);
    shown->ShowModal();
    // After OK the dialog is hidden but not closing, and Shared gives back the one with the typed
    // name. After Cancel it is closing or gone, and Shared gives one with an empty field.
    EXPECT_EQ(guard && !guard->IsClosing(), GetParam().keepsInput);
    RenameTaskWindow* after = RenameTaskWindow::Shared();
    EXPECT_EQ(after->NewNameEditField()->text(), GetParam().keepsInput ? "  New name" : "");
    EXPECT_FALSE(after->isVisible());
    after->close();
}

TEST_P(RenameDialogEnding, TabDialogKeepsTheLabelsOnlyAfterOK) {
    RenameTabWindow* shown = RenameTabWindow::Shared();
    for (int n = 1; n <= 4; ++n) {
        // Current and new labels start out equal, as if the caller had filled them in. Only the
        // third is then changed, so the result after OK also shows that untouched labels come back
        // as they were.
        shown->CurrentTabStaticText(n)->setText(QString("Tab %1").arg(n));
        shown->NewLabelEditField(n)->setText(QString("Tab %1").arg(n));
    }
    whenShown<RenameTabWindow>(shown, [](RenameTabWindow* d) {
        d->NewLabelEditField(3)->setText("Third");
        GetParam().leave(d);
    });
    const QPointer<RenameTabWindow> guard(shown);
    shown->ShowModal();
    EXPECT_EQ(guard && !guard->IsClosing(), GetParam().keepsInput);
    RenameTabWindow* after = RenameTabWindow::Shared();
    const QStringList expected =
        GetParam().keepsInput ? QStringList{"Tab 1", "Tab 2", "Third", "Tab 4"} : QStringList{"", "", "", ""};
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(after->NewLabelEditField(n)->text(), expected[n - 1]) << n;
    // "Untitled" is the text a new dialog starts with, so finding it after Cancel shows that the
    // filled one was not reused.
    EXPECT_EQ(after->CurrentTabStaticText(1)->text(), GetParam().keepsInput ? "Tab 1" : "Untitled");
    after->close();
}

INSTANTIATE_TEST_SUITE_P(
    Endings, RenameDialogEnding,
    ::testing::Values(Ending{"OkButton",
                             [](fw::Window* d) {
                                 // Each dialog has only one of these buttons, and the lookup of
                                 // the other yields null and is skipped. The loop still asks the
                                 // dialog for the second name after clicking the first, so the
                                 // click must not delete the dialog on the spot.
                                 for (const char* ok : {"ApplyRenameButton", "PushButton1"})
                                     if (auto* b = d->Control<QPushButton>(QLatin1String(ok)))
                                         b->click();
                             },
                             true},
                      Ending{"ReturnKey", [](fw::Window* d) { QTest::keyClick(d, Qt::Key_Return); }, true},
                      Ending{"CancelButton",
                             [](fw::Window* d) {
                                 // Works like the OK case with the Cancel buttons. The question
                                 // about the typed text is answered with Discard from SetUp.
                                 for (const char* cancel : {"CancelRenameButton", "PushButton2"})
                                     if (auto* b = d->Control<QPushButton>(QLatin1String(cancel)))
                                         b->click();
                             },
                             false},
                      Ending{"EscapeKey", [](fw::Window* d) { QTest::keyClick(d, Qt::Key_Escape); }, false}),
    [](const ::testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });
