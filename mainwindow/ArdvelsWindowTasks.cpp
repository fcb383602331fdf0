// The main window's task commands: what its toolbar items, menu items and task-tree events hand to
// the classes that carry them out.
#include "mainwindow/ArdvelsWindow.h"

#include "app/store/DatabaseMethods.h"
#include "framework/UiServices.h"
#include "framework/database/Database.h"
#include "mainwindow/ReadOnlyLock.h"
#include "mainwindow/SideListHandlers.h"
#include "mainwindow/TabPanelHandlers.h"
#include "mainwindow/TaskTreeHandlers.h"
#include "mainwindow/WorkPaperHandlers.h"
#include "mainwindow/tasks/TaskCommands.h"
#include "toolbar/DWToolbar.h"

// Each handler is built with a reference to this window and works on its controls. The task
// commands below dereference these pointers without a test, so this has to run before a toolbar,
// menu or tree event can reach them.
void ArdvelsWindow::makeTaskHandlers() {
    m_treeHandlers = std::make_unique<TaskTreeHandlers>(*this);
    m_paperHandlers = std::make_unique<WorkPaperHandlers>(*this);
    m_tabHandlers = std::make_unique<TabPanelHandlers>(*this);
    m_listHandlers = std::make_unique<SideListHandlers>(*this);
}

// DeleteTask and AddTask go to the tree handlers; a command without a case of its own counts as a
// text command and goes on to the work paper handlers.
void ArdvelsWindow::runTaskCommand(ToolbarItems::Command command, DWToolBarItem* item) {
    using C = ToolbarItems::Command;
    switch (command) {
    case C::DeleteTask:
        m_treeHandlers->DeleteTask();
        break;
    case C::AddTask:
        m_treeHandlers->AddTask();
        break;
    case C::SignOff:
        // The caption is the argument, so it decides what is signed off. A null item means no
        // toolbar item was handed in, and m_statusMenu supplies the caption instead.
        m_paperHandlers->SignOff((item ? item : m_statusMenu.get())->Caption());
        break;
    case C::FontSize:
        m_paperHandlers->FontSize((item ? item : m_sizeMenu.get())->Caption());
        break;
    default:
        m_paperHandlers->RunTextCommand(command);
        break;
    }
}

QString ArdvelsWindow::TitleFor(const QString& projectID) {
    return ReadOnlyLock::Title(projectID);
}

// True means the refusal has already been shown, so a caller just stops. Without a database it
// returns false.
bool ArdvelsWindow::RefusedWhileReadOnly() {
    const fw::Database* db = DatabaseMethods::DB.get();
    if (!db || db->WriteRefusal().isEmpty())
        return false;
    fw::Ui().MsgBox(db->WriteRefusal());
    return true;
}

void ArdvelsWindow::TaskTreeView_NodeDoubleClick(fw::TreeViewNode* node) {
    if (node)
        m_treeHandlers->RenameTask();
}

bool ArdvelsWindow::_ProjectAddTask_Action() {
    m_treeHandlers->AddTask();
    return false;
}

bool ArdvelsWindow::_ProjectDeleteTask_Action() {
    m_treeHandlers->DeleteTask();
    return false;
}

bool ArdvelsWindow::_ExportWorkSteps_Action() {
    // The export is given the database and the project ID, not the editors, so what the window
    // still holds has to be stored first.
    storeBeforeReading();
    TaskCommands::ExportWorkSteps(DatabaseMethods::DB.get(), DatabaseMethods::projectID);
    return false;
}

bool ArdvelsWindow::_ImportWorkSteps_Action() {
    if (!RefusedWhileReadOnly())
        TaskCommands::ImportWorkSteps();
    return false;
}

bool ArdvelsWindow::_ProjectResetReplicas_Action() {
    if (RefusedWhileReadOnly())
        return false;
    // The only action here whose return value comes from the command itself.
    return TaskCommands::ResetReplicas(DatabaseMethods::DB.get(), DatabaseMethods::projectID);
}
