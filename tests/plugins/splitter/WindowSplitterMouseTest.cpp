// Clicks, drags, double clicks and the cursor.
#include "SplitterPanes.h"

#include <QTest>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// The vertical bar's middle, in window coordinates: x 207.
const QPoint kGrip(207, 150);

// In live mode each mouse move shifts the bar at once and reports its own step, not the distance
// since the press. The steps 10 and 20 add up to 230, and the vertical part of the movement is
// ignored.
TEST(WindowSplitterLiveDrag, ControlsFollowTheBar) {
    SplitterPanes p;
    p.bar->SetWinLiveMove(true);
    EXPECT_TRUE(p.press(kGrip));
    p.drag({217, 150});
    p.drag({237, 160});
    EXPECT_EQ(p.bar->x(), 230);
    EXPECT_EQ(p.before->geometry(), QRect(0, 0, 230, 300));
    EXPECT_EQ(p.after->geometry(), QRect(244, 0, 156, 300));
    EXPECT_EQ(p.moves, (std::vector<QPoint>{{10, 0}, {20, 0}}));
    p.release({237, 160});
    EXPECT_EQ(p.downs, (std::vector<QPoint>{{7, 150}}));
    // Reported points are relative to the bar where it stands now: window x 237 less 230 gives 7
    // again.
    EXPECT_EQ(p.ups, (std::vector<QPoint>{{7, 160}}));

    // Once released, moves no longer drag.
    p.hover({300, 150});
    EXPECT_EQ(p.bar->x(), 230);
}

TEST(WindowSplitterLiveDrag, HorizontalBarMovesUpAndDown) {
    SplitterPanes p(true);
    p.bar->SetWinLiveMove(true);
    // Drawing has to come before the press, because until then the bar counts as vertical and
    // would follow x instead of y.
    p.draw();
    EXPECT_TRUE(p.press({200, 155}));
    // The pointer goes from y 155 to 130, so the bar moves by -25 to 125. The sideways 50 pixels
    // must not show up in the report.
    p.drag({250, 130});
    p.release({250, 130});
    EXPECT_EQ(p.bar->geometry(), QRect(0, 125, 400, 10));
    EXPECT_EQ(p.before->height(), 125);
    EXPECT_EQ(p.after->geometry(), QRect(0, 135, 400, 165));
    EXPECT_EQ(p.moves, (std::vector<QPoint>{{0, -25}}));
}

struct ClampCase {
    const char* name;
    int dragTo;   // window x
    int expected; // the bar's left afterwards
};

// Named in a log as in the test's name.
void PrintTo(const ClampCase& c, std::ostream* os) {
    *os << c.name;
}

class WindowSplitterLiveClamp : public ::testing::TestWithParam<ClampCase> {};

// The near edge stays at least MinBeforeArea + 1, the far edge at most the window's width - MinAfterArea - 1.
TEST_P(WindowSplitterLiveClamp, StaysInsideTheMinimums) {
    SplitterPanes p;
    p.bar->SetWinLiveMove(true);
    p.press(kGrip);
    p.drag({GetParam().dragTo, 150});
    p.release({GetParam().dragTo, 150});
    EXPECT_EQ(p.bar->x(), GetParam().expected);
    EXPECT_EQ(p.before->width(), GetParam().expected);
}

// The bar lands at 200 + dragTo - 207. Landing exactly on a minimum is accepted: 42 gives 35, and
// 358 gives 351, whose far edge is 365 = 400 - 35. Going past it puts the bar one pixel further
// in, at 36 or 350.
INSTANTIATE_TEST_SUITE_P(Limits, WindowSplitterLiveClamp,
                         ::testing::Values(ClampCase{"FarRight", 1000, 400 - 35 - 1 - 14},
                                           ClampCase{"FarLeft", -500, 36}, ClampCase{"AtTheRightLimit", 358, 351},
                                           ClampCase{"JustInsideLeft", 42, 35}),
                         [](const auto& info) { return std::string(info.param.name); });

// Finds the outline by its object name among the window's descendants; null means that no outline
// drag is under way.
QWidget* outlineOf(SplitterPanes& p) {
    return p.window.findChild<QWidget*>(QStringLiteral("WindowSplitterOutline"));
}

