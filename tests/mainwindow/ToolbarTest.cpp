/*
 * Drives the toolbar of an open main window and checks which command runs and which feature window
 * is asked for. The fixture registers openers that write a window's name into a shared list, so no
 * feature window has to be shown. A test either emits the bar's Action signal through trigger,
 * which also catches the command the window reports, or presses the mouse on the bar through
 * click. Further tests cover moved items, refusals without a selected task, and indexes that no
 * item has.
 */
#include "MainWindowFixture.h"

#include "mainwindow/FeatureWindows.h"
#include "mainwindow/ToolbarItems.h"
#include "toolbar/DWToolBarButton.h"
#include "toolbar/DWToolBarButtonWithMenu.h"
#include "toolbar/DWToolBarSeparator.h"
#include "toolbar/DWToolbar.h"
#include "ui/texts/RoleRefusals.h"

#include <QSignalSpy>

namespace {

// SetUp and TearDown both walk this list, so a name added here is recorded during the test and
// released after it.
const QStringList kWindows{"AttachmentsWindow",
                           "NoteListingWindow",
                           "FindingListingWindow",
                           "StatusWindow",
                           "StandardReportsOutputWindow",
                           "PrefsWindow",
                           "Help",
                           "ToolBarWindow"};

// Registers a recording opener for every window the toolbar can open.
class MainToolbar : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        // The opener captures this, so it must not stay registered once the fixture is gone;
        // TearDown sees to that.
        for (const QString& name : kWindows)
            FeatureWindows::Register(name, [this, name] { opened << name; });
        addProject("P1");
        addTask("P1", "1", "Task", 1);
        // The project and its task have to be stored before the window opens on them. The pointers
        // w and bar are null until here.
        w = openProject("P1");
        bar = w->ToolBar();
    }
    void TearDown() override {
        // An empty function replaces the opener, which would otherwise keep a pointer to a
        // destroyed fixture into the next test.
        for (const QString& name : kWindows)
            FeatureWindows::Register(name, {});
        MainWindowFixture::TearDown();
    }

    // What a trigger of the item at index ran: the command, and the window it opened if any.
    std::pair<ToolbarItems::Command, QString> trigger(int index) {
        // The spy has to exist before the signal is emitted. Clearing the list makes the name
        // returned below belong to this trigger and not to an earlier one.
        QSignalSpy spy(w, &ArdvelsWindow::ToolbarCommandRun);
        opened.clear();
        emit bar->Action(index, bar->Item(index));
        EXPECT_EQ(spy.count(), 1);
        const auto command =
            spy.isEmpty() ? ToolbarItems::Command::None : spy.first().first().value<ToolbarItems::Command>();
        // With nothing opened, value(0) yields an empty string rather than failing, and the tests
        // compare with that.
        return {command, opened.value(0)};
    }

    // A real click: press and release over the item's place on the bar.
    void click(int index) {
        int x = 0;
        // Asks the bar for the item's leftmost pixel instead of computing it, so the click still
        // hits after items have moved. If x reaches the bar's width, no pixel belongs to the item.
        while (x < bar->width() && bar->ItemAtX(x) != index)
            ++x;
        ASSERT_LT(x, bar->width()) << "item " << index << " is not on the bar";
        // Three pixels in from the left edge, so the press does not land right on the border with
        // the neighbouring item. Press and release share one point, which makes this a click and
        // not a drag.
        bar->MouseDown(x + 3, 10, false);
        bar->MouseUp(x + 3, 10);
    }

    ArdvelsWindow* w = nullptr;
    DWToolbar* bar = nullptr;
    QStringList opened;
};

} // namespace

