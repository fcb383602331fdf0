#include "mainwindow/TaskTreeHandlers.h"

#include "app/security/Security.h"
#include "app/store/DatabaseMethods.h"
#include "framework/UiServices.h"
#include "framework/controls/TreeView.h"
#include "mainwindow/ArdvelsWindow.h"
#include "mainwindow/ContextMenuKey.h"
#include "mainwindow/TaskNumbering.h"
#include "mainwindow/WorkPaperEditor.h"
#include "mainwindow/tasks/TaskClipboard.h"
#include "mainwindow/tasks/TaskCommands.h"
#include "mainwindow/tasks/TaskMenus.h"
#include "records/RenameTaskWindow.h"
#include "ui/texts/RoleRefusals.h"

#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTextDocument>
#include <QTreeWidgetItemIterator>

TaskTreeHandlers::TaskTreeHandlers(ArdvelsWindow& window)
    : m_w(window), m_menu(window.findChild<QMenu*>(QStringLiteral("TaskListContextualMenu"))),
      m_viewport(window.TaskTreeView()->viewport()), m_tree(window.TaskTreeView()) {
    m_viewport->installEventFilter(this);
    m_tree->installEventFilter(this);
    TaskListContextualMenu_Open();
    if (m_menu)
        connect(m_menu, &QMenu::triggered, this, [this](QAction* row) { TaskListContextualMenu_Action(row->text()); });
}

TaskTreeHandlers::~TaskTreeHandlers() {
    if (m_viewport)
        m_viewport->removeEventFilter(this);
    if (m_tree)
        m_tree->removeEventFilter(this);
}

fw::TreeViewNode* TaskTreeHandlers::selectedNode() const {
    return m_w.TaskTreeView()->SelectedNode();
}

TaskPlace TaskTreeHandlers::placeUnder(fw::TreeViewNode* parent) const {
    if (!parent)
        return TaskPlace::TopLevel(m_w.TaskTreeView()->RootCount());
    const ArdvelPtr a = ArdvelsWindow::ArdvelOf(parent);
    return TaskPlace::ChildOf(a ? a->avReference : QString(), parent->Depth(), parent->NodeCount());
}

bool TaskTreeHandlers::numberLevel(fw::TreeViewNode* parent) {
    return parent ? m_w.renumber(parent) : m_w.renumberNodes();
}

void TaskTreeHandlers::insertNode(fw::TreeViewNode* parent, const ArdvelPtr& av) {
    fw::TreeView* tree = m_w.TaskTreeView();
    auto* node = new fw::TreeViewNode(TaskNumbering::Caption(av->avReference, av->avName),
                                      m_w.Picture(parent ? QStringLiteral("DocumentIcon") : QStringLiteral("Folder")));
    node->SetItemData(QVariant::fromValue(av));
    if (parent) {
        parent->AppendNode(node);
        parent->SetExpanded(false);
        parent->SetExpanded(true);
    } else {
        tree->AppendNode(node);
    }
    // The level was in order before the new task took the next number: this finds nothing to change.
    numberLevel(parent);
    tree->scrollToItem(node);
    DatabaseMethods::av = av;
}

void TaskTreeHandlers::AddTask() {
    if (ArdvelsWindow::RefusedWhileReadOnly())
        return;
    fw::TreeViewNode* parent = selectedNode();
    // The new task takes the number after the last of its level, so the level must hold its
    // places' numbers first (a file may keep gaps or numbers held twice).
    if (!numberLevel(parent))
        return;
    const auto added = TaskCommands::AddTask(placeUnder(parent), DatabaseMethods::projectID, m_w.projID);
    if (added.added())
        insertNode(parent, added.av);
}

void TaskTreeHandlers::DeleteTask() {
    if (ArdvelsWindow::RefusedWhileReadOnly())
        return;
    fw::TreeView* tree = m_w.TaskTreeView();
    fw::TreeViewNode* node = selectedNode();
    const ArdvelPtr a = ArdvelsWindow::ArdvelOf(node);
    if (!a)
        return;
    if (node->NodeCount() == 0)
        DatabaseMethods::av = a;
    // Text typed into the shown task's editors is work too, though not stored yet.
    bool textsShown = false;
    if (m_w.priorNodeAV == a)
        for (int i = 0; i < WorkPaperEditors::Count(); ++i)
            textsShown = textsShown || (!m_w.Editor(i)->Withheld() && !m_w.Editor(i)->document()->isEmpty());
    // The tasks after it move up a place in the same transaction as the delete, so what is stored
    // is what the tree shows, also after a crash.
    fw::TreeViewNode* parent = node->Parent();
    const std::vector<ArdvelsWindow::NumberChange> changes =
        node->NodeCount() == 0 ? m_w.levelChangesWithout(parent, node) : std::vector<ArdvelsWindow::NumberChange>();
    if (!TaskCommands::DeleteTask(*a, node->NodeCount(), node->Caption(), textsShown, ArdvelsWindow::RowsOf(changes),
                                  ArdvelsWindow::NumberingProgressCaption(changes.size())))
        return;
    // The editors hold no task until one is selected: typing into the deleted one would go nowhere.
    m_w.ShowNoTask(a);
    // The node itself goes; a copied task stays as it is. Nothing is selected afterwards: a
    // selection the tree moved to a neighbour would load that task.
    if (m_w.currentNode == node)
        m_w.currentNode = nullptr;
    const int row = tree->SelectedIndex();
    tree->SetLockDrawing(true);
    tree->setCurrentItem(nullptr);
    tree->clearSelection();
    tree->RemoveNode(row);
    m_w.showNumbers(changes);
}

