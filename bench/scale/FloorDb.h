#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

struct sqlite3;

// The engine's C interface, straight: what the floor of a command costs, with none of the record
// sets, records or checks of the program's database class. Rows stream one at a time.
class FloorDb {
public:
    using Row = QVariantList;

    // Opens an existing plain file, or with create a new one.
    FloorDb(const QString& file, bool create);
    ~FloorDb();
    FloorDb(const FloorDb&) = delete;
    FloorDb& operator=(const FloorDb&) = delete;

    bool IsOpen() const { return m_db != nullptr; }
    QString Error() const { return m_error; }

    bool Execute(const QString& sql);
    // Runs the select and hands each row to visit as program values: text as QString, blobs as
    // QByteArray, integers as qint64; false on an engine error.
    bool Each(const QString& sql, const QVariantList& params, const std::function<void(Row&)>& visit);
    // The column names a select gives, in order.
    QStringList Columns(const QString& sql);

    // Inserts rows into table under the given columns through one prepared statement; call
    // Execute("BEGIN") and Execute("COMMIT") around a batch.
    class Inserter {
    public:
        Inserter(FloorDb& db, const QString& table, const QStringList& columns);
        ~Inserter();
        bool Insert(const Row& row);

    private:
        FloorDb& m_db;
        struct sqlite3_stmt* m_statement = nullptr;
    };

private:
    bool fail();

    sqlite3* m_db = nullptr;
    QString m_error;
};
