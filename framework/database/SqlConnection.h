#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace fw::detail {

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const;
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// What a record set found out about a select's statement: kept with the statement, as finding it
// costs more than the select of one row.
struct SelectShape {
    bool known = false;
    bool withRowId = false; // the statement is the select with the row id in front
    QString table;
    QString rowIdName;
    QString keyColumn;
    QStringList names;
    QStringList origins;
};

// A statement kept on its connection for the text it was prepared from.
struct CachedStatement {
    Statement statement;
    SelectShape shape;
    bool busy = false;
};

// A statement lent to one user: the connection's kept one, or one of its own while the kept one is
// in use. Reset, with its parameters dropped, when the lease ends.
class StatementLease {
public:
    StatementLease() = default;
    StatementLease(StatementLease&& other) noexcept = default;
    StatementLease& operator=(StatementLease&& other) noexcept;
    ~StatementLease();

    sqlite3_stmt* get() const { return m_entry ? m_entry->statement.get() : m_own.get(); }
    explicit operator bool() const { return get() != nullptr; }
    // The shape found for the kept statement; a statement of the lease's own has none kept.
    SelectShape* shape() const { return m_entry ? &m_entry->shape : nullptr; }
    // Puts another statement in place of the leased one (kept in its place when the lease is a kept one).
    void replace(Statement statement);

private:
    friend class SqlConnection;
    void release();
    std::shared_ptr<CachedStatement> m_entry;
    Statement m_own;
};

// The rows a statement gave, read to the end.
struct SqlRows {
    QList<QVariantList> rows;
};

// The engine handle shared by a database object and the record sets it gave out, with the error
// state and fault injection that both report through.
class SqlConnection {
public:
    static constexpr int kBusyTimeoutMs = 5000;

    SqlConnection() = default;
    ~SqlConnection();
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    // Opens an existing file (never creates one), gives the engine the key before the first
    // statement and proves the key with a probe, so a wrong key fails here and not later.
    bool Open(const QString& path, const QByteArray& key);
    // Closing drops an open transaction: nothing is committed on close.
    void Close();
    bool IsOpen() const { return m_db != nullptr; }
    sqlite3* Handle() const { return m_db; }
    // Changes on every open; a record set from an earlier connection no longer writes.
    quint64 Generation() const { return m_generation; }

    // A counted statement for fault injection: false (with the error set) when this one is due to fail.
    bool CountStatement();
    void SetFailAfter(int n) { m_failAfter = n; }

    // One statement: a second statement in the text is refused, parameters are bound, a statement
    // that writes opens the transaction first. Sets or clears the error flag.
    bool Run(const QString& sql, const QVariantList& params, SqlRows* out = nullptr);
    // The same without counting and without opening a transaction: the class's own statements.
    bool Exec(const QString& sql, const QVariantList& params = {}, SqlRows* out = nullptr);

    Statement Prepare(const QString& sql, bool reportErrors = true);
    // The statement of this text prepared once per connection and kept; the engine prepares it again
    // by itself after a change of the schema. A record set's select is kept apart, as the statement
    // it keeps may be its select with the row id added.
    enum class Use { Plain, RecordSet };
    StatementLease PrepareKept(const QString& sql, Use use = Use::Plain);
    // Forgets every kept statement, with what was found out about it, when the schema of the file
    // changed since the last look (on this connection or another) or a statement of this connection
    // changed a schema.
    void ForgetShapesIfSchemaChanged();
    bool Bind(sqlite3_stmt* statement, const QVariantList& params);
    bool BeginIfWriting(sqlite3_stmt* statement);
    // False, with the refusal as the error, for a statement that would write while writes are refused.
    bool RefuseIfWriting(sqlite3_stmt* statement);
    bool StepAll(sqlite3_stmt* statement, SqlRows* out);
    enum class Step { Row, Done, Failed };
    // One step; the engine's error is set when it fails.
    Step StepOnce(sqlite3_stmt* statement);
    bool InTransaction() const;

    // Once set, every statement that would write fails with this text; reading goes on. Kept across
    // a close and a new open, so reconnecting the same file does not lift it.
    void RefuseWrites(const QString& why) { m_writeRefusal = why; }
    QString WriteRefusal() const { return m_writeRefusal; }
    // The connection whose file passed the integrity check; 0 for none.
    quint64 CheckedGeneration() const { return m_checkedGeneration; }
    void SetCheckedGeneration(quint64 generation) { m_checkedGeneration = generation; }

    bool Error() const { return m_error; }
    QString ErrorMessage() const { return m_errorMessage; }
    // The last failure was the engine finding no room on the disk for what it wrote.
    bool DiskFull() const { return m_diskFull; }
    void SetError(const QString& message, bool diskFull = false);
    void SetEngineError();
    void ClearError();

    static QString QuoteIdentifier(const QString& name);
    static QVariant ColumnValue(sqlite3_stmt* statement, int column);

private:
    static constexpr int kKeptStatements = 200;

    sqlite3* m_db = nullptr;
    QHash<QString, std::shared_ptr<CachedStatement>> m_kept[2]; // by Use
    Statement m_schemaVersion;
    qint64 m_keptSchema = -1;
    bool m_schemaChanged = false;
    quint64 m_generation = 0;
    int m_failAfter = -1;
    bool m_error = false;
    bool m_diskFull = false;
    QString m_errorMessage;
    QString m_writeRefusal;
    quint64 m_checkedGeneration = 0;
};

} // namespace fw::detail
