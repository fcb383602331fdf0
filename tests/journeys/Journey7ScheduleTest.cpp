// The schedule: typed dates for a task and a colour for the project, the month, week and day views,
// a day header double-clicked to show that one day at once, and the project's plan exported as an
// iCalendar file. (The help viewer is walked in the schedule, archive and help journey.)
#include "tests/journeys/support/AppWindows.h"
#include "tests/journeys/support/Journey.h"
#include "tests/journeys/support/StoredData.h"

#include <QFile>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using namespace journey;

namespace {
const QRect kCalendars(419, 70, 557, 600); // the day and month views share this place
constexpr int kButtonsTop = 25;
constexpr int kDayColumnsLeft = 60; // right of the hours
constexpr int kDayColumn = (557 - kDayColumnsLeft) / 7;
constexpr int kDayButton = 792, kWeekButton = 846, kMonthButton = 900, kExportButton = 954;
// The vertical grid lines between day columns, counted along a row of the views' body between two
// hour lines: six in a week, none for a single day.
int DayColumnLines(const QImage& calendars) {
    const int y = 59;
    int lines = 0;
    bool inLine = false;
    for (int x = kDayColumnsLeft; x < calendars.width() - 4; ++x) {
        const QColor c = calendars.pixelColor(x, y);
        const bool line = std::max({c.red(), c.green(), c.blue()}) < 0xd8;
        if (line && !inLine)
            ++lines;
        inLine = line;
    }
    return lines;
}

} // namespace

TEST(Journeys, ScheduleViewsAndCalendarExport) {
    Session s(QStringLiteral("journey7_schedule"));
    XWindow chooser = RunWizard(s, QStringLiteral("SCH7"), QStringLiteral("Schedule Co"), {QStringLiteral("Payroll")});
    XWindow main = OpenProject(s, chooser, 1, QStringLiteral("SCH7"));

    s.Step(QStringLiteral("open the schedule from the Project menu"));
    OpenMenuItem(s, main, MainMenu::Project, 1);
    const XWindow schedule = s.WaitWindow(QStringLiteral("Ardvels Scheduler"), 705);
    s.SettledGeometry(schedule);

    s.Step(QStringLiteral("give the first task typed dates and store them"));
    s.Click(schedule, 100, 99);
    TypeDate(s, schedule, 30, 52, QStringLiteral("2030-03-04"));
    TypeDate(s, schedule, 145, 52, QStringLiteral("2030-03-20"));
    s.Click(schedule, 350, 43); // the tasks' Update
    s.Step(QStringLiteral("pick the project's colour and store it"));
    s.Click(schedule, 506, 57);
    const XWindow picker = s.WaitWindow(QStringLiteral("Select a Text Color"));
    s.TypeInto(picker, 440, 348, QStringLiteral("#2080c0"));
    s.Click(picker, 391, 383);
    s.WaitGone(picker);
    s.WaitWindow(schedule.title);
    s.Click(schedule, 644, 24); // the project's Update

    const auto changes = [&](const QString& step, int x, int y, int clicks) {
        s.Step(step);
        const QImage before = s.Grab(schedule, kCalendars);
        s.Click(schedule, x, y, 1, clicks);
        s.WaitUntil([&] { return s.Grab(schedule, kCalendars) != before; },
                    QStringLiteral("the calendar did not change on screen"), 5s);
    };
    changes(QStringLiteral("show the week view"), kWeekButton, kButtonsTop, 1);
    s.Step(QStringLiteral("the week view shows seven day columns"));
    s.WaitUntil([&] { return DayColumnLines(s.Grab(schedule, kCalendars)) >= 5; },
                QStringLiteral("the week view shows no seven columns"), 5s);
    s.Step(QStringLiteral("double-click the third day's header: that day alone shows at once"));
    s.DoubleClick(schedule, kCalendars.left() + kDayColumnsLeft + 2 * kDayColumn + kDayColumn / 2,
                  kCalendars.top() + 10);
    s.WaitUntil([&] { return DayColumnLines(s.Grab(schedule, kCalendars)) <= 1; },
                QStringLiteral("the day view still shows the whole week"), 5s);
    changes(QStringLiteral("back to the month view"), kMonthButton, kButtonsTop, 1);
    changes(QStringLiteral("show the day view"), kDayButton, kButtonsTop, 1);

    s.Step(QStringLiteral("export the plan as an iCalendar file"));
    const QString ics = s.TempDir() + QStringLiteral("/plan.ics");
    s.Click(schedule, kExportButton, kButtonsTop);
    s.AcceptPath(s.WaitWindow(QStringLiteral("Save As")), ics);
    s.WaitUntil([&] { return QFile::exists(ics); }, QStringLiteral("no iCalendar file was written"));
    s.KeepScreen();
    CloseWindow(s, schedule);
    s.WaitGone(schedule);

    s.WaitWindow(main.title);
    QuitFromChooser(s, main, chooser);

    StoredData db(s.DatabaseFile());
    ASSERT_TRUE(db.IsOpen()) << db.Error().toStdString();
    const auto task =
        db.Rows(QStringLiteral("SELECT startDate, endDate FROM Ardvel WHERE projectID = 'SCH7' AND avReference = '1'"));
    ASSERT_EQ(task.size(), 1);
    // Task dates are stored in the program's own short form.
    EXPECT_EQ(task[0].value(QStringLiteral("startDate")).toString(), QStringLiteral("2030/3/4"));
    EXPECT_EQ(task[0].value(QStringLiteral("endDate")).toString(), QStringLiteral("2030/3/20"));
    EXPECT_EQ(db.Value(QStringLiteral("SELECT projectColor FROM Projects WHERE projectID = 'SCH7'")).toString(),
              QStringLiteral("#2080c0"));

    QFile file(ics);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.startsWith(QStringLiteral("BEGIN:VCALENDAR"))) << text.left(200).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("BEGIN:VEVENT"))) << text.left(400).toStdString();
    EXPECT_TRUE(text.trimmed().endsWith(QStringLiteral("END:VCALENDAR")));
}
