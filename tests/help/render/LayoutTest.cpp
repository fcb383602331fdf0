/*
 * Checks line breaking, alignment, floats and drawing positions with fake graphics, so that
 * expected pixels can be worked out by hand: 6 per character, 16 per line, 5 of padding. Tests
 * build items directly or through ParsePage, render them, then read the areas recorded by the
 * renderer or the operations recorded by the graphics. Lines are gathered on the scratch context
 * and drawn on the one passed to Render, so both are fakes with the same measures.
 */
#include "FakeGraphics.h"
#include "ParserTestSupport.h"
#include "RecordingRenderer.h"
#include "help/render/qmItemAlign.h"
#include "help/render/qmItemBreak.h"
#include "help/render/qmItemImage.h"
#include "help/render/qmItemSeparator.h"
#include "help/render/qmItemText.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<qmItemText> TextRun(const QString& s) {
    return std::make_shared<qmItemText>(s);
}

// An inline box takes its place in the line like a word. One that is not inline floats, to the
// left with align 0 and to the right with align 1.
std::shared_ptr<qmItemImage> Box(int w, int h, bool inlineBox, int align = 0) {
    auto b = std::make_shared<qmItemImage>(w, h);
    b->mInline = inlineBox;
    b->mAlign = align;
    return b;
}

// Matches by pointer and keeps drawing order; a run that wraps gives one area per piece.
std::vector<qmRect> AreasOf(const RecordingRenderer& r, const qmHTMLItem* item) {
    std::vector<qmRect> out;
    for (const auto& p : r.pieces)
        if (p.item == item)
            out.push_back(p.area);
    return out;
}

class LayoutTest : public ::testing::Test {
protected:
    ScopedFakeScratch scratch;
    FakeGraphics g;
};

} // namespace

TEST(qmRectTest, EdgesAndContains) {
    qmRect r{10, 20, 30, 40};
    EXPECT_EQ(r.Right(), 40);
    EXPECT_EQ(r.Bottom(), 60);
    EXPECT_TRUE(r.Contains(10, 20));
    EXPECT_TRUE(r.Contains(39, 59));
    // Right and bottom edges are exclusive: 10 + 30 = 40 is already outside while 39 is inside. A
    // rectangle without width therefore contains nothing.
    EXPECT_FALSE(r.Contains(40, 30));
    EXPECT_FALSE(r.Contains(15, 60));
    EXPECT_FALSE((qmRect{0, 0, 0, 10}).Contains(0, 0));
}

TEST(qmHTMLItemTest, WidthThatFitsAndReset) {
    qmHTMLItem item;
    EXPECT_EQ(item.WidthThatFits(100), 100);
    // A plain item takes the room it is offered, up to 512; a negative room comes back unchanged.
    EXPECT_EQ(item.WidthThatFits(600), 512);
    EXPECT_EQ(item.WidthThatFits(-5), -5);
    item.mDone = true;
    item.Reset();
    EXPECT_FALSE(item.mDone);
}

TEST_F(LayoutTest, EmptyListLeavesCursor) {
    qmRenderer r(300);
    r.mCursorY = 40;
    r.Render(g, {});
    EXPECT_EQ(r.mCursorY, 40);
    EXPECT_EQ(r.Bottom(), 45);
}

TEST_F(LayoutTest, BreakSizeSetsTheGapBetweenLines) {
    for (int size : {0, 12}) {
        RecordingRenderer r(600);
        auto a = TextRun("abc"), b = TextRun("def");
        r.Render(g, {a, std::make_shared<qmItemBreak>(size), b});
        ASSERT_EQ(AreasOf(r, b.get()).size(), 1u);
        EXPECT_EQ(AreasOf(r, a.get())[0].top, 0);
        // The second line starts below the 16-pixel text line plus the break's own size, so at 16
        // or at 28.
        EXPECT_EQ(AreasOf(r, b.get())[0].top, 16 + size) << size;
    }
}

TEST_F(LayoutTest, AlignmentItemSplitsTheLineAndAlignsTheNext) {
    RecordingRenderer r(100);
    auto a = Box(40, 10, true), b = Box(40, 10, true);
    r.Render(g, {a, std::make_shared<qmItemAlign>(1), b});
    EXPECT_EQ(AreasOf(r, a.get())[0].top, 0);
    // The alignment line adds no height; centring shifts by (room - used - padding) / 2.
    EXPECT_EQ(AreasOf(r, b.get())[0].top, 10);
    EXPECT_EQ(AreasOf(r, b.get())[0].left, (100 - 40 - 5) / 2);
    // The alignment stays on the renderer after the item has been handled and applies to the lines
    // that follow.
    EXPECT_EQ(r.mAlignment, 1);
}

