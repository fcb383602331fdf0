/*
 * Drives the real schedule window with mouse clicks and control values, then checks three things:
 * what its lists and calendars show, what reached the database, and what the exported calendar
 * file holds. Each test adds any extra rows first and then calls open(), because the window is
 * checked against the rows present at that moment. Dialogs are answered by the scripted services
 * in m_ui, whose answers must be queued before the click that needs them. The fixed clock of the
 * base fixture keeps dates and generated identifiers the same on every run.
 */
#include "ScheduleFixture.h"
#include "calendar/dailyEventsLayer.h"
#include "calendar/monthlyEventsLayer.h"
#include "framework/controls/DateControl.h"
#include "framework/plugin/SplitterControl.h"
#include "framework/testing/ScriptedUiServices.h"
#include "schedule/ColorRectangle.h"
#include "schedule/RegisterScheduleWindows.h"
#include "schedule/ScheduleListBox.h"
#include "schedule/ScheduleUID.h"
#include "schedule/wSchedule.h"
#include "ui/palette/PaletteTools.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace {

// Starts each test with two tasks and one assignment for each. Only P1-1 has dates and a priority,
// so P1-2 covers the cases with empty values.
class ScheduleWindowTest : public ScheduleFixture {
protected:
    void SetUp() override {
        ScheduleFixture::SetUp();
        addTask("P1-1", "Planning", "1", "2005/1/3", "2005/1/7", 3);
        addTask("P1-2", "Fieldwork", "2");
        addAssignment("P1-1", "ann", "Planning", "1", "2005-01-03", "2005-01-05");
        addAssignment("P1-2", "bob", "Fieldwork", "2", "2005-02-01", "2005-02-03");
    }
    void TearDown() override {
        // The window goes first, while its database is still open. The QPointer is null if no
        // window was opened or it is already gone, and deleting null does nothing.
        delete m_window.data();
        // The random source outlives a test, so the counter that the export test installs must not
        // reach the next one.
        ScheduleUID::SetRandomSource({});
        ScheduleFixture::TearDown();
    }
    wSchedule& open() {
        m_window = new wSchedule();
        m_window->show();
        return *m_window;
    }
    template <class T> T* control(const char* name) { return m_window->Control<T>(QLatin1String(name)); }
    ScheduleListBox* tasks() { return control<ScheduleListBox>("lbTaskListing"); }
    ScheduleListBox* users() { return control<ScheduleListBox>("lbUsers"); }
    QPushButton* button(const char* name) { return control<QPushButton>(name); }
    // Column 3 of a task row holds the task ID. If no row matches, the selection stays as it was.
    void selectTask(const QString& key) {
        for (int r = 0; r < tasks()->ListCount(); ++r)
            if (tasks()->Cell(r, 3) == key)
                tasks()->SetListIndex(r);
    }

    QPointer<wSchedule> m_window;
    fw::ScopedScriptedUi m_ui;
};

TEST_F(ScheduleWindowTest, OpensInMonthModeWithTheDayViewLaidOverTheMonth) {
    wSchedule& w = open();
    EXPECT_EQ(w.windowTitle(), "Ardvels Scheduler");
    EXPECT_TRUE(w.isMonthly);
    EXPECT_FALSE(w.isDaily || w.isDay);
    EXPECT_TRUE(w.MonthlySchedule()->isVisible());
    EXPECT_FALSE(w.DailyView()->isVisible());
    EXPECT_FALSE(control<QWidget>("ScrollBar1")->isVisible());
    EXPECT_FALSE(control<QWidget>("Canvas1")->isVisible());
    // The day view ends where Canvas1 begins: 419 + 557 = 976. These places hold although both are
    // hidden in month mode.
    EXPECT_EQ(w.DailyView()->geometry(), QRect(419, 70, 557, 630));
    EXPECT_EQ(control<QWidget>("ScrollBar1")->geometry(), QRect(984, 70, 16, 630));
    EXPECT_EQ(control<QWidget>("Canvas1")->geometry(), QRect(976, 70, 16, 20));
    EXPECT_EQ(control<fw::DateControl>("ProjectStartDateControl")->DateValue(), QDate(2005, 1, 3));
    EXPECT_EQ(control<fw::DateControl>("ProjectEndDateControl")->DateValue(), QDate(2005, 3, 31));
}

