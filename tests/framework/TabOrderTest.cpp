/*
 * Feeds lists of control rectangles to fw::ReadingOrder and compares the order it returns with the
 * one a reader would follow. The layouts cover rows, columns, slight overlaps and controls lying
 * on each other.
 */
#include "framework/TabOrder.h"

#include <gtest/gtest.h>

namespace {

struct Layout {
    const char* name;
    QList<QRect> rects;
    // Indices into rects, first to last: 1, 0 in the first layout means the field at x 117 comes
    // before the one at x 448.
    QList<int> order;
};

// Forms read row by row, a window of columns column by column.
const Layout kLayouts[] = {
    {"two fields a row, buttons below",
     {{448, 63, 143, 22},
      {117, 63, 165, 22},
      {373, 103, 218, 23},
      {100, 102, 116, 23},
      {502, 513, 89, 36},
      {9, 513, 89, 36}},
     {1, 0, 3, 2, 5, 4}},
    {"a tall list beside two stacked editors and a column of lists",
     {{734, 72, 200, 163}, {266, 372, 459, 255}, {0, 89, 255, 551}, {266, 103, 459, 221}, {734, 247, 200, 211}},
     {2, 3, 1, 0, 4}},
    {"neighbours overlapping by a pixel still read as a row",
     {{100, 10, 80, 22}, {10, 31, 80, 22}, {10, 10, 80, 22}},
     {2, 0, 1}},
    {"two controls in one place: the one further left first",
     {{20, 10, 80, 20}, {18, 10, 80, 20}, {0, 0, 10, 10}},
     {2, 1, 0}},
};

TEST(ReadingOrder, RowsTopToBottomAndColumnsLeftToRight) {
    for (const Layout& l : kLayouts)
        EXPECT_EQ(fw::ReadingOrder(l.rects), l.order) << l.name;
}

} // namespace
