/*
 * Picks dotted references for added tasks while keeping count of those in use: the constructor and
 * Place both record through take, so each placement sees the ones before it.
 */
#include "replica/AddedTaskPlacement.h"

#include "framework/ReferenceOrder.h"
#include "mainwindow/TaskNumbering.h"

namespace {

constexpr int kDeepestLevel = 6;

} // namespace

AddedTaskPlacement::AddedTaskPlacement(const QStringList& masterReferences) {
    for (const QString& reference : masterReferences)
        take(reference);
}

QString AddedTaskPlacement::ParentReference(const QString& reference) {
    return fw::ParentReference(reference);
}

int AddedTaskPlacement::Depth(const QString& reference) {
    return fw::ReferenceDepth(reference);
}

void AddedTaskPlacement::take(const QString& reference) {
    m_taken.insert(reference);
    const QString parent = ParentReference(reference);
    int& last = m_lastChild[parent];
    // The last segment counts: "1.2.10" raises the highest under "1.2" to at least 10, while "7"
    // has no dot, so the whole text is read.
    last = std::max(last, reference.mid(reference.lastIndexOf(QLatin1Char('.')) + 1).toInt());
}

QString AddedTaskPlacement::Place(const QString& masterParentReference, const QString& replicaReference) {
    const bool top = masterParentReference.isEmpty();
    if (!top && Depth(masterParentReference) >= kDeepestLevel)
        return QString();
    const QString number = replicaReference.mid(replicaReference.lastIndexOf(QLatin1Char('.')) + 1);
    QString reference = top ? number : masterParentReference + QLatin1Char('.') + number;
    // With "1.2.3" free, replica task "4.3" lands there under parent "1.2"; if it is taken, or the
    // number is not positive, the highest child decides instead.
    if (number.toInt() <= 0 || m_taken.contains(reference)) {
        const int next = m_lastChild.value(masterParentReference);
        reference =
            top ? TaskNumbering::RootReference(next) : TaskNumbering::ChildReference(masterParentReference, next);
    }
    take(reference);
    return reference;
}
