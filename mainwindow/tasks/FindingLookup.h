#pragma once
#include "framework/database/RowStamp.h"

#include <QString>
#include <optional>

namespace fw {
class Database;
}

// The finding a double-click in the findings list opens for update: the task's first finding with
// that reference, its columns as text (NULL as the empty text).
class FindingLookup {
public:
    struct Finding {
        QString findingCategory, avTaskID, projectID, findingDetail, findingReference, owner, recommendation,
            targetDate, findingDate, findingTitle, avName;
        fw::RowStamp stamp = {}; // the stored row as read; empty for a finding not read from the database
        qint64 rowid = 0;        // the stored row, of findings that share a reference; 0: found by reference
    };

    // Nothing when the task has no such finding or the select fails.
    static std::optional<Finding> FindingOfTask(fw::Database& db, const QString& avTaskID,
                                                const QString& findingReference);
};
