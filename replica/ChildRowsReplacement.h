#pragma once
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

namespace fw {
class Database;
} // namespace fw

// Replaces a task's attachments, findings and notes in the working database with the replica's, table
// by table, so rows added, changed or deleted in the replica all come back. Rows are found by avTaskID
// alone. Nothing is committed here.
//
// One object serves a whole merge: it reads once where every task's rows lie on both sides, so each
// task costs lookups by row id rather than a scan of the tables. Those lookups go in batches of a
// fixed size, as the engine takes only so many parameters in one statement.
class ChildRowsReplacement {
public:
    ChildRowsReplacement(fw::Database& working, fw::Database& replicaDB);

    // Reads both sides' row ids by task; false, with the failing database's error set, when either
    // side refuses a select (a child table the replica lacks included).
    bool Load();

    // Reads the rows of these tasks on both sides together, a few selects for all of them, for Compare
    // and replaceChildRows to use; what an earlier call read is dropped. False, with the failing
    // database's error set, when a select is refused.
    bool Fetch(const QStringList& taskIDs);

    // How the two sides' rows of a task differ, from the rows alone: a row that one side holds and
    // the other does not is a note written on that side since the replica was made (its date says
    // so, or it has none), or else a row either side may have changed or deleted.
    struct Comparison {
        bool replicaAdded = false;
        bool masterAdded = false;
        bool replicaOther = false; // a replica row the master lacks that is no such note
        bool masterOther = false;
        // The replacement would leave every table's rows as they are.
        bool identical = true;
    };
    // Nothing, with the failing database's error set, when a select is refused.
    std::optional<Comparison> Compare(const QString& taskID, const QDateTime& replicaMade);

    // False, with the failing database's error set, when a select, delete or insert is refused.
    bool replaceChildRows(const QString& taskID);

    struct Table;
    // One side's rows of a task in one table, with the values of the columns that side has.
    struct Rows {
        QStringList columns;
        QList<QVariantList> values;
        int indexOf(const QString& column) const;
        QVariant value(int row, const QString& column) const;
    };

private:
    using RowIds = QHash<QString, QList<qint64>>;
    using Fetched = QHash<QString, Rows>; // by avTaskID
    // The rows of these ids in row id order, with their row ids when asked for.
    std::optional<Rows> rowsOf(fw::Database& db, int table, const QList<qint64>& ids, bool replicaSide,
                               QList<qint64>* rowIds = nullptr);
    // A task's rows of one table on one side: fetched already, or read now.
    std::optional<Rows> taskRows(int table, const QString& taskID, bool replicaSide);
    bool fetchTable(int table, const QStringList& taskIDs, bool replicaSide);
    bool replaceTable(int index, const QString& taskID);

    fw::Database& m_working;
    fw::Database& m_replica;
    QList<RowIds> m_masterIds;       // by table
    QList<RowIds> m_replicaIds;      // by table
    QList<Fetched> m_fetchedMaster;  // by table
    QList<Fetched> m_fetchedReplica; // by table
    QList<QStringList> m_replicaColumns;
    QList<QStringList> m_workingColumns;
};