TEST_F(LayoutTest, AlignmentShiftsOfALine) {
    struct Case {
        // The centred box starts at (100 - 40 - 5) / 2 = 27, rounded down. The right-aligned one
        // starts at 50 and so ends 10 pixels short of the page's edge.
        int alignment, expectedLeft;
    } cases[] = {{0, 0}, {1, 27}, {2, 50}};
    for (const Case& c : cases) {
        RecordingRenderer r(100);
        auto box = Box(40, 10, true);
        r.mAlignment = c.alignment;
        r.Render(g, {box});
        EXPECT_EQ(AreasOf(r, box.get())[0].left, c.expectedLeft) << c.alignment;
    }
}

TEST_F(LayoutTest, SeparatorRuleByAlignment) {
    struct Case {
        int alignment, x0, x1;
    } cases[] = {{0, 5, 590}, {2, 0, 585}, {1, 0, 590}};
    for (const Case& c : cases) {
        // Operations pile up in a fake, so each case needs its own for the fixed indexes below to
        // point at its lines.
        FakeGraphics fg;
        auto sep = std::make_shared<qmItemSeparator>();
        auto after = TextRun("x");
        RecordingRenderer rr(600);
        rr.mAlignment = c.alignment;
        rr.Render(fg, {sep, after});
        auto lines = fg.Of("line");
        ASSERT_GE(lines.size(), 4u);
        // The grey upper row is drawn third.
        EXPECT_EQ(lines[2].a, c.x0) << c.alignment;
        EXPECT_EQ(lines[2].c, c.x1) << c.alignment;
        EXPECT_EQ(lines[2].b, 16);
        EXPECT_EQ(lines[2].color, QColor(100, 100, 100));
        EXPECT_EQ(lines[0].b, 17);
        EXPECT_EQ(lines[0].color, QColor(255, 255, 255));
        EXPECT_EQ(AreasOf(rr, after.get())[0].top, 32);
        EXPECT_TRUE(sep->mDone);
    }
}

TEST_F(LayoutTest, LeftFloatNarrowsTheLinesBesideIt) {
    RecordingRenderer r(500);
    auto pic = Box(40, 30, false, 0);
    auto text = TextRun("abc");
    auto sep = std::make_shared<qmItemSeparator>();
    r.Render(g, {pic, text});
    EXPECT_EQ(AreasOf(r, pic.get())[0].left, 5);
    // The float covers 5 to 45 and keeps 5 pixels of distance, so the text starts at 50.
    EXPECT_EQ(AreasOf(r, text.get())[0].left, 50);
    // The float's 30 pixels outlast the 16 of the text line and set the page's end: 30 + 5.
    EXPECT_EQ(r.Bottom(), 35);

    FakeGraphics fg;
    RecordingRenderer r2(500);
    r2.Render(fg, {Box(100, 60, false, 0), sep});
    // The rule also starts beside the float: 5 + 100 + 5.
    EXPECT_EQ(fg.Of("line")[2].a, 110);
}

TEST_F(LayoutTest, RightFloatSitsOnTheRightEdge) {
    RecordingRenderer r(500);
    auto pic = Box(40, 30, false, 1);
    r.Render(g, {pic});
    // Flush with the page's edge, 500 - 40, with no padding on that side.
    EXPECT_EQ(AreasOf(r, pic.get())[0].left, 460);
}

TEST_F(LayoutTest, SecondLeftFloatStartsBesideTheFirst) {
    RecordingRenderer r(500);
    auto a = Box(40, 30, false), b = Box(20, 30, false);
    r.Render(g, {a, b});
    EXPECT_EQ(AreasOf(r, b.get())[0].left, 50);
    // A second layout places the floats again, once each.
    r.pieces.clear();
    r.mCursorY = 0;
    r.Render(g, {a, b});
    // Floats of the first layout must be forgotten; otherwise there would be four here and the
    // second float would be pushed further right.
    EXPECT_EQ(r.mLeftRects.size(), 2u);
    EXPECT_EQ(AreasOf(r, b.get())[0].left, 50);
}

TEST_F(LayoutTest, InlineBoxTakesCursorAndLineHeight) {
    RecordingRenderer r(500);
    auto pic = Box(40, 30, true);
    auto text = TextRun("x");
    r.mCursorX = 5;
    r.Render(g, {pic, text, std::make_shared<qmItemBreak>(0), TextRun("y")});
    EXPECT_EQ(AreasOf(r, pic.get())[0].left, 5);
    // Text follows an inline box directly, 5 + 40, without the gap a float keeps.
    EXPECT_EQ(AreasOf(r, text.get())[0].left, 45);
    // The first line is as tall as its tallest item, the 30-pixel box; the second is plain text of
    // 16.
    EXPECT_EQ(r.Bottom(), 30 + 16 + 5);
}

