/*
 * Checks how tables divide their width, grow and lay themselves out. The first tests call the
 * sizing methods directly; the layout tests render through a recording engine and a fake drawing
 * surface, then read back the drawn lines, fills and reported pieces. Cells in a nested renderer
 * report into the same list as the page, which lets the tests count how often a text is handled.
 * The closing tests guard against repeated work at each nesting level and against row heights kept
 * from an earlier layout.
 */
#include "FakeGraphics.h"
#include "RecordingRenderer.h"
#include "help/render/qmItemImage.h"
#include "help/render/qmItemTable.h"
#include "help/render/qmItemText.h"

#include <gtest/gtest.h>

namespace {

// The width is the attribute's text: "0" stands for no width given, "15" for a fixed one and "60%"
// for a share of the table.
std::shared_ptr<qmTableCell> CellOfWidth(const QString& width) {
    auto c = std::make_shared<qmTableCell>();
    c->mWidth = width;
    return c;
}

// An inline picture has an exact height, so a row's expected height does not depend on text
// measurement.
std::shared_ptr<qmTableCell> CellWithBox(int height) {
    auto c = CellOfWidth("0");
    auto box = std::make_shared<qmItemImage>(10, height);
    box->mInline = true;
    c->AddPageItem(box);
    return c;
}

} // namespace

// Widths are handed out from the left and cannot exceed what remains: two columns of 60% in 200
// get 120 and 80, leaving 0 for the third. With 10, 0, 0 in 101, the remaining 91 splits into 45
// and 46. Where the first column has no width, the rows here expect even shares, so the 80 beside
// it goes unused.
TEST(qmItemTableTest, ColumnWidthsTable) {
    struct Case {
        std::vector<const char*> firstRow; // nullptr: no cell there
        int tableWidth;
        std::vector<int> expected;
    } cases[] = {
        {{"0", "0", "0"}, 100, {33, 33, 33}},
        {{"15", "0"}, 400, {15, 385}},
        {{"10", "0", "0"}, 101, {10, 45, 46}},
        {{"50", "50"}, 200, {50, 150}},
        {{"60%", "60%", "0"}, 200, {120, 80, 0}},
        {{"0", "80"}, 200, {100, 100}},
        {{nullptr, "80"}, 200, {100, 100}},
        {{"30", nullptr, "40"}, 200, {30, 130, 40}},
        {{"500"}, 200, {200}},
    };
    for (const Case& c : cases) {
        qmItemTable t;
        // A null entry still calls SetCell, so the column exists although it holds no cell.
        for (int col = 0; col < int(c.firstRow.size()); ++col)
            t.SetCell(0, col, c.firstRow[col] ? CellOfWidth(c.firstRow[col]) : nullptr);
        EXPECT_EQ(t.ColumnWidths(c.tableWidth), c.expected) << c.tableWidth << " " << c.firstRow.size();
    }
}

// Row 0 alone decides the columns; the 80 in row 1 would otherwise change the even split.
TEST(qmItemTableTest, WidthsOfLaterRowsAreIgnored) {
    qmItemTable t;
    t.SetCell(0, 0, CellOfWidth("0"));
    t.SetCell(0, 1, CellOfWidth("0"));
    t.SetCell(1, 0, CellOfWidth("80"));
    EXPECT_EQ(t.ColumnWidths(200), (std::vector<int>{100, 100}));
}

// Percentages are rounded down, so 50% of 333 is 166. A plain number is taken as it stands, even
// beyond the room, and text without a number gives 0.
TEST(qmItemTableTest, TableWidthTable) {
    struct Case {
        const char* width;
        int room, expected;
    } cases[] = {{"100%", 333, 333}, {"50%", 333, 166}, {"5%", 400, 20}, {"300", 200, 300}, {"wide", 200, 0}};
    for (const Case& c : cases) {
        qmItemTable t;
        t.mTableWidth = c.width;
        EXPECT_EQ(t.TableWidth(c.room), c.expected) << c.width;
    }
}

TEST(qmItemTableTest, SetCellGrowsAndDropsNegativePositions) {
    qmItemTable t;
    t.SetCell(-1, 0, CellOfWidth("0"));
    t.SetCell(0, -1, CellOfWidth("0"));
    // A new table already has one empty position, and the two negative calls must neither enlarge
    // nor fill it.
    EXPECT_EQ(t.mRows, 1);
    EXPECT_EQ(t.mCols, 1);
    EXPECT_EQ(t.Cell(0, 0), nullptr);
    auto keep = CellOfWidth("0");
    t.SetCell(0, 0, keep);
    // Growing to row 2 and column 3 gives 3 by 4 and must keep the cell already stored at 0,0.
    t.SetCell(2, 3, CellOfWidth("0"));
    EXPECT_EQ(t.mRows, 3);
    EXPECT_EQ(t.mCols, 4);
    EXPECT_EQ(t.Cell(0, 0), keep);
}

