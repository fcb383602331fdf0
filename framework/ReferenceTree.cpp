/*
 * Turns a flat list of depths into a tree, numbers it, and counts where stored references and IDs
 * break its rules. The lists run parallel by index, and the positions Parents returns are the form
 * in which Places and Check take the tree. kNoNode marks a row outside the tree and kTopLevel a
 * root; any other entry is the index of the parent's row.
 */
#include "framework/ReferenceTree.h"

#include "framework/ReferenceOrder.h"

#include <QHash>
#include <array>

namespace fw::ReferenceTree {

// Depths 1, 2, 2, 3, 1 give kTopLevel, 0, 0, 2, kTopLevel. A depth outside 1 to 6 gives kNoNode
// and cannot become a parent.
QList<int> Parents(const QList<int>& depths) {
    QList<int> parents;
    parents.reserve(depths.size());
    // The last row met at each depth; slots 1 to 6 are used, so the depth is the index.
    std::array<int, 7> latest;
    latest.fill(kNoNode);
    for (int i = 0; i < depths.size(); ++i) {
        const int depth = depths.at(i);
        if (depth < 1 || depth > 6) {
            parents.append(kNoNode);
            continue;
        }
        const int parent = depth == 1 ? kTopLevel : latest[depth - 1];
        // A row with no earlier row at the level above becomes a root, as a list starting at depth
        // 3 does.
        parents.append(parent == kNoNode ? kTopLevel : parent);
        latest[depth] = i;
    }
    return parents;
}

// A parent must stand before its children, because its finished place is read to build theirs. The
// three lists need the same length.
QList<Place> Places(const QStringList& references, const QList<int>& depths, const QList<int>& parents) {
    QList<Place> places(references.size());
    QList<int> children(references.size(), 0);
    int roots = 0;
    for (int i = 0; i < references.size(); ++i) {
        const int parent = parents.at(i);
        if (parent == kNoNode) {
            // A row outside the tree keeps its reference and depth, and uses up no number.
            places[i] = {references.at(i), depths.at(i)};
        } else if (parent == kTopLevel) {
            places[i] = {QString::number(++roots), 1};
        } else {
            const Place& above = places.at(parent);
            // The second child of "3" becomes "3.2" at depth 2. The depth follows the parent's new
            // place, not the depth passed in.
            places[i] = {above.reference + QLatin1Char('.') + QString::number(++children[parent]), above.depth + 1};
        }
    }
    return places;
}

Damage Check(const QStringList& references, const QList<int>& parents, const QStringList& taskIDs) {
    Damage damage;
    QHash<QString, int> held;
    held.reserve(references.size());
    // Per level (its parent's position, kTopLevel for the roots): the numbers met so far, distinct,
    // and the last one. Siblings come in number order, so a number above the count is past a gap.
    struct Level {
        int distinct = 0;
        qint64 last = 0;
    };
    QHash<int, Level> levels;
    for (int i = 0; i < references.size(); ++i) {
        const int parent = parents.at(i);
        if (parent == kNoNode)
            continue;
        const QString& reference = references.at(i);
        // Three rows with the same reference add 0, 2 and 1, so heldTwice counts the rows
        // involved, here 3.
        int& holders = held[reference];
        // The first holder counts once the second one shows up.
        damage.heldTwice += holders == 1 ? 2 : holders > 1 ? 1 : 0;
        ++holders;
        // A child's reference must extend its parent's stored text exactly. The empty test is
        // needed because an empty reference has depth 1 and would pass for a root.
        const bool follows =
            !reference.isEmpty() && (parent == kTopLevel ? fw::ReferenceDepth(reference) == 1
                                                         : fw::ParentReference(reference) == references.at(parent));
        if (!follows) {
            ++damage.misplaced;
            continue;
        }
        // Without a dot, lastIndexOf gives -1 and the whole reference is taken. A last segment
        // that is not a number converts to 0 and is left out of the gap count.
        const qint64 number = reference.mid(reference.lastIndexOf(QLatin1Char('.')) + 1).toLongLong();
        if (number <= 0)
            continue;
        Level& level = levels[parent];
        // A repeated number does not raise the count, so 1, 1, 2 shows no gap. For 1, 2, 4, 5 the
        // count reaches 3 and 4 at the last two, and both are counted as after a gap.
        if (number != level.last) {
            ++level.distinct;
            level.last = number;
        }
        if (number != level.distinct)
            ++damage.afterGap;
    }
    QHash<QString, int> ids;
    ids.reserve(taskIDs.size());
    // Stops at the shorter list, so rows without an ID entry are passed over. IDs are counted in
    // the same way as references above.
    for (int i = 0; i < taskIDs.size() && i < parents.size(); ++i) {
        if (parents.at(i) == kNoNode)
            continue;
        int& holders = ids[taskIDs.at(i)];
        damage.sharedIDs += holders == 1 ? 2 : holders > 1 ? 1 : 0;
        ++holders;
    }
    return damage;
}

} // namespace fw::ReferenceTree
