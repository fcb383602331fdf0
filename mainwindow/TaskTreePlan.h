#pragma once
#include <QList>
#include <QStringList>

// How the work papers of a project become the task tree: their order by reference and the node
// each one hangs under. Plain values only, so the rules can be checked without a window.
class TaskTreePlan {
public:
    static constexpr int kTopLevel = -1;
    static constexpr int kNoNode = -2;

    // Positions into references, ordered by reference number (children follow their parent: 1, 1.1,
    // 1.2, 1.10, 2, 10). Equal references keep the order in which they came.
    static QList<int> ReferenceOrder(const QStringList& references);

    // For each depth, in tree order: the position of the node it is appended to, kTopLevel, or
    // kNoNode for a depth outside 1 to 6. A node goes under the latest node of the depth above; when
    // there has been none yet it goes to the top level, so that no task is lost from the tree.
    static QList<int> Parents(const QList<int>& depths);
};
