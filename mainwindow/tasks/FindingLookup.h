#pragma once
#include "framework/database/RowStamp.h"

#include <QString>
#include <optional>

namespace fw {
class Database;
class RecordSet;
} // namespace fw

// The finding a double-click in the findings list opens for update: the task's finding with that
// reference, its columns as text (NULL as the empty text).
class FindingLookup {
public:
    struct Finding {
        QString findingCategory, avTaskID, projectID, findingDetail, findingReference, owner, recommendation,
            targetDate, findingDate, findingTitle, avName;
        fw::RowStamp stamp = {}; // the stored row as read; empty for a finding not read from the database
        qint64 rowid = 0;        // the stored row, of findings that share a reference; 0: found by reference
    };

    // Nothing when the task has no such finding or the select fails. occurrence: of the task's
    // findings with that reference (a merge or an import can bring two), the one at that place in
    // the order the task's list shows them, with its row.
    static std::optional<Finding> FindingOfTask(fw::Database& db, const QString& avTaskID,
                                                const QString& findingReference, int occurrence = 0);
    // The finding at the cursor of a select of the eleven columns in this order, and its rowid twelfth
    // when the select has one; stamped over the eleven alone, as a save's select reads them.
    static Finding FromRow(fw::RecordSet& rs);
};
