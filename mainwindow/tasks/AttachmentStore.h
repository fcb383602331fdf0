#pragma once
#include "app/store/StoreResult.h"

#include <QString>

namespace fw {
class Database;
}

// The files of a task in the table Attachments: a dropped file is stored whole as one blob, and a
// listed one is opened through a temporary copy. Both go by the file's name within the task.
class AttachmentStore {
public:
    // A file is read in one piece, counted in a signed 32-bit number of bytes.
    static constexpr qint64 kMaxFileSize = 0x7FFFFFFF;

    // Stores the file under its name (without its folder) for the task, replacing the task's
    // earlier file of that name, in one transaction. Nothing is deleted when the file cannot be read.
    static StoreResult StoreFile(fw::Database& db, const QString& filePath, const QString& avTaskID,
                                 const QString& projectID);

    struct Copy {
        StoreResult result; // NotFound with no message when the task has no file of that name
        QString path;       // the copy, when written
        bool edited = false; // the copy holds the person's edits, which the database does not
    };
    // Writes the task's file of that name into the database's private folder of AttachmentCopies.
    static Copy WriteTemporaryCopy(fw::Database& db, const QString& name, const QString& avTaskID);

    static QString TooLargeMessage();
};
