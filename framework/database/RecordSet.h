#pragma once
#include "framework/database/DatabaseField.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

struct sqlite3_stmt;

namespace fw {

namespace detail {
class SqlConnection;
class StatementLease;
struct SelectShape;
} // namespace detail

// The rows of one select, read in full when the select runs, so RecordCount is exact and the
// engine holds no statement open. Rows of a select that reads one table remember their row id,
// which is how Edit/Update and DeleteRecord find their row even when no key column was selected.
// Errors of Edit, Update and DeleteRecord set the database's error flag and message.
class RecordSet {
public:
    ~RecordSet();
    RecordSet(const RecordSet&) = delete;
    RecordSet& operator=(const RecordSet&) = delete;

    int RecordCount() const { return int(m_rows.size()); }
    int FieldCount() const { return int(m_names.size()); }
    // The framework's EOF and BOF; the C library's EOF macro takes the plain names.
    bool Eof() const { return m_current >= RecordCount(); }
    bool Bof() const { return m_current < 0 || m_rows.isEmpty(); }
    void MoveFirst();
    void MoveNext();
    void MovePrevious();
    void MoveLast();

    DatabaseField Field(const QString& name); // letter case ignored; the first column of that name
    DatabaseField IdxField(int position);     // counted from 1

    // True when Edit, Update and DeleteRecord can find the rows in their table.
    bool IsEditable() const { return !m_table.isEmpty(); }
    bool Edit();
    // Writes the fields changed since Edit to the current row and ends editing; without Edit it does nothing.
    bool Update();
    // Deletes the current row from its table; the next row becomes the current one.
    bool DeleteRecord();
    void Close();

    // Visits the rows of a select one at a time, holding only the current one: the set handed to
    // visit stands on that row (fields by name and position; no count, no editing). visit answers
    // false to stop. False when the statement fails to run or a step fails, with the error set.
    using RowVisitor = std::function<bool(RecordSet& row)>;

private:
    friend class Database;
    friend class DatabaseField;

    explicit RecordSet(std::shared_ptr<detail::SqlConnection> connection);
    static std::unique_ptr<RecordSet> Select(const std::shared_ptr<detail::SqlConnection>& connection,
                                             const QString& sql, const QVariantList& params);
    // Finds which table the rows can be written back to, and with it the statement to run.
    void Shape(detail::StatementLease& statement, const QString& sql, detail::SelectShape* shape);
    static bool Each(const std::shared_ptr<detail::SqlConnection>& connection, const QString& sql,
                     const QVariantList& params, const RowVisitor& visit);
    // Finds the one table the select's columns come from and how to name its row id there.
    bool FindTable(sqlite3_stmt* statement);
    bool CheckWritable();
    // The table's stored values of the fields that have a column there, by field; false when the row is gone.
    bool ReadStoredRow(qint64 rowId, QVariantList* values);
    bool CurrentRowUnchanged();

    QString ColumnName(int index) const { return m_names.value(index); }
    QVariant CurrentValue(int index) const;
    bool SetCurrentValue(int index, const QVariant& value);

    std::shared_ptr<detail::SqlConnection> m_connection;
    quint64 m_generation = 0;
    QStringList m_names;
    QStringList m_origins; // column of m_table behind each field; empty when it has none
    QString m_table;
    QString m_rowIdName; // rowid, _rowid_ or oid: whichever no column of the table hides
    QString m_keyColumn; // the table's INTEGER PRIMARY KEY, which is the row id itself
    QList<QVariantList> m_rows;
    QList<qint64> m_rowIds;
    int m_current = 0;

    bool m_editing = false;
    QVariantList m_edited;
    QList<bool> m_changed;
    QString m_editError;
};

} // namespace fw
