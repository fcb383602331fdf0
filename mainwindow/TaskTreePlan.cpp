/*
 * Sorts positions rather than the references themselves, so the result indexes the caller's own
 * list, and leaves the depth rule to fw::ReferenceTree.
 */
#include "mainwindow/TaskTreePlan.h"

#include "framework/ReferenceOrder.h"
#include "framework/ReferenceTree.h"

#include <algorithm>
#include <numeric>

QList<int> TaskTreePlan::ReferenceOrder(const QStringList& references) {
    QList<int> order(references.size());
    std::iota(order.begin(), order.end(), 0);
    // References 2, 1.10, 1.2 give positions 2, 1, 0.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return fw::ReferenceLess(references.at(a), references.at(b)); });
    return order;
}

QList<int> TaskTreePlan::Parents(const QList<int>& depths) {
    return fw::ReferenceTree::Parents(depths);
}
