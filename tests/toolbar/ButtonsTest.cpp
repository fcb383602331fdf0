/*
 * Checks toolbar buttons from three sides: the width they ask for, the icons they derive from a
 * picture, and the pixels they paint. Modes 0 to 4 stand for icon with text, icon, small icon with
 * text, small icon, and text alone; -1 is hidden. The width and paint tests hold a fake measurer,
 * so caption widths do not depend on the machine's fonts. The picture helpers are also tested
 * directly, on images small enough to work out by hand.
 */
#include "ToolbarTestSupport.h"
#include "toolbar/DWPictureExt.h"
#include "toolbar/DWToolBarButton.h"

#include <gtest/gtest.h>

using namespace toolbar_test;

namespace {

// With the default format the colour's alpha is kept; Format_RGB32 has none, so tests pass it
// where they want a picture without transparency.
QImage Solid(int w, int h, QColor c, QImage::Format f = QImage::Format_ARGB32) {
    QImage img(w, h, f);
    img.fill(c);
    return img;
}

struct WidthCase {
    const char* name;
    const char* caption; // 5 pixels a character
    int iconWidth;       // 0: no picture, the 32-pixel placeholder
    int mode;
    int width;
};

// Names the case in a failure message instead of printing the struct's bytes.
void PrintTo(const WidthCase& c, std::ostream* os) {
    *os << c.name;
}

class ButtonWidth : public ::testing::TestWithParam<WidthCase> {};

TEST_P(ButtonWidth, FromIconAndCaptionWidth) {
    // Declared before the button, so it is in force while the button is built and measured.
    ScopedFakeMeasurer measurer;
    const WidthCase& c = GetParam();
    // A width of 0 picks the constructor without a picture, which is how the placeholder gets
    // measured.
    auto b = c.iconWidth ? std::make_unique<DWToolBarButton>(c.caption, Solid(c.iconWidth, 32, Qt::blue))
                         : std::make_unique<DWToolBarButton>(c.caption);
    EXPECT_EQ(b->Width(c.mode), c.width);
}

// "Abcdefgh" measures 40. Mode 0 takes the wider of icon and caption plus 16: 40 + 16 = 56, but
// "Ab" gives 32 + 16 = 48. Mode 1 is 32 + 8, mode 2 is 16 + 40 + 11 = 67, mode 3 is 16 + 8, mode 4
// is 40 + 8. Modes 7 and -1 measure like text alone. A 33-pixel icon halves to 16, rounded down,
// hence 16 + 20 + 11 = 47 for "Abcd".
INSTANTIATE_TEST_SUITE_P(
    Toolbar, ButtonWidth,
    ::testing::Values(WidthCase{"IconsAndText", "Abcdefgh", 32, 0, 56},
                      WidthCase{"IconsAndTextNarrow", "Ab", 32, 0, 48}, WidthCase{"Icons", "Abcdefgh", 32, 1, 40},
                      WidthCase{"SmallAndText", "Abcdefgh", 32, 2, 67}, WidthCase{"Small", "Abcdefgh", 32, 3, 24},
                      WidthCase{"TextOnly", "Abcdefgh", 32, 4, 48}, WidthCase{"UnknownMode", "Abcdefgh", 32, 7, 48},
                      WidthCase{"Hidden", "Abcdefgh", 32, -1, 48}, WidthCase{"OddIconSmallAndText", "Abcd", 33, 2, 47},
                      WidthCase{"OddIconSmall", "Abcd", 33, 3, 24}, WidthCase{"EmptyCaptionText", "", 32, 4, 8},
                      WidthCase{"EmptyCaptionIcons", "", 32, 0, 48},
                      WidthCase{"PlaceholderIcons", "Abcdefgh", 0, 1, 40}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ButtonIcons, PlaceholderIsABlackSilhouette) {
    DWToolBarButton b("No picture");
    const QImage& n = b.IconNormal();
    ASSERT_EQ(n.size(), QSize(32, 32));
    EXPECT_EQ(qAlpha(n.pixel(0, 0)), 0); // white of the placeholder: transparent
    // Counted so that the colour checks in the loop cannot pass merely because no pixel was
    // opaque.
    int opaque = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (qAlpha(n.pixel(x, y)) == 255) {
                ++opaque;
                EXPECT_EQ(qRed(n.pixel(x, y)) + qGreen(n.pixel(x, y)) + qBlue(n.pixel(x, y)), 0);
                EXPECT_EQ(qRed(b.IconPressed().pixel(x, y)), 0);
            }
    EXPECT_GT(opaque, 20);
    EXPECT_EQ(b.Icon(true).size(), QSize(16, 16));
}

TEST(ButtonIcons, TransparencyDarkeningGhostAndPreview) {
    // The left 8 columns become transparent, so below x = 2 samples the clear part and x = 20 the
    // opaque part.
    QImage pic = Solid(32, 32, QColor(255, 0, 0));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 8; ++x)
            pic.setPixel(x, y, qRgba(255, 0, 0, 0));
    DWToolBarButton b("Red", pic);
    EXPECT_EQ(qAlpha(b.IconNormal().pixel(2, 2)), 0);
    EXPECT_EQ(b.IconNormal().pixel(20, 2), qRgba(255, 0, 0, 255));
    EXPECT_EQ(b.IconPressed().pixel(20, 2), qRgba(136, 0, 0, 255)); // black about 47 % over it
    EXPECT_EQ(qAlpha(b.IconPressed().pixel(2, 2)), 0);
    // The disabled icon keeps its colour and fades through alpha alone, from 255 to 63.
    EXPECT_EQ(b.IconDisabled().pixel(20, 2), qRgba(255, 0, 0, 255 - 192));
    EXPECT_EQ(qAlpha(b.IconDisabled().pixel(2, 2)), 0);
    EXPECT_EQ(b.IconSmall().size(), QSize(16, 16));
    EXPECT_EQ(b.Icon(false), b.IconNormal());

    // A format without an alpha channel has to give a fully opaque icon.
    DWToolBarButton opaque("Opaque", Solid(24, 24, Qt::green, QImage::Format_RGB32));
    EXPECT_EQ(qAlpha(opaque.IconNormal().pixel(0, 0)), 255);

    // Another depth without a mask: square and opaque, even where its own pixels are transparent.
    struct DepthCase {
        QImage::Format format;
        int alpha;
    };
    // Only the 32-bit ARGB picture keeps its transparency; the other three formats come out with
    // alpha 255.
    for (const DepthCase& c :
         {DepthCase{QImage::Format_Indexed8, 255}, DepthCase{QImage::Format_ARGB4444_Premultiplied, 255},
          DepthCase{QImage::Format_RGBA64, 255}, DepthCase{QImage::Format_ARGB32, 0}}) {
        QImage clear = Solid(24, 24, QColor(0, 255, 0, 0)).convertToFormat(c.format);
        // Makes sure the conversion kept the pixel transparent; otherwise an opaque icon would
        // prove nothing.
        ASSERT_EQ(qAlpha(clear.pixel(3, 3)), 0) << c.format;
        DWToolBarButton b2("Depth", clear);
        for (const QImage* icon : {&b2.IconNormal(), &b2.IconPressed()})
            EXPECT_EQ(qAlpha(icon->pixel(3, 3)), c.alpha) << c.format;
    }

    // In a mask black means opaque and white transparent. Only column 31 is white, where the
    // picture itself is opaque, so both checks below go against the picture's own alpha.
    QImage mask = Solid(32, 32, Qt::black, QImage::Format_RGB32);
    for (int y = 0; y < 32; ++y)
        mask.setPixel(31, y, qRgb(255, 255, 255));
    DWToolBarButton masked("Masked", pic, mask);
    EXPECT_EQ(qAlpha(masked.IconNormal().pixel(2, 2)), 255); // the mask replaces the picture's own
    EXPECT_EQ(qAlpha(masked.IconNormal().pixel(31, 2)), 0);
}

TEST(PictureHelpers, CompositeSplitsImageAndMask) {
    // The picture fills the left 16 columns and its mask the next 16. At width 33 the half still
    // rounds down to 16, and the last column is left over.
    for (int width : {32, 33}) {
        QImage p = Solid(width, 16, Qt::white, QImage::Format_RGB32);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x)
                p.setPixel(x, y, qRgb(0, 0, 200));
            for (int x = 16; x < 24; ++x)
                p.setPixel(x, y, qRgb(0, 0, 0)); // mask: left half of the result opaque
        }
        const QImage r = DWPictureExt::CompositePictureAndMaskImage(p);
        ASSERT_EQ(r.size(), QSize(16, 16)) << width;
        // Result x = 3 takes its mask from x = 19, which is black; x = 12 takes it from x = 28,
        // which is white.
        EXPECT_EQ(r.pixel(3, 3), qRgba(0, 0, 200, 255));
        EXPECT_EQ(qAlpha(r.pixel(12, 3)), 0);
        EXPECT_EQ(qBlue(r.pixel(12, 3)), 200); // colours kept under full transparency
    }
    EXPECT_TRUE(DWPictureExt::CompositePictureAndMaskImage(QImage()).isNull());
    EXPECT_TRUE(DWPictureExt::Ghost(QImage()).isNull());
}

