#pragma once
#include "app/store/Ardvel.h"
#include "app/store/StoreResult.h"
#include "archive/ArchiveChoice.h"

#include <QDateTime>

namespace fw {
class Database;
}

// Brings an archived task back as a new task of the open project: its row and the records chosen,
// written into the working database in one transaction, so a failure leaves nothing behind.
class ArchiveImport {
public:
    // task already carries its new avTaskID, the open project's ID, its new reference and depth
    // and the plain texts; it is enciphered under that project's key. The records are found in
    // the archive by the archived task's ID and project.
    static StoreResult Import(fw::Database& archive, fw::Database& working, const Ardvel& task,
                              const QString& archivedTaskID, const QString& archivedProjectID,
                              const ArchiveChoice& choice, const QDateTime& now);
};