TEST_F(MainToolbar, TwentyFiveItemsWithSeparatorsInTheirPlaces) {
    ASSERT_EQ(bar->Count(), 25);
    for (int i = 0; i < 25; ++i) {
        const auto kind = ToolbarItems::Items()[size_t(i)].kind;
        // dynamic_cast gives null for an object of another class, so the comparison fails both
        // when a separator is missing and when one stands where the table has a button.
        EXPECT_EQ(dynamic_cast<DWToolBarSeparator*>(bar->Item(i)) != nullptr, kind == ToolbarItems::Kind::Separator)
            << i;
        EXPECT_EQ(dynamic_cast<DWToolBarButtonWithMenu*>(bar->Item(i)) != nullptr,
                  kind == ToolbarItems::Kind::MenuButton)
            << i;
    }
    // The window also keeps its plain buttons as named members. Comparing the pointers proves that
    // the member is the very object on the bar, not a second button that looks the same.
    // Separators and the two menu buttons, 2 and 8, are not in this list.
    const std::pair<int, std::shared_ptr<DWToolBarItem> ArdvelsWindow::*> kept[] = {
        {0, &ArdvelsWindow::DeleteItem},    {1, &ArdvelsWindow::AddItem},        {4, &ArdvelsWindow::AttachmentItem},
        {5, &ArdvelsWindow::NoteItem},      {6, &ArdvelsWindow::FindingItem},    {9, &ArdvelsWindow::BoldItem},
        {10, &ArdvelsWindow::ItalicItem},   {11, &ArdvelsWindow::UnderlineItem}, {12, &ArdvelsWindow::ColorItem},
        {14, &ArdvelsWindow::CopyItem},     {15, &ArdvelsWindow::CutItem},       {16, &ArdvelsWindow::PasteItem},
        {18, &ArdvelsWindow::ProgressItem}, {19, &ArdvelsWindow::ReportItem},    {21, &ArdvelsWindow::PreferenceItem},
        {22, &ArdvelsWindow::HelpItem},     {24, &ArdvelsWindow::ProToolItem}};
    for (const auto& [index, property] : kept)
        EXPECT_EQ((w->*property).get(), bar->Item(index)) << index;
    auto* status = dynamic_cast<DWToolBarButtonWithMenu*>(bar->Item(2));
    auto* size = dynamic_cast<DWToolBarButtonWithMenu*>(bar->Item(8));
    EXPECT_EQ(status->Rows(), (QStringList{"Prepared", "Reviewed", "Completed"}));
    EXPECT_EQ(size->Rows(), (QStringList{"9", "10", "12", "14", "18", "24", "36"}));
    EXPECT_EQ(status->Caption(), "Status");
    EXPECT_EQ(bar->Item(18)->Caption(), "Status");
    EXPECT_EQ(bar->Mode(), 0);
}

TEST_F(MainToolbar, WhiteIsTransparentInAllPicturesButTheChartAndTheSettings) {
    struct Case {
        int index;
        QPoint whitePixel;
        int alpha;
    };
    // The cross of Delete is white; PieChart and GlobalSettings keep their white.
    const Case cases[] = {{0, QPoint(16, 16), 0}, {19, QPoint(1, 1), 255}};
    for (const Case& c : cases) {
        auto* button = dynamic_cast<DWToolBarButton*>(bar->Item(c.index));
        ASSERT_NE(button, nullptr) << c.index;
        // An alpha of 0 is fully transparent and 255 fully opaque, so item 0 must have lost its
        // white and item 19 must still have it.
        EXPECT_EQ(button->IconNormal().pixelColor(c.whitePixel).alpha(), c.alpha) << c.index;
    }
}