class TableLayoutTest : public ::testing::Test {
protected:
    ScopedFakeScratch scratch;
    FakeGraphics g;
};

TEST_F(TableLayoutTest, RowsSetTheCursorAndLineHeight) {
    auto t = std::make_shared<qmItemTable>();
    t->SetCell(0, 0, CellWithBox(18)); // padding 1: 18 + 2
    t->SetCell(1, 0, CellWithBox(28));
    RecordingRenderer r(400);
    r.Render(g, {t});
    // The rows are 18 + 2 and 28 + 2 high, 50 together, and the table adds 10 above and 10 below.
    EXPECT_EQ(r.mCursorY, 70);
    EXPECT_EQ(t->LineHeight(), 70);
    EXPECT_TRUE(t->mDone);
}

TEST_F(TableLayoutTest, EmptyRowIsTwelveHighAndLinesAreDrawn) {
    auto t = std::make_shared<qmItemTable>();
    t->SetCell(0, 0, CellOfWidth("0"));
    t->SetCell(0, 1, CellOfWidth("0"));
    RecordingRenderer r(215); // room 200 - 10
    r.Render(g, {t});
    EXPECT_EQ(t->LineHeight(), 12 + 20);
    auto lines = g.Of("line");
    ASSERT_EQ(lines.size(), 5u); // top, two column edges, right edge, bottom
    // The table starts at 5 and is 200 wide, so its two columns are 100 each and the second begins
    // at 105.
    EXPECT_EQ(lines[0].a, 5);
    EXPECT_EQ(lines[0].c, 205);
    EXPECT_EQ(lines[0].b, 10);
    EXPECT_EQ(lines[2].a, 105);
    // The top line lies at 10 and the empty row is 12 high, which puts the bottom line at 22.
    EXPECT_EQ(lines[4].b, 22);
    EXPECT_EQ(lines[0].color, QColor(102, 102, 102));
}

TEST_F(TableLayoutTest, BorderZeroDrawsWhiteLinesAndCellsFillTheirColour) {
    auto t = std::make_shared<qmItemTable>();
    t->mBorder = "0";
    auto cell = CellOfWidth("0");
    cell->mBGColor = QColor(255, 204, 0);
    t->SetCell(0, 0, cell);
    RecordingRenderer r(300);
    r.Render(g, {t});
    // Border 0 still draws the lines, in white, so counting lines cannot tell whether a table has
    // a border.
    EXPECT_EQ(g.Of("line")[0].color, QColor(255, 255, 255));
    auto fills = g.Of("fill");
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].color, QColor(255, 204, 0));
    // One below the top line at 10, so the fill does not paint over it.
    EXPECT_EQ(fills[0].b, 11);
    EXPECT_EQ(fills[0].d, 11);
}

TEST_F(TableLayoutTest, CellTextIsPaddedAndReportedTwice) {
    auto t = std::make_shared<qmItemTable>();
    t->mCellPadding = "2";
    auto cell = CellOfWidth("0");
    auto run = std::make_shared<qmItemText>("cell");
    cell->AddPageItem(run);
    t->SetCell(0, 0, cell);
    RecordingRenderer r(300);
    r.Render(g, {t});
    int reports = 0;
    for (const auto& p : r.pieces)
        if (p.item == run.get()) {
            ++reports;
            EXPECT_EQ(p.area.left, 5 + 2);
            EXPECT_EQ(p.area.top, 10 + 2);
        }
    // One report comes from measuring the row and one from drawing it, and both must give the same
    // padded position.
    EXPECT_EQ(reports, 2);
    // One text line of 16, padding of 2 above and below, and the table's own 20.
    EXPECT_EQ(t->LineHeight(), 16 + 4 + 20);
}

TEST_F(TableLayoutTest, CentredPageDoesNotMoveTheTable) {
    auto t = std::make_shared<qmItemTable>();
    t->SetCell(0, 0, CellOfWidth("0"));
    RecordingRenderer r(300);
    r.mAlignment = 1;
    r.Render(g, {t});
    // Alignment 1, which a center tag yields, starts the table at 0 instead of the 5 seen in the
    // other tests.
    EXPECT_EQ(g.Of("line")[0].a, 0);
}

