/*
 * Runs whole pages through a real qmCanvas and checks the pixels, signals and link state that come
 * out. The fixture sets the widget size and the text sizes, then collects the canvas's signals in
 * members that the tests compare. A typical test calls Show to lay out and draw a page, finds
 * where the link landed, and feeds those coordinates to the mouse handlers. Link positions are
 * looked up instead of written down because they depend on the width of the font's letters.
 */
#include "framework/testing/ScriptedUiServices.h"
#include "help/render/qmCanvas.h"
#include "help/render/qmItemImage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class CanvasTest : public ::testing::Test {
protected:
    void SetUp() override {
        canvas.resize(300, 100);
        canvas.mTextFont = "DejaVu Sans";
        canvas.mSizeH1 = 24;
        canvas.mSizeH2 = 18;
        canvas.mSizeH3 = 14;
        canvas.mSizeNormal = 12;
        canvas.mSizeSmall = 10;
        QObject::connect(&canvas, &qmCanvas::HeightComputed, [this](int h) { heights << h; });
        // A null target is recorded as text, so a click without one shows up as a failed
        // comparison and not as a crash.
        QObject::connect(&canvas, &qmCanvas::LinkClicked,
                         [this](std::shared_ptr<qmLinkTarget> t) { clicked << (t ? t->URL : "<null>"); });
        QObject::connect(&canvas, &qmCanvas::MouseMove, [this](int, int) { ++moves; });
    }

    void Show(const QString& html) {
        // SetHTML alone leaves the old surface in place; the items and areas that the tests read
        // are there only after Update.
        canvas.SetHTML(html);
        canvas.Update();
    }

    // The areas drawn for the first item that has a link, in drawing order.
    std::vector<qmRect> LinkAreas() const {
        std::vector<qmRect> out;
        qmHTMLItem* first = nullptr;
        for (size_t i = 0; i < canvas.mRenderedItems.size(); ++i) {
            qmHTMLItem* item = canvas.mRenderedItems[i].get();
            // mRenderedItems and mRenderedAreas run in parallel, and an item that wraps has one
            // entry per piece. Once the first linked item is found, entries of later links are
            // skipped.
            if (!item->mLinkTarget || (first && item != first))
                continue;
            first = item;
            out.push_back(canvas.mRenderedAreas[i]);
        }
        return out;
    }

    // Reads the canvas's own surface, so pixel checks work without showing the widget.
    QColor Pixel(int x, int y) const { return canvas.Surface().pixelColor(x, y); }

    // Declared before the canvas so that the scripted services are in place when it is built and
    // outlast it.
    fw::ScopedScriptedUi ui;
    qmCanvas canvas;
    QList<int> heights;
    QStringList clicked;
    int moves = 0;
};

QPoint Centre(const qmRect& r) {
    return QPoint(r.left + r.width / 2, r.top + r.height / 2);
}

} // namespace

TEST_F(CanvasTest, ClickOnALinkReportsItsTarget) {
    // QTest::mouseClick sends events through the widget, so the window is shown and exposed first.
    // The other tests call the handlers directly and skip this.
    canvas.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
    Show("<a href=\"page2.html\">Go there</a> plain");
    auto areas = LinkAreas();
    ASSERT_EQ(areas.size(), 1u);
    QTest::mouseClick(&canvas, Qt::LeftButton, {}, Centre(areas[0]));
    EXPECT_EQ(clicked, QStringList{"page2.html"});
    EXPECT_EQ(canvas.mTrackedItem, nullptr);
}

TEST_F(CanvasTest, HoverNotesTheLinkUnderThePointer) {
    Show("<a href=\"mailto:help@example.org\">Mail</a> plain text");
    auto areas = LinkAreas();
    ASSERT_FALSE(areas.empty());
    const QPoint at = Centre(areas[0]);
    canvas.MouseMoved(at.x(), at.y());
    EXPECT_EQ(canvas.mLinkSource, "mailto:help@example.org");
    // A point near the bottom right corner, clear of the text; leaving the link resets the source
    // to "nil". Both moves are signalled, on a link or not.
    canvas.MouseMoved(295, 95);
    EXPECT_EQ(canvas.mLinkSource, "nil");
    EXPECT_EQ(moves, 2);
}

TEST_F(CanvasTest, DragOffTheLinkCancelsTheClickAndErasesTheFrame) {
    Show("<a href=\"x.html\">Link</a>");
    const qmRect area = LinkAreas().at(0);
    const QPoint at = Centre(area);
    ASSERT_TRUE(canvas.MouseDown(at.x(), at.y()));
    // The frame lies just outside the area: one column left of it and, since Bottom() is
    // exclusive, on the first row below it. This pixel is the frame's lower left corner.
    EXPECT_EQ(Pixel(area.left - 1, area.Bottom()), QColor(200, 200, 255));
    EXPECT_TRUE(canvas.mTrackGood);
    canvas.MouseDrag(290, 90);
    EXPECT_FALSE(canvas.mTrackGood);
    EXPECT_EQ(Pixel(area.left - 1, area.Bottom()), QColor(255, 255, 255));
    // Releasing off the link ends the press without a signal, which is why the second press below
    // leaves exactly one entry in clicked.
    canvas.MouseUp(290, 90);
    EXPECT_TRUE(clicked.isEmpty());
    // Back on the link before the release: the click goes through.
    ASSERT_TRUE(canvas.MouseDown(at.x(), at.y()));
    canvas.MouseDrag(290, 90);
    canvas.MouseDrag(at.x(), at.y());
    canvas.MouseUp(at.x(), at.y());
    EXPECT_EQ(clicked, QStringList{"x.html"});
}

