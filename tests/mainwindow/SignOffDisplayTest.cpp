/*
 * Checks how six sign-off columns become one state, icon and caption, using a table of cases and
 * no window or database. The steps build on each other: a review counts only after a preparation,
 * and a completion only after both.
 */
#include "mainwindow/SignOffDisplay.h"

#include <gtest/gtest.h>

TEST(SignOffDisplay, StatesFromTheSixColumns) {
    using S = SignOffDisplay::State;
    const QString d1 = "2024-01-02 10:00:00", d2 = "2024-01-03 11:00:00", d3 = "2024-01-04 12:00:00";
    struct Case {
        const char* what;
        QString pd, pu, rd, ru, cd, cu;
        S state;
        const char* icon;
        QString caption;
    } cases[] = {
        {"nothing signed", "", "", "", "", "", "", S::None, "", ""},
        {"prepared by a user", d1, "ann", "", "", "", "", S::Prepared, "dot4a", "ann"},
        {"prepared without login shows the date", d1, "NonAuthUser", "", "", "", "", S::Prepared, "dot4a", d1},
        {"reviewed", d1, "ann", d2, "bob", "", "", S::Reviewed, "dot3a", "bob"},
        {"completed", d1, "ann", d2, "bob", d3, "NonAuthUser", S::Completed, "dot1a", d3},
        {"complete without review is prepared", d1, "ann", "", "", d3, "cy", S::Prepared, "dot4a", "ann"},
        {"review without prepare stays hidden", "", "", d2, "bob", "", "", S::None, "", ""},
        {"complete without prepare stays hidden", "", "", d2, "bob", d3, "cy", S::None, "", ""},
    };
    // In the sixth case the review is missing, so "cy" and d3 are ignored and the result is
    // Prepared with the caption "ann".
    for (const auto& c : cases) {
        const auto d = SignOffDisplay::FromColumns(c.pd, c.pu, c.rd, c.ru, c.cd, c.cu);
        EXPECT_EQ(d.state, c.state) << c.what;
        // Only the state None hides the display.
        EXPECT_EQ(d.Visible(), c.state != S::None) << c.what;
        EXPECT_EQ(d.icon, QString::fromLatin1(c.icon)) << c.what;
        EXPECT_EQ(d.caption, c.caption) << c.what;
    }
}