TEST_F(LayoutTest, MissingPictureDrawsTheEmptyFrame) {
    RecordingRenderer r(500);
    FakeGraphics fg;
    r.Render(fg, {Box(32, 32, true)});
    auto rects = fg.Of("rect");
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].c, 31);
    EXPECT_EQ(rects[0].color, QColor(102, 102, 102));
    auto fills = fg.Of("fill");
    ASSERT_EQ(fills.size(), 1u);
    // The fill starts inside the outline and is 29 wide, leaving one pixel of frame on either
    // side.
    EXPECT_EQ(fills[0].a, 1);
    EXPECT_EQ(fills[0].c, 29);
}

TEST_F(LayoutTest, WrapCharsTable) {
    // A piece ends after a blank, and that blank counts in its width: in 40 pixels "abc " (24)
    // fits but "abc def " (48) does not, giving 4. In 20 pixels no word with its blank fits, so
    // characters are counted: 3 of them make 18. A text that is not empty gives at least 1 even
    // when nothing fits, so that a caller always moves forward.
    struct Case {
        const char* text;
        int width, expected;
    } cases[] = {{"abc def ghi", 66, 11},
                 {"abc def ghi", 65, 8},
                 {"abc def ghi", 40, 4},
                 {"abc def ghi", 20, 3},
                 {"abcdefghij", 40, 6},
                 {"abc def", 5, 1},
                 {"", 0, 0},
                 {"", 30, 0}};
    qmItemText t("x");
    for (const Case& c : cases)
        EXPECT_EQ(t.WrapChars(g, QString::fromUtf8(c.text), c.width), c.expected) << c.text << " " << c.width;
}

// Characters of different widths, so that a line's end depends on which characters it holds.
class UnevenGraphics : public FakeGraphics {
public:
    qint64 measured = 0; // characters measured in all
    int StringWidth(const QString& s) override {
        // Counts characters on each call, so measuring the same text again shows up in the total.
        measured += s.size();
        int w = 0;
        for (QChar c : s)
            w += c == u'm' ? 11 : c == u'i' ? 3 : c == QChar(0x14) ? 0 : 6;
        return w;
    }
};

TEST_F(LayoutTest, WrapCharsFindsTheLongestPieceThatFits) {
    // The rule, one word (or, when no word fits, one character) more at a time.
    const auto oneByOne = [](qmGraphics& g, const QString& s, int width) {
        // A text that fits whole is taken whole, even if it does not end in a blank.
        if (g.StringWidth(s) <= width)
            return int(s.size());
        int p = 0;
        // k is the position after the next blank. When there is none, indexOf gives -1, k becomes
        // 0 and the loop ends. With "mim imimim", "mim " is 25 + 6 = 31 wide, so a width of 31
        // gives 4.
        for (int k = int(s.indexOf(u' ')) + 1; k > 0 && g.StringWidth(s.left(k)) <= width;
             k = int(s.indexOf(u' ', k)) + 1)
            p = k;
        if (p > 0)
            return p;
        // Starts at one character without measuring it, the least a line may take. For "mim
        // imimim" at width 30 this finds 3, since the blank would make it 31.
        for (p = 1; p + 1 <= s.size() && g.StringWidth(s.left(p + 1)) <= width;)
            ++p;
        return std::min(p, int(s.size()));
    };
    UnevenGraphics uneven;
    qmItemText t("x");
    // Covers words of mixed widths, a text without blanks, leading and doubled blanks, and a lone
    // blank.
    for (const QString& text : {QStringLiteral("mim imimim m iii mmmm i mi im mmmmmmmmmm i"),
                                QStringLiteral("mmmiiimmm"), QStringLiteral("  two  spaces  "), QStringLiteral(" ")})
        for (int width = 0; width <= 260; ++width)
            EXPECT_EQ(t.WrapChars(uneven, text, width), oneByOne(uneven, text, width))
                << qPrintable(text) << " " << width;
}

