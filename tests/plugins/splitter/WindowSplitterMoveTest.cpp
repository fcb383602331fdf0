// Moves by program, docking and the list of managed controls.
#include "SplitterPanes.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

// The direction is that of the bar itself: a horizontal bar lies flat and moves along y. The
// distance is signed, so a negative one moves the bar left or up.
struct MoveCase {
    const char* name;
    bool horizontal;
    int distance;
};

// Named in a log as in the test's name.
void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << c.name;
}

class SplitterMoveTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(SplitterMoveTest, BeforeSideGrowsAfterSideFollows) {
    const MoveCase& c = GetParam();
    SplitterPanes p(c.horizontal);
    // Drawing has to come before Position() is read below. An undrawn horizontal bar still reports
    // its left, and the target would then be worked out from the wrong axis.
    p.draw();
    const QRect before = p.before->geometry(), after = p.after->geometry();
    const QRect beforeButton = p.beforeButton->geometry(), afterButton = p.afterButton->geometry();
    const int d = c.distance;

    p.bar->SetPosition(p.bar->Position() + d);

    if (c.horizontal) {
        EXPECT_EQ(p.bar->y(), 150 + d);
        EXPECT_EQ(p.before->geometry(), before.adjusted(0, 0, 0, d));
        EXPECT_EQ(p.after->geometry(), after.adjusted(0, d, 0, 0));
        EXPECT_EQ(p.afterButton->geometry(), afterButton.translated(0, d));
        EXPECT_EQ(p.moves, (std::vector<QPoint>{{0, d}}));
    } else {
        EXPECT_EQ(p.bar->x(), 200 + d);
        // adjusted() shifts single edges, so the outer edge of each pane stays where it was. With
        // a distance of 20 the before pane grows from 200 to 220 wide, while the after pane starts
        // at 234 instead of 214 and shrinks from 186 to 166.
        EXPECT_EQ(p.before->geometry(), before.adjusted(0, 0, d, 0));
        EXPECT_EQ(p.after->geometry(), after.adjusted(d, 0, 0, 0));
        // A button keeps its size. The one after the bar travels with it, and the one before the
        // bar stays put.
        EXPECT_EQ(p.afterButton->geometry(), afterButton.translated(d, 0));
        EXPECT_EQ(p.moves, (std::vector<QPoint>{{d, 0}}));
    }
    EXPECT_EQ(p.beforeButton->geometry(), beforeButton);
    EXPECT_EQ(p.bar->Position(), (c.horizontal ? 150 : 200) + d);
}

// GoogleTest builds the test names from the last argument, so each case name must be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Moves, SplitterMoveTest,
                         ::testing::Values(MoveCase{"VerticalRight", false, 20}, MoveCase{"VerticalLeft", false, -30},
                                           MoveCase{"HorizontalDown", true, 15}, MoveCase{"HorizontalUp", true, -25}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WindowSplitter, SettingTheSamePositionStillReportsAMove) {
    SplitterPanes p;
    // The bar already stands at 200. The call still runs the whole move and reports a distance of
    // zero, so a listener can't take a report as proof of a change.
    p.bar->SetPosition(200);
    EXPECT_EQ(p.bar->x(), 200);
    EXPECT_EQ(p.before->width(), 200);
    EXPECT_EQ(p.moves, (std::vector<QPoint>{{0, 0}}));
}

TEST(WindowSplitter, PositionReadsTheLeftUntilTheBarIsDrawnOrSet) {
    SplitterPanes p(true);
    // Left and top differ on purpose: 20 shows that x was read, 150 that y was read after drawing.
    p.bar->move(20, 150);
    EXPECT_EQ(p.bar->Position(), 20);
    p.draw();
    EXPECT_EQ(p.bar->Position(), 150);
}

TEST(WindowSplitter, ControlAddedTwiceMovesTwice) {
    SplitterPanes p;
    // The list doesn't filter duplicates. Moving the bar by 10 shifts the left edge of this pane
    // once per entry, from 214 to 234, and its width falls from 186 to 166.
    p.bar->AddControl(p.after, false);
    p.bar->SetPosition(210);
    EXPECT_EQ(p.after->geometry(), QRect(234, 0, 166, 300));
}

TEST(WindowSplitter, UnmanagedControlIsMovedAndResized) {
    SplitterPanes p;
    auto* extra = new QWidget(&p.window);
    extra->setGeometry(214, 100, 100, 50);
    p.bar->AddUnmanagedControl(extra, false);
    // The bar moves by 20, so the left edge goes from 214 to 234 and the width from 100 to 80. Top
    // and height don't change.
    p.bar->SetPosition(220);
    EXPECT_EQ(extra->geometry(), QRect(234, 100, 80, 50));
}

