/*
 * Checks how stored references and depths become a tree, using lists alone and no window or
 * database. ReferenceOrder sorts the references, Parents finds a parent for each depth in that
 * order, and ReferenceTree::Check and Places take those parents to count the damage and work out
 * the proper numbers. Parents and orders are indexes into the lists handed in.
 */
#include "mainwindow/TaskTreePlan.h"
#include "framework/ReferenceTree.h"

#include <gtest/gtest.h>

namespace {

// ReferenceOrder returns indexes, not texts; this turns them back into references so that the
// expectations can be read.
QStringList ordered(const QStringList& refs) {
    QStringList out;
    for (int i : TaskTreePlan::ReferenceOrder(refs))
        out.append(refs.at(i));
    return out;
}

constexpr int kTop = TaskTreePlan::kTopLevel;
constexpr int kNone = TaskTreePlan::kNoNode;

} // namespace

TEST(TaskTreePlan, ReferencesSortByNumber) {
    QStringList roots;
    // Fed in from 10 down to 1, so neither the given order nor a sort by text, which puts "10"
    // before "2", would pass.
    for (int i = 10; i >= 1; --i)
        roots.append(QString::number(i));
    EXPECT_EQ(ordered(roots), (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));

    QStringList children{"1"};
    for (int i = 10; i >= 1; --i)
        children.append("1." + QString::number(i));
    EXPECT_EQ(ordered(children),
              (QStringList{"1", "1.1", "1.2", "1.3", "1.4", "1.5", "1.6", "1.7", "1.8", "1.9", "1.10"}));

    // The parts are compared number by number: 1.1.1 comes before 1.11 because 1 is less than 11
    // in the second part.
    EXPECT_EQ(ordered({"2", "1.1.1", "1.11", "1", "1.1", "10"}), (QStringList{"1", "1.1", "1.1.1", "1.11", "2", "10"}));
}

TEST(TaskTreePlan, EqualReferencesKeepTheirOrderAndBothStay) {
    const QList<int> order = TaskTreePlan::ReferenceOrder({"2", "1", "2", "1"});
    // Both "1" entries, at 1 and 3, come first and keep their order, then the "2" entries at 0 and
    // 2.
    EXPECT_EQ(order, (QList<int>{1, 3, 0, 2}));
}

TEST(TaskTreePlan, ParentsFollowTheLatestNodeOfTheDepthAbove) {
    struct Case {
        const char* what;
        // Depths in tree order. Take {1, 2, 1, 3}: the last task looks for the latest node of
        // depth 2, which is index 1, although another root has come since. In {1, 4} there is no
        // node of depth 3, so the last one goes to the top.
        QList<int> depths;
        QList<int> parents;
    } cases[] = {
        {"flat roots", {1, 1, 1}, {kTop, kTop, kTop}},
        {"children and grandchildren", {1, 2, 3, 2, 1, 2}, {kTop, 0, 1, 0, kTop, 4}},
        {"six levels", {1, 2, 3, 4, 5, 6}, {kTop, 0, 1, 2, 3, 4}},
        {"depth 0 and 7 get no node", {1, 0, 7, 2}, {kTop, kNone, kNone, 0}},
        {"missing parent hangs under the previous root", {1, 2, 1, 3}, {kTop, 0, kTop, 1}},
        {"no node above yet: top level", {2, 3, 1}, {kTop, 0, kTop}},
        {"deep orphan goes to the top", {1, 4}, {kTop, kTop}},
        {"empty", {}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TaskTreePlan::Parents(c.depths), c.parents) << c.what;
}

// References in tree order with their depths: what is wrong with them, and the numbers of the places.
TEST(TaskTreePlan, DamageAndPlacesOfStoredReferences) {
    struct Case {
        const char* what;
        QStringList references;
        QList<int> depths;
        // A number held twice counts both holders. afterGap also counts followers: in 1.1, 1.3,
        // 1.4 both 1.3 and 1.4 count, since their places are 1.2 and 1.3.
        int heldTwice, misplaced, afterGap;
        QStringList places;
    } cases[] = {
        {"whole", {"1", "1.1", "1.2", "2"}, {1, 2, 2, 1}, 0, 0, 0, {"1", "1.1", "1.2", "2"}},
        {"gaps", {"1", "1.5", "1.7", "3"}, {1, 2, 2, 1}, 0, 0, 3, {"1", "1.1", "1.2", "2"}},
        {"a gap after the first", {"1", "1.1", "1.3", "1.4"}, {1, 2, 2, 2}, 0, 0, 2, {"1", "1.1", "1.2", "1.3"}},
        {"held twice", {"1", "2", "2", "2.1"}, {1, 1, 1, 2}, 2, 0, 0, {"1", "2", "3", "3.1"}},
        {"numbered for another task", {"1", "1.1", "4.1"}, {1, 2, 2}, 0, 1, 0, {"1", "1.1", "1.2"}},
        {"child numbered at the top", {"1.1", "2"}, {1, 1}, 0, 1, 1, {"1", "2"}},
        {"no reference", {"", "1"}, {1, 1}, 0, 1, 0, {"1", "2"}},
    };
    for (const auto& c : cases) {
        const QList<int> parents = TaskTreePlan::Parents(c.depths);
        const fw::ReferenceTree::Damage damage = fw::ReferenceTree::Check(c.references, parents);
        EXPECT_EQ(damage.heldTwice, c.heldTwice) << c.what;
        EXPECT_EQ(damage.misplaced, c.misplaced) << c.what;
        EXPECT_EQ(damage.afterGap, c.afterGap) << c.what;
        // No task IDs are handed to Check here, so none can be shared.
        EXPECT_EQ(damage.sharedIDs, 0) << c.what;
        EXPECT_EQ(damage.Any(), c.heldTwice + c.misplaced + c.afterGap > 0) << c.what;
        QStringList places;
        for (const fw::ReferenceTree::Place& p : fw::ReferenceTree::Places(c.references, c.depths, parents))
            places << p.reference;
        EXPECT_EQ(places, c.places) << c.what;
    }
}

// Task IDs held by more than one task count each holder; a task the tree cannot show counts not.
TEST(TaskTreePlan, TaskIDsHeldTwiceAreCounted) {
    const QStringList references{"1", "2", "3", "4", "5"};
    const QList<int> parents = TaskTreePlan::Parents({1, 1, 1, 1, 0});
    const fw::ReferenceTree::Damage damage = fw::ReferenceTree::Check(references, parents, {"a", "b", "a", "a", "b"});
    // Three tasks hold "a". The second "b" has depth 0 and thus no node, which leaves a single
    // holder of "b" that does not count.
    EXPECT_EQ(damage.sharedIDs, 3);
    EXPECT_TRUE(damage.Any());
    // Shared IDs are damage, but the references still fit their places, so the shape is reported
    // as sound.
    EXPECT_FALSE(damage.OutOfShape());
}
