/*
 * Checks the date control on its own and as a control made by a window. Dates go in through
 * SetDateValue or through the inner QDateEdit, as a person's edit does, and come back from
 * DateValue and the Change signal. Fixed clocks make the starting date predictable.
 */
#include "framework/controls/DateControl.h"
#include "framework/Clock.h"
#include "framework/Window.h"

#include <QDateEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace fw;

TEST(DateControl, StartsOnTodayOfTheClock) {
    // The clock must be fixed before the control is built, since the control takes its starting
    // date then.
    FixedClock clock(QDateTime(QDate(2021, 3, 9), QTime(10, 0)));
    DateControl c;
    EXPECT_EQ(c.DateValue(), QDate(2021, 3, 9));
}

TEST(DateControl, SetsAndReportsTheDate) {
    DateControl c;
    QSignalSpy changed(&c, &DateControl::Change);
    const struct {
        QDate set;
        QDate shown;
    } cases[] = {
        {QDate(2020, 2, 29), QDate(2020, 2, 29)},
        {QDate(), QDate(2020, 2, 29)}, // ignored
        {QDate(1999, 12, 31), QDate(1999, 12, 31)},
    };
    for (const auto& k : cases) {
        c.SetDateValue(k.set);
        EXPECT_EQ(c.DateValue(), k.shown);
    }
    // Three calls give two signals: the invalid date in the middle neither replaces 2020-02-29 nor
    // reports a change.
    EXPECT_EQ(changed.count(), 2);
}

TEST(DateControl, TheUsersEditChangesTheValue) {
    DateControl c;
    c.SetDateValue(QDate(2022, 1, 1));
    QSignalSpy changed(&c, &DateControl::Change);
    c.findChild<QDateEdit*>()->setDate(QDate(2022, 5, 6));
    EXPECT_EQ(c.DateValue(), QDate(2022, 5, 6));
    EXPECT_EQ(changed.count(), 1);
}

TEST(DateControl, DisablingDisablesTheField) {
    DateControl c;
    c.setEnabled(false);
    EXPECT_FALSE(c.findChild<QDateEdit*>()->isEnabled());
}

TEST(DateControl, AWindowMakesItByKind) {
    // Registration has to come before AddControl, which looks up the kind "DateControl" by its
    // text.
    DateControl::RegisterControlKind();
    Window w;
    w.resize(200, 60);
    w.AddControl({"DateControl1", "DateControl", 10, 6, 115, 22});
    auto* c = w.Control<DateControl>(QStringLiteral("DateControl1"));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->geometry(), QRect(10, 6, 115, 22));
}

TEST(DateControl, ADateTypedOverTheWholeFieldIsTakenAsTyped) {
    FixedClock clock(QDateTime(QDate(2026, 12, 26), QTime(10, 0)));
    DateControl c;
    c.show();
    auto* edit = c.findChild<QDateEdit*>();
    const struct {
        const char* keys;
        QDate date;
    } cases[] = {
        {"2031-01-05", QDate(2031, 1, 5)},
        {"1999-12-31", QDate(1999, 12, 31)},
        {"20270105", QDate(2027, 1, 5)},
    };
    for (const auto& k : cases) {
        c.SetDateValue(QDate(2026, 12, 26));
        edit->setFocus();
        // Selecting everything first makes the keys replace the whole date instead of one section
        // of it. The last case, 20270105, leaves out the separators and must still give 5 January
        // 2027.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, QString::fromLatin1(k.keys));
        EXPECT_EQ(c.DateValue(), k.date) << k.keys << " shown as " << edit->text().toStdString();
    }
}
