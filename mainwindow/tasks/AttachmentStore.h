#pragma once
#include "app/store/StoreResult.h"
#include "framework/database/RowStamp.h"

#include <QHash>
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

    // The task's files as a window lists them: by name, the first row of that name as read (its
    // columns and the size of its bytes, which are not read).
    using Listed = QHash<QString, fw::RowStamp>;
    static Listed ListedOf(fw::Database& db, const QString& avTaskID);
    // The columns a listed stamp is taken over, in order.
    static QString ListedColumns();

    // What becomes of a file the task holds under the name of the one stored.
    enum class Namesake {
        Replace,  // the new file takes its place
        KeepBoth, // the new file is stored under the first free "name (2).ext", "name (3).ext"…
    };

    // Stores the file under its name (without its folder) for the task, replacing the task's
    // earlier file of that name, in one transaction. Nothing is deleted when the file cannot be read.
    // Unless check is Overwrite, a stored file of that name replaces only as listed shows it: one
    // another program stored or changed since is kept, and Changed says so.
    static StoreResult StoreFile(fw::Database& db, const QString& filePath, const QString& avTaskID,
                                 const QString& projectID, const Listed& listed, SaveCheck check,
                                 Namesake namesake = Namesake::Replace);

    // The size of the task's stored file of that name; -1 when it holds none.
    static qint64 StoredSize(fw::Database& db, const QString& name, const QString& avTaskID);
    // The first of "name (2).ext", "name (3).ext"… that the task does not hold.
    static QString FreeName(fw::Database& db, const QString& name, const QString& avTaskID);
    // The same over whatever is stored.
    static StoreResult StoreFile(fw::Database& db, const QString& filePath, const QString& avTaskID,
                                 const QString& projectID) {
        return StoreFile(db, filePath, avTaskID, projectID, {}, SaveCheck::Overwrite);
    }

    struct Copy {
        StoreResult result;  // NotFound with no message when the task has no file of that name
        QString path;        // the copy, when written
        bool edited = false; // the copy holds the person's edits, which the database does not
    };
    // Writes the task's file of that name into the database's private folder of AttachmentCopies.
    static Copy WriteTemporaryCopy(fw::Database& db, const QString& name, const QString& avTaskID);

    static QString TooLargeMessage();
    // Said when a file could not be stored: the database file, why, and what stays.
    static QString NotAddedMsg(const QString& databaseFile, const QString& name, const QString& why);
};