void TaskTreeHandlers::DropDeletedNode(const ArdvelPtr& gone) {
    fw::TreeView* tree = m_w.TaskTreeView();
    fw::TreeViewNode* node = nullptr;
    for (QTreeWidgetItemIterator it(tree); gone && *it && !node; ++it)
        if (ArdvelsWindow::ArdvelOf(static_cast<fw::TreeViewNode*>(*it)) == gone)
            node = static_cast<fw::TreeViewNode*>(*it);
    // The tasks under it may still be stored; they keep their place until the tree is read again.
    if (!node || node->NodeCount() > 0)
        return;
    if (m_w.priorNodeAV == gone)
        m_w.ShowNoTask(gone);
    if (m_w.currentNode == node)
        m_w.currentNode = nullptr;
    // A selection the tree moved to a neighbour would load that task.
    if (tree->SelectedNode() == node) {
        tree->setCurrentItem(nullptr);
        tree->clearSelection();
    }
    delete node;
}

void TaskTreeHandlers::RenameTask() {
    if (ArdvelsWindow::RefusedWhileReadOnly())
        return;
    fw::TreeViewNode* node = selectedNode();
    const ArdvelPtr a = ArdvelsWindow::ArdvelOf(node);
    if (!a)
        return;
    RenameTaskWindow::Shared()->CurrentNameEditField()->setText(a->avName);
    RenameTaskWindow::Shared()->ShowModal();
    // After Cancel this is a fresh dialog, whose new name is empty.
    const QString newName = RenameTaskWindow::Shared()->NewNameEditField()->text();
    if (TaskCommands::RenameTask(*a, newName)) {
        m_w.showNode(node);
        m_w.TaskTreeView()->Refresh();
    }
    RenameTaskWindow::Shared()->close();
}

void TaskTreeHandlers::CopyTask() {
    fw::TreeViewNode* node = selectedNode();
    if (!node)
        return;
    TaskClipboard::Put(node->Caption());
    // The same work paper, not a duplicate: Paste copies the task as it stands then.
    auto copy = std::make_unique<fw::TreeViewNode>(node->Caption());
    copy->setIcon(0, node->icon(0));
    copy->SetItemData(node->ItemData());
    m_w.dragNode = std::move(copy);
}

void TaskTreeHandlers::PasteTask() {
    // Only a task copied in this window; the clipboard alone may hold another run's announcement.
    if (!TaskClipboard::HasTask() || !m_w.dragNode || ArdvelsWindow::RefusedWhileReadOnly())
        return;
    const ArdvelPtr copied = ArdvelsWindow::ArdvelOf(m_w.dragNode.get());
    if (!copied)
        return;
    fw::TreeViewNode* parent = selectedNode();
    if (!numberLevel(parent))
        return;
    const auto added = TaskCommands::PasteTask(*copied, placeUnder(parent), m_w.projID);
    if (added.added())
        insertNode(parent, added.av);
}

bool TaskTreeHandlers::TaskTreeView_MouseDown(int x, int y) {
    if (!m_menu)
        return false;
    // The menu acts on the selected task, so the task under the pointer becomes it first, the way
    // a click picks it (the task shown until then is stored as at any click).
    fw::TreeView* tree = m_w.TaskTreeView();
    auto* node = static_cast<fw::TreeViewNode*>(tree->itemAt(QPoint(x, y)));
    if (node && node != tree->SelectedNode()) {
        tree->SetSelectedNode(node);
        emit tree->NodeMouseDown(node, x, y);
    }
    if (!TaskMenus::MenusOpenFor(Security::currentRole))
        fw::Ui().MsgBox(RoleRefusals::TaskMenu());
    else
        m_menu->popup(m_viewport->mapToGlobal(QPoint(x, y)));
    return true;
}

bool TaskTreeHandlers::openMenuFromKeyboard() {
    if (!m_menu)
        return false;
    if (!TaskMenus::MenusOpenFor(Security::currentRole)) {
        fw::Ui().MsgBox(RoleRefusals::TaskMenu());
        return true;
    }
    if (m_menu->isVisible())
        return true;
    // Under the selected task, where a person's eyes are; at the tree's top without one.
    fw::TreeView* tree = m_w.TaskTreeView();
    QPoint at;
    if (fw::TreeViewNode* node = selectedNode())
        at = tree->visualItemRect(node).bottomLeft() + QPoint(16, 0);
    m_menu->popup(m_viewport->mapToGlobal(at));
    return true;
}

void TaskTreeHandlers::TaskListContextualMenu_Open() {
    if (!m_menu)
        return;
    for (const QString& row : TaskMenus::TreeMenuRows()) {
        if (row == QLatin1String("-"))
            m_menu->addSeparator();
        else
            m_menu->addAction(row);
    }
}

void TaskTreeHandlers::TaskListContextualMenu_Action(const QString& row) {
    switch (TaskMenus::TreeCommandOf(row)) {
    case TaskMenus::TreeCommand::Rename:
        RenameTask();
        break;
    case TaskMenus::TreeCommand::Copy:
        CopyTask();
        break;
    case TaskMenus::TreeCommand::Paste:
        PasteTask();
        break;
    case TaskMenus::TreeCommand::None:
        break;
    }
}

bool TaskTreeHandlers::eventFilter(QObject* watched, QEvent* e) {
    if (watched == m_viewport && e->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(e);
        const QPoint at = press->position().toPoint();
        if (press->button() == Qt::RightButton && TaskTreeView_MouseDown(at.x(), at.y()))
            return true;
    }
    if (watched == m_tree && IsContextMenuKey(e) && openMenuFromKeyboard())
        return true;
    return QObject::eventFilter(watched, e);
}
