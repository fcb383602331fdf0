/*
 * Drives a real DWToolbar inside real windows and checks, pixel by pixel, what a display mode
 * change does to the bar, the window's height and the controls around it. ToolbarWindow builds the
 * common scene without showing it; showing the window opens the bar, whose Open signal adds the
 * items. TitleBarButton reuses that scene with the window's toolbar button switched on and
 * scripted modifier keys. The last group calls SmoothResizeWindow directly, for each anchor code
 * and for a plain QWidget. Expected numbers rest on a resize duration of 0, set before anything
 * resizes, so geometry can be read straight after a call.
 */
#include "ToolbarTestSupport.h"
#include "toolbar/DWToolBarSeparator.h"
#include "toolbar/DWWindowResize.h"
#include "toolbar/TitleBarToolbarButton.h"
#include "toolbar/WindowToolbarButton.h"

#include "framework/Window.h"

#include <QMenuBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace toolbar_test;

namespace {

// The main window's shape: a toolbar 64 high at the top, a list filling the middle, a status line
// held to the bottom, a tab panel with a control inside, and a child that is not a placed control.
class ToolbarWindow : public ::testing::Test {
protected:
    void SetUp() override {
        DWWindowResize::SetDuration(0);
        // The window is a member of the fixture, so Qt must not delete it when it closes.
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        window.resize(940, 600);
        tb = new DWToolbar(&window);
        tb->UseWindowToolbarButton = false;
        // The four flags hold the left, top, right and bottom edges in that order. The bar holds
        // left, top and right; the status line below swaps top for bottom, so it rides on the
        // window's lower edge.
        window.AdoptControl(tb, {"ToolBar", "", 0, 0, 934, 64, {}, {}, 0, false, {true, true, true, false}});
        list = window.AddControl({"lbTasks", "ListBox", 0, 64, 300, 500, {}, {}, 0, false, {true, true, true, true}});
        status =
            window.AddControl({"stStatus", "StaticText", 0, 570, 900, 20, "", {}, 0, false, {true, false, true, true}});
        auto* tabs = window.AddControl(
            {"tpTabs", "TabPanel", 310, 64, 600, 400, {}, {}, 0, false, {}, {{"tabs", QStringList{"One"}}}});
        // Parented to the tab page, not to the window, so its coordinates are relative to the page
        // and must not change when the panel moves.
        inner = new QWidget(static_cast<QTabWidget*>(tabs)->widget(0));
        inner->setGeometry(10, 10, 50, 20);
        // Created without AddControl, so the window has no design entry for it; it shows that such
        // direct children are shifted as well.
        loose = new QWidget(&window);
        loose->setGeometry(700, 100, 30, 30);
        // Must be connected before the window is shown, because opening emits Open and the tests
        // index items 0 to 2 afterwards.
        QObject::connect(tb, &DWToolbar::Open, [this] {
            for (int i = 0; i < 3; ++i)
                tb->AddItem(Wide(40, QString::number(i)));
        });
    }

