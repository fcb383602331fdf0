/*
 * Pins what the page-text helpers and the number and colour readers return, odd input included.
 * The tables run from source text to expected value, so a changed row means that shipped pages may
 * read differently. The installed-family list is static state shared between tests, and the font
 * test both sets and resets it.
 */
#include "help/render/qmPageText.h"
#include "help/render/qmTextOps.h"

#include <gtest/gtest.h>

// Escaped ampersands and angle brackets must stay as written, or text meant to show a tag would
// become one.
TEST(qmPageTextTest, ConvertEntitiesTable) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"&eacute;", "\u00e9"},
        {"&Eacute;", "\u00c9"},
        {"&EACUTE;", "&EACUTE;"},
        {"&QUOT;", "\""},
        {"&Copy;", "\u00a9"},
        {"&#233;", "\u00e9"},
        {"&#0233;", "&#0233;"},
        {"&#xE9;", "&#xE9;"},
        {"&mdash;&#8212;", "\u2014\u2014"},
        {"&#376;&Yuml;", "\u0178\u0178"},
        {"&#8364;&euro;", "\u20ac\u20ac"},
        {"&amp;eacute;", "&amp;eacute;"},
        {"&lt;b&gt;", "&lt;b&gt;"},
        {"&ndash;&hellip;", "&ndash;&hellip;"},
        {"&OElig;&oelig;&szlig;&SZLIG;", "\u0152\u0153\u00df\u00df"},
        {"", ""},
        {"<a href=\"&quot;x\">", "<a href=\"\"x\">"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qmPageText::ConvertEntities(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

// The digits are read at a fixed distance after the equals sign, past a quote and a hash. Unquoted
// #3366CC is therefore read as 366CC: 36 gives 54, 6C gives 108 and the lone C gives 12.
TEST(qmPageTextTest, BodyBackgroundTable) {
    struct Case {
        const char* page;
        QColor expected;
    } cases[] = {
        {"<p>no body</p>", QColor(255, 255, 255)},
        {"<body>", QColor(255, 255, 255)},
        {"<body text=\"#000000\" link=\"#0000FF\">", QColor(255, 255, 255)},
        {"<BODY BGCOLOR=\"#FF0000\">", QColor(255, 0, 0)},
        {"<body bgcolor=\"#3366CC\">", QColor(51, 102, 204)},
        {"<body bgcolor=#3366CC>", QColor(54, 108, 12)},
        {"<body bgcolor=\"#FFF\">", QColor(255, 15, 0)},
        {"<body bgcolor=\"white\">", QColor(0, 0, 0)},
        {"<table bgcolor=\"#FF0000\"><body>", QColor(255, 255, 255)},
        {"<body bgcolor=\"#00FF00\"", QColor(0, 255, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qmPageText::ParseBodyPage(c.page), c.expected) << c.page;
}

TEST(qmPageTextTest, FontCheckComparesWholeNamesIgnoringCase) {
    qmPageText::SetInstalledFamilies(QStringList{"Arial", "DejaVu Sans"});
    EXPECT_TRUE(qmPageText::FontCheck("arial"));
    EXPECT_FALSE(qmPageText::FontCheck("Arial, Helvetica"));
    EXPECT_FALSE(qmPageText::FontCheck(""));
    // An empty list matches no family, whereas nullopt drops the list, so a family is found again
    // afterwards.
    qmPageText::SetInstalledFamilies(QStringList{});
    EXPECT_FALSE(qmPageText::FontCheck("Arial"));
    qmPageText::SetInstalledFamilies(std::nullopt);
    EXPECT_TRUE(qmPageText::FontCheck("dejavu sans"));
}

TEST(qmTextOpsTest, NumbersAndColours) {
    EXPECT_EQ(qmTextOps::IntVal("50%"), 50);
    EXPECT_EQ(qmTextOps::IntVal("auto"), 0);
    EXPECT_EQ(qmTextOps::IntVal("-8"), -8);
    EXPECT_EQ(qmTextOps::IntVal("1.9"), 1);
    // Large numbers are capped at 100000 instead of overflowing.
    EXPECT_EQ(qmTextOps::IntVal("99999999999999"), 100000);
    EXPECT_EQ(qmTextOps::ColorValue("FFCC00"), QColor(255, 204, 0));
    // A pair that does not begin with a hex digit counts as 0.
    EXPECT_EQ(qmTextOps::ColorValue("hite\""), QColor(0, 0, 0));
    EXPECT_EQ(qmTextOps::ColorValue("A"), QColor(10, 0, 0));
}
