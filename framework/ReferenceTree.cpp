#include "framework/ReferenceTree.h"

#include "framework/ReferenceOrder.h"

#include <QHash>
#include <array>

namespace fw::ReferenceTree {

QList<int> Parents(const QList<int>& depths) {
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

QList<Place> Places(const QStringList& references, const QList<int>& depths, const QList<int>& parents) {
    QList<Place> places(references.size());
    QList<int> children(references.size(), 0);
    int roots = 0;
    for (int i = 0; i < references.size(); ++i) {
        const int parent = parents.at(i);
        if (parent == kNoNode) {
            places[i] = {references.at(i), depths.at(i)};
        } else if (parent == kTopLevel) {
            places[i] = {QString::number(++roots), 1};
        } else {
            const Place& above = places.at(parent);
            places[i] = {above.reference + QLatin1Char('.') + QString::number(++children[parent]), above.depth + 1};
        }
    }
    return places;
}

Damage Check(const QStringList& references, const QList<int>& parents) {
    Damage damage;
    QHash<QString, int> held;
    held.reserve(references.size());
    for (int i = 0; i < references.size(); ++i) {
        const int parent = parents.at(i);
        if (parent == kNoNode)
            continue;
        const QString& reference = references.at(i);
        int& holders = held[reference];
        // The first holder counts once the second one shows up.
        damage.heldTwice += holders == 1 ? 2 : holders > 1 ? 1 : 0;
        ++holders;
        const bool follows =
            !reference.isEmpty() && (parent == kTopLevel ? fw::ReferenceDepth(reference) == 1
                                                         : fw::ParentReference(reference) == references.at(parent));
        if (!follows)
            ++damage.misplaced;
    }
    return damage;
}

} // namespace fw::ReferenceTree