// Without live moving, the drag moves a 6-pixel outline centered on the bar, at 200 + (14 - 6) / 2
// = 204. The bar and its panes stay put until the release, which applies the whole distance in one
// step and reports it once.
TEST(WindowSplitterOutlineDrag, MovesOnlyOnRelease) {
    SplitterPanes p;
    EXPECT_TRUE(p.press(kGrip));
    QWidget* outline = outlineOf(p);
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->geometry(), QRect(204, 0, 6, 300));

    p.drag({240, 150});
    p.drag({257, 140});
    EXPECT_EQ(outline->geometry(), QRect(254, 0, 6, 300));
    EXPECT_EQ(p.bar->x(), 200);
    EXPECT_TRUE(p.moves.empty());

    p.release({257, 140});
    // The outline is already gone when the release returns, so the pointer taken above must not be
    // used from here on.
    EXPECT_EQ(outlineOf(p), nullptr);
    EXPECT_EQ(p.bar->x(), 250);
    EXPECT_EQ(p.before->width(), 250);
    EXPECT_EQ(p.after->geometry(), QRect(264, 0, 136, 300));
    EXPECT_EQ(p.moves, (std::vector<QPoint>{{50, 0}}));
    EXPECT_EQ(p.ups.size(), 1u);
}

// Only the final distance counts: the detour to 260 leaves no trace, and a distance of zero sends
// no SplitterMoved.
TEST(WindowSplitterOutlineDrag, ReleaseWherePressedMovesNothing) {
    SplitterPanes p;
    p.press(kGrip);
    p.drag({260, 150});
    p.drag(kGrip);
    p.release(kGrip);
    EXPECT_EQ(p.bar->x(), 200);
    EXPECT_TRUE(p.moves.empty());
    EXPECT_EQ(outlineOf(p), nullptr);
}

struct OutlineCase {
    const char* name;
    int dragTo;       // window x
    int outlineStart; // where the outline stands; the bar moves by its distance from 204
};

// Named in a log as in the test's name.
void PrintTo(const OutlineCase& c, std::ostream* os) {
    *os << c.name;
}

class WindowSplitterOutlineClamp : public ::testing::TestWithParam<OutlineCase> {};

// The outline never starts below MinBeforeArea - 3 (a lower start snaps to MinBeforeArea - 2) and never
// ends beyond the width - MinAfterArea - 5.
TEST_P(WindowSplitterOutlineClamp, SnapsAtTheMinimums) {
    const OutlineCase& c = GetParam();
    SplitterPanes p;
    p.press(kGrip);
    p.drag({c.dragTo, 150});
    ASSERT_NE(outlineOf(p), nullptr);
    EXPECT_EQ(outlineOf(p)->x(), c.outlineStart);
    p.release({c.dragTo, 150});
    EXPECT_EQ(p.bar->x(), 200 + c.outlineStart - 204);
}

// The outline starts at 204 + dragTo - 207. So 35 gives 32, which is still allowed, while 34 gives
// 31 and snaps to 33. On the right, 357 gives 354, whose end at 360 is 400 - 35 - 5. The bar
// follows by the same distance, so 354 leaves it at 350.
INSTANTIATE_TEST_SUITE_P(Limits, WindowSplitterOutlineClamp,
                         ::testing::Values(OutlineCase{"AtTheLowestStart", 35, 32}, OutlineCase{"BelowSnapsUp", 34, 33},
                                           OutlineCase{"FarLeft", -300, 33}, OutlineCase{"AtTheHighestEnd", 357, 354},
                                           OutlineCase{"FarRight", 900, 354}),
                         [](const auto& info) { return std::string(info.param.name); });

struct HitCase {
    int localX;
    bool hit;
};

class WindowSplitterHitBand : public ::testing::TestWithParam<HitCase> {};

// A 14-pixel bar takes clicks from 3 pixels before its middle to 3 after: x 4 to 10.
TEST_P(WindowSplitterHitBand, OnlyTheBandTakesClicks) {
    SplitterPanes p;
    const QPoint at(200 + GetParam().localX, 150);
    EXPECT_EQ(p.press(at), GetParam().hit);
    // The drag and release are sent even after a refused press, to show that they then neither
    // move the bar nor report anything.
    p.drag({at.x() + 40, 150});
    p.release({at.x() + 40, 150});
    EXPECT_EQ(p.downs.size(), GetParam().hit ? 1u : 0u);
    EXPECT_EQ(p.ups.size(), GetParam().hit ? 1u : 0u);
    EXPECT_EQ(p.bar->x(), GetParam().hit ? 240 : 200);
}