TEST_F(TableLayoutTest, TallLeftFloatNarrowsTheWholeTable) {
    struct Case {
        int floatHeight, expectedLeft;
    } cases[] = {{250, 50}, {0, 5}};
    for (const Case& c : cases) {
        FakeGraphics fg;
        // Unlike CellWithBox, this leaves mInline alone, so the picture floats. It has to come
        // before the table in the list to take room from it.
        auto pic = std::make_shared<qmItemImage>(40, c.floatHeight);
        auto t = std::make_shared<qmItemTable>();
        t->SetCell(0, 0, CellOfWidth("0"));
        RecordingRenderer r(300);
        // The float of height 250 moves the left edge from 5 to 50; the one of height 0 takes no
        // room beside the table.
        r.Render(fg, {pic, t});
        EXPECT_EQ(fg.Of("line")[0].a, c.expectedLeft) << c.floatHeight;
    }
}

namespace {

// depth tables, each holding the next in its second cell, the innermost holding `text`.
std::shared_ptr<qmItemTable> NestedTables(int depth, const std::shared_ptr<qmItemText>& text) {
    // Built from the inside out: the first pass wraps the text, each later pass wraps the table
    // made before it, and the last one made is returned. A depth of 0 would return null.
    std::shared_ptr<qmHTMLItem> inner = text;
    std::shared_ptr<qmItemTable> table;
    for (int d = 0; d < depth; ++d) {
        table = std::make_shared<qmItemTable>();
        auto label = CellOfWidth("0");
        // This word contains no x, so counting that letter finds the innermost text alone.
        label->AddPageItem(std::make_shared<qmItemText>(QStringLiteral("level")));
        auto holder = CellOfWidth("0");
        holder->AddPageItem(inner);
        table->SetCell(0, 0, label);
        table->SetCell(0, 1, holder);
        inner = table;
    }
    return table;
}

} // namespace

TEST_F(TableLayoutTest, NestedTextIsLaidOutTwiceAndDrawnOnceAtAnyDepth) {
    // Each level measured its rows again while drawing them, so the innermost text was laid out and
    // drawn once more per level.
    for (int depth : {1, 2, 4, 7}) {
        FakeGraphics fg;
        auto text = std::make_shared<qmItemText>(QStringLiteral("xx xx xx xx xx xx"));
        auto table = NestedTables(depth, text);
        // Each level passes at most half its width to the second cell, so at depth 7 less than 157
        // of the 20000 is left.
        RecordingRenderer r(20000); // the innermost cell still holds a few words a line
        r.Render(fg, {table});
        int reported = 0;
        for (const auto& p : r.pieces)
            reported += p.item == text.get();
        int lines = 0, drawnX = 0;
        for (const auto& op : fg.Of("text")) {
            lines += op.text.contains(u'x');
            drawnX += int(op.text.count(u'x'));
        }
        // Six words of two letters make 12; drawing the text twice would give 24.
        EXPECT_EQ(drawnX, 12) << depth;
        // Every line reported once while its row is measured and once while drawn.
        EXPECT_EQ(reported, 2 * lines) << depth;
    }
}

TEST_F(TableLayoutTest, NestedTablesLaidOutAgainAtAnotherWidthMatchAFreshLayout) {
    // Row heights kept from one layout must not serve the next.
    const QString words = QStringLiteral("some words that wrap onto more lines in a narrower window");
    // The table is laid out at 900 before the loop, and the loop returns to 300 after another 900,
    // so heights kept from either a wider or a narrower layout would show.
    auto text = std::make_shared<qmItemText>(words);
    auto table = NestedTables(3, text);
    FakeGraphics wide;
    RecordingRenderer first(900);
    first.Render(wide, {table});
    for (int width : {300, 900, 300}) {
        FakeGraphics again, fresh;
        RecordingRenderer r(width);
        r.Render(again, {table});
        // Built anew for each width, so nothing from an earlier layout can be in the reference.
        auto freshTable = NestedTables(3, std::make_shared<qmItemText>(words));
        RecordingRenderer rf(width);
        rf.Render(fresh, {freshTable});
        EXPECT_EQ(r.mCursorY, rf.mCursorY) << width;
        EXPECT_EQ(table->LineHeight(), freshTable->LineHeight()) << width;
        // Stops the test on a mismatch, because the loop below indexes both lists with one
        // counter.
        ASSERT_EQ(again.ops.size(), fresh.ops.size()) << width;
        for (size_t i = 0; i < again.ops.size(); ++i) {
            EXPECT_EQ(again.ops[i].kind, fresh.ops[i].kind) << width << " op " << i;
            // Kinds and coordinates are compared; colours and texts are not.
            EXPECT_EQ(std::tie(again.ops[i].a, again.ops[i].b, again.ops[i].c, again.ops[i].d),
                      std::tie(fresh.ops[i].a, fresh.ops[i].b, fresh.ops[i].c, fresh.ops[i].d))
                << width << " op " << i;
        }
    }
}