TEST_F(LayoutTest, ALongTextInANarrowColumnMeasuresInAboutLinearTime) {
    // Measuring the rest of the text on every line, as wrapping once did, took some 10^8 characters.
    const auto repeated = [](const QString& piece, int times) {
        QString text;
        for (int i = 0; i < times; ++i)
            text += piece;
        return text;
    };
    struct Case {
        const char* what;
        QString text;
        int pageWidth;
        int alignment = 0;
    } cases[] = {
        // 4,000 words, three characters to a line.
        {"words in a narrow column", repeated(QStringLiteral("word "), 4000), 25},
        // A cell narrower than its padding, and characters without a width between the letters.
        {"a column with no room", repeated(QStringLiteral("a") + QString(5, QChar(0x14)), 6000), 3},
        // A centred line asks how much of the rest fits.
        {"a centred paragraph", repeated(QStringLiteral("word "), 4000), 200, 1},
    };
    for (const Case& c : cases) {
        UnevenGraphics uneven;
        // What is measured while lines are gathered counts as well.
        auto gathering = std::make_unique<UnevenGraphics>();
        // Kept because the context is about to be handed over, and its count is needed after
        // rendering.
        UnevenGraphics* onScratch = gathering.get();
        auto previous = qmScratchGraphics::Install(std::move(gathering));
        RecordingRenderer r(c.pageWidth);
        r.mAlignment = c.alignment;
        auto run = TextRun(c.text);
        r.Render(uneven, {run});
        // Without this a layout that stopped early would pass the limit below simply by measuring
        // little.
        EXPECT_TRUE(run->mDone) << c.what;
        // For 20,000 characters the limit is 4 million measured; a method that measures the whole
        // rest on each line goes far beyond it. The count on the scratch context must be read
        // before the next statement, which destroys that context.
        EXPECT_LT(uneven.measured + onScratch->measured, 200 * c.text.size()) << c.what;
        qmScratchGraphics::Install(std::move(previous));
    }
}

TEST_F(LayoutTest, RunWrapsIntoPieces) {
    RecordingRenderer r(25); // a 20-pixel box after the padding of 5
    auto run = TextRun("abc def ghi");
    r.Render(g, {run});
    QStringList drawn;
    for (const auto& op : g.Of("text"))
        drawn << op.text;
    // "abc " needs 24 pixels and has only 20, so the break falls after "abc" (18). The rest then
    // begins with a blank, which fits as a word by itself and takes a line of its own, and the
    // same happens again after "def".
    EXPECT_EQ(drawn, (QStringList{"abc", " ", "def", " ", "ghi"}));
    auto areas = AreasOf(r, run.get());
    ASSERT_EQ(areas.size(), 5u);
    // The recorded area is as wide as the room of the line, not the 18 pixels of "ghi".
    EXPECT_EQ(areas.back().width, 20);
    EXPECT_EQ(areas[1].top, 16);
    EXPECT_TRUE(run->mDone);
}

TEST_F(LayoutTest, RunThatFitsEndsAtItsText) {
    qmRenderer r(300);
    auto run = TextRun(QString(25, u'x')); // 150 pixels
    // The item is rendered without going through the renderer's Render, so the test resets it and
    // sets the cursor and line height itself.
    run->Reset();
    r.mCursorX = 100;
    r.mLineHeight = 16;
    run->Render(g, r);
    // The cursor stops at the end of the text, 100 + 150, and not at the right margin.
    EXPECT_EQ(r.mCursorX, 250);
    EXPECT_TRUE(run->mDone);
}

TEST_F(LayoutTest, BaselineSitsOnTheDescent) {
    RecordingRenderer r(300);
    FakeGraphics fg;
    fg.height = 14;
    fg.ascent = 11;
    r.Render(fg, {Box(10, 20, true), TextRun("x")});
    EXPECT_EQ(fg.Of("text")[0].b, 20 - (14 - 11));
}

TEST_F(LayoutTest, TextMeasures) {
    auto hello = TextRun("Hello world");
    EXPECT_EQ(hello->MinWidth(), 42);
    auto hi = TextRun("Hi");
    hi->textSize = 9;
    EXPECT_EQ(hi->MinWidth(), 16);
    auto abc = TextRun("abc def ghi");
    abc->Reset();
    EXPECT_EQ(abc->WidthThatFits(40), 24);
    EXPECT_EQ(abc->WidthThatFits(20), 18);
    // Asking for a width uses up no text: after two questions all 11 characters, 66 pixels, are
    // still to be drawn and the position is still at the start.
    EXPECT_EQ(abc->mRenderWidthLeft, 66);
    EXPECT_EQ(abc->mRenderTextPos, 1);
}

