/*
 * Checks the rules that let a menu or toolbar command run, or refuse it with a message, from a
 * role, a user, a selected flag and a work paper flag. A table feeds CommandRules::Gate one case
 * after another, and two smaller tests cover the comparison of roles and the list of enabled menu
 * items. No window or database is opened here, so the rules are tested apart from the code that
 * acts on them.
 */
#include "mainwindow/CommandRules.h"

#include "ui/texts/DialogStrings.h"
#include "ui/texts/RoleRefusals.h"

#include <gtest/gtest.h>

using Cmd = CommandRules::Command;

namespace {

// The first four fields are handed to Gate in its order; runs and message are the expected answer.
// A command that runs is expected to give an empty message.
struct Row {
    const char* role;
    const char* user;
    bool selected;
    bool workPaper;
    Cmd command;
    bool runs;
    QString message;
};

} // namespace

// An empty role passes as an Administrator, as the first row shows. The role is decided before the
// selection: a Reviewer with neither flag set gets the findings refusal for the role, not the
// request to select a task. Menu and toolbar look at different flags: with selected false and
// workPaper true, MenuFindings runs for an Editor while ToolbarFindings is refused.
TEST(CommandRules, RoleAndSelectionDecideWhatACommandDoes) {
    const QString attach = DialogStrings::AttachTaskSelectionStr();
    const QString finding = DialogStrings::FindingTaskSelectionStr();
    const QString note = DialogStrings::NoteTaskSelectionStr();
    const Row rows[] = {
        {"", "", false, false, Cmd::Schedule, true, ""},
        {"Administrator", "root", false, false, Cmd::Schedule, true, ""},
        {"Editor", "ed", true, true, Cmd::Schedule, false, "Only an Administrator can open the schedule."},
        {"Reviewer", "rv", true, true, Cmd::UserManager, false, "Only an Administrator can manage users."},
        {"", "", false, false, Cmd::AssignTasks, true, ""},
        {"Editor", "ed", false, false, Cmd::AssignTasks, false, "Only an Administrator can assign tasks."},
        {"", "", false, false, Cmd::ChangePassword, false, RoleRefusals::ChangePassword()},
        {"Editor", "ed", false, false, Cmd::ChangePassword, true, ""},
        {"", "", false, false, Cmd::Attachments, false, attach},
        {"Reviewer", "rv", true, false, Cmd::Attachments, true, ""},
        {"", "", false, true, Cmd::Attachments, false, attach},
        {"Reviewer", "rv", true, true, Cmd::MenuFindings, false, RoleRefusals::ReviewerFindings()},
        {"Reviewer", "rv", false, false, Cmd::ToolbarFindings, false, RoleRefusals::ReviewerFindings()},
        {"Editor", "ed", false, false, Cmd::MenuFindings, false, finding},
        {"Editor", "ed", false, true, Cmd::MenuFindings, true, ""},
        {"", "", true, false, Cmd::ToolbarFindings, true, ""},
        {"", "", false, true, Cmd::ToolbarFindings, false, finding},
        {"Reviewer", "rv", false, true, Cmd::MenuNotes, true, ""},
        {"", "", true, false, Cmd::MenuNotes, false, note},
        {"", "", false, true, Cmd::ToolbarNotes, false, note},
        {"Reviewer", "rv", true, false, Cmd::ToolbarNotes, true, ""},
        {"Reviewer", "rv", false, false, Cmd::ReportsStatus, true, ""},
        {"Reviewer", "rv", false, false, Cmd::Preferences, true, ""},
        {"Editor", "ed", false, false, Cmd::EncryptDatabase, true, ""},
        {"", "", false, false, Cmd::Help, true, ""},
    };
    for (const Row& r : rows) {
        const auto check = CommandRules::Gate(r.command, {r.role, r.user, r.selected, r.workPaper});
        // A failed row does not stop the later ones; the log names it by its role and the number
        // of its Command value.
        EXPECT_EQ(check.runs, r.runs) << r.role << " command " << int(r.command);
        EXPECT_EQ(check.message, r.message) << r.role << " command " << int(r.command);
    }
}

TEST(CommandRules, RolesCompareWithoutLetterCase) {
    EXPECT_TRUE(CommandRules::IsAdministrator(""));
    EXPECT_TRUE(CommandRules::IsAdministrator("administrator"));
    EXPECT_FALSE(CommandRules::IsAdministrator("Editor"));
    EXPECT_TRUE(CommandRules::IsReviewer("REVIEWER"));
    EXPECT_FALSE(CommandRules::IsReviewer(""));
}

TEST(CommandRules, TwentyItemsAreEnabled) {
    EXPECT_EQ(CommandRules::EnabledMenuItems().size(), 20);
    // The two ends pin the order of the list, which the count alone would not.
    EXPECT_EQ(CommandRules::EnabledMenuItems().first(), "ProjectSchedule");
    EXPECT_EQ(CommandRules::EnabledMenuItems().last(), "FilePrint");
}
