/*
 * Checks that ShowModal blocks until its window is hidden or closed, while other windows keep
 * working. Since the call blocks, each test first queues a timer that ends the wait from inside
 * it; without one the test would hang.
 */
#include "framework/Window.h"

#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace fw;

namespace {
// The caller owns the window and must delete it, unless closing it does.
Window* makeWindow() {
    auto* w = new Window;
    w->resize(200, 100);
    w->AddControl({"efText", "EditField", 5, 5, 150, 22});
    return w;
}
} // namespace

TEST(ModalWait, ReturnsOnHide) {
    Window* w = makeWindow();
    bool ran = false;
    QTimer::singleShot(0, w, [&] {
        ran = true;
        w->hide();
    });
    w->ShowModal();
    EXPECT_TRUE(ran);
    // Hiding ends the wait but keeps the window, so the test deletes it.
    EXPECT_FALSE(w->isVisible());
    delete w;
}

TEST(ModalWait, ReturnsOnCloseAndAnotherWindowTakesInput) {
    Window* chooser = makeWindow();
    QPointer<Window> guard(chooser);
    QString typed;
    QTimer::singleShot(0, [&] {
        // A window opened during the wait gets keyboard input.
        Window* other = makeWindow();
        other->show();
        auto* edit = other->Control<QLineEdit>("efText");
        QTest::keyClicks(edit, "works");
        typed = edit->text();
        delete other;
        chooser->close();
    });
    chooser->ShowModal();
    EXPECT_EQ(typed, QStringLiteral("works"));
    // Closing only schedules the deletion; sending the pending event carries it out, and the guard
    // turns null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

TEST(ModalWait, NestedWaitsUnwindInOrder) {
    Window* outer = makeWindow();
    QStringList order;
    QTimer::singleShot(0, [&] {
        Window* inner = makeWindow();
        QTimer::singleShot(0, [&] { inner->hide(); });
        // This wait runs inside the outer one's timer call, so the outer wait cannot return before
        // it.
        inner->ShowModal();
        order << "inner";
        delete inner;
        outer->hide();
    });
    outer->ShowModal();
    order << "outer";
    EXPECT_EQ(order, (QStringList{"inner", "outer"}));
    delete outer;
}