TEST(PictureHelpers, ResizeKeepsProportions) {
    struct Case {
        QSize from, to;
    };
    // The tighter side sets the scale: 64 by 48 into 16 by 16 shrinks by 4 and gives 16 by 12.
    for (const Case& c : {Case{{64, 48}, {16, 12}}, Case{{48, 64}, {12, 16}}, Case{{32, 32}, {16, 16}}})
        EXPECT_EQ(DWPictureExt::ResizeTo(Solid(c.from.width(), c.from.height(), Qt::red), 16, 16).size(), c.to);
    // Every pixel is index 0, so the resized picture must show the colour from the table and not
    // the index.
    QImage indexed(32, 32, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(10, 20, 30)});
    indexed.fill(0);
    const QImage r = DWPictureExt::ResizeTo(indexed, 16, 16);
    ASSERT_EQ(r.size(), QSize(16, 16));
    EXPECT_EQ(r.pixel(5, 5), qRgba(10, 20, 30, 255));
}

TEST(PictureHelpers, TintAndGhost) {
    QImage p = Solid(4, 4, QColor(10, 20, 30, 100));
    QImage full = p, none = p;
    // Tint changes the image it is given. Strength 1 replaces the colour but leaves alpha at 100,
    // and strength 0 changes nothing.
    DWPictureExt::Tint(full, QColor(200, 100, 50), 1.0f);
    DWPictureExt::Tint(none, QColor(200, 100, 50), 0.0f);
    EXPECT_EQ(full.pixel(1, 1), qRgba(200, 100, 50, 100));
    EXPECT_EQ(none.pixel(1, 1), p.pixel(1, 1));

    const QImage g = DWPictureExt::Ghost(Solid(4, 4, QColor(10, 20, 30)));
    EXPECT_EQ(g.pixel(2, 2), qRgba(10, 20, 30, 63));
    // The mask runs opposite to alpha: 255 - 63 = 192.
    EXPECT_EQ(qGray(DWPictureExt::MaskOf(g).pixel(2, 2)), 192);
}

