/*
 * Runs SQL straight through SQLite's C interface, with Qt variants as parameters and row values. A
 * statement is prepared, its parameters bound by variant type, and then stepped; reads turn the
 * columns back into variants, while inserts reuse one prepared statement. Failures pass through
 * one helper that keeps SQLite's message, so it has to run while the connection still holds that
 * error. Inserters borrow the connection and must be gone before it closes.
 */
#include "FloorDb.h"

#include <QFile>
#include <sqlite3.h>

FloorDb::FloorDb(const QString& file, bool create) {
    // SQLITE_OPEN_CREATE would open an existing file with its old tables, so that file goes first.
    if (create)
        QFile::remove(file);
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    if (sqlite3_open_v2(file.toUtf8().constData(), &m_db, flags, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails; its message must be read
        // before the close.
        fail();
        sqlite3_close(m_db);
        m_db = nullptr;
    }
}

FloorDb::~FloorDb() {
    sqlite3_close(m_db);
}

bool FloorDb::fail() {
    m_error = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("not open");
    return false;
}

bool FloorDb::Execute(const QString& sql) {
    if (!m_db || sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail();
    return true;
}

namespace {

void bind(sqlite3_stmt* s, int index, const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        sqlite3_bind_null(s, index);
        break;
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, as b is gone before the statement is
        // stepped.
        sqlite3_bind_blob(s, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::LongLong:
    case QMetaType::Int:
        sqlite3_bind_int64(s, index, v.toLongLong());
        break;
    case QMetaType::Double:
        sqlite3_bind_double(s, index, v.toDouble());
        break;
    default: {
        const QByteArray t = v.toString().toUtf8();
        sqlite3_bind_text(s, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
    }
}

QVariant value(sqlite3_stmt* s, int c) {
    switch (sqlite3_column_type(s, c)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(s, c)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(s, c));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(s, c)), sqlite3_column_bytes(s, c)));
    case SQLITE_NULL:
        return QVariant();
    default:
        return QVariant(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c)), sqlite3_column_bytes(s, c)));
    }
}

} // namespace

bool FloorDb::Each(const QString& sql, const QVariantList& params, const std::function<void(Row&)>& visit) {
    sqlite3_stmt* s = nullptr;
    if (!m_db || sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &s, nullptr) != SQLITE_OK)
        return fail();
    // SQLite numbers parameters from 1, so params[0] goes to the first question mark.
    for (int i = 0; i < params.size(); ++i)
        bind(s, i + 1, params[i]);
    const int columns = sqlite3_column_count(s);
    Row row;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        row.clear();
        for (int c = 0; c < columns; ++c)
            row.append(value(s, c));
        visit(row);
    }
    // Finalizing after a failed step leaves that step's error on the connection, so fail() can
    // still read it.
    sqlite3_finalize(s);
    return rc == SQLITE_DONE || fail();
}

QStringList FloorDb::Columns(const QString& sql) {
    QStringList out;
    sqlite3_stmt* s = nullptr;
    if (!m_db || sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &s, nullptr) != SQLITE_OK)
        return out;
    // The names are known once the select is prepared; no row is read.
    for (int c = 0; c < sqlite3_column_count(s); ++c)
        out.append(QString::fromUtf8(sqlite3_column_name(s, c)));
    sqlite3_finalize(s);
    return out;
}

FloorDb::Inserter::Inserter(FloorDb& db, const QString& table, const QStringList& columns) : m_db(db) {
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks.append(QStringLiteral("?"));
    // Columns a and b of table T give INSERT INTO T (a,b) VALUES (?,?); names go in unquoted.
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    if (db.m_db && sqlite3_prepare_v2(db.m_db, sql.toUtf8().constData(), -1, &m_statement, nullptr) != SQLITE_OK)
        db.fail();
}

FloorDb::Inserter::~Inserter() {
    sqlite3_finalize(m_statement);
}

bool FloorDb::Inserter::Insert(const Row& row) {
    if (!m_statement)
        return false;
    // Bindings outlast sqlite3_reset, so a row shorter than the column list would repeat values of
    // the row before.
    for (int i = 0; i < row.size(); ++i)
        bind(m_statement, i + 1, row[i]);
    const int rc = sqlite3_step(m_statement);
    // Readies the statement for the next row, also after a failure, whose error stays readable.
    sqlite3_reset(m_statement);
    return rc == SQLITE_DONE || m_db.fail();
}
