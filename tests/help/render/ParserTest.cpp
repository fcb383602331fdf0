/*
 * Runs markup through the parser and checks the resulting page items, mostly as lines of text made
 * by the shared describing helper. The snippet table covers the markup rules, while the single
 * tests go below it to tag reading, the 1-based search helpers, source positions and link sharing.
 * The last tests also lay the items out, with very deep nesting and with a page cut at arbitrary
 * places. Tests that depend on fonts set the static family list first and reset it at the end.
 */
#include "FakeGraphics.h"
#include "ParserTestSupport.h"
#include "RecordingRenderer.h"
#include "help/render/qmPageText.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// The expected lines use the format of Describe, in page order, so an item too many or too few
// fails the case as well.
struct SnippetCase {
    const char* markup;
    QStringList expected;
};

class ParserSnippetTest : public ::testing::TestWithParam<SnippetCase> {
protected:
    // Only these three families count as installed, which is why Geneva or Missing in a snippet
    // ends up as System.
    void SetUp() override { qmPageText::SetInstalledFamilies(QStringList{"Body", "Courier New", "Arial"}); }
    // The list is static and would otherwise carry over into tests that run later.
    void TearDown() override { qmPageText::SetInstalledFamilies(std::nullopt); }
};

// Must stay above kSnippets: the list rows join it into their strings while that array is being
// initialised.
const QString kBullet = QString(QChar(0x2022));