// At 1062 wide it was wider than a screen of 1024; narrower, its project controls slid over the task's.
TEST_F(ScheduleWindowTest, FitsASmallScreenAndItsControlsNeverOverlap) {
    wSchedule& w = open();
    EXPECT_LE(w.width() + 8, 1024);
    // Both the opening width and the narrowest allowed one are tried, since controls that move
    // with the window's edge come closest to the others at the minimum.
    for (const int width : {w.width(), w.minimumWidth()}) {
        w.resize(width, w.height());
        QList<QWidget*> strip; // the controls above the lists and calendars
        // Only visible, named, direct children that end above y = 70 count, which is where the day
        // view starts.
        for (QWidget* c : w.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (c->isVisible() && !c->objectName().isEmpty() && c->geometry().bottom() < 70)
                strip << c;
        // Without a lower bound on the count, an empty strip would pass the checks below without
        // comparing anything.
        ASSERT_GT(strip.size(), 10);
        for (qsizetype i = 0; i < strip.size(); ++i) {
            EXPECT_GE(strip[i]->x(), 0) << strip[i]->objectName().toStdString();
            EXPECT_LE(strip[i]->geometry().right(), width) << strip[i]->objectName().toStdString();
            // Starting at i + 1 compares each pair once and no control with itself.
            for (qsizetype j = i + 1; j < strip.size(); ++j)
                EXPECT_FALSE(strip[i]->geometry().intersects(strip[j]->geometry()))
                    << width << ": " << strip[i]->objectName().toStdString() << " and "
                    << strip[j]->objectName().toStdString();
        }
    }
    EXPECT_EQ(w.minimumWidth(), wSchedule::kLeastWidth);
}

TEST_F(ScheduleWindowTest, SplitterManagesTheListsAndTheFourCalendarControls) {
    wSchedule& w = open();
    ASSERT_TRUE(w.Splitter());
    QStringList managed;
    w.Splitter()->MoveFirst();
    while (w.Splitter()->HasNext()) {
        // NextIsBefore describes the entry that GetNext is about to hand out, so it is read first.
        // "+" marks a control before the splitter and "-" one after it.
        const bool before = w.Splitter()->NextIsBefore();
        managed << (before ? "+" : "-") + w.Splitter()->GetNext()->objectName();
    }
    EXPECT_EQ(managed, (QStringList{"+lbUsers", "+lbTaskListing", "-MonthlySchedule", "-Canvas1",
                                    "-dailyCalendarClass1", "-ScrollBar1"}));
}

TEST_F(ScheduleWindowTest, ListsShowTasksAndAssignments) {
    open();
    ASSERT_EQ(tasks()->ListCount(), 2);
    EXPECT_EQ(tasks()->headerItem()->text(0), "Tasks");
    // The cell joins name and reference with a dash. The three blanks that addTask appends to the
    // name before storing it no longer show.
    EXPECT_EQ(tasks()->Cell(0, 0), "Planning-1");
    EXPECT_EQ(tasks()->Cell(0, 1), "2005/1/3");
    EXPECT_EQ(tasks()->Cell(1, 1), "");
    EXPECT_EQ(users()->ListCount(), 2);
    EXPECT_EQ(users()->Cell(0, 1), "Planning-1");

    selectTask("P1-1");
    EXPECT_EQ(control<fw::DateControl>("TaskStartDateControl")->DateValue(), QDate(2005, 1, 3));
    EXPECT_EQ(control<fw::DateControl>("TaskEndDateControl")->DateValue(), QDate(2005, 1, 7));
    EXPECT_EQ(control<QComboBox>("TaskPriorityComboBox")->currentText(), "3");
    // Selecting a task narrows the assignments to its own, here from two to one; clearing the
    // selection below brings both back.
    EXPECT_EQ(users()->ListCount(), 1);
    // Filling the controls from the selected task must not count as an edit, so the update button
    // stays disabled.
    EXPECT_FALSE(button("bbUpdateTasks")->isEnabled());

    selectTask("P1-2");
    // A task without a priority leaves the box with no entry chosen, and the 3 of the task
    // selected before must not remain.
    EXPECT_EQ(control<QComboBox>("TaskPriorityComboBox")->currentIndex(), -1);
    tasks()->clearSelection();
    EXPECT_EQ(users()->ListCount(), 2);
}

// A press on a task heading sorts by name, then by the reference's numbers.
TEST_F(ScheduleWindowTest, TaskHeadingsSortReferencesByNumber) {
    // As text "2.10" sorts before "2.9"; compared number by number, 9 comes before 10. The equal
    // names make the reference decide.
    addTask("P1-3", "Fieldwork", "2.10");
    addTask("P1-4", "Fieldwork", "2.9");
    addAssignment("P1-3", "ann", "Fieldwork", "2.10", "2005-02-01", "2005-02-03");
    addAssignment("P1-4", "ann", "Fieldwork", "2.9", "2005-02-01", "2005-02-03");
    open();
    const auto column = [](ScheduleListBox* list, int c) {
        QStringList cells;
        for (int r = 0; r < list->ListCount(); ++r)
            cells << list->Cell(r, c);
        return cells;
    };
    emit tasks()->HeaderPressed(0);
    EXPECT_EQ(column(tasks(), 0), (QStringList{"Fieldwork-2", "Fieldwork-2.9", "Fieldwork-2.10", "Planning-1"}));
    // The assignments show the task in column 1, where the task list has it in column 0, and must
    // follow the same order.
    emit users()->HeaderPressed(1);
    EXPECT_EQ(column(users(), 1), (QStringList{"Fieldwork-2", "Fieldwork-2.9", "Fieldwork-2.10", "Planning-1"}));
}

TEST_F(ScheduleWindowTest, TasksAppearAsBarsInBothCalendars) {
    wSchedule& w = open();
    // P1-2 has no dates and so gets no bar, which leaves one event from two tasks.
    ASSERT_EQ(w.MonthlySchedule()->eventData.size(), 1);
    ASSERT_EQ(w.DailyView()->eventData.size(), 1);
    const mcEventDataRef evt = w.MonthlySchedule()->eventData.first();
    EXPECT_EQ(evt, w.DailyView()->eventData.first());
    EXPECT_EQ(evt->subject, "Planning");
    EXPECT_TRUE(evt->allDay);
    EXPECT_EQ(evt->startDate, QDateTime(QDate(2005, 1, 3), QTime(0, 0)));
    // The end date is inclusive: the bar runs from midnight on the first day to 23:59 on the last.
    EXPECT_EQ(evt->endDate, QDateTime(QDate(2005, 1, 7), QTime(23, 59)));
    // A GUID written with dashes and without braces has 32 digits and 4 dashes, 36 characters.
    EXPECT_EQ(evt->gUID.size(), 36);
}

TEST_F(ScheduleWindowTest, TaskEditsAreStoredByTheUpdateButton) {
    wSchedule& w = open();
    selectTask("P1-2");
    control<fw::DateControl>("TaskStartDateControl")->SetDateValue(QDate(2004, 3, 7));
    control<fw::DateControl>("TaskEndDateControl")->SetDateValue(QDate(2004, 10, 12));
    // The index counts from 0 and the priorities from 1, so index 1 is stored as priority 2.
    control<QComboBox>("TaskPriorityComboBox")->setCurrentIndex(1);
    EXPECT_TRUE(button("bbUpdateTasks")->isEnabled());
    QTest::mouseClick(button("bbUpdateTasks"), Qt::LeftButton);
    // Task dates are stored with slashes and without leading zeros, so 7 March 2004 becomes
    // 2004/3/7.
    EXPECT_EQ(value("SELECT startDate || '|' || endDate || '|' || priority FROM Ardvel WHERE avTaskID = 'P1-2'"),
              "2004/3/7|2004/10/12|2");
    EXPECT_FALSE(button("bbUpdateTasks")->isEnabled());
    // A successful store drops the selection and refreshes the calendars: P1-2 now has dates, so
    // the month view goes from one event to two.
    EXPECT_EQ(tasks()->ListIndex(), -1);
    EXPECT_EQ(w.MonthlySchedule()->eventData.size(), 2);
    EXPECT_TRUE(m_ui->messages().isEmpty());
}

TEST_F(ScheduleWindowTest, TaskUpdateWithoutSelectionAsksForATask) {
    open();
    QTest::mouseClick(button("bbUpdateTasks"), Qt::LeftButton); // disabled: nothing
    // Enabling the button by hand reaches the handler's own check for a missing selection. The
    // single message expected below also shows that the first click, on the disabled button, did
    // nothing.
    button("bbUpdateTasks")->setEnabled(true);
    QTest::mouseClick(button("bbUpdateTasks"), Qt::LeftButton);
    EXPECT_EQ(m_ui->messages(), QStringList{"Please select a task from the task listing prior to assigning dates."});
    EXPECT_FALSE(button("bbUpdateTasks")->isEnabled());
}

TEST_F(ScheduleWindowTest, FailedTaskStoreIsReported) {
    open();
    selectTask("P1-2");
    control<QComboBox>("TaskPriorityComboBox")->setCurrentIndex(0);
    // The failure is armed just before the click and switched off right after it, so that neither
    // the selection above nor the query below is hit by it.
    db().SetFailAfter(1);
    QTest::mouseClick(button("bbUpdateTasks"), Qt::LeftButton);
    db().SetFailAfter(-1);
    ASSERT_EQ(m_ui->messages().size(), 1);
    EXPECT_FALSE(m_ui->lastMessage().isEmpty());
    EXPECT_EQ(value("SELECT coalesce(priority, 'none') FROM Ardvel WHERE avTaskID = 'P1-2'"), "none");
}

TEST_F(ScheduleWindowTest, ProjectDatesAndColourAreStored) {
    open();
    // The answer is queued first because the colour dialog is requested during the click.
    m_ui->answerColor(QColor(0, 128, 255));
    auto* rect = control<ColorRectangle>("Rectangle1");
    QTest::mouseClick(rect, Qt::LeftButton);
    EXPECT_EQ(rect->FillColor(), QColor(0, 128, 255));
    ASSERT_EQ(m_ui->requests().size(), 1);
    EXPECT_EQ(m_ui->requests().first().kind, "SelectColor");
    control<fw::DateControl>("ProjectStartDateControl")->SetDateValue(QDate(2004, 3, 7));
    control<fw::DateControl>("ProjectEndDateControl")->SetDateValue(QDate(2004, 10, 12));
    QTest::mouseClick(button("bbUpdateProjects"), Qt::LeftButton);
    // Project dates are stored as padded ISO text, unlike the task dates. The colour becomes
    // hexadecimal: 0, 128, 255 gives #0080ff. No WHERE is needed, as the fixture adds a single
    // project.
    EXPECT_EQ(value("SELECT projectStartDate || '|' || projectEndDate || '|' || projectColor FROM Projects"),
              "2004-03-07|2004-10-12|#0080ff");
    EXPECT_FALSE(button("bbUpdateProjects")->isEnabled());
}

TEST_F(ScheduleWindowTest, CancelledColourPickerKeepsTheColourButEnablesTheUpdate) {
    open();
    auto* rect = control<ColorRectangle>("Rectangle1");
    const QColor before = rect->FillColor();
    // Disabled first, so that only the click on the rectangle can account for the button being
    // enabled at the end.
    button("bbUpdateProjects")->setEnabled(false);
    // No colour answer is queued, so the scripted dialog counts as cancelled.
    QTest::mouseClick(rect, Qt::LeftButton);
    EXPECT_EQ(rect->FillColor(), before);
    EXPECT_TRUE(button("bbUpdateProjects")->isEnabled());
}

TEST_F(ScheduleWindowTest, FailedProjectStoreIsReportedAndStaysEnabled) {
    open();
    control<fw::DateControl>("ProjectStartDateControl")->SetDateValue(QDate(2004, 3, 7));
    db().SetFailAfter(0);
    QTest::mouseClick(button("bbUpdateProjects"), Qt::LeftButton);
    db().SetFailAfter(-1);
    EXPECT_EQ(m_ui->messages().size(), 1);
    // The edit is still unsaved, so the button stays enabled and the user can try again; the
    // stored start date is the old one.
    EXPECT_TRUE(button("bbUpdateProjects")->isEnabled());
    EXPECT_EQ(value("SELECT projectStartDate FROM Projects"), "2005-01-03");
}

TEST_F(ScheduleWindowTest, ExportCancelledWritesNothing) {
    open();
    // With no file answer queued the save dialog is cancelled. It must have been asked for once,
    // and no .ics file may appear in the folder.
    QTest::mouseClick(button("bbExport"), Qt::LeftButton);
    ASSERT_EQ(m_ui->requests().size(), 1);
    EXPECT_EQ(m_ui->requests().first().kind, "SaveFile");
    EXPECT_TRUE(QDir(m_dir.path()).entryList({"*.ics"}).isEmpty());
}

TEST_F(ScheduleWindowTest, ExportWritesTheCalendarAndASecondReplacesIt) {
    wSchedule& w = open();
    // A counter in place of the random numbers makes the identifiers predictable; it runs on from
    // the first export into the second.
    ScheduleUID::SetRandomSource([n = 0]() mutable { return n++; });
    const QString path = m_dir.filePath("P1.ics");
    // Each export asks for a file, so the same path is queued twice.
    m_ui->answerFile(path);
    m_ui->answerFile(path);
    QTest::mouseClick(button("bbExport"), Qt::LeftButton);
    QTest::mouseClick(button("bbExport"), Qt::LeftButton);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // One calendar header after two exports shows that the second replaced the file and did not
    // append to it.
    EXPECT_EQ(text.count("BEGIN:VCALENDAR\r\n"), 1);
    EXPECT_EQ(text.count("\r\n"), 32);
    // The identifier holds the fixed time, 20050115T093005, followed by a counter digit: 4 for
    // this event and 5 for the last one made, which the window keeps in UID.
    EXPECT_TRUE(text.contains("SUMMARY:Planning - ann\r\nUID:UID:20050115T0930054-A2DB-000A86CE0D75\r\n"));
    EXPECT_EQ(w.UID, "UID:20050115T0930055-A2DB-000A86CE0D75");
    EXPECT_TRUE(m_ui->messages().isEmpty());
}

// The Python interpreter that has the icalendar parser: the system's, where the Debian package puts
// it, before any other python3 on the path. Empty when none has it.
QString icalendarPython(const QString& checker) {
    for (const QString& python : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
        QProcess p;
        p.start(python, {checker, QStringLiteral("--probe")});
        // An interpreter that is absent, hangs for 30 seconds, crashes or exits with a code other
        // than 0 is passed over, and the next candidate is tried.
        if (p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
            return python;
    }
    return {};
}

TEST_F(ScheduleWindowTest, ExportReadsBackAsAValidCalendar) {
    const QString checker = QStringLiteral(ARDVELS_SOURCE_DIR "/tests/schedule/check_ics.py");
    const QString python = icalendarPython(checker);
    if (python.isEmpty())
        GTEST_SKIP() << "python3's icalendar parser is not installed (scripts/deps.sh installs python3-icalendar)";
    // An end before its start, as the assignment window stores it, and a name that needs escaping.
    addAssignment("P1-1", "cy", "Review; sign, off", "1", "2005-03-10", "2005-03-02");
    open();
    const QString path = m_dir.filePath("P1.ics");
    m_ui->answerFile(path);
    QTest::mouseClick(button("bbExport"), Qt::LeftButton);
    QProcess p;
    p.start(python, {checker, path});
    // The exit code means something only once the checker has ended, so a timeout stops the test
    // here.
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().toStdString() << p.readAllStandardError().toStdString();
    // The reversed assignment does not stop the export. The file must satisfy the checker, and one
    // message names the event with the dates it had.
    ASSERT_EQ(m_ui->messages().size(), 1);
    EXPECT_EQ(m_ui->messages().first(),
              "The calendar was saved as \"P1.ics\". These events end before they start, so calendar programs would "
              "drop them; each was written over its start day:\nReview; sign, off - cy (starts 2005-03-10, ends "
              "2005-03-02)");
}

TEST_F(ScheduleWindowTest, ViewButtonsAndStepsMoveTheViews) {
    wSchedule& w = open();
    // The captions decide which view a button stands for: WeekBevelButton11 is the day button,
    // despite its name.
    for (const auto& [name, caption] : {std::pair{"WeekBevelButton11", "Day"}, std::pair{"WeekBevelButton1", "Week"},
                                        std::pair{"MonthBevelButton1", "Month"}})
        EXPECT_EQ(button(name)->text(), QLatin1String(caption)) << name;
    // 31 January is the hard case for a month step: adding 31 days would land in March, while the
    // view must show February first and March after the second step.
    w.MonthlySchedule()->ShowDate(QDateTime(QDate(2005, 1, 31), QTime(0, 0)));
    QTest::mouseClick(button("BevelButton2"), Qt::LeftButton);
    EXPECT_EQ(w.MonthlySchedule()->dateSelected.date().month(), 2);
    QTest::mouseClick(button("BevelButton2"), Qt::LeftButton);
    EXPECT_EQ(w.MonthlySchedule()->dateSelected.date().month(), 3);

    QTest::mouseClick(button("WeekBevelButton1"), Qt::LeftButton);
    EXPECT_TRUE(w.isDaily);
    EXPECT_TRUE(w.DailyView()->isVisible());
    EXPECT_FALSE(w.MonthlySchedule()->isVisible());
    const QDate sunday = w.DailyView()->showingStartDate.date();
    // Qt numbers the days from Monday = 1 to Sunday = 7, so a week starts on Sunday here. The
    // button that stepped a month now steps 7 days.
    EXPECT_EQ(sunday.dayOfWeek(), 7);
    QTest::mouseClick(button("BevelButton2"), Qt::LeftButton);
    EXPECT_EQ(w.DailyView()->showingStartDate.date(), sunday.addDays(7));

    QTest::mouseClick(button("WeekBevelButton11"), Qt::LeftButton);
    EXPECT_TRUE(w.isDay);
    // In day mode the same button steps one day, tried here across the end of a year.
    w.DailyView()->showDate(QDateTime(QDate(2004, 12, 31), QTime(0, 0)));
    QTest::mouseClick(button("BevelButton2"), Qt::LeftButton);
    EXPECT_EQ(w.DailyView()->showingStartDate.date(), QDate(2005, 1, 1));

    QTest::mouseClick(button("MonthBevelButton1"), Qt::LeftButton);
    EXPECT_TRUE(w.isMonthly);
    EXPECT_TRUE(w.MonthlySchedule()->isVisible());
}

TEST_F(ScheduleWindowTest, ScrollBarScrollsTheDayView) {
    wSchedule& w = open();
    control<QScrollBar>("ScrollBar1")->setValue(5);
    // One step of the bar moves the day view by 10, and the offset is negative: 5 gives -50. This
    // works in month mode too, while both are hidden.
    EXPECT_EQ(w.DailyView()->scrollValue, -50);
    control<QScrollBar>("ScrollBar1")->setValue(0);
    EXPECT_EQ(w.DailyView()->scrollValue, 0);
}

TEST_F(ScheduleWindowTest, PaletteOpensNewWindowsOnlyForAdministrators) {
    // The palette is asked to open the schedule below, so the windows are registered first.
    RegisterScheduleWindows();
    const auto count = [] {
        int n = 0;
        // Counts the visible schedule windows of the whole program, as the palette's windows are
        // not held in m_window.
        for (QWidget* t : QApplication::topLevelWidgets())
            n += qobject_cast<wSchedule*>(t) && t->isVisible();
        return n;
    };
    struct Case {
        const char* role;
        int opened;
    };
    // Two requests must give two windows, not one brought to the front. An empty role opens them
    // just as Administrator does; Reviewer and Editor get none.
    for (const Case c : {Case{"Reviewer", 0}, Case{"Editor", 0}, Case{"Administrator", 2}, Case{"", 2}}) {
        Security::currentRole = QLatin1String(c.role);
        PaletteTools::Open(PaletteTools::Tool::Schedule);
        PaletteTools::Open(PaletteTools::Tool::Schedule);
        EXPECT_EQ(count(), c.opened) << c.role;
        // The windows are collected before any is deleted, and a QPointer turns null if deleting
        // one takes another with it. Hidden ones are included, so each role starts from zero.
        QList<QPointer<QWidget>> opened;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (qobject_cast<wSchedule*>(t))
                opened.append(t);
        for (const QPointer<QWidget>& t : opened)
            delete t.data();
    }
}

} // namespace
