/*
 * Builds one menu bar in the constructor: a File, an Edit and a Help menu. Each menu is appended
 * first and then filled through the same name constant, so a menu's call has to come before those
 * of its items. Captions are fetched during construction, so a bar that already exists keeps its
 * texts when other language entries are installed later.
 */
#include "MenuBar2.h"

#include "ui/texts/ArdvelsTexts.h"
#include "ui/texts/Strings.h"

MenuBar2::MenuBar2() {
    SetName(QStringLiteral("MenuBar2"));

    const QString file = QStringLiteral("FileMenu");
    AppendMenu(file, Strings::FileStr());
    AppendItem(file, QStringLiteral("ImportProgram"), Strings::ImportWorkStepsStr());
    // Both separators of this menu get the same name. MenuItem's searches stop at the first match,
    // so a search by name finds only this one.
    AppendSeparator(file, QStringLiteral("UntitledItem"));
    // The empty string fills the shortcut's place so that the kind can follow it.
    AppendItem(file, QStringLiteral("FilePreferences"), Strings::FilePreferencesStr(), QString(), Kind::Preferences);
    AppendSeparator(file, QStringLiteral("UntitledItem"));
    AppendItem(file, QStringLiteral("FileQuit"), ArdvelsTexts::kFileQuit(), QStringLiteral("Cmd+Q"), Kind::Quit);

    // Cut comes before Copy in this bar, and Clear is the application class's caption.
    const QString edit = QStringLiteral("EditMenu");
    AppendMenu(edit, Strings::EditStr());
    AppendItem(edit, QStringLiteral("EditUndo"), Strings::EditUndoStr(), QStringLiteral("Cmd+Z"));
    AppendSeparator(edit, QStringLiteral("UntitledMenu1"));
    AppendItem(edit, QStringLiteral("EditCut"), Strings::EditCutStr(), QStringLiteral("Cmd+X"));
    AppendItem(edit, QStringLiteral("EditCopy"), Strings::EditCopyStr(), QStringLiteral("Cmd+C"));
    AppendItem(edit, QStringLiteral("EditPaste"), Strings::EditPasteStr(), QStringLiteral("Cmd+V"));
    AppendItem(edit, QStringLiteral("EditClear"), ArdvelsTexts::kEditClear());
    AppendSeparator(edit, QStringLiteral("UntitledMenu0"));
    AppendItem(edit, QStringLiteral("EditSelectAll"), Strings::EditSelectAllStr(), QStringLiteral("Cmd+A"));

    AppendHelpMenu();
}

MenuBar2* MenuBar2::Shared() {
    static MenuBar2* instance = new MenuBar2; // kept until the program ends
    return instance;
}