    fw::Window window;
    DWToolbar* tb = nullptr;
    QWidget* list = nullptr;
    QWidget* status = nullptr;
    QWidget* inner = nullptr;
    QWidget* loose = nullptr;
};

TEST_F(ToolbarWindow, OpeningInModeZeroShrinksTheDesignedBar) {
    window.show();
    EXPECT_TRUE(tb->IsOpen());
    EXPECT_EQ(tb->height(), 56);
    EXPECT_EQ(tb->Count(), 3);
    EXPECT_EQ(tb->Item(2)->Height(), 55); // items added in Open get the mode's height
    EXPECT_EQ(window.height(), 592);
    EXPECT_EQ(list->geometry(), QRect(0, 56, 300, 500));
    EXPECT_EQ(status->geometry(), QRect(0, 562, 900, 20));
    EXPECT_EQ(window.Control("tpTabs")->y(), 56);
    EXPECT_EQ(inner->geometry(), QRect(10, 10, 50, 20)); // moves with its container only
    EXPECT_EQ(loose->geometry(), QRect(700, 92, 30, 30));
}

TEST_F(ToolbarWindow, ModeChangesMoveControlsAndResizeTheWindowByTheDifference) {
    window.show();
    tb->SetMode(4);
    // From 56 to 21 is a difference of 35: the window goes from 592 to 557 and the status line
    // from 562 to 527. Going back to mode 0 has to restore the exact numbers, so no error may
    // build up over changes.
    EXPECT_EQ(tb->height(), 21);
    EXPECT_EQ(window.height(), 557);
    EXPECT_EQ(list->geometry(), QRect(0, 21, 300, 500));
    EXPECT_EQ(status->geometry(), QRect(0, 527, 900, 20));
    tb->SetMode(0);
    EXPECT_EQ(window.height(), 592);
    EXPECT_EQ(list->geometry(), QRect(0, 56, 300, 500));
    EXPECT_EQ(status->geometry(), QRect(0, 562, 900, 20));

    // The anchors still hold from the new places.
    window.resize(940, 692);
    // The window grew by 100, from 592 to 692. The list, held at top and bottom, stretches from
    // 500 to 600, while the status line keeps its height and moves from 562 to 662. This fails if
    // a mode change moves controls without also updating the distances their anchors work from.
    EXPECT_EQ(list->geometry(), QRect(0, 56, 300, 600));
    EXPECT_EQ(status->geometry(), QRect(0, 662, 900, 20));
    EXPECT_EQ(tb->geometry(), QRect(0, 0, 934, 56));
}

TEST_F(ToolbarWindow, OpeningWhileTheWindowIsHiddenGivesTheSameGeometry) {
    tb->OpenControl();
    EXPECT_EQ(window.height(), 592);
    EXPECT_EQ(list->geometry(), QRect(0, 56, 300, 500));
    EXPECT_EQ(status->geometry(), QRect(0, 562, 900, 20));
    // Showing must not open the bar a second time, or the controls would be shifted again.
    window.show();
    EXPECT_EQ(status->geometry(), QRect(0, 562, 900, 20));
}

// A menu bar drawn inside the window is no control of the window's design: it stays at the top.
TEST(ToolbarInWindowMenuBar, ModeChangesLeaveTheMenuBarInPlace) {
    DWWindowResize::SetDuration(0);
    fw::Window w;
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.resize(500, 300);
    auto* bar = new QMenuBar(&w);
    bar->setNativeMenuBar(false);
    bar->addMenu(QStringLiteral("File"));
    w.SetMenuBar(bar);
    // Read after SetMenuBar, since the inset is the height the bar takes. The assertion keeps the
    // test from passing emptily with an inset of 0.
    const int inset = w.TopInset();
    ASSERT_GT(inset, 0);
    auto* tb = new DWToolbar(&w);
    tb->UseWindowToolbarButton = false;
    w.AdoptControl(tb, {"ToolBar", "", 0, 0, 500, 64, {}, {}, 0, false, {true, true, true, false}});
    QWidget* list = w.AddControl({"lbTasks", "ListBox", 0, 64, 300, 200, {}, {}, 0, false, {true, true, true, true}});
    w.show();
    // Mode -1 gives a bar of height 0, so the list then starts directly at the inset.
    for (int mode : {0, 4, -1, 2}) {
        tb->SetMode(mode);
        EXPECT_EQ(bar->geometry(), QRect(0, 0, w.width(), inset)) << "mode " << mode;
        EXPECT_EQ(tb->y(), inset) << "mode " << mode;
        EXPECT_EQ(list->y(), inset + tb->height()) << "mode " << mode;
    }
}

// One step of the mode table. The bar is one pixel higher than its items, which also holds when
// hidden: item height -1 gives bar height 0.
struct HeightCase {
    int mode, itemHeight, barHeight;
};

TEST_F(ToolbarWindow, HeightPerMode) {
    window.show();
    // The steps run on the same bar, so each starts from the height the previous one left. Mode 7
    // is kept as the mode but measures like mode 0, hence no change in the final step from 7 to 0.
    const HeightCase cases[] = {{0, 55, 56}, {1, 36, 37}, {2, 30, 31}, {3, 30, 31},
                                {4, 20, 21}, {-1, -1, 0}, {7, 55, 56}, {0, 55, 56}};
    for (const HeightCase& c : cases) {
        const int before = tb->height(), windowBefore = window.height(), listTop = list->y();
        tb->SetMode(c.mode);
        EXPECT_EQ(tb->Mode(), c.mode);
        EXPECT_EQ(tb->height(), c.barHeight) << "mode " << c.mode;
        EXPECT_EQ(tb->Item(0)->Height(), c.itemHeight) << "mode " << c.mode;
        // Compares differences, not positions: from mode 0 to 1 the bar goes from 56 to 37, so
        // window height and list top must both change by -19.
        EXPECT_EQ(window.height() - windowBefore, c.barHeight - before);
        EXPECT_EQ(list->y() - listTop, c.barHeight - before);
    }
}

// Hide stores the current mode in LastMode and Show consumes it, leaving -1 for "nothing saved".
// Toggle looks at the saved mode first, so a stored mode is shown even if the bar is already
// visible in another one.
TEST_F(ToolbarWindow, HideShowAndToggleKeepTheSavedMode) {
    window.show();
    tb->SetMode(2);
    const int listTop = list->y();
    tb->Hide();
    EXPECT_EQ(tb->Mode(), -1);
    EXPECT_EQ(tb->height(), 0);
    EXPECT_EQ(tb->Item(0)->Height(), -1);
    EXPECT_EQ(list->y(), listTop - 31);
    EXPECT_EQ(tb->LastMode(), 2);
    tb->Show();
    EXPECT_EQ(tb->Mode(), 2);
    EXPECT_EQ(tb->LastMode(), -1);
    EXPECT_EQ(list->y(), listTop);
    tb->Toggle();
    tb->Toggle();
    EXPECT_EQ(tb->Mode(), 2);
    EXPECT_EQ(tb->height(), 31);

    // Hidden, then given another mode: the next Toggle shows the saved mode instead of hiding.
    tb->Toggle();
    tb->SetMode(4);
    EXPECT_EQ(tb->LastMode(), 2);
    tb->Toggle();
    EXPECT_EQ(tb->Mode(), 2);

    // Hiding a hidden bar saves -1: Show does nothing, Toggle hides again.
    tb->SetMode(-1);
    tb->Hide();
    EXPECT_EQ(tb->LastMode(), -1);
    tb->Show();
    EXPECT_EQ(tb->Mode(), -1);
    tb->Toggle();
    EXPECT_EQ(tb->Mode(), -1);
    EXPECT_EQ(tb->LastMode(), -1);
}

TEST_F(ToolbarWindow, NotCustomizableRefusesModeChangesButToggles) {
    tb->Customizable = false;
    window.show();
    EXPECT_EQ(tb->Mode(), 0); // the start mode is let through
    // The update count shows that a refused change returns before doing any work, rather than
    // setting the same mode again.
    const int updates = tb->UpdateCount();
    tb->SetMode(3);
    EXPECT_EQ(tb->Mode(), 0);
    EXPECT_EQ(tb->UpdateCount(), updates);
    tb->Toggle();
    EXPECT_EQ(tb->Mode(), -1);
    tb->Toggle();
    EXPECT_EQ(tb->Mode(), 0);
}

TEST(ToolbarStart, StartModeIsHeldToTheModes) {
    DWWindowResize::SetDuration(0);
    // Out-of-range start modes go to the nearest end of 0 to 4: 9 becomes 4 and -3 becomes 0.
    // SetMode differs, as it accepts 7 unchanged.
    for (auto [start, expected] : {std::pair{9, 4}, {-3, 0}, {2, 2}}) {
        QWidget w;
        w.resize(300, 200);
        auto* tb = new DWToolbar(&w);
        tb->UseWindowToolbarButton = false;
        tb->StartDisplayMode = start;
        tb->setGeometry(0, 0, 300, 64);
        QWidget below(&w);
        below.setGeometry(0, 64, 300, 100);
        tb->OpenControl();
        EXPECT_EQ(tb->Mode(), expected);
        EXPECT_EQ(below.y(), tb->height()); // a plain window's children move too
    }
}

// ---- the window's toolbar button ----

class TitleBarButton : public ToolbarWindow {
protected:
    void SetUp() override {
        ToolbarWindow::SetUp();
        // Has to be set between the base set-up, which turns it off, and show, which opens the
        // bar.
        tb->UseWindowToolbarButton = true;
        window.show();
    }
    ScopedKeys keys;
};

TEST_F(TitleBarButton, SitsAtTheTopRightAndStaysWhileTheBarIsHidden) {
    auto* button = window.findChild<TitleBarToolbarButton*>();
    ASSERT_NE(button, nullptr);
    // QRect::right() is the last pixel inside, so in a window 940 wide this is 935, leaving four
    // free pixels at the edge.
    EXPECT_EQ(button->geometry().right(), window.width() - 5);
    EXPECT_EQ(button->y(), 0);
    EXPECT_EQ(WindowToolbarButton::CurrentToolbar(), tb);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(tb->Mode(), -1);
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(button->y(), 0); // not moved with the other controls
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(tb->Mode(), 0);
}

// Starting at mode 0, the cycle is 2, 1, 3, 4 and back to 0, not numeric order. Modes outside the
// cycle, such as -1 and 7, lead to 0.
TEST_F(TitleBarButton, CommandClicksCycleThroughTheModes) {
    keys.Hold(Qt::ControlModifier);
    QList<int> seen;
    for (int i = 0; i < 5; ++i) {
        WindowToolbarButton::ToolbarClicked();
        seen << tb->Mode();
    }
    EXPECT_EQ(seen, (QList<int>{2, 1, 3, 4, 0}));
    tb->SetMode(-1);
    WindowToolbarButton::ToolbarClicked();
    EXPECT_EQ(tb->Mode(), 0);
    tb->SetMode(7);
    WindowToolbarButton::ToolbarClicked();
    EXPECT_EQ(tb->Mode(), 0);
}

TEST_F(TitleBarButton, OptionTogglesAndCommandOptionCustomizes) {
    ScopedSheet sheet;
    keys.Hold(Qt::AltModifier);
    WindowToolbarButton::ToolbarClicked();
    EXPECT_EQ(tb->Mode(), -1);
    WindowToolbarButton::ToolbarClicked();
    EXPECT_EQ(tb->Mode(), 0);
    keys.Hold(Qt::ControlModifier | Qt::AltModifier);
    WindowToolbarButton::ToolbarClicked();
    EXPECT_EQ(sheet.shown, 1);
    EXPECT_EQ(tb->Mode(), 0);
}

TEST_F(TitleBarButton, NotCustomizableAlwaysToggles) {
    // Counts sheet openings, to prove that Command with Option toggles here instead of
    // customizing.
    ScopedSheet sheet;
    tb->Customizable = false;
    for (auto held :
         {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier)}) {
        keys.Hold(held);
        WindowToolbarButton::ToolbarClicked();
        EXPECT_EQ(tb->Mode(), -1);
        WindowToolbarButton::ToolbarClicked();
        EXPECT_EQ(tb->Mode(), 0);
    }
    EXPECT_EQ(sheet.shown, 0);
}

