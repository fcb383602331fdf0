/*
 * Tests who may open the user windows and how they open from the two places that offer them, the
 * menu through FeatureWindows and the palette through PaletteTools. The plain UserAccess rules
 * come first, then the same rules seen from outside by setting Security::currentRole and
 * currentUser and watching whether a window appears. The menu tests use a driver that closes the
 * window, while the palette test counts the windows left open.
 */
#include "tests/users/UsersFixture.h"

#include "framework/Clock.h"
#include "framework/controls/DateControl.h"
#include "mainwindow/FeatureWindows.h"
#include "ui/palette/PaletteTools.h"
#include "users/AssignWindow.h"
#include "users/ChangePasswordWindow.h"
#include "users/RegisterUserWindows.h"
#include "users/UserAccess.h"
#include "users/UserManWindow.h"

namespace {

// The role is compared without regard to case but otherwise exactly: "administrator" manages,
// "Administrator " with a trailing space does not. An empty role manages as well. Changing a
// password needs a current user instead.
TEST(UserAccess, AnEmptyRoleOrAnAdministratorManages) {
    const struct {
        const char* role;
        bool manages;
    } cases[] = {{"", true},        {"Administrator", true}, {"administrator", true},
                 {"Editor", false}, {"Reviewer", false},     {"Administrator ", false}};
    for (const auto& c : cases)
        EXPECT_EQ(UserAccess::MayManage(QLatin1String(c.role)), c.manages) << c.role;
    EXPECT_FALSE(UserAccess::MayChangePassword(QString()));
    EXPECT_TRUE(UserAccess::MayChangePassword(QStringLiteral("ann")));
}

class UserWindowsAccess : public UsersFixture {
protected:
    void SetUp() override {
        UsersFixture::SetUp();
        RegisterUserWindows();
    }
    // The registrations and openers are static and would outlive this test, so those made by
    // RegisterUserWindows are taken back before the base closes the database.
    void TearDown() override {
        for (const char* name : {"UserManWindow", "AssignWindow", "ChangePasswordWindow"})
            FeatureWindows::Register(QLatin1String(name), nullptr);
        for (auto tool : {PaletteTools::Tool::Manage, PaletteTools::Tool::Assign, PaletteTools::Tool::Password})
            PaletteTools::SetOpener(tool, nullptr);
        UsersFixture::TearDown();
    }
    // Opens through the menu's registration; true when a window of class W came up.
    template <class W> bool opensFromMenu(const char* name) {
        bool shown = false;
        WhenShown<W>(
            [&shown](W* w) {
                shown = true;
                w->close();
            },
            2000);
        FeatureWindows::Open(QLatin1String(name));
        // When access is refused no window appears and the driver is still waiting. It holds a
        // reference to the local variable, so it has to be stopped before this function returns.
        StopAllDrivers();
        return shown;
    }
};

// With nobody logged in the managing windows open but the password window does not, as there is no
// user whose password could change. For an editor it is the other way round.
TEST_F(UserWindowsAccess, TheMenuOpensTheUserWindowsOnlyForWhomTheyAre) {
    const struct {
        const char* role;
        const char* user;
        bool manage;
        bool password;
    } cases[] = {{"", "", true, false}, {"Administrator", "ann", true, true}, {"Editor", "bob", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.role);
        Security::currentRole = QLatin1String(c.role);
        Security::currentUser = QLatin1String(c.user);
        EXPECT_EQ(opensFromMenu<UserManWindow>("UserManWindow"), c.manage);
        EXPECT_EQ(opensFromMenu<AssignWindow>("AssignWindow"), c.manage);
        EXPECT_EQ(opensFromMenu<ChangePasswordWindow>("ChangePasswordWindow"), c.password);
    }
}

TEST_F(UserWindowsAccess, TheMenusAssignWindowStartsOnToday) {
    // The clock must be fixed before the window is opened, since the date fields are expected to
    // start on its day.
    fw::FixedClock clock(QDateTime(QDate(2024, 7, 4), QTime(9, 0)));
    QDate start, end;
    WhenShown<AssignWindow>([&](AssignWindow* w) {
        // The dates are copied out while the window exists. If no window came up they would stay
        // null and the comparisons would fail.
        start = w->DateControl1()->DateValue();
        end = w->DateControl2()->DateValue();
        w->close();
    });
    FeatureWindows::Open(QStringLiteral("AssignWindow"));
    EXPECT_EQ(start, QDate(2024, 7, 4));
    EXPECT_EQ(end, QDate(2024, 7, 4));
}

TEST_F(UserWindowsAccess, ThePalettesAssignButtonDoesNotWait) {
    Security::currentRole = QStringLiteral("Editor");
    // Open answers true even though the editor's role keeps the window from appearing, so the
    // result alone does not show that one opened.
    EXPECT_TRUE(PaletteTools::Open(PaletteTools::Tool::Assign));
    EXPECT_TRUE(OpenWindows<AssignWindow>().isEmpty());
    Security::currentRole.clear();
    // Both calls return while their windows are still open, and the second makes another window
    // instead of reusing the first.
    PaletteTools::Open(PaletteTools::Tool::Assign);
    PaletteTools::Open(PaletteTools::Tool::Assign);
    EXPECT_EQ(OpenWindows<AssignWindow>().size(), 2);
}

} // namespace