// A run shows s0 until something sets a size. Closing a heading or a font tag, or entering a table
// cell, gives s12, the mSizeNormal of ParsePage; so the same text can read s0 alone and s12 inside
// a cell.
SnippetCase kSnippets[] = {
    {"", {}},
    {"   ", {}},
    {"  Hello   world  ", {"text 'Hello  world' s0"}},
    {"a<b>b</b> c", {"text 'a' s0", "text 'b' s0 b", "text 'c' s0"}},
    {"x<y", {"text 'x' s0", "text 'y' s0"}},
    {"x<y z>w", {"text 'x' s0", "text 'w' s0"}},
    {"<!-- note -->after", {"text 'after' s0"}},
    {"<p>Hi", {"break 12", "text 'Hi' s0"}},
    {"<br>Hi", {"break 0", "text 'Hi' s0"}},
    {"<BR/><br /><br>", {"break 0", "break 12", "break 12"}},
    {"<hr><br>", {"rule", "break 12"}},
    {"<br><p>", {"break 0"}},
    {"<a href=\"x.html\">link</a> after", {"text 'link' s0 u c=#0000cc link=x.html", "text 'after' s0"}},
    {"<A HREF=x.html>l</A>", {"text 'l' s0 u c=#0000cc link=x.html"}},
    {"<a>t</a>", {"text 't' s0 u c=#0000cc link="}},
    {"<b>x<strong>y</strong>z</b>", {"text 'x' s0 b", "text 'y' s0 b", "text 'z' s0"}},
    {"<h2>T<small>s</small>u</h2>v",
     {"break 12", "text 'T' s18 b", "text 's' s10 b", "text 'u' s12 b", "align 0", "break 12", "text 'v' s12"}},
    {"<h1 align=\"center\">Title</h1><p>Sentence.</p>",
     {"break 12", "align 1", "text 'Title' s24 b", "align 0", "break 12", "text 'Sentence.' s12", "align 0",
      "break 12"}},
    {"<p align=\"right\">r</p>", {"break 12", "align 2", "text 'r' s0", "align 0", "break 12"}},
    {"<div align=\"RIGHT\">x</div>", {"align 2", "text 'x' s0", "align 0"}},
    {"<div align=\"middle\">x", {"text 'x' s0"}},
    {"<div align=right>a</div><div>b</div>c",
     {"align 2", "text 'a' s0", "align 0", "text 'b' s0", "align 2", "text 'c' s0"}},
    {"<center>c</center>", {"align 1", "text 'c' s0", "align 0"}},
    {"<head><title>x</title></head>body", {"text 'body' s0"}},
    {"<head>hidden", {}},
    {"<i>i</i><u>u</u><em>e</em>", {"text 'i' s0 i", "text 'u' s0 u", "text 'e' s0 i"}},
    {"<font size=\"+2\" color=\"ff0000\">r</font>n", {"text 'r' s2 c=#ff0000", "text 'n' s12"}},
    {"<big>b</big><font size=\"5\">f</font><font size=\"2\">t</font>",
     {"text 'b' s14", "text 'f' s20", "text 't' s11"}},
    {"<font face=\"Geneva,Arial\">a</font>b", {"text 'a' s0 f=Arial", "text 'b' s12"}},
    {"<font face=\"Geneva, Arial\">a", {"text 'a' s0 f=System"}},
    {"<font face=\"Missing\">a", {"text 'a' s0 f=System"}},
    {"<font face=\"Arial\"><code>c</code>d</font>e",
     {"text 'c' s0 f=Courier New", "text 'd' s0 f=Arial", "text 'e' s12 f=Arial"}},
    {"<body text=\"#A0B1C2\" link=\"#112233\">t<a href=u>l</a>",
     {"text 't' s0 c=#a0b1c2", "text 'l' s0 u c=#112233 link=u"}},
    {"<img>", {"image 32x32 inline '(image)'"}},
    {"<img alttext=alt align=\"LEFT\" width=\"80\">", {"image 80x32 left 'alt'"}},
    {"<IMAGE src=\"missing.png\" align=right height=10>", {"image 32x10 right 'missing.png'"}},
    {"<img src=a.png align=center width=50%>", {"image 50x32 inline 'a.png'"}},
    {"<table><tr><td>a</td><td width=\"50%\" bgcolor=\"#FFCC00\">b</td></tr></table>",
     {"table 1 100% 0 0 1x2", "  cell 0,0 w=0 a=0 bg=#ffffff", "    text 'a' s12", "  cell 0,1 w=50% a=0 bg=#ffcc00",
      "    text 'b' s12"}},
    {"<table border=0 width=300><tr><th>h</th><th align=left>l</th>",
     {"table 0 300 0 0 1x2", "  cell 0,0 w=0 a=1 bg=#ffffff", "    text 'h' s12 b", "  cell 0,1 w=0 a=0 bg=#ffffff",
      "    text 'l' s12 b"}},
    {"<td>orphan</td>text", {"text 'text' s0"}},
    {"<table><td>early</td><tr><td>a</td></table>",
     {"table 1 100% 0 0 1x1", "  cell 0,0 w=0 a=0 bg=#ffffff", "    text 'a' s12"}},
    {"<a href=x><table><tr><td>c</td></tr></table></a>",
     {"table 1 100% 0 0 1x1", "  cell 0,0 w=0 a=0 bg=#ffffff", "    text 'c' s12"}},
    {"<table><tr><td><table><tr><td>in</td></tr></table></td><td>next</td></tr></table>",
     {"table 1 100% 0 0 1x2", "  cell 0,0 w=0 a=0 bg=#ffffff", "    table 1 100% 0 0 1x1",
      "      cell 0,0 w=0 a=0 bg=#ffffff", "        text 'in' s12", "  cell 0,1 w=0 a=0 bg=#ffffff",
      "    text 'next' s12"}},
    {"<td/>x", {"text 'x' s0"}},
    {"<UL type=disc><li>one</li><LI value=3>two</LI></UL>",
     {"table 0 100% 2 0 2x2", "  cell 0,0 w=15 a=0 bg=#ffffff", "    text '" + kBullet + "' s12",
      "  cell 0,1 w=0 a=0 bg=#ffffff", "    text 'one' s12", "  cell 1,0 w=15 a=0 bg=#ffffff",
      "    text '" + kBullet + "' s12", "  cell 1,1 w=0 a=0 bg=#ffffff", "    text 'two' s12"}},
    {"<blockquote>q</blockquote>",
     {"table 0 100% 2 0 1x2", "  cell 0,0 w=15 a=0 bg=#ffffff", "  cell 0,1 w=0 a=0 bg=#ffffff", "    text 'q' s12"}},
    {"</ul>x", {"text 'x' s0"}},
};

} // namespace

TEST_P(ParserSnippetTest, GivesItems) {
    const SnippetCase& c = GetParam();
    EXPECT_EQ(DescribePage(QString::fromUtf8(c.markup)), c.expected) << c.markup;
}

// Test names carry the row's index, so a row inserted in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Markup, ParserSnippetTest, ::testing::ValuesIn(kSnippets));

