// The three grip styles, the drawing events and the embedded-window rule.
#include "SplitterPanes.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <ostream>

// Readable failures.
void PrintTo(const QColor& c, std::ostream* os) {
    *os << c.name(QColor::HexArgb).toStdString();
}

namespace {

// The dark and gray shades are the upper-left parts of the grip marks, and white is the highlight
// one pixel right and down.
const QColor kDark(32, 32, 32);
const QColor kGray(136, 136, 136);
const QColor kWhite(255, 255, 255);
const QColor kClear(1, 2, 3, 4); // stands for the window's background: the bar draws none of its own

// A point to probe, in the bar's own coordinates, and the color expected there.
struct Pixel {
    int x, y;
    QColor color;
};

// One drawing to check. The size also picks the orientation, since a bar wider than high is
// horizontal. The pixels are chosen around the middle: on a 14 x 150 bar (7, 75) the dots run from
// y 75 - 9 = 66 to 75 + 7 = 82, and the grooves stand at x 7 - 3 = 4 and 7 + 1 = 8. The horizontal
// cases swap the axes.
struct GripCase {
    const char* name;
    int style;
    QSize size;
    std::vector<Pixel> pixels;
};

// Named in a log as in the test's name.
void PrintTo(const GripCase& c, std::ostream* os) {
    *os << c.name;
}

class WindowSplitterGrip : public ::testing::TestWithParam<GripCase> {};

// Draws the bar into an image and probes single pixels, so a case lists only the points that tell
// the styles apart. The kClear entries matter as much as the colored ones: they show where a mark
// ends.
TEST_P(WindowSplitterGrip, DrawsThePixelsOfItsStyle) {
    const GripCase& c = GetParam();
    QWidget window;
    auto* bar = new WindowSplitter(&window);
    bar->resize(c.size);
    bar->SetWinStyle(c.style);
    int painted = 0;
    QObject::connect(bar, &WindowSplitter::Paint, [&](QPainter* g, bool horizontal) {
        EXPECT_NE(g, nullptr);
        EXPECT_EQ(horizontal, c.size.width() > c.size.height());
        ++painted;
    });

    // Converting to a known 32-bit format makes the pixel values independent of the pixmap's own
    // format.
    const QImage image = bar->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(painted, 1);
    const QColor background = window.palette().color(QPalette::Window);
    // kClear is only a marker and is never compared as a color; the window's palette color takes
    // its place.
    for (const Pixel& px : c.pixels)
        EXPECT_EQ(QColor::fromRgba(image.pixel(px.x, px.y)), px.color == kClear ? background : px.color)
            << "at " << px.x << "," << px.y;
}

// Vertical bars are 14 x 150 (middle 7, 75), horizontal ones 150 x 10 (middle 75, 5).
INSTANTIATE_TEST_SUITE_P(
    Styles, WindowSplitterGrip,
    ::testing::Values(
        GripCase{"DotsVertical",
                 WindowSplitter::StyleOutlook,
                 {14, 150},
                 {{6, 66, kDark}, {7, 67, kWhite}, {6, 82, kDark}, {7, 83, kWhite}, {6, 67, kClear}, {7, 66, kClear}}},
        GripCase{"DotsHorizontal",
                 WindowSplitter::StyleOutlook,
                 {150, 10},
                 {{66, 4, kDark}, {67, 5, kWhite}, {82, 4, kDark}, {83, 5, kWhite}, {67, 4, kClear}, {68, 5, kClear}}},
        GripCase{"GroovesVertical",
                 WindowSplitter::StyleBrindle,
                 {14, 150},
                 {{4, 67, kGray},
                  {4, 81, kGray},
                  {8, 75, kGray},
                  {5, 68, kWhite},
                  {9, 82, kWhite},
                  {4, 82, kClear},
                  {5, 67, kClear},
                  {3, 75, kClear},
                  {10, 75, kClear}}},
        GripCase{"GroovesHorizontal",
                 WindowSplitter::StyleBrindle,
                 {150, 10},
                 {{67, 2, kGray}, {81, 6, kGray}, {68, 3, kWhite}, {82, 7, kWhite}, {66, 2, kClear}, {82, 6, kClear}}},
        GripCase{"AnyOtherStyleIsGrooves", 7, {14, 150}, {{4, 67, kGray}, {9, 82, kWhite}}},
        GripCase{"NoneDrawsNothing", WindowSplitter::StyleNone, {14, 150}, {{4, 67, kClear}, {6, 66, kClear}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WindowSplitterDrawing, InitialPositionOnceBeforeTheFirstDrawing) {
    SplitterPanes p;
    // Both signals write to one list, so their relative order is checked as well as their number.
    std::vector<const char*> events;
    QObject::connect(p.bar, &WindowSplitter::InitialPosition, [&] { events.push_back("initial"); });
    QObject::connect(p.bar, &WindowSplitter::Paint, [&] { events.push_back("paint"); });
    p.draw();
    p.draw();
    p.draw();
    EXPECT_EQ(events, (std::vector<const char*>{"initial", "paint", "paint", "paint"}));
}

TEST(WindowSplitterDrawing, DrawingTakesTheOrientationFromTheShape) {
    SplitterPanes p;
    p.bar->resize(300, 10); // now wider than high, still counted as vertical until drawn
    EXPECT_EQ(p.bar->Position(), 200);
    p.draw();
    // Position gives the left edge of a vertical bar and the top edge of a horizontal one. The bar
    // still stands at (200, 0), so the answer goes from 200 to 0 once drawing has updated the
    // orientation.
    EXPECT_EQ(p.bar->Position(), 0);
}

TEST(WindowSplitterDrawing, BarInAnEmbeddedWindowDragsLive) {
    QWidget window;
    window.resize(400, 300);
    auto* embedded = new QWidget(&window);
    // The native-window attribute on the parent is the only thing that sets this bar's case apart
    // from the plain one.
    embedded->setAttribute(Qt::WA_NativeWindow);
    embedded->setGeometry(0, 0, 400, 300);
    auto* bar = new WindowSplitter(embedded);
    bar->setGeometry(200, 0, 14, 300);
    // The control case: directly in the top-level window, a bar must keep live moving off.
    auto* plain = new WindowSplitter(&window);
    window.show();
    // Neither bar has live moving set by the test, so any difference after this comes from showing
    // and drawing.
    bar->grab();
    plain->grab();
    EXPECT_TRUE(bar->WinLiveMove());
    EXPECT_FALSE(plain->WinLiveMove());
}

} // namespace
