// The main window's numbering of its task tree: which tasks a level's places renumber, writing
// their rows in one transaction (with a delete, when one goes), and showing what was stored.
#include "mainwindow/ArdvelsWindow.h"

#include "app/store/ArdvelRows.h"
#include "framework/BusyScope.h"
#include "framework/UiServices.h"
#include "framework/controls/TreeView.h"
#include "mainwindow/TaskNumbering.h"
#include "mainwindow/WorkPaperSaveFailure.h"

#include <functional>

namespace {

// The tasks of a branch whose reference or depth is not that of their place.
void branchChanges(fw::TreeViewNode* node, const QString& reference, int depth,
                   std::vector<ArdvelsWindow::NumberChange>& out) {
    if (const ArdvelPtr a = ArdvelsWindow::ArdvelOf(node); a && (a->avReference != reference || a->avDepth != depth))
        out.push_back({node, a, reference, depth});
    for (int i = 0; i < node->NodeCount(); ++i)
        branchChanges(node->Child(i), TaskNumbering::ChildReference(reference, i), depth + 1, out);
}

// A task already at the number of its place keeps its branch as it is; one that moves takes its
// whole branch along, so no subtask is left under a number another task takes.
void levelChanges(fw::TreeViewNode* parent, int count, const std::function<fw::TreeViewNode*(int)>& at,
                  std::vector<ArdvelsWindow::NumberChange>& out) {
    const ArdvelPtr above = ArdvelsWindow::ArdvelOf(parent);
    const int depth = parent ? parent->Depth() + 1 : 1;
    for (int i = 0; i < count; ++i) {
        fw::TreeViewNode* node = at(i);
        const QString reference =
            above ? TaskNumbering::ChildReference(above->avReference, i) : TaskNumbering::RootReference(i);
        const ArdvelPtr a = ArdvelsWindow::ArdvelOf(node);
        if (!a || a->avReference != reference || a->avDepth != depth)
            branchChanges(node, reference, depth, out);
    }
}

} // namespace

std::vector<DatabaseMethods::ReferenceChange> ArdvelsWindow::RowsOf(const std::vector<NumberChange>& changes) {
    std::vector<DatabaseMethods::ReferenceChange> rows;
    rows.reserve(changes.size());
    for (const NumberChange& c : changes)
        rows.push_back({c.av.get(), c.reference, c.depth});
    return rows;
}

QString ArdvelsWindow::NumberingProgressCaption(size_t rows) {
    // About the rows a second takes with large work papers.
    return rows > 500 ? QStringLiteral("Numbering the tasks…") : QString();
}

void ArdvelsWindow::showNumbers(const std::vector<NumberChange>& changes) {
    fw::TreeView* tree = TaskTreeView();
    tree->SetLockDrawing(true);
    for (const NumberChange& c : changes) {
        c.av->avReference = c.reference;
        c.av->avDepth = c.depth;
        c.node->SetCaption(TaskNumbering::Caption(c.reference, c.av->avName));
    }
    tree->SetLockDrawing(false);
    tree->Refresh();
}

bool ArdvelsWindow::storeNumbers(const std::vector<NumberChange>& changes) {
    if (!changes.empty()) {
        StoreResult stored;
        {
            const fw::BusyScope busy(NumberingProgressCaption(changes.size()));
            stored = DatabaseMethods::StoreReferences(RowsOf(changes));
        }
        // Nothing was written: the tree goes on showing the numbers its rows hold.
        if (!stored.ok()) {
            fw::Ui().MsgBox(QStringLiteral("The tasks could not be numbered by their places in the tree: nothing "
                                           "was changed in %1. The database engine reported: %2")
                                .arg(WorkPaperSaveFailure::OpenDatabaseFile(), stored.message));
            return false;
        }
    }
    showNumbers(changes);
    return true;
}

std::vector<ArdvelsWindow::NumberChange> ArdvelsWindow::levelChangesWithout(fw::TreeViewNode* parent,
                                                                            fw::TreeViewNode* leftOut) {
    fw::TreeView* tree = TaskTreeView();
    std::vector<fw::TreeViewNode*> level;
    const int count = parent ? parent->NodeCount() : tree->RootCount();
    for (int i = 0; i < count; ++i)
        if (fw::TreeViewNode* node = parent ? parent->Child(i) : tree->Root(i); node != leftOut)
            level.push_back(node);
    std::vector<NumberChange> changes;
    levelChanges(
        parent, int(level.size()), [&level](int i) { return level[size_t(i)]; }, changes);
    return changes;
}

bool ArdvelsWindow::renumber(fw::TreeViewNode* node) {
    if (!node || !ArdvelOf(node))
        return true;
    std::vector<NumberChange> changes;
    levelChanges(
        node, node->NodeCount(), [node](int i) { return node->Child(i); }, changes);
    return storeNumbers(changes);
}

bool ArdvelsWindow::renumberNodes() {
    fw::TreeView* tree = TaskTreeView();
    std::vector<NumberChange> changes;
    levelChanges(
        nullptr, tree->RootCount(), [tree](int i) { return tree->Root(i); }, changes);
    return storeNumbers(changes);
}

bool ArdvelsWindow::renumberTree() {
    fw::TreeView* tree = TaskTreeView();
    std::vector<NumberChange> changes;
    for (int i = 0; i < tree->RootCount(); ++i)
        branchChanges(tree->Root(i), TaskNumbering::RootReference(i), 1, changes);
    return storeNumbers(changes);
}
