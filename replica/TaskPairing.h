#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// Which master rows pair with a replica row: those whose avTaskID equals the replica row's, compared
// as the framework compares texts (letter case ignored), in the master rows' order. Built once, so a
// merge costs one lookup per replica row instead of a scan of every master row.
class TaskPairing {
public:
    explicit TaskPairing(const QStringList& masterTaskIDs);
    // Indexes into the master rows, ascending; empty when none pairs.
    QList<int> Partners(const QString& replicaTaskID) const;

private:
    QHash<QString, QList<int>> m_byKey;
};
