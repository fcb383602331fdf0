/*
 * Clicks the buttons of the tools palette and compares what ran with what was expected for the
 * current role and user. The fixture swaps the window openers for lambdas that write a name into a
 * list, while messages and launched addresses are collected by the scripted UI. Openers, role and
 * user are static state shared by all tests, so teardown resets them. Further tests cover the
 * palette's single shared window, its replacement after closing, and its layout.
 */
#include "ui/palette/ToolBarWindow.h"
#include "app/security/Security.h"
#include "framework/testing/ScriptedUiServices.h"
#include "ui/palette/PaletteTools.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using Tool = PaletteTools::Tool;

class Palette : public ::testing::Test {
protected:
    void SetUp() override {
        const std::pair<Tool, const char*> tools[] = {{Tool::Replicas, "Replicas"}, {Tool::Archive, "Archive"},
                                                      {Tool::Manage, "Manage"},     {Tool::Assign, "Assign"},
                                                      {Tool::Schedule, "Schedule"}, {Tool::Password, "Password"}};
        // The init-capture holds a view of a string literal, so it stays valid after the local
        // array is gone. The lambda also keeps a pointer to this fixture, which is why TearDown
        // has to empty the openers.
        for (const auto& [tool, name] : tools)
            PaletteTools::SetOpener(tool, [this, name = QLatin1String(name)] { opened << name; });
    }
    void TearDown() override {
        for (Tool t : {Tool::Replicas, Tool::Archive, Tool::Manage, Tool::Assign, Tool::Schedule, Tool::Password})
            PaletteTools::SetOpener(t, {});
        for (QWidget* w : QApplication::topLevelWidgets())
            w->close();
        // No event loop runs here, so widgets waiting for deferred deletion are destroyed only by
        // this explicit call. It must follow the close() calls that may schedule them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Security::currentRole.clear();
        Security::currentUser.clear();
    }

    // Clicks every function button from top to bottom and returns what ran.
    QStringList clickAll(ToolBarWindow* palette) {
        opened.clear();
        // The order follows the column on screen, not the numbers in the names. BevelButton1 is
        // left out because it closes the window.
        for (const char* b : {"BevelButton6", "BevelButton7", "BevelButton5", "BevelButton4", "BevelButton3",
                              "BevelButton2", "BevelButton8", "BevelButton9"})
            palette->Control<QToolButton>(QLatin1String(b))->click();
        // Requests are added after all clicks, so opener names come first in the result even when
        // a refusal was raised by an earlier button.
        for (const auto& r : ui->requests())
            opened << r.text;
        return opened;
    }

    QStringList opened;
    fw::ScopedScriptedUi ui;
};

TEST_F(Palette, RoleGating) {
    const QString www = PaletteTools::SearchSiteUrl();
    // What ran, then what was said and launched, in the order of the clicks.
    const QStringList refused{PaletteTools::RefusalMessage(Tool::Replicas), PaletteTools::RefusalMessage(Tool::Archive),
                              PaletteTools::RefusalMessage(Tool::Manage), PaletteTools::RefusalMessage(Tool::Assign),
                              PaletteTools::RefusalMessage(Tool::Schedule)};
    // An empty role is treated like Administrator, while Editor and Reviewer are refused five
    // tools. Password depends on the user instead: it is refused only when the user name is empty.
    // For Editor, Password therefore leads the list although its button is clicked sixth, because
    // it is the one opener that ran.
    const struct {
        const char* role;
        const char* user;
        QStringList runs;
    } cases[] = {
        {"",
         "",
         {"Replicas", "Archive", "Manage", "Assign", "Schedule", PaletteTools::RefusalMessage(Tool::Password),
          "mailto:", www}},
        {"", "ann", {"Replicas", "Archive", "Manage", "Assign", "Schedule", "Password", "mailto:", www}},
        {"Administrator", "ann", {"Replicas", "Archive", "Manage", "Assign", "Schedule", "Password", "mailto:", www}},
        {"Editor", "ed", QStringList{"Password"} + refused + QStringList{"mailto:", www}},
        {"Reviewer", "rev", QStringList{"Password"} + refused + QStringList{"mailto:", www}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.role) + "/" + c.user);
        ui->clear();
        Security::currentRole = QLatin1String(c.role);
        Security::currentUser = QLatin1String(c.user);
        // Refused tools still answer with a message, so their buttons must stay enabled: click()
        // on a disabled button does nothing.
        EXPECT_EQ(clickAll(ToolBarWindow::Shared()), c.runs);
    }
}

TEST_F(Palette, AButtonWithoutItsWindowDoesNothing) {
    // The role is empty, so the click isn't refused and reaches the empty opener, which must be
    // skipped silently.
    PaletteTools::SetOpener(Tool::Schedule, {});
    ToolBarWindow::Shared()->Control<QToolButton>(QStringLiteral("BevelButton3"))->click();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(ui->requests().isEmpty());
}

TEST_F(Palette, OneAtATimeAndAFreshOneAfterClose) {
    ToolBarWindow* first = ToolBarWindow::Shared();
    first->show();
    EXPECT_EQ(ToolBarWindow::Shared(), first);
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Tools"));
    EXPECT_EQ(first->size(), QSize(55, 520));
    EXPECT_EQ(first->Control<QToolButton>(QStringLiteral("BevelButton6"))->toolTip(),
              QStringLiteral("Create & Merge Replicas"));
    EXPECT_EQ(first->Control<QLabel>(QStringLiteral("StaticText2"))->text(), QStringLiteral("Files"));
    // QPointer turns null when its widget is destroyed, which lets the last check tell deletion
    // from mere hiding.
    const QPointer<ToolBarWindow> closed = first;
    first->Control<QToolButton>(QStringLiteral("BevelButton1"))->click();
    EXPECT_FALSE(first->isVisible());
    // The closed window still exists until the deferred deletion below, so the new one can't
    // happen to get the same address.
    EXPECT_NE(ToolBarWindow::Shared(), first);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());
}

TEST_F(Palette, ButtonsStandInTheirColumn) {
    ToolBarWindow* palette = ToolBarWindow::Shared();
    // Buttons are 53 wide at x = 1, leaving one pixel on each side of the 55 wide window. Within a
    // group the tops are 55 apart, 53 for the button and 2 for the gap (18, then 73); a new group
    // starts lower, as at 147, which is 21 below the end of the second button (73 + 53 = 126).
    const struct {
        const char* name;
        int top, height;
        const char* caption;
    } cases[] = {{"BevelButton6", 18, 53, "Replicas"},  {"BevelButton7", 73, 53, "Archive"},
                 {"BevelButton5", 147, 53, "Manage"},   {"BevelButton4", 202, 53, "Assign"},
                 {"BevelButton3", 257, 53, "Schedule"}, {"BevelButton2", 312, 53, "Password"},
                 {"BevelButton8", 384, 53, "Email"},    {"BevelButton9", 439, 53, "WWW"},
                 {"BevelButton1", 498, 20, "Close"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* b = palette->Control<QToolButton>(QLatin1String(c.name));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->geometry(), QRect(1, c.top, 53, c.height));
        EXPECT_EQ(b->text(), QLatin1String(c.caption));
        EXPECT_FALSE(b->icon().isNull());
    }
}

} // namespace
