#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace fw {
class Database;
class RecordSet;
} // namespace fw

// Replaces a task's attachments, findings and notes in the working database with the replica's, table
// by table. A table in which the replica holds no rows of the task is left alone, so a child row
// deleted in the replica goes only when the replica keeps others of its kind. Rows are found by
// avTaskID alone. Nothing is committed here.
//
// One object serves a whole merge: it reads once where every task's rows lie on both sides, so each
// task costs lookups by row id rather than a scan of the tables.
class ChildRowsReplacement {
public:
    ChildRowsReplacement(fw::Database& working, fw::Database& replicaDB);

    // Reads both sides' row ids by task; false, with the failing database's error set, when the
    // working database refuses a select. A table the replica lacks counts as one without rows.
    bool Load();

    struct Comparison {
        // A master row of a table the replacement would replace that the replica does not hold as it
        // is: added or changed at home since the replica was made (or changed in the replica; the
        // merge cannot tell which, so it asks).
        bool masterChanged = false;
        // The replacement would leave every table's rows as they are.
        bool identical = true;
    };
    // Nothing, with the working database's error set, when a select there is refused.
    std::optional<Comparison> Compare(const QString& taskID);

    // False, with the working database's error set, when a select, delete or insert is refused.
    bool replaceChildRows(const QString& taskID);

    struct Table;

private:
    using RowIds = QHash<QString, QList<qint64>>;
    std::unique_ptr<fw::RecordSet> rowsOf(fw::Database& db, const Table& t, const QList<qint64>& ids);
    bool replaceTable(int index, const QList<qint64>& replicaIds, const QString& taskID);

    fw::Database& m_working;
    fw::Database& m_replica;
    QList<RowIds> m_masterIds;  // by table
    QList<RowIds> m_replicaIds; // by table
    QList<QStringList> m_replicaColumns;
    QList<QStringList> m_workingColumns;
};
