#include "mainwindow/TaskTreePlan.h"

#include "framework/ReferenceOrder.h"

#include <algorithm>
#include <array>
#include <numeric>

QList<int> TaskTreePlan::ReferenceOrder(const QStringList& references) {
    QList<int> order(references.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return fw::ReferenceLess(references.at(a), references.at(b)); });
    return order;
}

QList<int> TaskTreePlan::Parents(const QList<int>& depths) {
    QList<int> parents;
    parents.reserve(depths.size());
    std::array<int, 7> latest;
    latest.fill(kNoNode);
    for (int i = 0; i < depths.size(); ++i) {
        const int depth = depths.at(i);
        if (depth < 1 || depth > 6) {
            parents.append(kNoNode);
            continue;
        }
        const int parent = depth == 1 ? kTopLevel : latest[depth - 1];
        parents.append(parent == kNoNode ? kTopLevel : parent);
        latest[depth] = i;
    }
    return parents;
}
