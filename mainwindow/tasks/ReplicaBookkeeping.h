#pragma once
#include "app/store/StoreResult.h"
#include "framework/UiServices.h"

#include <QString>

namespace fw {
class Database;
}

// A project's record of the replicas made of it: its rows of Merge and the replica count and status
// of its row in Projects.
class ReplicaBookkeeping {
public:
    // The two confirmations asked before a reset, in order.
    static fw::MessageDialogSpec FirstWarning();
    static fw::MessageDialogSpec SecondWarning();

    // Deletes the project's rows of Merge and sets its replicaStatus to 1 and replicaCount to 0, as
    // for a project without replicas, in one transaction. Other projects' rows stay.
    static StoreResult Reset(fw::Database& db, const QString& projectID);
};
