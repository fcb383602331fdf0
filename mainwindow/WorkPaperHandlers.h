#pragma once
#include "mainwindow/ToolbarItems.h"

#include <QString>

class ArdvelsWindow;

// The toolbar's commands on the shown work paper: the Status menu's sign-offs, and the size, style,
// colour and clipboard commands on the eight editors.
class WorkPaperHandlers {
public:
    explicit WorkPaperHandlers(ArdvelsWindow& window) : m_w(window) {}

    // caption: the Status menu's caption with its chosen row. The sign-off button changes only once
    // the row holds the sign-off.
    void SignOff(const QString& caption);
    // caption: the Size menu's caption with its chosen row.
    void FontSize(const QString& caption);
    // Bold, Italics, Underline, Color, Copy, Cut and Paste; any other command does nothing.
    void RunTextCommand(ToolbarItems::Command command);

private:
    ArdvelsWindow& m_w;
};
