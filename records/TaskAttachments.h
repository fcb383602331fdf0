#pragma once
#include "app/store/StoreResult.h"
#include "framework/database/RowStamp.h"

#include <QString>
#include <QStringList>

namespace fw {
class Database;
}

// A task's rows of Attachments by file name. Adding and opening are AttachmentStore's.
class TaskAttachments {
public:
    // The names of the task's files in the database's order; empty when the select fails.
    static QStringList Names(fw::Database& db, const QString& avTaskID);

    // Deletes the task's first file of that name and commits. NotFound when the task has none.
    static StoreResult Remove(fw::Database& db, const QString& name, const QString& avTaskID);
    // The same only while the file is as listed read it (AttachmentStore::ListedOf), unless check is
    // Overwrite (records::DeleteShownRow).
    static StoreResult Remove(fw::Database& db, const QString& name, const QString& avTaskID,
                              const fw::RowStamp& listed, SaveCheck check);
};
