/*
 * Adds row numbers and node events to a one-column QTreeWidget. A row is a node's position, from
 * 0, among the nodes whose ancestors are all expanded. The list is rebuilt from the tree on each
 * call, so a row number may go stale once a node is added, removed, opened or closed. Items are
 * cast to TreeViewNode unchecked, so the tree must hold no other item type.
 */
#include "TreeView.h"

#include <QHeaderView>
#include <QMouseEvent>

namespace fw {

TreeViewNode::TreeViewNode(const QString& caption, const QPixmap& picture) : QTreeWidgetItem(QStringList{caption}) {
    SetPicture(picture);
}

TreeViewNode::TreeViewNode(const QString& caption, const QIcon& icon) : QTreeWidgetItem(QStringList{caption}) {
    setIcon(0, icon);
}

void TreeViewNode::SetPicture(const QPixmap& p) {
    setIcon(0, p.isNull() ? QIcon() : QIcon(p));
}

// A top-level node has depth 1, its child 2.
int TreeViewNode::Depth() const {
    int d = 1;
    for (const QTreeWidgetItem* p = parent(); p; p = p->parent())
        ++d;
    return d;
}

TreeViewNode* TreeViewNode::Child(int i) const {
    return static_cast<TreeViewNode*>(child(i));
}
TreeViewNode* TreeViewNode::Parent() const {
    return static_cast<TreeViewNode*>(parent());
}

void TreeViewNode::SetExpanded(bool expanded) {
    auto* tree = qobject_cast<TreeView*>(treeWidget());
    // Raised before the node opens, so a listener can add its children in time. Opening an open
    // node, or one outside a TreeView, raises nothing.
    if (expanded && !isExpanded() && tree)
        emit tree->BeforeNodeExpanding(this);
    // The view's own expanded signal must not raise the event a second time.
    if (tree)
        tree->m_inSetExpanded = true;
    setExpanded(expanded);
    if (tree)
        tree->m_inSetExpanded = false;
}

TreeView::TreeView(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(1);
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // A double click then reports NodeDoubleClick without also opening or closing the node.
    setExpandsOnDoubleClick(false);
    connect(this, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item, int) { emit NodeDoubleClick(static_cast<TreeViewNode*>(item)); });
    // A click on the disclosure triangle expands without passing through TreeViewNode::SetExpanded.
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        if (m_inSetExpanded)
            return;
        if (auto* item = itemFromIndex(index))
            emit BeforeNodeExpanding(static_cast<TreeViewNode*>(item));
    });
    connect(header(), &QHeaderView::sectionClicked, this, &TreeView::HeaderClick);
}

// On true the tree owns the node; on false, for a row out of range, it still belongs to the
// caller.
bool TreeView::AppendNode(int row, TreeViewNode* node) {
    QTreeWidgetItem* parentNode = NodeAt(row);
    if (!parentNode)
        return false;
    parentNode->addChild(node);
    return true;
}

void TreeView::RemoveNode(int row) {
    // Deleting an item takes it out of the tree and deletes its children with it.
    if (QTreeWidgetItem* item = NodeAt(row))
        delete item;
}

TreeViewNode* TreeView::Root(int i) const {
    return static_cast<TreeViewNode*>(topLevelItem(i));
}

// With A open over A1 and A2, followed by B, the rows are A 0, A1 1, A2 2, B 3; once A is closed,
// B is row 1.
void TreeView::collectRows(QTreeWidgetItem* item, QList<QTreeWidgetItem*>& out) const {
    out.append(item);
    if (item->isExpanded())
        for (int i = 0; i < item->childCount(); ++i)
            collectRows(item->child(i), out);
}

QList<QTreeWidgetItem*> TreeView::visibleRows() const {
    QList<QTreeWidgetItem*> rows;
    for (int i = 0; i < topLevelItemCount(); ++i)
        collectRows(topLevelItem(i), rows);
    return rows;
}

int TreeView::RowCount() const {
    return int(visibleRows().size());
}

TreeViewNode* TreeView::NodeAt(int row) const {
    const auto rows = visibleRows();
    return row >= 0 && row < rows.size() ? static_cast<TreeViewNode*>(rows[row]) : nullptr;
}

// Gives -1 for a node under a collapsed parent, so SelectedIndex can be -1 while SelectedNode
// still returns a node.
int TreeView::RowOf(const QTreeWidgetItem* node) const {
    return int(visibleRows().indexOf(const_cast<QTreeWidgetItem*>(node)));
}

int TreeView::SelectedIndex() const {
    const auto sel = selectedItems();
    return sel.isEmpty() ? -1 : RowOf(sel.first());
}

TreeViewNode* TreeView::SelectedNode() const {
    const auto sel = selectedItems();
    return sel.isEmpty() ? nullptr : static_cast<TreeViewNode*>(sel.first());
}

void TreeView::SetSelectedNode(TreeViewNode* node) {
    // Clearing first lets null mean no selection.
    clearSelection();
    if (node) {
        node->setSelected(true);
        setCurrentItem(node);
    }
}

void TreeView::RemoveFromSelection(int row) {
    if (QTreeWidgetItem* item = NodeAt(row))
        item->setSelected(false);
}

void TreeView::ScrollNodeToView(int row) {
    if (QTreeWidgetItem* item = NodeAt(row))
        scrollToItem(item);
}

void TreeView::mousePressEvent(QMouseEvent* e) {
    // The base class goes first, so isSelected() below already reflects this press.
    QTreeWidget::mousePressEvent(e);
    auto* node = static_cast<TreeViewNode*>(itemAt(e->position().toPoint()));
    // A press on a node's triangle opens or closes it without selecting it: the shown task is still
    // the selected one, as after a press beside the nodes.
    if (node && !node->isSelected())
        node = nullptr;
    emit NodeMouseDown(node, int(e->position().x()), int(e->position().y()));
}

} // namespace fw
