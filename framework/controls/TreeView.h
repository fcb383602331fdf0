#pragma once
#include <QPixmap>
#include <QTreeWidget>
#include <QVariant>

namespace fw {

class TreeView;

// One node of a TreeView: caption and picture in the first column, item data kept for the handlers.
class TreeViewNode : public QTreeWidgetItem {
public:
    TreeViewNode(const QString& caption, const QPixmap& picture = QPixmap());
    // With an icon the nodes of a tree share.
    TreeViewNode(const QString& caption, const QIcon& icon);

    QString Caption() const { return text(0); }
    void SetCaption(const QString& c) { setText(0, c); }
    void SetPicture(const QPixmap& p);
    QVariant ItemData() const { return m_data; }
    void SetItemData(const QVariant& v) { m_data = v; }

    // 1 for a top-level node.
    int Depth() const;
    int NodeCount() const { return childCount(); }
    TreeViewNode* Child(int i) const;
    TreeViewNode* Parent() const;
    void AppendNode(TreeViewNode* child) { addChild(child); }
    // Expanding through here raises the tree's BeforeNodeExpanding like a click would.
    void SetExpanded(bool expanded);
    bool Expanded() const { return isExpanded(); }

private:
    QVariant m_data;
};

// A tree of nodes whose rows are the visible nodes from the top, 0-based, as the handlers count them.
class TreeView : public QTreeWidget {
    Q_OBJECT
public:
    explicit TreeView(QWidget* parent = nullptr);

    void RemoveAllNodes() { clear(); }
    void AppendNode(TreeViewNode* node) { addTopLevelItem(node); }
    // Appends as the last child of the node in the given row; false when the row has no node.
    bool AppendNode(int row, TreeViewNode* node);
    void RemoveNode(int row);
    int RootCount() const { return topLevelItemCount(); }
    TreeViewNode* Root(int i) const;

    int RowCount() const;
    TreeViewNode* NodeAt(int row) const;
    int RowOf(const QTreeWidgetItem* node) const; // -1 when not visible

    // Below 0 when nothing is selected.
    int SelectedIndex() const;
    TreeViewNode* SelectedNode() const;
    void SetSelectedNode(TreeViewNode* node);
    void RemoveFromSelection(int row);
    void ScrollNodeToView(int row);
    void Refresh() { viewport()->update(); }
    void SetLockDrawing(bool lock) { setUpdatesEnabled(!lock); }

signals:
    // node is null for a press on no node.
    void NodeMouseDown(fw::TreeViewNode* node, int x, int y);
    void NodeDoubleClick(fw::TreeViewNode* node);
    void BeforeNodeExpanding(fw::TreeViewNode* node);
    void HeaderClick(int column);

protected:
    void mousePressEvent(QMouseEvent* e) override;

private:
    friend class TreeViewNode;
    bool m_inSetExpanded = false;
    void collectRows(QTreeWidgetItem* item, QList<QTreeWidgetItem*>& out) const;
    QList<QTreeWidgetItem*> visibleRows() const;
};

} // namespace fw
