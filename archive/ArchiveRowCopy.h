#pragma once
#include <QString>

namespace fw {
class Database;
}

// Copies a task's attachments, findings or notes from one database into another under another
// task ID. The caller holds the transaction: nothing here commits.
class ArchiveRowCopy {
public:
    enum class Kind { Attachments, Finding, Note };

    static QString TableOf(Kind kind);

    // Copies the rows of the kind whose avTaskID is fromTaskID (and, when fromProjectID is not
    // empty, whose projectID is fromProjectID), giving each the avTaskID toTaskID and, when
    // toProjectID is not empty, that projectID. Stops at the first failure; false then.
    static bool Copy(fw::Database& from, fw::Database& to, Kind kind, const QString& fromTaskID,
                     const QString& fromProjectID, const QString& toTaskID, const QString& toProjectID);
};