TEST_F(MainToolbar, EachItemReachesItsCommandInTheDefaultOrder) {
    clickTask("1");
    const std::pair<int, const char*> windows[] = {{4, "AttachmentsWindow"},
                                                   {5, "NoteListingWindow"},
                                                   {6, "FindingListingWindow"},
                                                   {18, "StatusWindow"},
                                                   {19, "StandardReportsOutputWindow"},
                                                   {21, "PrefsWindow"},
                                                   {22, "Help"},
                                                   {24, "ToolBarWindow"}};
    // Add first and Delete last, on the child Add made: the other commands keep their selected task.
    QList<int> order;
    // Separators are triggered as well: they report the command None and open no window.
    for (int i = 1; i < 25; ++i)
        order << i;
    order << 0;
    for (int i : order) {
        if (i == 0)
            clickTask("1.1");
        const auto [command, window] = trigger(i);
        EXPECT_EQ(command, ToolbarItems::CommandAt(i)) << i;
        // Stays empty for items that are not in the windows list, so for them the comparison
        // demands that nothing was opened.
        QString expected;
        for (const auto& [index, name] : windows)
            if (index == i)
                expected = name;
        EXPECT_EQ(window, expected) << i;
    }
    EXPECT_TRUE((*m_ui)->messages().isEmpty());
}

TEST_F(MainToolbar, TaskWindowsNeedASelectedTask) {
    // The two rows for item 6 differ in role alone and show the order of the checks: with no task
    // selected, a reviewer gets the refusal for the role, not the request to select a task. Item 5
    // has no such refusal, so a reviewer is asked to select a task.
    struct Case {
        int index;
        const char* role;
        QString message;
    } cases[] = {{4, "", "Please select a node in the task list prior to inserting attachments."},
                 {5, "Reviewer", "Please select a task in the task listing prior to adding a note to the project."},
                 {6, "", "Please select a task in the task listing prior to adding a finding to the project."},
                 {6, "Reviewer", RoleRefusals::ReviewerFindings()}};
    for (const auto& c : cases) {
        Security::currentRole = c.role;
        (*m_ui)->clear();
        EXPECT_EQ(trigger(c.index).second, "") << c.index;
        EXPECT_EQ((*m_ui)->lastMessage(), c.message) << c.index << c.role;
    }
    // With a task selected the role still counts: findings stay closed to a reviewer while
    // attachments open.
    clickTask("1");
    Security::currentRole = "Reviewer";
    EXPECT_EQ(trigger(6).second, "");
    EXPECT_EQ(trigger(4).second, "AttachmentsWindow");
}

TEST_F(MainToolbar, MovedItemsKeepTheirCommands) {
    clickTask("1");
    bar->SwapItemPositions(0, 1);  // Add now stands first, Delete second
    bar->SwapItemPositions(24, 4); // Tools where Attachments stood
    EXPECT_EQ(trigger(0).first, ToolbarItems::Command::AddTask);
    EXPECT_EQ(trigger(1).first, ToolbarItems::Command::DeleteTask);
    // The second call does not exchange two items: Tools goes from 24 to 4, and Attachments moves
    // one place on, from 4 to 5, instead of going to 24.
    EXPECT_EQ(trigger(4), std::make_pair(ToolbarItems::Command::Tools, QString("ToolBarWindow")));
    EXPECT_EQ(trigger(5), std::make_pair(ToolbarItems::Command::Attachments, QString("AttachmentsWindow")));
}

TEST_F(MainToolbar, AClickOnTheBarRunsTheItemUnderIt) {
    clickTask("1");
    opened.clear();
    click(4);
    EXPECT_EQ(opened, QStringList{"AttachmentsWindow"});
    // Brings Preferences from 21 to 4, so the same place on the bar must now open another window.
    // The separator at 3 lies before both places and stays where it was.
    bar->SwapItemPositions(21, 4);
    opened.clear();
    click(4);
    EXPECT_EQ(opened, QStringList{"PrefsWindow"});
    opened.clear();
    click(3); // a separator raises nothing
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(MainToolbar, IndexesOutsideTheBarDoNothing) {
    QSignalSpy spy(w, &ArdvelsWindow::ToolbarCommandRun);
    // The window still reports a command for such an index, namely None, so the spy counts two
    // signals although nothing ran. The item is null here and must not be needed.
    emit bar->Action(40, nullptr);
    emit bar->Action(-1, nullptr);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(0).first().value<ToolbarItems::Command>(), ToolbarItems::Command::None);
    EXPECT_TRUE(opened.isEmpty());
}