// A space ends a value even between quotes: the href "x y" gives x, and the rest becomes an
// attribute of its own named y with the closing quote. Names are lowered, and of two equal names
// the later value wins.
TEST(qmParserTest, ParseTagReadsNameAndAttributes) {
    struct Case {
        const char* tag;
        const char* name;
        std::vector<std::pair<const char*, const char*>> attrs;
    } cases[] = {
        {"<br/>", "br", {}},
        {"<td />", "td", {{"/", ""}}},
        {"</a>", "/a", {}},
        {"<", "", {}},
        {"<a HREF=\"x y\">", "a", {{"href", "x"}, {"y\"", ""}}},
        {"<x a=1 a=2 flag>", "x", {{"a", "2"}, {"flag", ""}}},
        {"<p align = \"left\">", "p", {{"align", ""}}},
        {"<img src='a.png'>", "img", {{"src", "'a.png'"}}},
        {"<img src=\"\">", "img", {{"src", ""}}},
    };
    qmParser p;
    for (const Case& c : cases) {
        qmTagAttributes attrs;
        p.ParseTag(c.tag, attrs);
        EXPECT_EQ(attrs.Value("<>"), QString(c.name)) << c.tag;
        // The tag's own name is stored as an entry under the key "<>", so a tag without attributes
        // still counts 1.
        EXPECT_EQ(attrs.Count(), int(c.attrs.size()) + 1) << c.tag;
        // The second argument tells an attribute that is present but empty, such as flag, from one
        // that was not stored.
        for (const auto& [k, v] : c.attrs)
            EXPECT_EQ(attrs.Value(k, "<missing>"), QString(v)) << c.tag << " " << k;
    }
}

// Positions count from 1, and 0 means not found. In "ab=c d>" the search from 1 stops at the
// equals sign, 3, and the search from 4 stops at the space, 5.
TEST(qmParserTest, SearchHelpers) {
    qmParser p;
    EXPECT_EQ(p.FindCharInSet(1, "ab=c d>", " =>"), 3);
    EXPECT_EQ(p.FindCharInSet(4, "ab=c d>", " =>"), 5);
    EXPECT_EQ(p.FindCharInSet(1, "abc", " =>"), 0);
    EXPECT_EQ(p.FindEither(1, "xx</td><td", "<td", "</td"), 3);
    EXPECT_EQ(p.FindEither(1, "xx<TD", "<td", "</td"), 3);
    EXPECT_EQ(p.FindEither(1, "xx", "<td", "</td"), 0);
    p.mSource = "<td a=1>x<td>y</td>z</td>rest";
    p.mCurPos = 1;
    // The inner cell's closing tag does not end the text, because nested opening tags are counted.
    EXPECT_EQ(p.FindEnclosedText(), "x<td>y</td>z");
    // The position moves only past the opening tag, whose 8 characters put the content at 9, so
    // the enclosed text is still ahead of the parser.
    EXPECT_EQ(p.mCurPos, 9);
}

// The attribute is set directly because ParseTag would cut the list at its first space; that is
// why the snippet with the same "Geneva, Arial" ends as System. Here one space after the comma is
// accepted, two are not, and a third name is not tried.
TEST(qmParserTest, FaceListTriesTheFirstTwoNames) {
    qmPageText::SetInstalledFamilies(QStringList{"Body", "Arial", "Helvetica"});
    struct Case {
        const char* face;
        const char* font;
    } cases[] = {{"Geneva, Arial", "Arial"},
                 {"Arial, Geneva", "Arial"},
                 {"Geneva,  Arial", "System"},
                 {"Geneva, Times, Arial", "System"},
                 {"arial", "arial"}};
    for (const Case& c : cases) {
        // HandleTagFont changes mTextFont, so each case needs a parser that starts from Body
        // again.
        qmParser p;
        p.mTextFont = "Body";
        qmTagAttributes attrs;
        attrs.Set("face", c.face);
        p.HandleTagFont(attrs);
        EXPECT_EQ(p.mTextFont, QString(c.font)) << c.face;
        // The tag changes the current font but must leave the page's body font alone.
        EXPECT_EQ(p.mBodyTextFont, "Body");
    }
    qmPageText::SetInstalledFamilies(std::nullopt);
}

// Positions are 1-based and cover the source, not the trimmed text. The second run starts at 10,
// right after the closing tag, and its length of 5 is two spaces, cd and one more space.
TEST(qmParserTest, SourcePositionsOfRuns) {
    auto items = ParsePage("<b>ab</b>  cd ");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->mSrcStart, 4);
    EXPECT_EQ(items[0]->mSrcLen, 2);
    EXPECT_EQ(items[1]->mSrcStart, 10);
    EXPECT_EQ(items[1]->mSrcLen, 5);
}

