#pragma once
#include "framework/Window.h"

#include <QColor>
#include <optional>

class QTreeWidget;

// The status window: the current project's tasks by sign-off stage with their shares, the total,
// and the numbers of findings and notes, counted once when the window opens.
class StatusWindow : public fw::Window {
    Q_OBJECT
public:
    StatusWindow();

    // The status window that is open, else a new one.
    static StatusWindow* Shared();

    // The background of a row of the list, by position alone; nothing for rows left unpainted.
    static std::optional<QColor> TaskStatusListBox_CellBackgroundPaint(int row, int column);

    QTreeWidget* List() const;

public slots:
    void TaskStatusListBox_Open();
    void TaskStatusListBox_HeaderPressed(int column);
    void BevelButton1_Action();

protected:
    void Open() override;
};
