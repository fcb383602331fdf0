/*
 * Defines one complete menu bar: File, Edit, Project, Reports, Users and Help, in that order from
 * left to right. The constructor only fills the definition; MenuBar::Install later turns it into a
 * QMenuBar for a window. Each item's name decides which slot of the window runs, so renaming an
 * item here means renaming its "_<name>_Action" slots too.
 */
#include "MenuBar1.h"

#include "ui/texts/Strings.h"

MenuBar1::MenuBar1() {
    SetName(QStringLiteral("MenuBar1"));

    const QString file = QStringLiteral("FileMenu");
    AppendMenu(file, Strings::FileStr());
    AppendItem(file, QStringLiteral("FilePageSetup"), Strings::FilePageSetupStr());
    AppendItem(file, QStringLiteral("FilePrint"), Strings::FilePrintStr(), QStringLiteral("Cmd+P"));
    // Several separators share this name, and a search by name finds only the first, which is this
    // one. A separator that a window must reach needs a name of its own.
    AppendSeparator(file, QStringLiteral("UntitledItem"));
    AppendItem(file, QStringLiteral("ImportWorkSteps"), Strings::ImportWorkStepsStr());
    AppendItem(file, QStringLiteral("ExportWorkSteps"), Strings::ExportWorkStepsStr());
    AppendSeparator(file, QStringLiteral("UntitledItem"));
    // These three captions are fixed and never localized.
    AppendItem(file, QStringLiteral("FileStrEncryptDatabase"), QStringLiteral("Encrypt Database"));
    AppendItem(file, QStringLiteral("FileStrDecryptDatabase"), QStringLiteral("Decrypt Database"));
    AppendSeparator(file, QStringLiteral("UntitledSeparator0"));
    // The empty shortcut is there only to get to the kind argument. Preferences gives the action
    // Qt's preferences role, which on macOS moves it to the application menu.
    AppendItem(file, QStringLiteral("FilePreferences"), Strings::FilePreferencesStr(), QString(), Kind::Preferences);

    // Copy comes before Cut in this bar.
    const QString edit = QStringLiteral("EditMenu");
    AppendMenu(edit, Strings::EditStr());
    // When the window has no slot for an Edit item, its name goes to StandardCommands, which
    // chooses the command by it. The names must therefore stay ones it knows.
    AppendItem(edit, QStringLiteral("EditUndo"), Strings::EditUndoStr(), QStringLiteral("Cmd+Z"));
    AppendSeparator(edit, QStringLiteral("UntitledItem"));
    AppendItem(edit, QStringLiteral("EditCopy"), Strings::EditCopyStr(), QStringLiteral("Cmd+C"));
    AppendItem(edit, QStringLiteral("EditCut"), Strings::EditCutStr(), QStringLiteral("Cmd+X"));
    AppendItem(edit, QStringLiteral("EditPaste"), Strings::EditPasteStr(), QStringLiteral("Cmd+V"));
    AppendItem(edit, QStringLiteral("EditClear"), Strings::EditClearStr());
    AppendSeparator(edit, QStringLiteral("UntitledItem"));
    AppendItem(edit, QStringLiteral("EditSelectAll"), Strings::EditSelectAllStr(), QStringLiteral("Cmd+A"));

    const QString project = QStringLiteral("ProjectMenu");
    AppendMenu(project, Strings::ProjectStr());
    // The Project shortcuts all add Shift, which keeps Cmd+Shift+A for attachments apart from
    // Cmd+A for Select All.
    AppendItem(project, QStringLiteral("ProjectSchedule"), Strings::ProjectScheduleStr(),
               QStringLiteral("Cmd+Shift+S"));
    AppendSeparator(project, QStringLiteral("UntitledItem"));
    AppendItem(project, QStringLiteral("ProjectAddTask"), Strings::ProjectAddTaskStr(), QStringLiteral("Cmd+Shift+T"));
    AppendItem(project, QStringLiteral("ProjectDeleteTask"), Strings::ProjectDeleteTaskStr(),
               QStringLiteral("Cmd+Shift+D"));
    AppendSeparator(project, QStringLiteral("UntitledSeparator"));
    AppendItem(project, QStringLiteral("ProjectAttachments"), Strings::ProjectAttachmentsStr(),
               QStringLiteral("Cmd+Shift+A"));
    AppendItem(project, QStringLiteral("ProjectFindings"), Strings::ProjectFindingsStr(),
               QStringLiteral("Cmd+Shift+F"));
    AppendItem(project, QStringLiteral("ProjectNotes"), Strings::ProjectNotesStr(), QStringLiteral("Cmd+Shift+N"));
    AppendSeparator(project, QStringLiteral("UntitledItem"));
    AppendItem(project, QStringLiteral("ProjectResetReplicas"), QStringLiteral("Reset Replicas"),
               QStringLiteral("Cmd+Shift+R"));
    AppendSeparator(project, QStringLiteral("UntitledItem"));
    AppendItem(project, QStringLiteral("ProjectShowTools"), Strings::ProjectShowToolsStr());

    const QString reports = QStringLiteral("ReportsMenu");
    AppendMenu(reports, Strings::ReportsStr());
    // The Reports and Users items have no shortcut, so they are reached through their menus alone.
    AppendItem(reports, QStringLiteral("ReportsStatus"), Strings::ReportsStatusStr());
    AppendItem(reports, QStringLiteral("ReportsStandard"), Strings::ReportsStandardStr());

    const QString users = QStringLiteral("UsersMenu");
    AppendMenu(users, Strings::UsersStr());
    AppendItem(users, QStringLiteral("UsersUserManager"), Strings::UsersUserManagerStr());
    AppendItem(users, QStringLiteral("UsersAssignTasks"), Strings::UsersAssignTasksStr());
    AppendItem(users, QStringLiteral("UsersChangePassword"), Strings::UsersChangePasswordStr());

    // Appended last, so Help stands after all other menus.
    AppendHelpMenu();
}

MenuBar1* MenuBar1::Shared() {
    // Install recognises a bar by its definition's address, so sharing one instance lets a
    // repeated Install keep the existing bar. The captions are fetched from Strings once, during
    // the first call.
    static MenuBar1* instance = new MenuBar1; // kept until the program ends
    return instance;
}
