#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace fw {
class Database;
}

// The rows of the replica window's two lists, every cell as text.
class ReplicaLists {
public:
    // One row per Projects row whose replicaStatus is not 2 (NULL is listed): projectID,
    // projectName, replicaCount (empty when NULL). Empty when the select fails.
    static QList<QStringList> Projects(fw::Database& db);
    // One row per Merge row of the project: projectID, mergeNumber, merged as stored, mergeDate.
    // Empty when the select fails, as on a replica file, which has no Merge table.
    static QList<QStringList> Merges(fw::Database& db, const QString& projectID);
};
