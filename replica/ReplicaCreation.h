#pragma once
#include "app/store/StoreResult.h"
#include "framework/UiServices.h"

#include <QString>

namespace fw {
class Database;
}
class ReplicaProgress;

// Create Replica: writes a replica file of one project of the working database and records it there
// (a new Merge row, the project's replicaCount raised by one and its replicaStatus 1).
class ReplicaCreation {
public:
    static fw::FileDialogSpec SaveDialog(const QString& projectID);

    // The file is made beside targetFile under a private name, readable by its owner only, and
    // renamed into place only once every row is in; the working database's record of the replica
    // is committed only then. On any failure no file is left and the working database is as it
    // was. replicaNumber tells the number given to a replica that was written, tasks its task rows.
    static StoreResult Create(fw::Database& working, const QString& projectID, const QString& targetFile,
                              ReplicaProgress& progress, qint64* replicaNumber = nullptr, int* tasks = nullptr);
    // Said once a replica was written.
    static QString MadeMsg(const QString& targetFile, const QString& projectID, int tasks);
    // Said when it was not: the file, why, and that nothing of it stays.
    static QString NotMadeMsg(const QString& targetFile, const QString& why);
};
