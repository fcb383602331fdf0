/*
 * Checks how event bars cut their captions to size and what their images look like. The text tests
 * pass lengths on both sides of a limit and compare the result; the image tests draw timed, month
 * and all-day bars and read single pixels for colour and alpha. Each test calls static painter
 * functions with its own values, so the tests share no state and can run in any order.
 */
#include "calendar/CalendarDrawing.h"
#include "calendar/EventBarPainter.h"

#include <gtest/gtest.h>

namespace {

TEST(EventBar, TruncateStringKeepsAtMost255Bytes) {
    // Plain letters take one byte each, so 300 are cut to 255. The second argument runs from 0 to
    // 100 in these cases and changes nothing: the byte count decides.
    EXPECT_EQ(EventBarPainter::truncateString(QString(300, QLatin1Char('a')), 10, false),
              QString(255, QLatin1Char('a')));
    EXPECT_EQ(EventBarPainter::truncateString(QStringLiteral("Plan"), 1, false), QStringLiteral("Plan"));
    EXPECT_EQ(EventBarPainter::truncateString(QString(), 100, true), QString());
    // A cut inside a two-byte letter drops the letter's first byte rather than leaving half of it.
    const QString text = QString(254, QLatin1Char('a')) + QStringLiteral("\u00e9\u00e9");
    // 254 letters and one accented letter make 256 bytes, one too many, so that letter goes whole.
    EXPECT_EQ(EventBarPainter::truncateString(text, 0, false), QString(254, QLatin1Char('a')));
}

TEST(EventBar, CorrectForStringHeight) {
    EXPECT_EQ(EventBarPainter::correctForStringHeight(QStringLiteral("Plan"), 9.5, 100), QString());
    EXPECT_EQ(EventBarPainter::correctForStringHeight(QStringLiteral("Plan"), 100, 11.5), QString());
    EXPECT_EQ(EventBarPainter::correctForStringHeight(QStringLiteral("Plan"), 200, 100), QStringLiteral("Plan"));

    const QFont font = cal::TextFont(cal::kDefaultTextSize);
    const double line = cal::StringHeight(font, QStringLiteral("x"), 0);
    const QString longText = QStringLiteral("Review of the purchasing ledger and the supplier contracts");
    // The limit leaves room for one line, so a text that wraps to a second line at width 80 is too
    // high and has to be cut until it fits together with its dots.
    const QString fitted = EventBarPainter::correctForStringHeight(longText, 80, line + 1);
    ASSERT_TRUE(fitted.endsWith(QStringLiteral("...")));
    const QString kept = fitted.chopped(3);
    EXPECT_TRUE(longText.startsWith(kept));
    EXPECT_LT(cal::StringHeight(font, fitted, 80), line + 1);
    // One more character no longer fits.
    EXPECT_GE(cal::StringHeight(font, longText.left(kept.size() + 1) + QStringLiteral("..."), 80), line + 1);
    // Lower than one line: nothing fits, and the search still ends.
    EXPECT_EQ(EventBarPainter::correctForStringHeight(longText, 80, 12), line < 12 ? QStringLiteral("...") : QString());
}

TEST(EventBar, TimedBarOpaqueTopTranslucentBody) {
    const QImage bar = EventBarPainter::TimedBar(100, 60, 1, QColor(0, 0, 255));
    ASSERT_EQ(bar.size(), QSize(100, 60));
    // Rows 5, 30 and 57 of 60 stand for the opaque top, the translucent middle and the lower end,
    // where alpha rises again.
    const QRgb top = bar.pixel(50, 5), body = bar.pixel(50, 30), low = bar.pixel(50, 57);
    EXPECT_EQ(qAlpha(top), 255);
    EXPECT_EQ(qBlue(top), 255);
    EXPECT_LT(qAlpha(body), 255);
    EXPECT_GT(qAlpha(body), 0);
    EXPECT_GT(qAlpha(low), qAlpha(body));  // more opaque toward the bottom
    EXPECT_EQ(qAlpha(bar.pixel(0, 0)), 0); // rounded corner
    const QImage red = EventBarPainter::TimedBar(100, 14, 1, EventBarPainter::SelectionRed());
    EXPECT_EQ(qAlpha(red.pixel(50, 10)), 255); // no ramp rows in a low bar
    EXPECT_EQ(QColor(red.pixel(50, 2)).rgb() & 0xFFFFFF, QColor(200, 0, 0).rgb() & 0xFFFFFF);
}

TEST(EventBar, MonthBarLooks) {
    const QColor blue(0, 0, 255);
    const QImage timed = EventBarPainter::MonthBar(100, blue, false, false, QString());
    // The bar is narrower than the width passed in: 100 gives 95 here and 92 from DayAllDayBar
    // below.
    ASSERT_EQ(timed.size(), QSize(95, 12));
    EXPECT_EQ(qAlpha(timed.pixel(90, 6)), 0); // no fill: see-through
    const QImage allDay = EventBarPainter::MonthBar(100, blue, false, true, QString());
    EXPECT_EQ(allDay.pixel(90, 6), QColor(blue).rgba());
    EXPECT_EQ(qAlpha(allDay.pixel(0, 0)), 0); // rounded
    const QImage selected = EventBarPainter::MonthBar(100, blue, true, true, QString());
    EXPECT_EQ(selected.pixel(0, 0), QColor(200, 0, 0).rgba()); // square corners
    const QImage dayBar = EventBarPainter::DayAllDayBar(100, blue, QString());
    ASSERT_EQ(dayBar.size(), QSize(92, 14));
    EXPECT_EQ(qAlpha(dayBar.pixel(0, 0)), 0);
    EXPECT_EQ(dayBar.pixel(80, 7), QColor(blue).rgba());
}

} // namespace
