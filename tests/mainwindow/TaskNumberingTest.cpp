/*
 * Plain value checks of three helpers: the numbering of tasks and sizes, the tiling of the status
 * bar picture and the support links. No window or database is needed. Most expectations pin edge
 * values, such as the step from one digit to two, empty input and sizes outside the menu.
 */
#include "mainwindow/TaskNumbering.h"
#include "mainwindow/StatusBarTiling.h"
#include "mainwindow/SupportLinks.h"

#include <gtest/gtest.h>

TEST(TaskNumbering, ReferencesAndCaptions) {
    EXPECT_EQ(TaskNumbering::RootReference(0), "1");
    EXPECT_EQ(TaskNumbering::RootReference(9), "10");
    // The index counts from 0, so 9 means the tenth child: "2" with 9 gives "2.10".
    EXPECT_EQ(TaskNumbering::ChildReference("2", 9), "2.10");
    EXPECT_EQ(TaskNumbering::ChildReference("1.3", 0), "1.3.1");
    EXPECT_EQ(TaskNumbering::Caption("2.10", "Cash"), "2.10 Cash");
    // The blank between reference and name stays even when the name is empty.
    EXPECT_EQ(TaskNumbering::Caption("4", ""), "4 ");
}

TEST(TaskNumbering, StyledTextXmlIsRecognisedByItsFirstFiveCharacters) {
    struct Case {
        const char* text;
        bool xml;
    } cases[] = {{"<?xml version=\"1.0\"?><styledText/>", true},
                 {"<?xml", true},
                 {"", false},
                 {"<?xm", false},
                 {" <?xml", false},
                 {"plain legacy text", false}};
    for (const auto& c : cases)
        EXPECT_EQ(TaskNumbering::IsStyledTextXML(QString::fromUtf8(c.text)), c.xml) << c.text;
}

TEST(TaskNumbering, SizeMenuRows) {
    EXPECT_EQ(TaskNumbering::SizeMenuRows(), (QStringList{"9", "10", "12", "14", "18", "24", "36"}));
    struct Case {
        int size, row;
    } cases[] = {{9, 0}, {10, 1}, {12, 2}, {14, 3}, {18, 4}, {24, 5}, {36, 6}, {11, 0}, {0, 0}, {-3, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(TaskNumbering::SizeMenuRow(c.size), c.row) << c.size;
}

TEST(StatusBarTiling, RepeatsFromTheLeftEdgeIncludingTheFarEdge) {
    const auto tiles = StatusBarTiling::Tiles(QSize(934, 18), QSize(10, 18));
    // x = 0, 10, ..., 930 on row 0, and one more row at y = 18 that the canvas clips away.
    ASSERT_EQ(tiles.size(), 94 * 2);
    EXPECT_EQ(tiles.first(), QPoint(0, 0));
    // Index 93 closes the first row, so the tiles run along a row before the next row starts.
    EXPECT_EQ(tiles.at(93), QPoint(930, 0));
    EXPECT_EQ(tiles.last(), QPoint(930, 18));
    EXPECT_EQ(StatusBarTiling::Tiles(QSize(20, 10), QSize(10, 10)).size(), 6); // 3 columns x 2 rows
}

TEST(StatusBarTiling, AnEmptyPictureGivesNoTiles) {
    // One side of 0 is enough for an empty list, whichever side it is.
    EXPECT_TRUE(StatusBarTiling::Tiles(QSize(934, 18), QSize(0, 18)).isEmpty());
    EXPECT_TRUE(StatusBarTiling::Tiles(QSize(934, 18), QSize(10, 0)).isEmpty());
}

TEST(SupportLinks, MailLinkCarriesTheSubject) {
    SupportLinks::Set("https://example.org/", "help@example.org");
    // The blank in the subject has to arrive percent-encoded as %20.
    EXPECT_EQ(SupportLinks::SupportMailUrl(), "mailto:help@example.org?subject=Ardvels%20Support");
    EXPECT_EQ(SupportLinks::WebSite(), "https://example.org/");
}
