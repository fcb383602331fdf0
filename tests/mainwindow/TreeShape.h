#pragma once
#include "framework/controls/TreeView.h"
#include "mainwindow/ArdvelsWindow.h"

#include <QSet>
#include <QStringList>

// The task tree as a window shows it, to compare with what the same file shows after a reopen.
namespace TreeShape {

// A line per task in tree order: "reference|name|task ID|parent's task ID".
inline QStringList Shown(const fw::TreeView* tree) {
    QStringList out;
    const auto walk = [&out](const auto& self, const fw::TreeViewNode* node, const QString& parentID) -> void {
        const ArdvelPtr a = ArdvelsWindow::ArdvelOf(node);
        out << a->avReference + '|' + a->avName + '|' + a->avTaskID + '|' + parentID;
        for (int i = 0; i < node->NodeCount(); ++i)
            self(self, node->Child(i), a->avTaskID);
    };
    for (int i = 0; i < tree->RootCount(); ++i)
        walk(walk, tree->Root(i), QString());
    return out;
}

// The tasks whose reference or caption is not that of their place, and references held twice.
inline QStringList OutOfPlace(const fw::TreeView* tree) {
    QStringList out;
    QSet<QString> seen;
    const auto walk = [&](const auto& self, const fw::TreeViewNode* node, const QString& place) -> void {
        const ArdvelPtr a = ArdvelsWindow::ArdvelOf(node);
        if (a->avReference != place || node->Caption() != place + ' ' + a->avName || a->avDepth != node->Depth())
            out << node->Caption() + " at " + place;
        if (seen.contains(a->avReference))
            out << a->avReference + " twice";
        seen.insert(a->avReference);
        for (int i = 0; i < node->NodeCount(); ++i)
            self(self, node->Child(i), place + '.' + QString::number(i + 1));
    };
    for (int i = 0; i < tree->RootCount(); ++i)
        walk(walk, tree->Root(i), QString::number(i + 1));
    return out;
}

inline void ExpandAll(fw::TreeView* tree) {
    const auto walk = [](const auto& self, fw::TreeViewNode* node) -> void {
        if (node->NodeCount() == 0)
            return;
        node->SetExpanded(false);
        node->SetExpanded(true);
        for (int i = 0; i < node->NodeCount(); ++i)
            self(self, node->Child(i));
    };
    for (int i = 0; i < tree->RootCount(); ++i)
        walk(walk, tree->Root(i));
}

} // namespace TreeShape
