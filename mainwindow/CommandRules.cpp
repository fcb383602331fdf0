/*
 * Decides, from the person's role, user name and present selection, whether a command of the main
 * window may run and which message explains a refusal. Gate holds no state: the caller fills a
 * Context at the moment of the click and gets back a Check to act on. Role tests come before
 * selection tests, so a person who may never run a command is not told to select something first.
 */
#include "mainwindow/CommandRules.h"

#include "framework/Text.h"
#include "ui/texts/DialogStrings.h"
#include "ui/texts/RoleRefusals.h"

bool CommandRules::IsAdministrator(const QString& role) {
    return role.isEmpty() || fw::TextEquals(role, QStringLiteral("Administrator"));
}

// An empty role is no reviewer; it passes as administrator instead, so the two tests cannot both
// hold.
bool CommandRules::IsReviewer(const QString& role) {
    return fw::TextEquals(role, QStringLiteral("Reviewer"));
}

// For example, role "Reviewer" with a selected node gets the reviewer refusal for ToolbarFindings
// but runs ToolbarNotes, which does not look at the role.
CommandRules::Check CommandRules::Gate(Command command, const Context& c) {
    const Check run{true, {}};
    const Check quiet{false, {}};
    switch (command) {
    // A refusal says why: a click that does nothing looks like a fault.
    case Command::Schedule:
        return IsAdministrator(c.role) ? run : Check{false, RoleRefusals::Schedule()};
    case Command::UserManager:
        return IsAdministrator(c.role) ? run : Check{false, RoleRefusals::UserManager()};
    case Command::AssignTasks:
        return IsAdministrator(c.role) ? run : Check{false, RoleRefusals::AssignTasks()};
    case Command::ChangePassword:
        // The test is for a user name, not a role: without one there is no user whose password
        // could be changed.
        return c.user.isEmpty() ? Check{false, RoleRefusals::ChangePassword()} : run;
    case Command::Attachments:
        return c.hasSelectedNode ? run : Check{false, DialogStrings::AttachTaskSelectionStr()};
    case Command::MenuFindings:
        if (IsReviewer(c.role))
            return {false, RoleRefusals::ReviewerFindings()};
        // The menu command depends on the current work paper, while its toolbar twin below depends
        // on the selected node. The two flags are separate, so one command can run while the other
        // is refused with the same text.
        return c.hasCurrentWorkPaper ? run : Check{false, DialogStrings::FindingTaskSelectionStr()};
    case Command::ToolbarFindings:
        if (IsReviewer(c.role))
            return {false, RoleRefusals::ReviewerFindings()};
        return c.hasSelectedNode ? run : Check{false, DialogStrings::FindingTaskSelectionStr()};
    case Command::MenuNotes:
        return c.hasCurrentWorkPaper ? run : Check{false, DialogStrings::NoteTaskSelectionStr()};
    case Command::ToolbarNotes:
        return c.hasSelectedNode ? run : Check{false, DialogStrings::NoteTaskSelectionStr()};
    case Command::ShowTools:
    case Command::ReportsStatus:
    case Command::ReportsStandard:
    case Command::Print:
    case Command::PageSetup:
    case Command::Preferences:
    case Command::EncryptDatabase:
    case Command::DecryptDatabase:
    case Command::Help:
    case Command::WebSite:
    case Command::EmailSupport:
    case Command::About:
        return run;
    }
    // Each enumerator has a case above and there is no default, so a compiler can warn when a new
    // command is left out. Only a value outside the enumeration gets here.
    return quiet;
}

const QStringList& CommandRules::EnabledMenuItems() {
    // Built at the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const QStringList items{QStringLiteral("ProjectSchedule"),        QStringLiteral("ProjectShowTools"),
                                   QStringLiteral("ProjectResetReplicas"),   QStringLiteral("UsersUserManager"),
                                   QStringLiteral("UsersAssignTasks"),       QStringLiteral("UsersChangePassword"),
                                   QStringLiteral("FileStrEncryptDatabase"), QStringLiteral("FileStrDecryptDatabase"),
                                   QStringLiteral("ProjectAddTask"),         QStringLiteral("ProjectDeleteTask"),
                                   QStringLiteral("ProjectAttachments"),     QStringLiteral("ProjectFindings"),
                                   QStringLiteral("ProjectNotes"),           QStringLiteral("ReportsStatus"),
                                   QStringLiteral("ReportsStandard"),        QStringLiteral("HelpOnlineHelp"),
                                   QStringLiteral("HelpCobbleworthWebSite"), QStringLiteral("HelpAbout"),
                                   QStringLiteral("FilePageSetup"),          QStringLiteral("FilePrint")};
    return items;
}
