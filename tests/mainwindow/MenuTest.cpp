/*
 * Triggers items of the main menu and checks which windows open for a role and a selection.
 * FeatureWindows maps a name to a function, and the fixture registers one for each name in
 * kWindows that only appends the name to a list. A test sets the role, the user and the current
 * task, chooses items and compares that list with the expected one. Refused commands are seen as
 * messages in the scripted UI.
 */
#include "MainWindowFixture.h"

#include "mainwindow/CommandRules.h"
#include "mainwindow/FeatureWindows.h"
#include "ui/menus/MenuBar.h"

#include <QAction>

namespace {

const QStringList kWindows{"wSchedule",     "AttachmentsWindow", "FindingListingWindow",        "NoteListingWindow",
                           "ToolBarWindow", "StatusWindow",      "StandardReportsOutputWindow", "PrefsWindow",
                           "UserManWindow", "AssignWindow",      "ChangePasswordWindow",        "AboutWindow",
                           "Help"};

class MainMenus : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        // The name is copied into the function, because the loop's reference ends with the loop.
        // The function also keeps a pointer to this fixture, so it must not outlive the test.
        for (const QString& name : kWindows)
            FeatureWindows::Register(name, [this, name] { opened << name; });
        addProject("P1");
        addTask("P1", "1", "Task", 1);
        w = openProject("P1");
    }
    void TearDown() override {
        // Empty functions replace those that point to this fixture, before the fixture goes away.
        // Otherwise a later test could call into a destroyed object.
        for (const QString& name : kWindows)
            FeatureWindows::Register(name, {});
        MainWindowFixture::TearDown();
    }
    ArdvelsWindow* w = nullptr;
    QStringList opened;
};

// Chooses an item as the user does: through the window's own menu bar.
void choose(ArdvelsWindow* w, const QString& name) {
    QAction* item = MenuBar::Action(w, name);
    ASSERT_NE(item, nullptr) << qPrintable(name);
    item->trigger();
}

// The items whose command opens a window, in the order they are chosen below.
const QStringList kCommands{"ProjectSchedule",     "ProjectAttachments", "ProjectFindings",
                            "ProjectNotes",        "UsersUserManager",   "UsersAssignTasks",
                            "UsersChangePassword", "ReportsStatus",      "FilePrint"};

} // namespace

TEST_F(MainMenus, RoleAndSelectionDecideWhatTheItemsDo) {
    // The opened names follow the order of kCommands. Each of the nine commands either opens its
    // window or gives one message, so the two add up to nine in each row: a Reviewer without a
    // selection gets 3 windows and 6 messages.
    struct Row {
        const char* role;
        const char* user;
        bool selected;
        QStringList opened;
        int messages; // every refusal says why
    } rows[] = {
        {"",
         "",
         false,
         {"wSchedule", "UserManWindow", "AssignWindow", "StatusWindow", "StandardReportsOutputWindow"},
         4},
        {"",
         "",
         true,
         {"wSchedule", "AttachmentsWindow", "FindingListingWindow", "NoteListingWindow", "UserManWindow",
          "AssignWindow", "StatusWindow", "StandardReportsOutputWindow"},
         1},
        {"Administrator",
         "root",
         true,
         {"wSchedule", "AttachmentsWindow", "FindingListingWindow", "NoteListingWindow", "UserManWindow",
          "AssignWindow", "ChangePasswordWindow", "StatusWindow", "StandardReportsOutputWindow"},
         0},
        {"Editor",
         "ed",
         true,
         {"AttachmentsWindow", "FindingListingWindow", "NoteListingWindow", "ChangePasswordWindow", "StatusWindow",
          "StandardReportsOutputWindow"},
         3},
        {"Reviewer",
         "rv",
         true,
         {"AttachmentsWindow", "NoteListingWindow", "ChangePasswordWindow", "StatusWindow",
          "StandardReportsOutputWindow"},
         4},
        {"Reviewer", "rv", false, {"ChangePasswordWindow", "StatusWindow", "StandardReportsOutputWindow"}, 6},
    };
    for (const Row& r : rows) {
        Security::currentRole = r.role;
        Security::currentUser = r.user;
        if (r.selected)
            clickTask("1");
        else {
            // The selection and the current task are separate states: attachments need the first,
            // findings and notes the second. Both are cleared, or a task from the row before would
            // still count.
            w->TaskTreeView()->clearSelection();
            DatabaseMethods::av.reset();
        }
        MenuBar::UpdateItems(w);
        // These items must stay enabled whatever the role. A command that is not allowed is
        // refused with a message when it is chosen, not by a greyed item.
        for (const QString& name : CommandRules::EnabledMenuItems()) {
            QAction* item = MenuBar::Action(w, name);
            ASSERT_NE(item, nullptr) << qPrintable(name);
            EXPECT_TRUE(item->isEnabled()) << r.role << " " << qPrintable(name);
        }
        // Both records start empty for each row, so the counts below belong to this role alone.
        opened.clear();
        (*m_ui)->clear();
        for (const QString& name : kCommands)
            choose(w, name);
        EXPECT_EQ(opened, r.opened) << r.role << " selected " << r.selected;
        EXPECT_EQ((*m_ui)->messages().size(), r.messages) << r.role << " selected " << r.selected;
    }
}

TEST_F(MainMenus, FindingsAndNotesFollowTheCurrentTaskAttachmentsTheSelection) {
    clickTask("1");
    // A click on the header drops the selection but leaves the current task. Findings and notes
    // therefore still open, while attachments ask for a node.
    w->TaskTreeView_HeaderClick(0);
    choose(w, "ProjectFindings");
    choose(w, "ProjectNotes");
    choose(w, "ProjectAttachments");
    EXPECT_EQ(opened, (QStringList{"FindingListingWindow", "NoteListingWindow"}));
    EXPECT_EQ((*m_ui)->lastMessage(), "Please select a node in the task list prior to inserting attachments.");
}

TEST_F(MainMenus, PreferencesItemIsVisibleAndAlwaysOpens) {
    QAction* prefs = MenuBar::Action(w, "FilePreferences");
    ASSERT_NE(prefs, nullptr);
    EXPECT_TRUE(prefs->isVisible());
    // The table above refuses this role six of nine commands when nothing is selected, as here.
    // These four items must open all the same.
    Security::currentRole = "Reviewer";
    for (const char* name : {"FilePreferences", "ProjectShowTools", "HelpOnlineHelp", "HelpAbout"})
        choose(w, name);
    EXPECT_EQ(opened, (QStringList{"PrefsWindow", "ToolBarWindow", "Help", "AboutWindow"}));
}