TEST_F(LayoutTest, RunDecodesTheLastEntities) {
    // A decoded character may complete a named entity but not another numeric one: "&#38;amp;"
    // ends as "&", while "&#38;#60;" stops at "&#60;". The result of a name is not decoded again,
    // so "&amp;lt;" stays "&lt;". Upper and lower case make no difference in names.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"&amp;lt;", "&lt;"},  {"&lt;b&gt;", "<b>"},   {"a&nbsp;b", "a b"},
                 {"&NBSP;&Amp;", " &"}, {"&#38;#60;", "&#60;"}, {"&#38;amp;", "&"}};
    for (const Case& c : cases)
        EXPECT_EQ(TextRun(QString::fromUtf8(c.in))->mText, QString::fromUtf8(c.out)) << c.in;
    auto plain = TextRun("x");
    EXPECT_EQ(plain->textFont, "System");
    EXPECT_EQ(plain->textSize, 12);
}

TEST_F(LayoutTest, RunInARoomNarrowerThanThePaddingStillFinishes) {
    // The padding leaves less than no room here. The layout still ends because each line takes at
    // least one character.
    qmRenderer r(0);
    auto run = TextRun("ab");
    r.Render(g, {run});
    EXPECT_TRUE(run->mDone);
}

TEST_F(LayoutTest, CancelEndsTheLayoutAfterTheLine) {
    RecordingRenderer r(300);
    int asked = 0;
    // True only for the first question, so a renderer that asked and carried on would reach the
    // second line and fail the test.
    r.mCancelCheck = [&] { return ++asked == 1; };
    auto a = TextRun("a"), b = TextRun("b");
    r.Render(g, {a, std::make_shared<qmItemBreak>(0), b});
    EXPECT_TRUE(a->mDone);
    EXPECT_FALSE(b->mDone);
}

namespace {
// The lines a person reads: the drawn texts in drawing order, "|" between lines, a blank for each
// blank's width of room between two of them (or before a line's first, after the padding of 5),
// and "^n" for n pixels of room that are no blank.
QString ShownLines(const FakeGraphics& g) {
    QString out;
    int y = 0, end = 0;
    bool first = true;
    for (const FakeGraphics::Op& op : g.Of("text")) {
        // A change of baseline marks a new line; the first text opens one without a separator.
        if (first || op.b != y) {
            if (!first)
                out += u'|';
            y = op.b;
            end = 5;
            first = false;
        }
        const int gap = op.a - end;
        // Room of 8 pixels becomes one blank and "^2". A negative gap adds no blanks, but an
        // overlap of 3 pixels still shows as "^-3".
        out += QString(std::max(gap, 0) / g.charWidth, u' ');
        if (gap % g.charWidth != 0)
            out += QStringLiteral("^%1").arg(gap % g.charWidth);
        out += op.text;
        end = op.a + int(op.text.size()) * g.charWidth;
    }
    return out;
}
} // namespace

TEST_F(LayoutTest, RunsKeepTheSpacingOfTheirSource) {
    // Blanks at the edge of a run must survive between words, appear once, and vanish at the start
    // of a line. In the case with 45 pixels of room "one two" takes 42 and would fit, but the
    // comma brings it to 48, so "two," moves down as one. With 30 pixels "onetwo," needs 42 and
    // has no blank, so it breaks between the runs.
    struct Case {
        const char* markup;
        const char* shown;
        int pageWidth;
    } cases[] = {
        {"A tree of <b>tasks</b>, up to six.", "A tree of tasks, up to six.", 400},
        {"five standard <b>reports</b>.", "five standard reports.", 400},
        {"name in the <a href=\"p.html\">preferences</a>, then", "name in the preferences, then", 400},
        {"un<b>bold</b>ed", "unbolded", 400},
        {"<b>one</b> <i>two</i>", "one two", 400},
        {"one<b> two </b>three", "one two three", 400},
        {"<b>one</b><i> </i><u>two</u>", "one two", 400},
        {"first<br> second <b>third</b>", "first|second third", 400},
        {"<p> Para <b>bold</b></p> <p> next</p>", "Para bold|next", 400},
        // 30 pixels of room: the bold word does not fit after the first and starts the next line.
        {"aaaa <b>bbbb</b>", "aaaa|bbbb", 35},
        {"aa <b>bb</b>", "aa bb", 35}, // ends exactly at the right margin
        // 45 pixels of room: the comma cannot start a line, so its word goes down with it.
        {"<b>one</b> <b>two</b>, <b>three</b>", "one|two,|three", 50},
        // Joined runs wider than a line still break where they must.
        {"<b>one</b><i>two</i>,", "one|two,", 35},
    };
    for (const Case& c : cases) {
        // A new fake for each case, since ShownLines reads all the text recorded so far.
        FakeGraphics fg;
        RecordingRenderer r(c.pageWidth);
        r.Render(fg, ParsePage(QString::fromUtf8(c.markup)));
        EXPECT_EQ(ShownLines(fg), QString::fromUtf8(c.shown)) << c.markup;
    }
}
