/*
 * Renders a toolbar to an image and checks single pixels: the bottom line, separator dots,
 * chevron, skin and an item being dragged. The fixture's Open must run first in each test, since
 * it creates the bar and fixes its mode and width. Positions follow from the left margin of 13
 * plus the widths of the items before. The white back colour makes it easy to tell untouched
 * pixels from drawn ones.
 */
#include "ToolbarTestSupport.h"
#include "toolbar/DWToolBarButton.h"
#include "toolbar/DWToolBarFixedSpace.h"
#include "toolbar/DWToolBarSeparator.h"
#include "toolbar/DWWindowResize.h"

#include <gtest/gtest.h>

using namespace toolbar_test;

namespace {

// A bar in a window, opened in the given mode on a white back colour.
class RenderedBar : public ::testing::Test {
protected:
    // The start mode is set before OpenControl, which puts it in force: the height of 64 given
    // here becomes 56 in mode 0 and 21 in mode 4.
    void Open(int mode, int width = 300) {
        DWWindowResize::SetDuration(0);
        window.resize(width, 200);
        tb = new DWToolbar(&window);
        tb->UseWindowToolbarButton = false;
        tb->HasBackColor = true;
        tb->setGeometry(0, 0, width, 64);
        tb->StartDisplayMode = mode;
        tb->OpenControl();
    }
    QWidget window;
    // Null until a test calls Open.
    DWToolbar* tb = nullptr;
};

TEST_F(RenderedBar, BottomLineIsGrey) {
    Open(0);
    const QImage img = Render(*tb);
    ASSERT_EQ(img.height(), 56);
    for (int x : {0, 150, 299})
        EXPECT_EQ(img.pixel(x, 55), qRgb(0x88, 0x88, 0x88));
    EXPECT_EQ(img.pixel(150, 54), qRgb(0xFF, 0xFF, 0xFF));
}

TEST_F(RenderedBar, SeparatorDotsInTextOnlyMode) {
    Open(4);
    tb->AddItem(std::make_shared<DWToolBarSeparator>());
    const QImage img = Render(*tb);
    ASSERT_EQ(img.height(), 21);
    // The left margin of 13 plus 4, the middle column of a separator 9 wide.
    const int c = 13 + 4;
    // Eight black dots on rows 2 to 16, each with a light grey one diagonally below; row 18 would
    // be the ninth and must stay white.
    for (int row = 2; row <= 16; row += 2) {
        EXPECT_EQ(img.pixel(c, row), qRgb(0, 0, 0)) << row;
        EXPECT_EQ(img.pixel(c + 1, row + 1), qRgb(0xB0, 0xB0, 0xB0)) << row;
        EXPECT_EQ(img.pixel(c, row + 1), qRgb(0xFF, 0xFF, 0xFF)) << row;
    }
    EXPECT_EQ(img.pixel(c, 18), qRgb(0xFF, 0xFF, 0xFF));
}

TEST_F(RenderedBar, ChevronOnlyWhenItemsAreHidden) {
    Open(0);
    const QImage& chev = tb->Chevron();
    ASSERT_FALSE(chev.isNull());
    // The chevron ends 2 short of the right edge and is centred with the fraction dropped: a
    // height of 9 would give 28 - 4.5, so row 23.
    const QPoint at(300 - 2 - chev.width(), static_cast<int>(56 / 2.0 - chev.height() / 2.0));
    QList<QPoint> inked;
    for (int y = 0; y < chev.height(); ++y)
        for (int x = 0; x < chev.width(); ++x)
            if (qAlpha(chev.pixel(x, y)) == 255)
                inked << QPoint(x, y);
    ASSERT_FALSE(inked.isEmpty());

    tb->AddItem(Wide(100, "A"));
    QImage img = Render(*tb);
    for (const QPoint& p : inked)
        EXPECT_EQ(img.pixel(at + p), qRgb(0xFF, 0xFF, 0xFF));
    // The room is 300 - 26 = 274: 100 fits, 100 + 200 does not.
    tb->AddItem(Wide(200, "B"));
    img = Render(*tb);
    for (const QPoint& p : inked)
        EXPECT_EQ(img.pixel(at + p), chev.pixel(p) | 0xFF000000u);
    EXPECT_EQ(tb->HiddenItemCaptions(), QStringList{"B"});
}

TEST_F(RenderedBar, SkinInThreeSlicesOrTiles) {
    Open(0, 934);
    QImage skin(60, 10, QImage::Format_ARGB32);
    for (int x = 0; x < 60; ++x)
        for (int y = 0; y < 10; ++y)
            skin.setPixel(x, y, qRgb(x * 4, 100, y * 20));
    tb->Skin = skin;
    EXPECT_EQ(Render(*tb).pixel(5, 5), qRgb(0xFF, 0xFF, 0xFF)); // the back colour wins
    tb->HasBackColor = false;
    QImage img = Render(*tb);
    struct Column {
        int bar, source;
    };
    // The outer slices are 30 wide and unscaled, and column 30 fills the middle. The right slice
    // starts at 934 - 30 = 904.
    for (const Column& c : {Column{0, 0}, Column{29, 29}, Column{30, 30}, Column{500, 30}, Column{903, 30},
                            Column{904, 30}, Column{933, 59}})
        EXPECT_EQ(qRed(img.pixel(c.bar, 0)), c.source * 4) << c.bar;

    tb->TileSkin = true;
    img = Render(*tb);
    // Tiles repeat every 60 by 10: 61 and 13 give column 1, row 3.
    EXPECT_EQ(img.pixel(61, 13), skin.pixel(1, 3));
    EXPECT_EQ(img.pixel(125, 27), skin.pixel(5, 7));
}

TEST_F(RenderedBar, DraggedItemFollowsTheMouseDrawnPressed) {
    ScopedFakeMeasurer measurer;
    Open(0);
    QImage blue(32, 32, QImage::Format_ARGB32);
    blue.fill(QColor(0, 0, 255));
    tb->AddItem(std::make_shared<DWToolBarButton>("A", blue)); // 48 wide, icon at x + 8
    tb->AddItem(std::make_shared<DWToolBarFixedSpace>(8));
    ScopedKeys keys(Qt::ControlModifier);
    tb->MouseDown(20, 10, false);
    // The mouse moved by 10 but is still over the button's own slot, so no items change places.
    tb->MouseDrag(30, 10);
    ASSERT_TRUE(tb->IsReordering());
    const QImage img = Render(*tb);
    EXPECT_EQ(img.pixel(22, 20), qRgb(0xFF, 0xFF, 0xFF)); // its own slot is empty
    // Margin 13, drag 10, icon inset 8; the pressed look darkens blue from 255 to 136.
    EXPECT_EQ(img.pixel(13 + 10 + 8, 20), qRgb(0, 0, 136));
    EXPECT_EQ(img.pixel(13 + 10 + 8 + 31, 20), qRgb(0, 0, 136));
    // The space shows its outline while the bar is reordered: from row 3, toolbar height - 6 high.
    EXPECT_EQ(img.pixel(13 + 48, 3), qRgb(0x77, 0x77, 0x77));
    EXPECT_EQ(img.pixel(13 + 48, 52), qRgb(0x77, 0x77, 0x77));
    EXPECT_EQ(img.pixel(13 + 48, 53), qRgb(0xFF, 0xFF, 0xFF));
    tb->MouseUp(30, 10);
    EXPECT_EQ(Render(*tb).pixel(13 + 48, 3), qRgb(0xFF, 0xFF, 0xFF));
}

} // namespace