TEST_F(TitleBarButton, ClicksFollowTheLastToolbarAndSurviveItsWindow) {
    {
        QWidget second;
        second.resize(300, 200);
        auto* other = new DWToolbar(&second);
        other->setGeometry(0, 0, 300, 64);
        other->OpenControl();
        // Opening a toolbar makes it the current one, whichever window it is in.
        EXPECT_EQ(WindowToolbarButton::CurrentToolbar(), other);
        WindowToolbarButton::ToolbarClicked();
        EXPECT_EQ(other->Mode(), -1);
        EXPECT_EQ(tb->Mode(), 0);
    }
    // The current toolbar is cleared when it is destroyed with its window; it does not fall back
    // to the one opened earlier.
    EXPECT_EQ(WindowToolbarButton::CurrentToolbar(), nullptr);
    WindowToolbarButton::ToolbarClicked(); // no toolbar left: nothing happens
    EXPECT_EQ(tb->Mode(), 0);
    // Setting up again gives no second button and one action per click.
    WindowToolbarButton::InitWindowToolbrButton(&window, tb);
    EXPECT_EQ(window.findChildren<TitleBarToolbarButton*>().size(), 1);
    QTest::mouseClick(window.findChild<TitleBarToolbarButton*>(), Qt::LeftButton);
    // A doubled connection would toggle twice and end at mode 0 again, so -1 proves a single
    // action.
    EXPECT_EQ(tb->Mode(), -1);
}

