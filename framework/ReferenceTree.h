#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// The shape of a task tree as its stored rows give it, in plain values: tasks in reference order,
// each hung under the latest task of the depth above, and the references and depths their places
// call for. The main window's tree, its repair and the import of an export file share it, so
// what is stored and what is shown agree.
namespace fw::ReferenceTree {

inline constexpr int kTopLevel = -1;
inline constexpr int kNoNode = -2;

// For each depth, in tree order: the position of the task it hangs under, kTopLevel, or kNoNode
// for a depth outside 1 to 6 (such a row is not shown). A task goes under the latest task of the
// depth above; when there has been none yet it goes to the top level, so that no task is lost.
QList<int> Parents(const QList<int>& depths);

// What a place in the tree calls for.
struct Place {
    QString reference;
    int depth = 0;
};
// For tasks in tree order with their parents (from Parents): the reference and depth of each
// one's place, its position among its siblings counted from 1 after its parent's reference. A
// row that is not shown keeps what it has.
QList<Place> Places(const QStringList& references, const QList<int>& depths, const QList<int>& parents);

// What is wrong with a stored tree, found in one pass over the references read for it.
struct Damage {
    int heldTwice = 0; // tasks whose reference another task holds as well
    int misplaced = 0; // tasks whose reference does not follow their parent's
    int afterGap = 0;  // tasks numbered past a number their level leaves out (1, 3: the 3)
    int sharedIDs = 0; // tasks whose task ID another task holds as well
    bool Any() const { return heldTwice > 0 || misplaced > 0 || afterGap > 0 || sharedIDs > 0; }
    // Numbers alone: what numbering by places mends.
    bool OutOfShape() const { return heldTwice > 0 || misplaced > 0 || afterGap > 0; }
};
// taskIDs, when given, are the tasks' IDs in the same order as their references.
Damage Check(const QStringList& references, const QList<int>& parents, const QStringList& taskIDs = {});

} // namespace fw::ReferenceTree
