#pragma once
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

// Where a task that was added in a replica goes in the master's tree: under the master's parent
// task, with the number it had in the replica when the master has not taken it, else with the next
// number after the parent's last child, as an imported archive task is appended.
class AddedTaskPlacement {
public:
    explicit AddedTaskPlacement(const QStringList& masterReferences);

    // The dotted reference of the parent ("" for a task at the top).
    static QString ParentReference(const QString& reference);
    static int Depth(const QString& reference);

    // The reference the task takes under the master's parent ("" for the top), held as taken from
    // then on; empty when it would sit below the tree's sixth level.
    QString Place(const QString& masterParentReference, const QString& replicaReference);
    bool Taken(const QString& reference) const { return m_taken.contains(reference); }

private:
    void take(const QString& reference);

    QSet<QString> m_taken;
    QHash<QString, int> m_lastChild; // by parent reference: the highest number under it
};