// ---- the animated resize ----

struct AnchorCase {
    int anchor, dW, dH;
    QRect expected;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter; without
// it a failure would show raw bytes.
void PrintTo(const AnchorCase& c, std::ostream* os) {
    *os << "anchor " << c.anchor << " dW " << c.dW << " dH " << c.dH;
}

class ResizeAnchors : public ::testing::TestWithParam<AnchorCase> {};

TEST_P(ResizeAnchors, EndsAtTheAnchoredGeometry) {
    DWWindowResize::SetDuration(0);
    const AnchorCase& c = GetParam();
    fw::Window w;
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.setGeometry(100, 100, 200, 150);
    // Held to right and bottom only, so it must move by exactly dW and dH, whichever way the
    // window itself moves.
    QWidget* corner = w.AddControl({"corner", "", 150, 120, 40, 20, {}, {}, 0, false, {false, false, true, true}});
    w.show();
    // Set again because showing a window may let the window system place it elsewhere, and the
    // expected rectangles are absolute.
    w.setGeometry(100, 100, 200, 150);
    DWToolbar::SmoothResizeWindow(&w, 200 + c.dW, 150 + c.dH, c.anchor);
    EXPECT_EQ(w.geometry(), c.expected);
    EXPECT_EQ(corner->geometry(), QRect(150 + c.dW, 120 + c.dH, 40, 20));
}

// The anchor decides which edges stay put. 0 keeps left and top; 1 grows to the left, 2 upwards, 3
// both. 4 to 7 centre one direction: anchor 4 with dW 5 moves x from 100 to 97, three pixels left
// and two right. 9 is not a known anchor and acts like 0.
INSTANTIATE_TEST_SUITE_P(
    Toolbar, ResizeAnchors,
    ::testing::Values(AnchorCase{0, 0, 19, {100, 100, 200, 169}}, AnchorCase{0, 0, -35, {100, 100, 200, 115}},
                      AnchorCase{0, 0, 0, {100, 100, 200, 150}}, AnchorCase{1, 10, 4, {90, 100, 210, 154}},
                      AnchorCase{2, 10, 4, {100, 96, 210, 154}}, AnchorCase{3, 10, 4, {90, 96, 210, 154}},
                      AnchorCase{4, 5, 4, {97, 100, 205, 154}}, AnchorCase{5, 4, 5, {100, 97, 204, 155}},
                      AnchorCase{6, 5, 4, {97, 96, 205, 154}}, AnchorCase{7, 4, 5, {96, 97, 204, 155}},
                      AnchorCase{9, 4, 5, {100, 100, 204, 155}}));

// Anchor 3 moves the window's own left and top, yet child coordinates are relative to the window,
// and a plain QWidget has no design anchors to apply.
TEST(ToolbarResize, PlainWindowChildrenKeepTheirLeftAndTop) {
    DWWindowResize::SetDuration(0);
    QWidget w;
    w.setGeometry(50, 50, 200, 100);
    QWidget child(&w);
    child.setGeometry(150, 80, 20, 10);
    w.show();
    DWToolbar::SmoothResizeWindow(&w, 260, 140, 3);
    EXPECT_EQ(w.size(), QSize(260, 140));
    EXPECT_EQ(child.geometry(), QRect(150, 80, 20, 10));
}

} // namespace
