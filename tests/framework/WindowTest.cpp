/*
 * Exercises fw::Window through a small subclass with four controls: finding controls by name,
 * binding handlers, keeping locked edges, closing, sharing and the default and cancel keys.
 * Controls are placed for a 300 by 200 window, and the tests resize it and compare the geometry
 * with the differences added. Further tests check that a frame is moved into a given area and that
 * a window opens inside the screen's available area. Windows on the stack switch off deletion on
 * close, while those on the heap rely on it.
 */
#include "framework/Window.h"
#include "framework/ScreenFit.h"

#include <QScreen>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace fw;

namespace {
class DemoWindow : public Window {
    Q_OBJECT
public:
    DemoWindow() {
        resize(300, 200);
        // The last four flags lock the left, top, right and bottom edges, in that order. An edge
        // that is locked keeps its distance to the window's edge; locking two opposite edges
        // stretches the control. The size must be set first, as these distances refer to 300 by
        // 200.
        AddControls({
            {"bbSave", "PushButton", 10, 170, 80, 20, "Save", {}, 0, false, {true, false, false, true}},
            {"efName", "EditField", 10, 10, 280, 22, "", {}, 0, false, {true, true, true, false}},
            {"lbList", "ListBox", 10, 40, 280, 120, "", {}, 0, false, {true, true, true, true}},
            {"bbOK", "PushButton", 210, 170, 80, 20, "OK", {}, 0, false, {false, false, true, true}},
        });
        // Comes after AddControls because the slots are matched to existing controls by name, as
        // bbSave_Action is to bbSave. A renamed control or slot loses its connection without a
        // compile error.
        BindHandlers();
    }
    int saves = 0, opens = 0, textChanges = 0;
    bool refuseClose = false;
public slots:
    void bbSave_Action() { ++saves; }
    void efName_TextChange() { ++textChanges; }

protected:
    void Open() override { ++opens; }
    bool CancelClose() override { return refuseClose; }
};
} // namespace

TEST(Window, ControlsFoundByNameAndHandlersBound) {
    DemoWindow w;
    // The window lives on the stack, so a close that deletes it would free memory that was never
    // allocated on its own.
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    EXPECT_EQ(w.opens, 1);
    ASSERT_NE(w.Control<QPushButton>("bbSave"), nullptr);
    EXPECT_EQ(w.Control<QPushButton>("bbSave")->text(), QStringLiteral("Save"));
    EXPECT_EQ(w.Control("nothing"), nullptr);
    QTest::mouseClick(w.Control<QPushButton>("bbSave"), Qt::LeftButton);
    EXPECT_EQ(w.saves, 1);
    QTest::keyClicks(w.Control<QLineEdit>("efName"), "ab");
    // One change for each typed character, "a" and then "b".
    EXPECT_EQ(w.textChanges, 2);
    w.hide();
    w.show();
    EXPECT_EQ(w.opens, 1); // Open runs once
}

TEST(Window, LockedEdgesKeepTheirDistances) {
    DemoWindow w;
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    // The bbOK button shows the arithmetic: x 210 + 100 = 310 and y 170 + 60 = 230, its size
    // unchanged. The list, locked on all sides, grows from 280 by 120 to 380 by 180.
    w.resize(400, 260); // +100, +60
    struct Case {
        const char* name;
        QRect expected;
    } cases[] = {
        {"bbSave", QRect(10, 230, 80, 20)},  // left+bottom: moves down
        {"efName", QRect(10, 10, 380, 22)},  // left+top+right: stretches
        {"lbList", QRect(10, 40, 380, 180)}, // all four: stretches both ways
        {"bbOK", QRect(310, 230, 80, 20)},   // right+bottom: moves both ways
    };
    for (const auto& c : cases)
        EXPECT_EQ(w.Control(c.name)->geometry(), c.expected) << c.name;
    // Going back to the first size must give the first geometry, so repeated resizing can't let
    // the controls drift.
    w.resize(300, 200);
    EXPECT_EQ(w.Control("bbOK")->geometry(), QRect(210, 170, 80, 20));
}

TEST(Window, CancelCloseKeepsWindowOpen) {
    auto* w = new DemoWindow;
    QPointer<DemoWindow> guard(w);
    w->show();
    w->refuseClose = true;
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    w->refuseClose = false;
    EXPECT_TRUE(w->close());
    // Deletion on close is deferred to the event loop, which doesn't run here, so the pending
    // delete is delivered by hand before the guard is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull()); // deleted on close
}

