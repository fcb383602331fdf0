/*
 * Drives a small tree of four nodes and checks its rows, selection, expansion and mouse reports.
 * Row numbers count just the nodes now visible, so the same node changes its row when a branch
 * above it opens. Signals are counted with spies, once through the node's own methods and once
 * through the view's, since both ways must report alike.
 */
#include "framework/controls/TreeView.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace fw;

namespace {
// 1 (1.1, 1.2), 2
struct Fixture {
    TreeView tree;
    TreeViewNode* n1 = new TreeViewNode("1 Planning");
    TreeViewNode* n11 = new TreeViewNode("1.1 Scope");
    TreeViewNode* n12 = new TreeViewNode("1.2 Risks");
    TreeViewNode* n2 = new TreeViewNode("2 Fieldwork");
    Fixture() {
        tree.AppendNode(n1);
        n1->AppendNode(n11);
        n1->AppendNode(n12);
        tree.AppendNode(n2);
        tree.resize(200, 200);
        // Shown so that the view is laid out and the mouse tests get real row rectangles. Both
        // roots start collapsed.
        tree.show();
    }
};
} // namespace

TEST(TreeView, RowsCountVisibleNodesOnly) {
    Fixture f;
    EXPECT_EQ(f.tree.RowCount(), 2);
    EXPECT_EQ(f.tree.NodeAt(1), f.n2);
    f.n1->SetExpanded(true);
    EXPECT_EQ(f.tree.RowCount(), 4);
    EXPECT_EQ(f.tree.NodeAt(2), f.n12);
    // With the first root open the rows are n1, n11, n12, n2, so n2 has moved from row 1 to row 3.
    EXPECT_EQ(f.tree.RowOf(f.n2), 3);
    EXPECT_EQ(f.tree.NodeAt(9), nullptr);
    EXPECT_EQ(f.n12->Depth(), 2);
    EXPECT_EQ(f.n1->NodeCount(), 2);
}

TEST(TreeView, SelectionAndAppendByRow) {
    Fixture f;
    EXPECT_LT(f.tree.SelectedIndex(), 0);
    EXPECT_EQ(f.tree.SelectedNode(), nullptr);
    f.tree.SetSelectedNode(f.n2);
    EXPECT_EQ(f.tree.SelectedIndex(), 1);
    auto* child = new TreeViewNode("2.1 New Task");
    EXPECT_TRUE(f.tree.AppendNode(1, child));
    EXPECT_EQ(child->Parent(), f.n2);
    TreeViewNode stray("x");
    // The tree has no row 7, so the append fails and the node stays with the caller, which is why
    // it can live on the stack.
    EXPECT_FALSE(f.tree.AppendNode(7, &stray));
    f.tree.RemoveFromSelection(1);
    EXPECT_LT(f.tree.SelectedIndex(), 0);
    // Removes the first root together with its two children, leaving n2 as the one root.
    f.tree.RemoveNode(0);
    EXPECT_EQ(f.tree.RootCount(), 1);
}

TEST(TreeView, ExpansionRaisesBeforeNodeExpandingOnce) {
    Fixture f;
    QSignalSpy spy(&f.tree, &TreeView::BeforeNodeExpanding);
    f.n1->SetExpanded(true);
    EXPECT_EQ(spy.count(), 1);
    f.n1->SetExpanded(true); // already open
    EXPECT_EQ(spy.count(), 1);
    f.n1->SetExpanded(false);
    // Goes past SetExpanded, so the signal must come from the view's own expansion too. The count
    // is 2 because collapsing raised nothing.
    f.tree.expandItem(f.n1); // as a click on the triangle does
    EXPECT_EQ(spy.count(), 2);
}

TEST(TreeView, MouseDownReportsNodeOrNone) {
    Fixture f;
    QSignalSpy spy(&f.tree, &TreeView::NodeMouseDown);
    const QRect r = f.tree.visualItemRect(f.n2);
    QTest::mouseClick(f.tree.viewport(), Qt::LeftButton, {}, r.center());
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy[0][0].value<TreeViewNode*>(), f.n2);
    // Two collapsed rows end far above y 190, so this press lands on empty space and must report a
    // null node.
    QTest::mouseClick(f.tree.viewport(), Qt::LeftButton, {}, QPoint(5, 190));
    EXPECT_EQ(spy[1][0].value<TreeViewNode*>(), nullptr);
}

TEST(TreeView, APressOnATriangleReportsNoNodeAndKeepsTheSelection) {
    Fixture f;
    f.tree.SetSelectedNode(f.n2);
    QSignalSpy spy(&f.tree, &TreeView::NodeMouseDown);
    // The item's rectangle begins right of its triangle, which is drawn in the indentation; half
    // an indentation left of that edge hits the triangle's middle.
    const QRect r = f.tree.visualItemRect(f.n1);
    QTest::mouseClick(f.tree.viewport(), Qt::LeftButton, {},
                      QPoint(r.left() - f.tree.indentation() / 2, r.center().y()));
    EXPECT_TRUE(f.n1->Expanded());
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy[0][0].value<TreeViewNode*>(), nullptr);
    EXPECT_EQ(f.tree.SelectedNode(), f.n2);
}

TEST(TreeView, ItemDataKeepsItsValue) {
    TreeViewNode n("x");
    n.SetItemData(QVariant::fromValue(42));
    EXPECT_EQ(n.ItemData().toInt(), 42);
}