TEST_F(CanvasTest, PressOnPlainTextIsDeclined) {
    Show("plain words only");
    EXPECT_FALSE(canvas.MouseDown(20, 8));
    EXPECT_EQ(canvas.mTrackedItem, nullptr);
}

TEST_F(CanvasTest, WrappedLinkIsFramedOnEveryLine) {
    // Too narrow for the three words on one line. The exact number of pieces depends on the font,
    // so the test asks only for two or more.
    canvas.resize(70, 100);
    Show("<a href=\"u\">alpha beta gamma</a>");
    auto areas = LinkAreas();
    ASSERT_GE(areas.size(), 2u);
    const QPoint at = Centre(areas.back());
    ASSERT_TRUE(canvas.MouseDown(at.x(), at.y()));
    // The press was on the last piece, yet the first piece is framed too: the frame belongs to the
    // item, not to the piece under the pointer.
    EXPECT_EQ(Pixel(areas[0].left - 1, areas[0].Bottom()), QColor(200, 200, 255));
    const QPoint first = Centre(areas[0]);
    canvas.MouseMoved(first.x(), first.y());
    EXPECT_EQ(canvas.mLinkSource, "u");
}

TEST_F(CanvasTest, RuleIsEngravedAcrossTheLine) {
    Show("<hr>");
    EXPECT_EQ(Pixel(100, 16), QColor(100, 100, 100));
    EXPECT_EQ(Pixel(100, 17), QColor(255, 255, 255));
    // The left end of the rule is grey on the lower row as well, closing the engraved edge.
    EXPECT_EQ(Pixel(5, 17), QColor(100, 100, 100));
    EXPECT_EQ(Pixel(100, 15), QColor(255, 255, 255));
    // The rule takes 32 pixels of height, and 5 of padding are added below the page.
    EXPECT_EQ(heights.last(), 32 + 5);
}

TEST_F(CanvasTest, MissingPictureFrameAndScrolling) {
    Show("<img src=\"nope.png\">");
    EXPECT_EQ(Pixel(0, 0), QColor(102, 102, 102));
    // The default box is 32 pixels square, but its outline covers 0 to 30, so the pixel at 31
    // keeps the background colour.
    EXPECT_EQ(Pixel(30, 30), QColor(102, 102, 102));
    EXPECT_EQ(Pixel(15, 15), QColor(204, 204, 204));
    EXPECT_EQ(Pixel(31, 31), QColor(255, 255, 255));
    const int height = heights.last();
    canvas.SetScrollPosition(10);
    EXPECT_EQ(Pixel(15, 5), QColor(204, 204, 204));
    // Scrolled by 10, screen row 20 shows page row 30, the lower edge of the frame. Areas are kept
    // in screen coordinates, hence the top of -10, while the reported page height stays the same.
    EXPECT_EQ(Pixel(15, 20), QColor(102, 102, 102));
    EXPECT_EQ(canvas.mRenderedAreas.at(0).top, -10);
    EXPECT_EQ(heights.last(), height);
}

TEST_F(CanvasTest, BodyColourFillsTheBackground) {
    Show("<body bgcolor=\"#3366CC\">x</body>");
    EXPECT_EQ(Pixel(299, 99), QColor(51, 102, 204));
}

TEST_F(CanvasTest, NewPageShowsOnlyAfterUpdate) {
    canvas.SetHTML("<body bgcolor=\"#FF0000\">x");
    // Nothing has been drawn yet, so the surface still reads black; the red appears only with
    // Update.
    EXPECT_EQ(Pixel(150, 50), QColor(0, 0, 0));
    canvas.Update();
    EXPECT_EQ(Pixel(150, 50), QColor(255, 0, 0));
}

TEST_F(CanvasTest, LinkedPictureIsClickable) {
    Show("<a href=\"pic.html\"><img></a>");
    // The picture has no source and falls back to the empty box at the page's corner, which must
    // still carry the link.
    ASSERT_TRUE(canvas.MouseDown(15, 15));
    canvas.MouseUp(15, 15);
    EXPECT_EQ(clicked, QStringList{"pic.html"});
}

TEST_F(CanvasTest, ImageModeShrinksThePictureToFit) {
    canvas.resize(400, 300);
    QImage pic(800, 400, QImage::Format_RGB32);
    pic.fill(Qt::red);
    canvas.SetImage(pic);
    canvas.Update();
    // 800 by 400 scaled to a width of 400 gives 200 rows. No padding is added in this mode, unlike
    // the 5 pixels under an HTML page.
    EXPECT_EQ(heights.last(), 200);
    EXPECT_EQ(Pixel(399, 199), QColor(255, 0, 0));
    EXPECT_EQ(Pixel(10, 250), QColor(255, 255, 255));
    EXPECT_EQ(canvas.FindPageItem(10, 10), nullptr);

    canvas.SetImage(QImage());
    canvas.Update();
    EXPECT_EQ(Pixel(10, 10), QColor(255, 255, 255));
}

TEST_F(CanvasTest, UnreadablePictureBeepsAndTells) {
    QTemporaryDir dir;
    QFile f(dir.path() + "/bad.png");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("text");
    // Closing flushes the text to disk before the canvas tries to read the file.
    f.close();
    // Must be set before Show, because the picture's relative path is looked up in this folder.
    canvas.mHelpFolder = dir.path();
    Show("<img src=\"bad.png\">");
    ASSERT_GE(ui->requests().size(), 2);
    EXPECT_EQ(ui->requests().at(0).kind, "Beep");
    EXPECT_EQ(ui->lastMessage(), "QuickTime is required to view this file.");
}

TEST_F(CanvasTest, EmptyPageStillReportsItsHeight) {
    // Drops heights reported earlier, so the value checked must come from this page: no content,
    // only the 5 pixels of padding.
    heights.clear();
    Show("");
    EXPECT_EQ(heights.last(), 5);
}
