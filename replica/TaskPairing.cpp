#include "replica/TaskPairing.h"

namespace {

// Case folding gives one key to every pair of texts that compare equal with case ignored.
QString keyOf(const QString& taskID) {
    return taskID.toCaseFolded();
}

} // namespace

TaskPairing::TaskPairing(const QStringList& masterTaskIDs) {
    m_byKey.reserve(masterTaskIDs.size());
    for (int i = 0; i < masterTaskIDs.size(); ++i)
        m_byKey[keyOf(masterTaskIDs.at(i))].append(i);
}

QList<int> TaskPairing::Partners(const QString& replicaTaskID) const {
    return m_byKey.value(keyOf(replicaTaskID));
}