INSTANTIATE_TEST_SUITE_P(Band, WindowSplitterHitBand,
                         ::testing::Values(HitCase{3, false}, HitCase{4, true}, HitCase{7, true}, HitCase{10, true},
                                           HitCase{11, false}, HitCase{0, false}));

TEST(WindowSplitter, HitTestHandlerReplacesTheBand) {
    SplitterPanes p;
    std::vector<QPoint> asked;
    // The handler gets coordinates relative to the bar. This one accepts only the left two pixels,
    // which the built-in band would refuse, and refuses the middle, which the band would accept.
    p.bar->HitTest = [&](int x, int y, bool horizontal) {
        EXPECT_FALSE(horizontal);
        asked.emplace_back(x, y);
        return x < 2;
    };
    EXPECT_FALSE(p.press(kGrip));
    p.release(kGrip);
    EXPECT_TRUE(p.press({201, 20}));
    EXPECT_EQ(asked.front(), QPoint(7, 150));
    EXPECT_EQ(p.downs, (std::vector<QPoint>{{1, 20}}));
}

// Double clicks: the second button-down within the double-click time.
class SplitterDoubleClickTest : public ::testing::Test {
protected:
    SplitterPanes p;
    // A quarter of the interval lets two such gaps in a row still fall within one double-click
    // time. The lower bound of 1 keeps the clock advancing even if the interval is tiny.
    quint64 soon = std::max(1, QApplication::doubleClickInterval() / 4);
    quint64 late = QApplication::doubleClickInterval() + 1;

    // Docking is allowed on both sides, so the side the bar goes to depends on the double-click
    // action alone.
    void SetUp() override {
        p.bar->SetDockBefore(true);
        p.bar->SetDockAfter(true);
    }
    // Advances the clock before pressing and gives the release the same time. The result tells
    // whether the bar took the press.
    bool clickAfter(quint64 ms, QPoint at = kGrip, Qt::MouseButton b = Qt::LeftButton) {
        const bool taken = p.pressAfter(ms, at, b);
        p.release(at, b);
        return taken;
    }
};

TEST_F(SplitterDoubleClickTest, DockForwardDocksAfterAndBack) {
    p.bar->SetDoubleClickAction(WindowSplitter::ActionDockForward);
    EXPECT_TRUE(clickAfter(late));
    EXPECT_FALSE(clickAfter(soon)); // the second click is not taken
    // Docked after, the bar leaves just the minimum area behind it: 400 - 35 - 14 = 351. The
    // signal carries false for this side and true for the other.
    EXPECT_EQ(p.bar->x(), 351);
    EXPECT_EQ(p.docked, std::vector<bool>{false});
    EXPECT_EQ(p.downs.size(), 1u);

    clickAfter(late);
    clickAfter(soon);
    EXPECT_EQ(p.bar->x(), 200);
    EXPECT_FALSE(p.bar->IsDocked());
    EXPECT_EQ(p.downs.size(), 1u); // the bar sits elsewhere now: the first click of the pair missed
}

TEST_F(SplitterDoubleClickTest, DockBackDocksBefore) {
    p.bar->SetDoubleClickAction(WindowSplitter::ActionDockBack);
    clickAfter(late);
    clickAfter(soon);
    // Docked before, the bar stops at the minimum area itself, x 35.
    EXPECT_EQ(p.bar->x(), 35);
    EXPECT_EQ(p.docked, std::vector<bool>{true});
}

// The click that completes a double click also starts the next pair, so a quick third click
// undocks the bar again.
TEST_F(SplitterDoubleClickTest, ThirdClickCountsAgain) {
    p.bar->SetDoubleClickAction(WindowSplitter::ActionDockForward);
    clickAfter(late);
    clickAfter(soon);
    ASSERT_TRUE(p.bar->IsDocked());
    clickAfter(soon, {300, 150}); // off the band counts too
    EXPECT_FALSE(p.bar->IsDocked());
    EXPECT_EQ(p.bar->x(), 200);
}

