// Planning: the schedule gives a task and the project dates and a colour, shows the month, week
// and one-day views and exports the calendar; a task is archived and imported back under another;
// the help viewer is led through its contents, index, search, a link and Back.
#include "tests/journeys/support/AppWindows.h"
#include "tests/journeys/support/Journey.h"
#include "tests/journeys/support/PlanningWindows.h"
#include "tests/journeys/support/StoredData.h"

#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>

using namespace journey;

namespace {
// Builds the form in which the Ardvel table keeps a task's dates, with no leading zeros: 4 March
// 2030 becomes 2030/3/4. The project's own dates are stored in ISO form and are compared without
// this helper.
QString TaskDate(const QDate& d) {
    return QStringLiteral("%1/%2/%3").arg(d.year()).arg(d.month()).arg(d.day());
}
} // namespace

TEST(Journeys, ScheduleArchiveAndHelp) {
    Session s(QStringLiteral("journey7_planning"));
    // The two areas become the top tasks 2 Payroll and 3 Cash. The row numbers clicked below and
    // the references checked at the end rest on this order.
    XWindow chooser = RunWizard(s, QStringLiteral("ACME27"), QStringLiteral("Acme Ltd"),
                                {QStringLiteral("Payroll"), QStringLiteral("Cash")});
    XWindow main = OpenProject(s, chooser, 1, QStringLiteral("ACME27"));

    // Dates of this month around today, so the month and week on show hold them.
    const QDate today = QDate::currentDate();
    // Both ends are held within the current month. On the 15th the range runs from the 13th to the
    // 17th; on the 1st it starts on the 1st, since two days earlier would be last month.
    const QDate start = std::max(today.addDays(-2), QDate(today.year(), today.month(), 1));
    // On the last day of the month the range ends today, so start is never after today and end
    // never before it.
    const QDate end = std::min(today.addDays(2), QDate(today.year(), today.month(), today.daysInMonth()));

    XWindow schedule = OpenSchedule(s, main);
    s.Step(QStringLiteral("the project's dates and colour"));
    // First, so the task's bar is drawn in it.
    TypeScheduleDate(s, schedule, ScheduleDate::ProjectStart, start);
    TypeScheduleDate(s, schedule, ScheduleDate::ProjectEnd, end);
    PickProjectColor(s, schedule, QStringLiteral("#2a7f3b"));
    // Stores the project's values before the task is touched; the dates and colour typed above are
    // checked in the Projects table at the end.
    ClickSchedule(s, schedule, ScheduleButton::UpdateProject);

    s.Step(QStringLiteral("dates for the task Cash"));
    ClickScheduleTask(s, schedule, 6); // "Cash-3"
    TypeScheduleDate(s, schedule, ScheduleDate::TaskStart, start);
    TypeScheduleDate(s, schedule, ScheduleDate::TaskEnd, end);
    ClickSchedule(s, schedule, ScheduleButton::UpdateTask);

    s.Step(QStringLiteral("the week view shows seven days"));
    ClickSchedule(s, schedule, ScheduleButton::Week);
    // The lines counted are those between columns, so seven days give six, and the single day
    // shown further down gives none.
    s.WaitUntil([&] { return DayViewColumnLines(s, schedule) == 6; }, QStringLiteral("no week of seven columns shown"));

    s.Step(QStringLiteral("a double click on a day's header shows that day at once"));
    // Another day than today's, which the week shows selected.
    const QPoint header = DayHeader((today.dayOfWeek() % 7 + 3) % 7);
    // The column is three places on from today's weekday, counted with Sunday as 0: Wednesday (3)
    // gives 6, and Friday (5) gives 8, which wraps to 1. It can therefore never be today's own.
    s.DoubleClick(schedule, header.x(), header.y());
    // Takes the pointer off the calendar, which begins further right, so that nothing drawn under
    // it disturbs the count of lines.
    s.MoveTo(schedule, 200, 600);
    s.WaitUntil([&] { return DayViewColumnLines(s, schedule) == 0; },
                QStringLiteral("the day view still shows the week"), 5s);
    s.Screenshot(s.ScreenshotDir() + QStringLiteral("/journey7_one_day.png"));

    s.Step(QStringLiteral("the month view comes back"));
    const QRect calendar(420, 70, 568, 630);
    ClickSchedule(s, schedule, ScheduleButton::Month);
    // This is the colour #2a7f3b picked for the project. Asking for more than 100 pixels rules out
    // a few stray ones, and the bar can be seen only because the task's dates were kept within
    // this month.
    s.WaitUntil([&] { return PixelsOf(Grab(s, schedule, calendar), QColor(0x2a, 0x7f, 0x3b)) > 100; },
                QStringLiteral("the month view shows no bar of the task in the project's colour"));
    s.Screenshot(s.ScreenshotDir() + QStringLiteral("/journey7_month.png"));

    s.Step(QStringLiteral("export the calendar"));
    const QString ics = s.TempDir() + QStringLiteral("/ACME27.ics");
    ExportCalendar(s, schedule, ics);
    // QFile reports size 0 for a file that does not exist, so this one test waits both for the
    // file to appear and for its content.
    s.WaitUntil([&] { return QFile(ics).size() > 0; }, QStringLiteral("no calendar file written"));
    CloseWindow(s, schedule);
    s.WaitGone(schedule.title);

    s.Step(QStringLiteral("archive the task Cash with everything"));
    // This selection in the project window decides the parent of the imported task, which is why
    // the result is looked for as 2.1.
    ClickTreeRow(s, main, 2); // Payroll: where the import goes
    XWindow archive = OpenArchive(s);
    // Row 3 is Cash, while Payroll stays selected in the project window.
    ClickArchiveTree(s, archive, 3);
    ClickArchiveAll(s, archive);
    ClickArchiveButton(s, archive);
    const QString archiveFile = s.AppDir() + QStringLiteral("/avArchiveDB.rsd");
    s.WaitUntil(
        [&] {
            // The program still has the archive in use, so a copy is read. A copy that can't be
            // made or opened counts as not ready yet, and the next try takes a new one.
            auto copy = StoredData::Snapshot(archiveFile, s.TempDir() + QStringLiteral("/archive-copy.rsd"));
            return copy && copy->IsOpen() &&
                   copy->Value(QStringLiteral("select count(*) from Ardvel where projectID = ?"),
                               {QStringLiteral("ACME27")})
                           .toInt() == 1;
        },
        QStringLiteral("no task stored in the archive"));

    s.Step(QStringLiteral("import the archived task under Payroll"));
    ClickArchiveTab(s, archive, ArchiveTab::Import);
    // The project is chosen first and then its task; row 1 is enough for both, as the archive
    // holds a single task of this one project.
    ClickArchivedProject(s, archive, 1);
    ClickArchiveTree(s, archive, 1);
    ClickImportButton(s, archive);
    CloseArchive(s, archive);

    XWindow help = OpenHelp(s, main);
    s.Step(QStringLiteral("the index shows its page"));
    // Keeps the page shown at the start, both to notice the first change and to recognise the same
    // page again when the contents lead back to it.
    const QImage welcome = Grab(s, help, HelpPage());
    ClickHelpTab(s, help, HelpTab::Index);
    ClickHelpList(s, help, HelpTab::Index, 17); // "Calendars"
    // The image returned is the page now on show and becomes the one the next step has to differ
    // from. Each wait thus proves a change from the page before it, not merely from the first.
    const QImage calendars = WaitChanged(s, help, HelpPage(), welcome, QStringLiteral("no index page shown"));
    s.Step(QStringLiteral("a search finds a page"));
    ClickHelpTab(s, help, HelpTab::Search);
    HelpSearch(s, help, QStringLiteral("archive"));
    ClickHelpList(s, help, HelpTab::Search, 1);
    const QImage found = WaitChanged(s, help, HelpPage(), calendars, QStringLiteral("no search result shown"));
    s.Step(QStringLiteral("a link leads on, Back returns"));
    ClickHelpLink(s, help, found);
    // The pointer is moved off the page before the images are compared, since a link drawn
    // differently under it would look like another page.
    s.MoveTo(help, 120, 300);
    WaitChanged(s, help, HelpPage(), found, QStringLiteral("the link did not lead to its page"));
    s.Screenshot(s.ScreenshotDir() + QStringLiteral("/journey7_help_link.png"));
    ClickHelpBack(s, help);
    s.MoveTo(help, 120, 300);
    // Back has to bring the very page the search had found, so this waits for a match with that
    // image and not for just any change.
    WaitShows(s, help, HelpPage(), found, QStringLiteral("Back did not show the found page again"));
    s.Screenshot(s.ScreenshotDir() + QStringLiteral("/journey7_help_back.png"));
    s.Step(QStringLiteral("the contents lead to the first page"));
    ClickHelpTab(s, help, HelpTab::Contents);
    ClickHelpList(s, help, HelpTab::Contents, 1); // "Welcome to Ardvels"
    s.MoveTo(help, 120, 300);
    WaitShows(s, help, HelpPage(), welcome, QStringLiteral("the contents did not show the first page"));
    CloseWindow(s, help);
    s.WaitGone(help.title);

    QuitFromChooser(s, main, chooser);

    s.Step(QStringLiteral("check the calendar file"));
    QFile file(ics);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString calendarText = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(calendarText.contains(QStringLiteral("SUMMARY:ACME27 - Acme Ltd"))) << calendarText.toStdString();
    EXPECT_TRUE(
        calendarText.contains(QStringLiteral("DTSTART;VALUE=DATE:") + start.toString(QStringLiteral("yyyyMMdd"))))
        << calendarText.toStdString();
    // In iCalendar the end of an all-day event is the first day after it, so an event lasting
    // through the 17th is written with the 18th. On the last day of a month addDays moves on to
    // the next month.
    EXPECT_TRUE(calendarText.contains(QStringLiteral("DTEND;VALUE=DATE:") +
                                      end.addDays(1).toString(QStringLiteral("yyyyMMdd"))))
        << calendarText.toStdString();

    s.Step(QStringLiteral("check the stored schedule and the imported task"));
    StoredData db(s.DatabaseFile());
    ASSERT_TRUE(db.IsOpen()) << db.Error().toStdString();
    const auto cash =
        db.Rows(QStringLiteral("select startDate, endDate from Ardvel where projectID = ? and avReference = '3'"),
                {QStringLiteral("ACME27")});
    // Ends the test before the indexing below if there is not exactly one such task.
    ASSERT_EQ(cash.size(), 1);
    EXPECT_EQ(cash[0][QStringLiteral("startDate")].toString(), TaskDate(start));
    EXPECT_EQ(cash[0][QStringLiteral("endDate")].toString(), TaskDate(end));
    const auto project = db.Rows(
        QStringLiteral("select projectStartDate, projectEndDate, projectColor from Projects where projectID = ?"),
        {QStringLiteral("ACME27")});
    ASSERT_EQ(project.size(), 1);
    EXPECT_EQ(project[0][QStringLiteral("projectStartDate")].toString(), start.toString(Qt::ISODate));
    EXPECT_EQ(project[0][QStringLiteral("projectEndDate")].toString(), end.toString(Qt::ISODate));
    EXPECT_EQ(project[0][QStringLiteral("projectColor")].toString(), QStringLiteral("#2a7f3b"));

    ArdvelPtr imported, original;
    for (const ArdvelPtr& av : db.WorkPapers(QStringLiteral("ACME27"))) {
        // The import becomes the first child of Payroll, so 2 turns into 2.1. The original has to
        // remain as 3, which shows that archiving copied the task and did not move it.
        if (av->avReference == QLatin1String("2.1"))
            imported = av;
        if (av->avReference == QLatin1String("3"))
            original = av;
    }
    // Both pointers stay null when no task matches, so they are checked before they are used.
    ASSERT_TRUE(imported) << "no task 2.1 imported under Payroll";
    ASSERT_TRUE(original);
    EXPECT_EQ(imported->avName, QStringLiteral("Cash"));
    // Top tasks have depth 1, and a task directly below one has depth 2.
    EXPECT_EQ(imported->avDepth, 2);
    // The import has to get an ID of its own, or the two tasks in the project could not be told
    // apart by it.
    EXPECT_NE(imported->avTaskID, original->avTaskID);
    // The archive kept the texts, and the import brought them back.
    EXPECT_EQ(RunsOf(imported->workStep).Text(), RunsOf(original->workStep).Text());
    EXPECT_EQ(RunsOf(imported->results).Text(), RunsOf(original->results).Text());

    // The program has been quit by now, so the archive itself is opened, with no copy as in the
    // wait above.
    StoredData archived(archiveFile);
    ASSERT_TRUE(archived.IsOpen()) << archived.Error().toStdString();
    EXPECT_EQ(
        archived
            .Value(QStringLiteral("select projectName from Projects where projectID = ?"), {QStringLiteral("ACME27")})
            .toString(),
        QStringLiteral("Acme Ltd"));
    // In the archive the task keeps its reference from the project, 3; only the imported copy is
    // renumbered.
    EXPECT_EQ(
        archived.Value(QStringLiteral("select avReference from Ardvel where projectID = ?"), {QStringLiteral("ACME27")})
            .toString(),
        QStringLiteral("3"));
}
