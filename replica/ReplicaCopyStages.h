#pragma once
#include <QString>
#include <QVariantList>
#include <functional>

namespace fw {
class Database;
class RecordSet;
} // namespace fw
class ReplicaProgress;

// The eight stages that fill a new replica from the working database, in the order Tabs, Ardvel,
// Assignments, Users, Note, Finding, FindingCategory, Attachments. Each copies every row of its
// selection into the replica table of the same name; keys are never copied.
class ReplicaCopyStages {
public:
    // The tables in stage order; each names its selection and its replica table.
    static const char* const kTables[8];

    // Copies one stage: the rows of working's table that `where` (with params) selects, read one
    // at a time, as a project's texts and attachments are never held in memory whole. An empty
    // selection does nothing, not even to the progress bar. The task stage stamps every row with
    // the moment it starts. rows tells how many were copied. False, with the error set on the
    // database that failed, when a read or an insert fails. copied, when set, sees every source row
    // with the row id it was given in the replica.
    using CopiedRow = std::function<void(fw::RecordSet& source, qint64 replicaRowid)>;
    static bool Copy(const QString& table, fw::Database& working, const QString& where, const QVariantList& params,
                     fw::Database& replica, ReplicaProgress& progress, int* rows = nullptr,
                     const CopiedRow& copied = {});
};
