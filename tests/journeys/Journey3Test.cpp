// The toolbar: hidden and shown with the small button at the right end of the window's top edge,
// three times in a row, in the default mode and again in text-only mode chosen from the toolbar's
// menu; the customize sheet opened from that menu and closed.
#include "tests/journeys/support/AppWindows.h"
#include "tests/journeys/support/Journey.h"
#include "tests/journeys/support/StoredData.h"

#include <gtest/gtest.h>

using namespace journey;

namespace {

// The capsule sits 4 pixels from the right edge, 20 wide, at the very top of the window.
void ClickTitleBarButton(Session& s, const XWindow& main) {
    XWindow edge = main;
    edge.inset = 0;
    s.Click(edge, s.GeometryOf(main).width - 14, 2);
}

// The toolbar hides by shrinking the window by its height and comes back by growing it again.
void HideAndShow(Session& s, const XWindow& main, int times) {
    const int shown = s.SettledGeometry(main).height;
    for (int i = 1; i <= times; ++i) {
        s.Step(QStringLiteral("hide the toolbar with the title-bar button (%1 of %2)").arg(i).arg(times));
        ClickTitleBarButton(s, main);
        s.WaitUntil([&] { return s.SettledGeometry(main).height < shown - 20; }, QStringLiteral("the toolbar did not hide"));
        s.Step(QStringLiteral("show the toolbar with the title-bar button (%1 of %2)").arg(i).arg(times));
        ClickTitleBarButton(s, main);
        s.WaitUntil([&] { return s.SettledGeometry(main).height == shown; },
                    QStringLiteral("the toolbar did not come back"));
    }
}

} // namespace

TEST(Journeys, ToolbarButtonModesAndCustomizeSheet) {
    Session s(QStringLiteral("journey3_toolbar"));
    XWindow chooser = RunWizard(s, QStringLiteral("TB1"), QStringLiteral("Toolbar Co"), {QStringLiteral("Payroll")});
    XWindow main = OpenProject(s, chooser, 1, QStringLiteral("TB1"));
    const int fullHeight = s.SettledGeometry(main).height;

    HideAndShow(s, main, 3);

    s.Step(QStringLiteral("choose \"Text only\" from the toolbar's menu"));
    s.OpenPopupMenu(main, 870, 30);
    s.Key(QStringLiteral("Down Down Down Down Down Return")); // the fifth mode
    s.WaitUntil([&] { return s.SettledGeometry(main).height < fullHeight; },
                QStringLiteral("the text-only toolbar did not take less room"));
    const int textOnlyHeight = s.SettledGeometry(main).height;

    HideAndShow(s, main, 3);

    s.Step(QStringLiteral("open the customize sheet from the toolbar's menu"));
    s.OpenPopupMenu(main, 870, 12);
    s.Key(QStringLiteral("Up Return")); // "Customize...", the last row
    const XWindow sheet = s.WaitWindow(QStringLiteral("Customize Toolbar"), 331);
    s.Step(QStringLiteral("close the customize sheet with Ok"));
    s.Click(sheet, 446, 301);
    s.WaitGone(sheet);
    s.WaitWindow(main.title);
    EXPECT_EQ(s.SettledGeometry(main).height, textOnlyHeight);

    s.Step(QStringLiteral("the button still works after the sheet"));
    HideAndShow(s, main, 1);
    QuitFromChooser(s, main, chooser);

    StoredData db(s.DatabaseFile());
    ASSERT_TRUE(db.IsOpen()) << db.Error().toStdString();
    EXPECT_EQ(db.Value(QStringLiteral("SELECT projectName FROM Projects WHERE projectID = 'TB1'")).toString(),
              QStringLiteral("Toolbar Co"));
}
