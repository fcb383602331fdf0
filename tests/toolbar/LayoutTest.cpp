/*
 * Checks the toolbar's arithmetic and its mouse handling without opening a menu. Table-driven
 * cases cover which items fit, which item lies at an x position and how one item is moved; further
 * tests cover list operations and the widths of spaces. The mouse tests use items that count their
 * calls, together with spies on the Action and Reordered signals, to follow a press through drag
 * and release. Nearly all numbers rest on a margin of 13 at both ends, so the room for items is
 * the bar's width less 26.
 */
#include "ToolbarTestSupport.h"
#include "toolbar/DWToolBarButton.h"
#include "toolbar/DWToolBarDynamicSpace.h"
#include "toolbar/DWToolBarFixedSpace.h"
#include "toolbar/DWToolBarSeparator.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace toolbar_test;

namespace {

// One row of the layout table. The items are captioned A, B, C and so on in the order of their
// widths, and the hidden list uses those captions.
struct LayoutCase {
    const char* name;
    QList<int> widths;
    int barWidth;
    // Index of the last item that fits completely, or -1 when none does.
    int lastVisible;
    QList<QPair<int, int>> itemAtX; // (x, expected index)
    QStringList hidden;
};

// googletest finds this overload by its name and uses it to show the parameter in its messages.
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

class LayoutTable : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTable, VisibleItemsHitTestsAndHiddenItems) {
    const LayoutCase& c = GetParam();
    DWToolbar tb;
    tb.resize(c.barWidth, 56);
    for (int i = 0; i < c.widths.size(); ++i)
        tb.AddItem(Wide(c.widths[i], QString(QChar('A' + i))));

    EXPECT_EQ(tb.BarWidth(), c.barWidth - 26);
    EXPECT_EQ(tb.LastVisibleItem(), c.lastVisible);
    for (const auto& [x, expected] : c.itemAtX)
        EXPECT_EQ(tb.ItemAtX(x), expected) << "x = " << x;
    // The bar is drawn before the hidden captions are read, as in the other tests that read them.
    Render(tb);
    EXPECT_EQ(tb.HiddenItemCaptions(), c.hidden);
}

