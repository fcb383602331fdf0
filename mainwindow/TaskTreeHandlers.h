#pragma once
#include "app/store/Ardvel.h"

#include <QObject>
#include <QPointer>

class ArdvelsWindow;
class QMenu;
class TaskPlace;

namespace fw {
class TreeViewNode;
}

// The main window's commands on its task tree: Add Task and Delete Task (toolbar and Project
// menu alike), Rename (double-click or the tree's contextual menu), and Copy and Paste of a task.
// The tree changes only once the task's row was written.
class TaskTreeHandlers : public QObject {
    Q_OBJECT
public:
    explicit TaskTreeHandlers(ArdvelsWindow& window);
    ~TaskTreeHandlers() override;

    void AddTask();
    void DeleteTask();
    void RenameTask();
    void CopyTask();
    void PasteTask();
    // Takes out the node of a task another program deleted, once its typed text went elsewhere.
    void DropDeletedNode(const ArdvelPtr& gone);

    // A contextual click on the tree at (x, y) of its viewport: opens the menu for an administrator
    // (an empty role counts as one) and says whether it did, which takes the click from the tree.
    bool TaskTreeView_MouseDown(int x, int y);
    // The Menu key or Shift+F10 in the tree: the same menu, for the selected task.
    bool openMenuFromKeyboard();
    void TaskListContextualMenu_Open();
    void TaskListContextualMenu_Action(const QString& row);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    fw::TreeViewNode* selectedNode() const;
    TaskPlace placeUnder(fw::TreeViewNode* parent) const;
    // Puts a stored task's node in the tree and numbers it with its siblings.
    void insertNode(fw::TreeViewNode* parent, const ArdvelPtr& av);
    // The children of parent, or the top-level tasks, at the numbers of their places.
    bool numberLevel(fw::TreeViewNode* parent);

    ArdvelsWindow& m_w;
    QPointer<QMenu> m_menu;
    QPointer<QWidget> m_viewport;
    QPointer<QWidget> m_tree;
};