// ---- painting, at the places the mode gives ----

class ButtonPaint : public ::testing::Test {
protected:
    void SetUp() override {
        tb.resize(300, 56);
        // Blanks measure 5 pixels each and draw nothing: the icon alone shows.
        button = std::make_shared<DWToolBarButton>("        ", Solid(32, 32, QColor(0, 0, 255)));
        tb.AddItem(button);
    }
    // Paints the button at the origin of a white image, so a blue pixel can only come from the
    // icon. The button is made one pixel lower than the image.
    QImage Paint(int mode, int height, bool pressed = false) {
        button->SetHeight(height - 1);
        QImage img = Solid(80, height, Qt::white, QImage::Format_RGB32);
        QPainter g(&img);
        button->Draw(g, 0, 0, pressed, mode, false);
        return img;
    }
    // Declared first, so it is there before the toolbar and the button and outlives both.
    ScopedFakeMeasurer measurer;
    DWToolbar tb;
    std::shared_ptr<DWToolBarButton> button;
};

// The eight blanks measure 40, so in mode 0 the button is 56 wide and the icon starts at (56 - 32)
// / 2 = 12. In mode 1 it is 40 wide, which leaves 4 on each side.
TEST_F(ButtonPaint, IconPlacePerMode) {
    struct Case {
        int mode, height;
        QRect icon;
    };
    const QRgb blue = qRgb(0, 0, 255);
    for (const Case& c : {Case{0, 56, {12, 4, 32, 32}}, Case{1, 37, {4, 2, 32, 32}}, Case{2, 31, {4, 7, 16, 16}},
                          Case{3, 31, {4, 7, 16, 16}}}) {
        const QImage img = Paint(c.mode, c.height);
        // Two opposite corners must be blue and the pixels just outside must not, which pins both
        // place and size. QRect's bottomRight is the last pixel inside.
        EXPECT_EQ(img.pixel(c.icon.topLeft()), blue) << c.mode;
        EXPECT_EQ(img.pixel(c.icon.bottomRight()), blue) << c.mode;
        EXPECT_NE(img.pixel(c.icon.left() - 1, c.icon.top()), blue) << c.mode;
        EXPECT_NE(img.pixel(c.icon.right() + 1, c.icon.bottom()), blue) << c.mode;
        EXPECT_NE(img.pixel(c.icon.left(), c.icon.top() - 1), blue) << c.mode;
    }
    const QImage textOnly = Paint(4, 21);
    EXPECT_EQ(textOnly.pixel(10, 10), qRgb(255, 255, 255));
    // The point lies inside the icon's place in mode 0, so white here means that a hidden button
    // paints no icon.
    EXPECT_EQ(Paint(-1, 56).pixel(20, 20), qRgb(255, 255, 255));
}

TEST_F(ButtonPaint, PressedDarkensAndDisabledFades) {
    // The same darkening as in the pressed icon: blue falls from 255 to 136.
    EXPECT_EQ(Paint(0, 56, true).pixel(20, 20), qRgb(0, 0, 136));
    button->SetEnabled(false);
    const QRgb faded = Paint(0, 56, true).pixel(20, 20); // never drawn down when disabled
    // Blue at alpha 63 over white leaves red near 192, while blue stays 255 in both layers.
    EXPECT_GT(qRed(faded), 150);
    EXPECT_EQ(qBlue(faded), 255);
}

} // namespace