// A width of 150 leaves 124. Two items of 60 fit and a third does not; 62 + 62 fills the room
// exactly, and 62 + 63 is one too many. The first item that does not fit hides all after it, so in
// "NothingFits" B is hidden although 10 alone would fit. A slot includes its right edge: with
// widths of 60, x = 73 is still item 0 and 74 is item 1. Any x left of the margin counts as item
// 0, provided that item is visible.
INSTANTIATE_TEST_SUITE_P(Toolbar, LayoutTable,
                         ::testing::Values(LayoutCase{"Empty", {}, 150, -1, {{0, -1}, {13, -1}, {100, -1}}, {}},
                                           LayoutCase{"ThirdHidden",
                                                      {60, 60, 60},
                                                      150,
                                                      1,
                                                      {{5, 0}, {73, 0}, {74, 1}, {133, 1}, {134, -1}, {140, -1}},
                                                      {"C"}},
                                           LayoutCase{"AllFit", {60, 60}, 150, 1, {{-20, 0}, {133, 1}, {134, -1}}, {}},
                                           LayoutCase{"ExactlyFull", {62, 62}, 150, 1, {{137, 1}, {138, -1}}, {}},
                                           LayoutCase{"OnePixelOver", {62, 63}, 150, 0, {{75, 0}, {76, -1}}, {"B"}},
                                           LayoutCase{"NothingFits", {130, 10}, 150, -1, {{5, -1}}, {"A", "B"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ToolbarLayout, HiddenItemsMenuListsSeparatorsButNoSpaces) {
    DWToolbar tb;
    tb.resize(20, 56); // BarWidth -6: nothing fits
    tb.AddItem(std::make_shared<DWToolBarButton>("A"));
    tb.AddItem(std::make_shared<DWToolBarSeparator>());
    tb.AddItem(std::make_shared<DWToolBarFixedSpace>(8));
    tb.AddItem(std::make_shared<DWToolBarDynamicSpace>());
    tb.AddItem(std::make_shared<DWToolBarButton>("B"));
    Render(tb);
    // Five items give three rows: the separator becomes "-" and both kinds of space are left out.
    EXPECT_EQ(tb.HiddenItemCaptions(), (QStringList{"A", "-", "B"}));
}

TEST(ToolbarLayout, ChevronStripIsTheChevronWidthAtTheRightEnd) {
    DWToolbar tb;
    tb.resize(150, 56);
    const int cw = tb.Chevron().width();
    ASSERT_GT(cw, 0);
    // The strip runs from 150 - 2 - cw up to and including 148. Its height does not matter, as the
    // clicks at 0 and 40 show.
    EXPECT_FALSE(tb.isChevronClick(150 - 3 - cw, 0));
    EXPECT_TRUE(tb.isChevronClick(150 - 2 - cw, 0));
    EXPECT_TRUE(tb.isChevronClick(148, 40));
    EXPECT_FALSE(tb.isChevronClick(149, 0));
}

// Moves the item at "from" to "to" in a bar holding A, B, C; "order" is the expected result read
// as one string.
struct SwapCase {
    int from, to;
    const char* order;
    bool marksReorder;
};

void PrintTo(const SwapCase& c, std::ostream* os) {
    *os << "(" << c.from << ", " << c.to << ")";
}

class SwapTable : public ::testing::TestWithParam<SwapCase> {};

TEST_P(SwapTable, MovesOneItem) {
    const SwapCase& c = GetParam();
    DWToolbar tb;
    for (const char* cap : {"A", "B", "C"})
        tb.AddItem(Wide(10, cap));
    // In spite of the name the item is taken out and put in again, and the others close up: 0 to 2
    // gives BCA, where an exchange would give CBA.
    tb.SwapItemPositions(c.from, c.to);
    EXPECT_EQ(Captions(tb).join(QString()), QString(c.order));
    EXPECT_EQ(tb.ReorderPending(), c.marksReorder);
}

// A target out of range is pulled to the nearest end: 9 becomes the last place and -3 the first. A
// source out of range is refused and marks nothing. Moving an item onto itself leaves ABC but
// still marks a reorder.
INSTANTIATE_TEST_SUITE_P(Toolbar, SwapTable,
                         ::testing::Values(SwapCase{0, 2, "BCA", true}, SwapCase{2, 0, "CAB", true},
                                           SwapCase{1, 9, "ACB", true}, SwapCase{1, -3, "BAC", true},
                                           SwapCase{1, 1, "ABC", true}, SwapCase{5, 0, "ABC", false},
                                           SwapCase{-1, 0, "ABC", false}, SwapCase{3, 0, "ABC", false}));

TEST(ToolbarItems, ListOperations) {
    DWToolbar tb;
    auto a = Wide(10, "Same"), b = Wide(10, "same"), c = Wide(10, "Other");
    b->SetName("second");
    tb.AddItem(a);
    // A null item is ignored, as the count of 2 below confirms.
    tb.AddItem(nullptr);
    tb.InsertItem(0, b);
    tb.InsertItem(5, c); // outside 0..Count: refused
    EXPECT_EQ(tb.Count(), 2);
    // An index equal to Count is allowed and appends; the order is now b, a, c.
    tb.InsertItem(2, c);
    EXPECT_EQ(tb.IndexOf(a.get()), 1);
    EXPECT_EQ(tb.IndexOf(QString("SAME")), 0); // the first of equal captions, case ignored
    EXPECT_EQ(tb.IndexOfName("second"), 0);
    EXPECT_EQ(tb.ItemNamed("second"), b.get());
    EXPECT_EQ(tb.ItemNamed("none"), nullptr);
    EXPECT_EQ(a->Parent(), &tb);
    // An index out of range gives null, both just past the end and below zero.
    EXPECT_EQ(tb.Item(3), nullptr);
    EXPECT_EQ(tb.Item(-1), nullptr);

    int updates = tb.UpdateCount();
    tb.RemoveItem(-1);
    EXPECT_EQ(tb.UpdateCount(), updates); // a bad index does nothing at all
    auto stranger = Wide(5);
    tb.RemoveItem(stranger.get());
    EXPECT_EQ(tb.UpdateCount(), updates + 1); // an item not in the list still redraws
    tb.RemoveItem(a.get());
    EXPECT_EQ(tb.Count(), 2);
    EXPECT_EQ(a->Parent(), &tb); // kept after removal
    tb.DeleteAllItems();
    EXPECT_EQ(tb.Count(), 0);
}

TEST(ToolbarItems, DynamicSpacesShareTheFreeRoom) {
    DWToolbar tb;
    tb.resize(326, 56); // BarWidth 300
    auto d = std::make_shared<DWToolBarDynamicSpace>();
    tb.AddItem(Wide(40));
    tb.AddItem(d);
    tb.AddItem(Wide(30));
    // 300 - 40 - 30 leaves 230 for the only dynamic space.
    EXPECT_EQ(d->Width(0), 230);

    DWToolbar five;
    five.resize(187, 56); // BarWidth 161
    auto d1 = std::make_shared<DWToolBarDynamicSpace>(), d2 = std::make_shared<DWToolBarDynamicSpace>();
    // The casts give the braced list a single element type, which the loop needs.
    for (const auto& item :
         {Wide(30), std::shared_ptr<DWToolBarItem>(d1), Wide(20), std::shared_ptr<DWToolBarItem>(d2), Wide(10)})
        five.AddItem(item);
    EXPECT_EQ(d1->Width(0), 50); // 101 / 2, fraction dropped
    // The last dynamic space takes the remainder, 101 - 50 = 51, so the widths add up to exactly
    // 161 and no gap is left at the right end.
    EXPECT_EQ(d2->Width(0), 51);
    int sum = 0;
    for (int i = 0; i < five.Count(); ++i)
        sum += five.Item(i)->Width(0);
    EXPECT_EQ(sum, 161);
    EXPECT_EQ(five.LastVisibleItem(), 4);

    DWToolbar full;
    full.resize(326, 56);
    auto squeezed = std::make_shared<DWToolBarDynamicSpace>();
    full.AddItem(Wide(200));
    full.AddItem(squeezed);
    full.AddItem(Wide(200));
    // The fixed widths come to 400 in a room of 300, so the space shrinks to 0 instead of going
    // negative. At that width it still counts as visible, which makes it the last visible item.
    EXPECT_EQ(squeezed->Width(0), 0);
    EXPECT_EQ(full.LastVisibleItem(), 1);

    tb.RemoveItem(d.get());
    // A dynamic space has no width of its own; off the bar it falls back to 0.
    EXPECT_EQ(d->Width(0), 0);
    EXPECT_EQ(d->Caption(), "(Dynamic Space)");
}

TEST(ToolbarItems, FixedSpaceAndSeparatorWidths) {
    DWToolBarFixedSpace wide(20), narrow(5);
    // A fixed space is at most 8 wide: 20 and 30 are cut to 8, while 5 stays as it is.
    EXPECT_EQ(wide.Width(0), 8);
    EXPECT_EQ(wide.Caption(), "(Fixed Space : 8 px)");
    EXPECT_EQ(narrow.Width(3), 5);
    narrow.SetWidth(30);
    EXPECT_EQ(narrow.Width(0), 8);
    EXPECT_EQ(narrow.Height(), 0);
    DWToolBarSeparator sep;
    // Modes run from 0 to 4; -1 and 7 show that the width does not depend on the mode even outside
    // that range.
    for (int mode : {-1, 0, 1, 2, 3, 4, 7})
        EXPECT_EQ(sep.Width(mode), 9);
    EXPECT_EQ(sep.Caption(), "Separator");
    for (DWToolBarItem* item : {static_cast<DWToolBarItem*>(&wide), static_cast<DWToolBarItem*>(&sep)}) {
        EXPECT_EQ(item->Icon(false), item->Icon(true));
        EXPECT_EQ(item->Icon(true).size(), QSize(16, 16));
        EXPECT_TRUE(item->ItemAction()); // handled: the toolbar raises nothing
    }
}

// ---- the mouse ----

class CountingItem : public DWToolBarItem {
public:
    int actions = 0, focusLosses = 0;
    // What Action returns: true means handled, so the toolbar stays silent; false lets it raise
    // its own Action signal.
    bool answer = false;
    void LooseFocus() override { ++focusLosses; }

protected:
    bool Action() override {
        ++actions;
        return answer;
    }
};

// Four items of 50, captioned A to D, on a bar of 400: they end at 213, which leaves free space to
// the right for clicks that hit nothing.
class ToolbarMouse : public ::testing::Test {
protected:
    void SetUp() override {
        tb.resize(400, 56);
        for (int i = 0; i < 4; ++i) {
            items[i] = std::make_shared<CountingItem>();
            items[i]->SetWidth(50);
            items[i]->SetCaption(QString(QChar('A' + i)));
            tb.AddItem(items[i]);
        }
    }
    void Click(int x) {
        tb.MouseDown(x, 10, false);
        tb.MouseUp(x, 10);
    }
    // The x of the middle of a slot, 38, 88, 138 and 188, well away from the edges. It speaks of
    // slots, so after a reorder the same x means another item.
    int X(int index) const { return 13 + 50 * index + 25; }

    DWToolbar tb;
    std::shared_ptr<CountingItem> items[4];
    // The spies are declared after the bar, so they are built after it and destroyed before it.
    QSignalSpy actions{&tb, &DWToolbar::Action};
    QSignalSpy reordered{&tb, &DWToolbar::Reordered};
};

TEST_F(ToolbarMouse, ReleaseOverThePressedEnabledItemActs) {
    Click(X(2));
    // Stops the test here if the signal is missing, since the next lines index into the spy.
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions[0][0].toInt(), 2);
    EXPECT_EQ(actions[0][1].value<DWToolBarItem*>(), items[2].get());
    EXPECT_EQ(items[2]->actions, 1);
    for (const auto& item : items)
        EXPECT_EQ(item->focusLosses, 1); // every item loses the focus first

    Click(5); // left of the margin: item 0
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[1][0].toInt(), 0);
    EXPECT_EQ(tb.PressedItem(), -1);
    EXPECT_EQ(reordered.size(), 0);
}

TEST_F(ToolbarMouse, NoActionElsewhereDisabledOrHandled) {
    // Pressing on one item and releasing on another cancels the click.
    tb.MouseDown(X(2), 10, false);
    EXPECT_EQ(tb.PressedItem(), 2);
    tb.MouseUp(X(3), 10);
    items[1]->SetEnabled(false);
    Click(X(1));
    items[0]->answer = true;
    Click(X(0));
    Click(390); // beyond the items
    EXPECT_EQ(actions.size(), 0);
    // A disabled item is not even asked; item 0 was asked once and its answer of true kept the
    // signal back.
    EXPECT_EQ(items[1]->actions, 0);
    EXPECT_EQ(items[0]->actions, 1);
    tb.MouseDown(X(3), 10, false);
    // y = 500 lies far below a bar 56 high, and the click still counts.
    tb.MouseUp(X(3), 500); // only x decides
    EXPECT_EQ(actions.size(), 1);
}

TEST_F(ToolbarMouse, EnabledChangeRedrawsOnlyWhenItChanges) {
    const int before = tb.UpdateCount();
    items[0]->SetEnabled(true);
    EXPECT_EQ(tb.UpdateCount(), before);
    items[0]->SetEnabled(false);
    EXPECT_EQ(tb.UpdateCount(), before + 1);
}

TEST_F(ToolbarMouse, CommandDragMovesTheItemSlotBySlot) {
    // Stands in for the held key, which the toolbar checks again at each drag step.
    ScopedKeys keys(Qt::ControlModifier);
    tb.MouseDown(X(0), 10, false);
    EXPECT_EQ(tb.PressedItem(), -1);
    // With the key held, the press starts a drag and no item shows as pressed.
    EXPECT_EQ(tb.DraggedItem(), 0);
    tb.MouseDrag(X(1), 10);
    EXPECT_TRUE(tb.IsReordering());
    EXPECT_EQ(Captions(tb).join(""), "BACD");
    tb.MouseDrag(X(0), 10); // straight back into the slot just left: refused
    EXPECT_EQ(Captions(tb).join(""), "BACD");
    tb.MouseDrag(X(2), 10);
    EXPECT_EQ(Captions(tb).join(""), "BCAD");
    tb.MouseDrag(0, 10); // x = 0 makes no step
    EXPECT_EQ(Captions(tb).join(""), "BCAD");
    keys.Hold(Qt::NoModifier); // Command let go: no more steps
    tb.MouseDrag(X(3), 10);
    EXPECT_EQ(Captions(tb).join(""), "BCAD");
    tb.MouseUp(X(3), 10);
    EXPECT_EQ(actions.size(), 0);
    // Two moves were made, but the release reports them as one reorder.
    EXPECT_EQ(reordered.size(), 1);
    EXPECT_FALSE(tb.IsReordering());
    EXPECT_EQ(tb.DraggedItem(), -1);
}

TEST_F(ToolbarMouse, CommandDragFromEmptySpaceAdoptsTheItemUnderTheMouse) {
    ScopedKeys keys(Qt::ControlModifier);
    tb.MouseDown(390, 10, false);
    EXPECT_EQ(tb.DraggedItem(), -1);
    // The first drag step only picks up B. The order stays as it was, yet the release still
    // reports a reorder.
    tb.MouseDrag(X(1), 10);
    EXPECT_EQ(Captions(tb).join(""), "ABCD");
    EXPECT_EQ(tb.DraggedItem(), 1);
    tb.MouseUp(X(1), 10);
    EXPECT_EQ(reordered.size(), 1);
}

TEST_F(ToolbarMouse, DragWithoutReorderPermissionDoesNothing) {
    ScopedKeys keys(Qt::ControlModifier);
    // Without permission the held key has no effect: the press is an ordinary one, and dragging
    // neither moves nor redraws anything.
    tb.DragReorder = false;
    tb.MouseDown(X(0), 10, false);
    EXPECT_EQ(tb.PressedItem(), 0); // an ordinary press
    const int before = tb.UpdateCount();
    tb.MouseDrag(X(2), 10);
    EXPECT_EQ(tb.UpdateCount(), before);
    // The release is over the item first pressed, so the detour to slot 2 does not cancel the
    // action.
    tb.MouseUp(X(0), 10);
    EXPECT_EQ(actions.size(), 1);
}

TEST(ToolbarItemBase, EventsAndDefaults) {
    DWToolBarItem item;
    item.SetWidth(12);
    for (int mode : {-1, 0, 4})
        EXPECT_EQ(item.Width(mode), 12);
    EXPECT_FALSE(item.ItemAction());
    EXPECT_FALSE(item.HasMenu());
    const QImage icon = item.Icon(true);
    ASSERT_EQ(icon.size(), QSize(16, 16));
    // The default icon is transparent, at least at its centre.
    EXPECT_EQ(qAlpha(icon.pixel(8, 8)), 0);
    QImage img(20, 20, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter g(&img);
    item.Draw(g, 0, 0, true, 0, false); // no Paint answer: nothing drawn
    g.end();
    EXPECT_EQ(img.pixel(5, 5), qRgb(255, 255, 255));
    EXPECT_TRUE(item.DragImage().isNull()); // not on a toolbar

    DWToolBarButton button("B");
    EXPECT_FALSE(button.ItemAction()); // unanswered: the toolbar raises its own Action
    button.SetEnabled(false);
    EXPECT_FALSE(button.ItemAction());
}

} // namespace
