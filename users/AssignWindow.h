#pragma once
#include "framework/Window.h"

#include <QDate>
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

    // A user and a task are selected, the task is not among the user's assignments, and its dates
    // were set: an assignment set up but not added. Only selecting in the lists types nothing.
    bool HasUnsavedInput() const override;
    // Add; true once nothing set up is left unadded.
    bool StoreUnsavedInput() override;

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
    fw::UnsavedInputQuestion DropQuestion() const override;

private:
    bool add();
    void refillLists();
    void refillAssignments();
    // Last and first name of the selected user; false when none is selected.
    bool selectedUser(QString* lastName, QString* firstName) const;
    void addSplitter(const char* name, int left, int width, bool lockRight);
    // The dates as the window last showed them itself; other dates were set by the person.
    void noteShownDates();

    QDate m_shownStart, m_shownEnd;

    QPointer<fw::SplitterControl> m_splitters[2];
};