TEST(qmParserTest, ItemsOfOneLinkShareTheTarget) {
    auto items = ParsePage("<a href=p.html>one<b>two</b><img></a>three");
    ASSERT_EQ(items.size(), 4u);
    // These comparisons are of pointers: the two runs and the picture must hold the same target
    // object, not merely equal URLs.
    EXPECT_EQ(items[0]->mLinkTarget, items[1]->mLinkTarget);
    EXPECT_EQ(items[0]->mLinkTarget, items[2]->mLinkTarget);
    EXPECT_EQ(items[3]->mLinkTarget, nullptr);
}

// None of the 60 tables is closed, yet the parse has to return one top-level item and the layout
// has to finish.
TEST(qmParserTest, DeeplyNestedCellsStopAtTheDepthLimit) {
    QString markup;
    for (int i = 0; i < 60; ++i)
        markup += "<table><tr><td>";
    markup += "deep";
    auto items = ParsePage(markup);
    ASSERT_EQ(items.size(), 1u);
    ScopedFakeScratch scratch;
    FakeGraphics g;
    RecordingRenderer r(600);
    r.Render(g, items);
    EXPECT_TRUE(items[0]->mDone);
}

namespace {
const char* kRealPage =
    R"(<html><head><meta http-equiv="content-type" content="text/html; charset=ISO-8859-1"><title>Tasks</title></head> <body bgcolor="#FFFFF0" text="#000033" link="#0000CC"> <h1 align="center">Working with tasks</h1> <p>Each task carries one work paper. <b>Select</b> a task in the <i>task tree</i> to edit its work steps and results.</p> <img src="pictures/tree.png" align="left" width="120" height="90" alttext="Task tree"> <p>The tree numbers tasks as &quot;1&quot;, &quot;1.1&quot; and so on &mdash; up to six levels.</p> <ul><li>Add a task with <code>New Task</code>.</li><li>Delete it with the <font color="#CC0000" size="+1">Delete</font> button.<ul><li>Nested point</li></ul></li></ul> <blockquote>Only an <u>Administrator</u> may delete.</blockquote> <hr> <table border="1" cellpadding="3" width="90%"><tr><th width="30%">Column</th><th>Meaning</th></tr><tr><td>Ref</td><td bgcolor="#EEEEEE">The dotted reference, such as 1.2.3</td></tr><tr><td>Name</td><td align="right">The task's name</td></tr></table> <center><a href="002-Notes.html">Next: notes</a> | <a href="mailto:help@example.org">Mail us</a></center> <br><br> <small>&copy; The Ardvels team &amp; friends &lt;2026&gt;</small> </body></html>)";
} // namespace

// Cuts can fall inside a tag, a quoted value or an open table, and each piece must still parse and
// lay out at every width, 0 included.
TEST(qmParserTest, TruncationsOfARealPageParseAndLayOut) {
    ScopedFakeScratch scratch;
    // Entities are converted before cutting, so the cut positions count converted characters.
    const QString page = qmPageText::ConvertEntities(QString::fromUtf8(kRealPage));
    auto check = [&](const QString& text) {
        auto items = ParsePage(text);
        FakeGraphics g;
        // The same items are laid out three times, so a layout must also cope with what the
        // previous width left in them.
        for (int width : {0, 37, 400}) {
            RecordingRenderer r(width);
            r.Render(g, items);
            for (const auto& item : items) {
                if (dynamic_cast<qmItemTable*>(item.get())) {
                    EXPECT_TRUE(item->mDone);
                }
            }
        }
    };
    // The upper bound is inclusive, so both the empty text and the whole page are tried.
    for (int n = 0; n <= page.size(); ++n)
        check(page.left(n));
    // A fixed seed makes a failing slice come up again on the next run.
    QRandomGenerator rng(20261221);
    for (int k = 0; k < 200; ++k) {
        // Both ends belong to the slice: 5 and 9 give start 5 and length 5, and equal numbers
        // still give one character.
        const int a = rng.bounded(int(page.size())), b = rng.bounded(int(page.size()));
        check(page.mid(std::min(a, b), std::abs(a - b) + 1));
    }
}