TEST(WindowSplitter, DeletedControlsAreSkipped) {
    SplitterPanes p;
    auto* unmanaged = new QWidget(&p.window);
    p.bar->AddUnmanagedControl(unmanaged, false);
    // Both go while the bar still has them in its lists. The move that follows must pass over them
    // and still carry the after pane by 30, from 214 to 244.
    delete p.before;
    delete unmanaged;
    p.bar->SetPosition(230);
    EXPECT_EQ(p.after->x(), 244);

    p.bar->MoveFirst();
    std::vector<QWidget*> listed;
    while (p.bar->HasNext())
        listed.push_back(p.bar->GetNext());
    EXPECT_EQ(listed, (std::vector<QWidget*>{p.beforeButton, p.after, p.afterButton}));
}

TEST(WindowSplitter, IteratesInOrderOfAddition) {
    SplitterPanes p;
    EXPECT_TRUE(p.bar->HasNext());
    EXPECT_TRUE(p.bar->NextIsBefore());
    // Peeking leaves the cursor in place, so the GetNext() after it returns the same control.
    EXPECT_EQ(p.bar->PeekNext(), p.before);
    EXPECT_EQ(p.bar->GetNext(), p.before);
    EXPECT_EQ(p.bar->GetNext(), p.beforeButton);
    EXPECT_FALSE(p.bar->NextIsBefore());
    EXPECT_EQ(p.bar->GetNext(), p.after);
    EXPECT_EQ(p.bar->GetNext(), p.afterButton);

    EXPECT_FALSE(p.bar->HasNext());
    EXPECT_FALSE(p.bar->NextIsBefore());
    EXPECT_EQ(p.bar->PeekNext(), nullptr);
    EXPECT_EQ(p.bar->GetNext(), nullptr);

    p.bar->MoveFirst();
    EXPECT_EQ(p.bar->GetNext(), p.before);
    // An addition puts the cursor back to the start.
    p.bar->AddControl(new QWidget(&p.window), true);
    EXPECT_EQ(p.bar->GetNext(), p.before);
}

// With the defaults the before zone is a start below 35 + 40, the after zone an end beyond 400 - 35 - 40.
class SplitterDockTest : public ::testing::Test {
protected:
    SplitterPanes p;
    void SetUp() override {
        p.bar->SetDockBefore(true);
        p.bar->SetDockAfter(true);
    }
};

TEST_F(SplitterDockTest, MovingIntoTheBeforeZoneDocksAtTheMinimum) {
    // 60 lies below 75, so the bar snaps to 35. The reported distance is the one really travelled,
    // 35 - 200 = -165, not the -140 asked for.
    p.bar->SetPosition(60);
    EXPECT_EQ(p.bar->x(), 35);
    EXPECT_TRUE(p.bar->IsDocked());
    EXPECT_EQ(p.docked, std::vector<bool>{true});
    EXPECT_EQ(p.moves, (std::vector<QPoint>{{-165, 0}}));
    EXPECT_FALSE(p.before->isVisibleTo(&p.window));
    EXPECT_FALSE(p.beforeButton->isVisibleTo(&p.window));
    EXPECT_TRUE(p.after->isVisibleTo(&p.window));
    EXPECT_EQ(p.after->geometry(), QRect(49, 0, 351, 300));

    // Further into the zone: nothing at all.
    p.bar->SetPosition(40);
    EXPECT_EQ(p.bar->x(), 35);
    EXPECT_EQ(p.moves.size(), 1u);

    // Out of the zone: back, with the panes shown again.
    p.bar->SetPosition(150);
    EXPECT_EQ(p.bar->x(), 150);
    EXPECT_FALSE(p.bar->IsDocked());
    EXPECT_EQ(p.undocked, std::vector<bool>{true});
    EXPECT_TRUE(p.before->isVisibleTo(&p.window));
}

TEST_F(SplitterDockTest, MovingIntoTheAfterZoneDocksAtTheLimit) {
    p.bar->SetPosition(320); // its end, 334, lies beyond 325
    // The limit keeps 35 free behind the bar's far edge: 400 - 35 - 14 = 351, which is 151 to the
    // right of 200.
    EXPECT_EQ(p.bar->x(), 400 - 35 - 14);
    EXPECT_EQ(p.docked, std::vector<bool>{false});
    EXPECT_EQ(p.moves, (std::vector<QPoint>{{151, 0}}));
    EXPECT_FALSE(p.after->isVisibleTo(&p.window));
    EXPECT_TRUE(p.before->isVisibleTo(&p.window));
}

