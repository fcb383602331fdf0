#pragma once
#include <QString>

namespace fw {
class Database;
class RecordSet;
} // namespace fw
class ReplicaProgress;

// The eight stages that fill a new replica from the working database's selections, in the order
// Tabs, Ardvel, Assignments, Users, Note, Finding, FindingCategory, Attachments. Each copies every
// row of its selection into the replica table of the same name; keys are never copied.
class ReplicaCopyStages {
public:
    // The tables in stage order; each names its selection and its replica table.
    static const char* const kTables[8];

    // Copies one stage; an empty selection does nothing, not even to the progress bar. The task
    // stage stamps every row with replicaDate. False, with the replica's error set, when an insert
    // is refused.
    static bool Copy(const QString& table, fw::RecordSet& selection, fw::Database& replica, ReplicaProgress& progress,
                     const QString& replicaDate);
};