TEST(Window, SharedReturnsTheOpenWindowElseANewOne) {
    auto* a = Window::Shared<DemoWindow>();
    a->show();
    EXPECT_EQ(Window::Shared<DemoWindow>(), a);
    a->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The first window is gone by now. Its address may be reused by the new one, so the test can't
    // ask for b to differ from a.
    auto* b = Window::Shared<DemoWindow>();
    EXPECT_NE(b, nullptr);
    // This window was never shown or closed, so nothing else deletes it.
    delete b;
}

TEST(Window, MenuBarMovesContentDownAndGrowsWindow) {
    DemoWindow w;
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    auto* bar = new QWidget(&w);
    bar->setMinimumHeight(24);
    bar->resize(10, 24);
    w.SetMenuBar(bar);
    const int h = w.TopInset();
    ASSERT_GT(h, 0);
    w.show();
    // The window grows by the bar's inset, so the content keeps its 200 pixels of height and each
    // control just moves down by h.
    EXPECT_EQ(w.height(), 200 + h);
    EXPECT_EQ(w.Control("efName")->geometry(), QRect(10, 10 + h, 280, 22));
    EXPECT_EQ(w.Control("bbOK")->geometry(), QRect(210, 170 + h, 80, 20));
    // The height includes the inset, so this is again 100 wider and 60 higher than before, and
    // bbOK lands at y 170 + 60 + h.
    w.resize(400, 260 + h);
    EXPECT_EQ(w.Control("bbOK")->geometry(), QRect(310, 230 + h, 80, 20));
    EXPECT_EQ(bar->width(), 400);
}

TEST(Window, ReturnAndEscapePressTheMarkedButtons) {
    Window w;
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.resize(200, 100);
    auto* ok = qobject_cast<QPushButton*>(
        w.AddControl({"bbOK", "PushButton", 110, 70, 80, 20, "OK", {}, 0, false, {}, {{"default", true}}}));
    auto* cancel = qobject_cast<QPushButton*>(
        w.AddControl({"bbCancel", "PushButton", 10, 70, 80, 20, "Cancel", {}, 0, false, {}, {{"cancel", true}}}));
    auto* edit = w.AddControl({"efName", "EditField", 10, 10, 180, 22});
    int oks = 0, cancels = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] { ++oks; });
    QObject::connect(cancel, &QPushButton::clicked, [&] { ++cancels; });
    w.show();
    QTest::keyClick(edit, Qt::Key_Return); // a line edit passes Return on to its window
    QTest::keyClick(edit, Qt::Key_Enter);
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(oks, 2);
    EXPECT_EQ(cancels, 1);
    ok->setEnabled(false); // a disabled default button does not fire
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(oks, 2);
}

#include "WindowTest.moc"

TEST(ScreenFit, AFrameIsMovedInToFitTheArea) {
    const QRect area(0, 0, 1024, 740);
    const struct {
        const char* name;
        QRect frame;
        QRect fitted;
    } cases[] = {
        {"inside", {100, 100, 400, 300}, {100, 100, 400, 300}},
        {"past the foot", {100, 600, 400, 300}, {100, 440, 400, 300}},
        {"past the right", {900, 100, 400, 300}, {624, 100, 400, 300}},
        {"above and left", {-50, -20, 400, 300}, {0, 0, 400, 300}},
        {"wider than the area", {10, 10, 1070, 300}, {0, 10, 1070, 300}},
    };
    // The size is never changed, just the position: past the foot, y becomes 740 - 300 = 440; past
    // the right, x becomes 1024 - 400 = 624. A frame of 1070 can't fit into 1024, so its left edge
    // goes to 0 and the right one stays outside.
    for (const auto& c : cases)
        EXPECT_EQ(FitWithin(c.frame, area), c.fitted) << c.name;
}

TEST(Window, OpensWhollyOnTheScreen) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        const char* name;
        QPoint at;
        QSize size;
    } cases[] = {{"placed past the foot", {10, area.bottom() - 50}, {300, 200}},
                 {"placed past the right", {area.right() - 100, 10}, {300, 200}}};
    for (const auto& c : cases) {
        DemoWindow w;
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        w.move(c.at);
        w.resize(c.size);
        w.show();
        // The title bar above the window and the borders around it included.
        EXPECT_TRUE(area.contains(w.frameGeometry())) << c.name;
    }
}
