#pragma once
#include <QString>

// Where a new or pasted task goes, as the window reads it off the task tree: after the last
// top-level task, or as the last child of the selected one.
class TaskPlace {
public:
    // The tree holds six levels; a task of this depth gets no child.
    static constexpr int kMaxDepth = 6;

    static TaskPlace TopLevel(int rootCount);
    // parentDepth is the tree's depth of the selected node (1 at the top level).
    static TaskPlace ChildOf(const QString& parentReference, int parentDepth, int childCount);

    bool IsTopLevel() const { return m_topLevel; }
    // False under a task of the deepest level: nothing is added there.
    bool CanHoldTask() const { return m_topLevel || m_parentDepth < kMaxDepth; }
    // The reference the numbering gives the task there: the next top-level number, or the parent's
    // reference, "." and its new number of children.
    QString NewReference() const;
    int NewDepth() const { return m_topLevel ? 1 : m_parentDepth + 1; }

private:
    bool m_topLevel = true;
    int m_count = 0; // top-level tasks, or the parent's children, before the new one
    QString m_parentReference;
    int m_parentDepth = 0;
};