TEST_F(SplitterDoubleClickTest, ContextClicksDoNotCount) {
    p.bar->SetDoubleClickAction(WindowSplitter::ActionDockForward);
    clickAfter(late);
    EXPECT_TRUE(clickAfter(soon, kGrip, Qt::RightButton)); // a normal click, nothing moved
    EXPECT_EQ(p.bar->x(), 200);
    EXPECT_EQ(p.downs.size(), 2u);
    // ...and it did not become the latest click: this one still pairs with the first.
    clickAfter(soon);
    // The two short gaps together come to about half the interval, so the first left click is
    // still recent enough to pair with.
    EXPECT_EQ(p.bar->x(), 351);
}

TEST_F(SplitterDoubleClickTest, FirstClickNeverPairsWithTimeZero) {
    p.bar->SetDoubleClickAction(WindowSplitter::ActionDockForward);
    // With the clock at zero, the press arrives a short time after time 0. A bar that took its
    // unset latest click for a click at 0 would dock here.
    p.clock = 0;
    EXPECT_TRUE(clickAfter(soon));
    EXPECT_FALSE(p.bar->IsDocked());
}

TEST_F(SplitterDoubleClickTest, SlowClicksAndActionNoneNeverDock) {
    p.bar->SetDoubleClickAction(WindowSplitter::ActionDockForward);
    clickAfter(late);
    clickAfter(late);
    EXPECT_FALSE(p.bar->IsDocked());

    p.bar->SetDoubleClickAction(WindowSplitter::ActionNone);
    clickAfter(late);
    clickAfter(soon);
    EXPECT_FALSE(p.bar->IsDocked());
    // All four clicks are reported as ordinary presses, so with no action set a quick second click
    // is not swallowed either.
    EXPECT_EQ(p.downs.size(), 4u);
}

TEST(WindowSplitterCursor, ChangesOnEnteringAndLeavingTheBand) {
    SplitterPanes p;
    p.hover({207, 100});
    EXPECT_EQ(p.bar->cursor().shape(), Qt::SplitHCursor);
    p.hover({201, 100});
    EXPECT_EQ(p.bar->cursor().shape(), Qt::ArrowCursor);

    SplitterPanes h(true);
    // The cursor depends on the orientation, which a horizontal bar has only after it is drawn.
    h.draw();
    h.hover({100, 155});
    EXPECT_EQ(h.bar->cursor().shape(), Qt::SplitVCursor);
}

TEST(WindowSplitterCursor, HandlerReplacesTheBuiltInCursor) {
    SplitterPanes p;
    std::vector<std::pair<bool, bool>> calls;
    // The arguments are whether the pointer is over the band and whether a taken click is held
    // down. The handler runs when this pair changes, not on every mouse move.
    p.bar->ChangeMouseCursor = [&](bool over, bool clicked) { calls.emplace_back(over, clicked); };
    p.hover({207, 100});
    p.hover({208, 100}); // still over: no change
    p.hover({201, 100});
    p.press({207, 100});
    // Local x 10 is the last pixel of the band, so the pointer still counts as over it and only
    // the clicked part changes.
    p.release({210, 100});
    p.release({201, 100}); // not after a taken click: ignored
    const std::vector<std::pair<bool, bool>> expected{{true, false}, {false, false}, {true, true}, {true, false}};
    EXPECT_EQ(calls, expected);
    // The shape is still the arrow although the pointer entered the band, because the handler
    // stands in for the built-in change.
    EXPECT_EQ(p.bar->cursor().shape(), Qt::ArrowCursor);
}

} // namespace

namespace {

// Through the application's own event delivery, as a user's mouse would go.
TEST(WindowSplitterDelivery, LiveDragOnAShownWindow) {
    SplitterPanes p;
    p.bar->SetWinLiveMove(true);
    p.window.show();
    // The window must be on screen before QTest sends its mouse events to it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p.window));

    QTest::mousePress(p.bar, Qt::LeftButton, {}, QPoint(7, 150));
    // Points are relative to the bar, so going from 7 to 27 moves it by 20 pixels to 220.
    QTest::mouseMove(p.bar, QPoint(27, 150));
    // The bar has moved by now, so local x 27 is window x 247. A live drag must not apply this as
    // another step, and the bar stays at 220.
    QTest::mouseRelease(p.bar, Qt::LeftButton, {}, QPoint(27, 150));
    EXPECT_EQ(p.bar->x(), 220);
    EXPECT_EQ(p.before->width(), 220);
    EXPECT_EQ(p.after->geometry(), QRect(234, 0, 166, 300));
    EXPECT_EQ(p.downs.size(), 1u);
    EXPECT_EQ(p.ups.size(), 1u);
}

} // namespace
