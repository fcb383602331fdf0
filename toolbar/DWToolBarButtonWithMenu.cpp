/*
 * Collects menu rows, has the toolbar open them on a click, and keeps the chosen row for Caption
 * to report.
 */
#include "DWToolBarButtonWithMenu.h"
#include "DWToolbar.h"

QString DWToolBarButtonWithMenu::Caption() const {
    return Choice.isEmpty() ? Text : Text + QStringLiteral(" : ") + Choice;
}

void DWToolBarButtonWithMenu::MenuAction(const QString& choice) {
    Choice = choice;
}

void DWToolBarButtonWithMenu::DeleteAllRows() {
    MenuItems.clear();
}

void DWToolBarButtonWithMenu::AddRow(const QString& text) {
    MenuItems.append(text);
}

void DWToolBarButtonWithMenu::AddSeparator() {
    MenuItems.append(QStringLiteral("-"));
}

void DWToolBarButtonWithMenu::MenuOpen() {}

bool DWToolBarButtonWithMenu::Action() {
    // Clearing first stops an earlier choice surviving a dismissed menu; MenuOpen precedes the
    // join so that rows it rebuilds are shown.
    Choice.clear();
    MenuOpen();
    // The menu is modal: the chosen row is recorded before this returns.
    if (DWToolbar* tb = Parent())
        tb->OpenMenuFor(this, MenuItems.join(QLatin1Char(';')));
    return false;
}