TEST_F(SplitterDockTest, DockAndUndockReturnToTheRememberedPosition) {
    p.bar->SetPosition(180);
    p.bar->Dock(true);
    EXPECT_EQ(p.bar->x(), 35);
    p.bar->Dock(true); // already there
    EXPECT_EQ(p.docked, std::vector<bool>{true});

    p.bar->Undock();
    EXPECT_EQ(p.bar->x(), 180);
    EXPECT_FALSE(p.bar->IsDocked());
    p.bar->Undock(); // not docked: nothing
    // The three reports come from setting 180, docking and undocking. The repeated Dock and the
    // repeated Undock add none.
    EXPECT_EQ(p.moves.size(), 3u);
}

TEST_F(SplitterDockTest, DockingOnTheOtherSideKeepsThePositionFromBeforeTheFirstDock) {
    p.bar->SetPosition(180);
    p.bar->Dock(true);
    // Changing sides undocks the before side first, which shows its panes again. The remembered
    // position stays 180 and isn't replaced by the docked 35.
    p.bar->Dock(false);
    EXPECT_EQ(p.bar->x(), 351);
    EXPECT_EQ(p.docked, (std::vector<bool>{true, false}));
    EXPECT_EQ(p.undocked, std::vector<bool>{true});
    EXPECT_TRUE(p.before->isVisibleTo(&p.window));
    EXPECT_FALSE(p.after->isVisibleTo(&p.window));

    p.bar->Undock();
    EXPECT_EQ(p.bar->x(), 180);
}

TEST(WindowSplitter, DockOnASideWithoutDockingMovesNothing) {
    SplitterPanes p;
    // Neither side has docking switched on here, so both calls leave the bar alone.
    p.bar->Dock(true);
    p.bar->Dock(false);
    EXPECT_EQ(p.bar->x(), 200);
    EXPECT_FALSE(p.bar->IsDocked());
    EXPECT_TRUE(p.moves.empty());
}

TEST(WindowSplitter, DockRemembersThePositionEvenWhenNothingMoves) {
    SplitterPanes p;
    p.bar->SetWinLiveMove(true);
    p.bar->SetPosition(150);
    // The pointer takes the bar at 157, inside its span from 150 to 164, and a drag of 30 brings
    // it to 180.
    p.press({157, 100});
    p.drag({187, 100});
    p.release({187, 100});
    ASSERT_EQ(p.bar->x(), 180);

    p.bar->Dock(true); // docking before is off: only the position is remembered
    EXPECT_EQ(p.bar->x(), 180);

    p.bar->SetDockBefore(true);
    p.press({187, 100});
    // Dragging by -120 would put the bar at 60, inside the before zone, so it docks at 35. The 180
    // that Undock() returns to can only come from the earlier Dock(true).
    p.drag({67, 100});
    p.release({67, 100});
    ASSERT_EQ(p.bar->x(), 35);
    // A drag leaves the remembered position alone.
    p.bar->Undock();
    EXPECT_EQ(p.bar->x(), 180);
}

TEST(WindowSplitter, HorizontalBarOpenedBeforeDrawingUndocksToItsOpeningLeft) {
    SplitterPanes p(true);
    // Left 120 and top 150 differ, so the last check can tell which of them was remembered on
    // opening.
    p.bar->setGeometry(120, 150, 280, 10);
    p.bar->SetWinLiveMove(true);
    p.bar->SetDockBefore(true);
    p.window.show(); // opens, remembering the left while the bar still counts as vertical
    p.draw();
    p.press({200, 155});
    // The drag of -95 aims at a top of 55, below 75, so the bar docks at 35.
    p.drag({200, 60});
    p.release({200, 60});
    ASSERT_EQ(p.bar->y(), 35);

    p.bar->Undock();
    EXPECT_EQ(p.bar->y(), 120);
}

TEST(WindowSplitter, OpenIsRaisedOnceWhenFirstShown) {
    SplitterPanes p;
    int opened = 0;
    QObject::connect(p.bar, &WindowSplitter::Open, [&] { ++opened; });
    p.window.show();
    p.window.hide();
    p.window.show();
    EXPECT_EQ(opened, 1);
}

TEST(WindowSplitter, EveryGeometryChangeGoesThroughThePlacer) {
    SplitterPanes p;
    std::vector<std::pair<QWidget*, QRect>> placed;
    // This placer only records and sets no geometry, which is why the bar still stands at 200
    // after the move.
    p.bar->SetPlacer([&](QWidget* w, const QRect& r) { placed.emplace_back(w, r); });
    p.bar->SetPosition(210);
    EXPECT_EQ(p.bar->x(), 200); // the placer decides
    // The bar comes first, followed by the four managed controls in order of addition.
    ASSERT_EQ(placed.size(), 5u);
    EXPECT_EQ(placed[0], std::make_pair(static_cast<QWidget*>(p.bar), QRect(210, 0, 14, 300)));
    EXPECT_EQ(placed[1], std::make_pair(p.before, QRect(0, 0, 210, 300)));
    EXPECT_EQ(placed[3], std::make_pair(p.after, QRect(224, 0, 176, 300)));
}

} // namespace
