#pragma once
#include "framework/Window.h"

#include <QPointer>

class CellListBox;
namespace fw {
class DateControl;
class SplitterControl;
} // namespace fw

// Task assignments: the users, the selected user's assignments (of every project) and the current
// project's tasks side by side, with the start and end date of a new assignment above them.
class AssignWindow : public fw::Window {
    Q_OBJECT
public:
    AssignWindow();

    CellListBox* List(const QString& name) const;
    fw::DateControl* DateControl1() const;
    fw::DateControl* DateControl2() const;
    static QString EndBeforeStartMsg();

public slots:
    void UserListBox_Change();
    void UserListBox_Open();
    void AssignmentsListBox_Change();
    void AssignmentsListBox_Open();
    void TasksListBox_Open();
    void BevelButton1_Action(); // Add
    void BevelButton2_Action(); // Delete
    void BevelButton4_Action(); // Calendar
    void WindowSplitter1_Open();
    void WindowSplitter2_Open();

protected:
    void Open() override;

private:
    void refillLists();
    void refillAssignments();
    // Last and first name of the selected user; false when none is selected.
    bool selectedUser(QString* lastName, QString* firstName) const;
    void addSplitter(const char* name, int left, int width, bool lockRight);

    QPointer<fw::SplitterControl> m_splitters[2];
};
