#include "framework/database/SqlConnection.h"

#include "framework/Text.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <sqlite3.h>

namespace fw::detail {

namespace {

// Statements after which kept selects may read other tables or columns than they were prepared for;
// another connection's changes show in the schema version instead.
bool ChangesSchema(sqlite3_stmt* statement) {
    if (sqlite3_stmt_readonly(statement))
        return false;
    const char* sql = sqlite3_sql(statement);
    while (*sql == ' ' || *sql == '\t' || *sql == '\n' || *sql == '\r')
        ++sql;
    for (const char* word : {"CREATE", "DROP", "ALTER", "ATTACH", "DETACH"})
        if (sqlite3_strnicmp(sql, word, int(std::strlen(word))) == 0)
            return true;
    return false;
}

bool IsVacuum(const QString& sql) {
    return sql.trimmed().left(6).compare(QLatin1String("VACUUM"), Qt::CaseInsensitive) == 0;
}

// The engine treats a null pointer as NULL, so empty texts and blobs need a real address.
int BindText(sqlite3_stmt* statement, int index, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return sqlite3_bind_text(statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

int BindBlob(sqlite3_stmt* statement, int index, const QByteArray& bytes) {
    if (bytes.isEmpty())
        return sqlite3_bind_zeroblob(statement, index, 0);
    return sqlite3_bind_blob(statement, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
}

} // namespace

void StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

StatementLease& StatementLease::operator=(StatementLease&& other) noexcept {
    if (this != &other) {
        release();
        m_entry = std::move(other.m_entry);
        m_own = std::move(other.m_own);
    }
    return *this;
}

StatementLease::~StatementLease() {
    release();
}

void StatementLease::release() {
    if (sqlite3_stmt* statement = get()) {
        // A kept statement left stepping would hold its read lock and its bound texts.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
    if (m_entry)
        m_entry->busy = false;
    m_entry.reset();
    m_own.reset();
}

void StatementLease::replace(Statement statement) {
    if (m_entry)
        m_entry->statement = std::move(statement);
    else
        m_own = std::move(statement);
}

SqlConnection::~SqlConnection() {
    Close();
}

bool SqlConnection::Open(const QString& path, const QByteArray& key) {
    Close();
    sqlite3* db = nullptr;
    const QByteArray name = QFile::encodeName(path);
    int rc = sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK && !key.isEmpty())
        rc = sqlite3_key(db, key.constData(), int(key.size()));
    // Another program holding the file for a moment must not fail a person's save at once.
    if (rc == SQLITE_OK)
        rc = sqlite3_busy_timeout(db, kBusyTimeoutMs);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        SetError(db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc)));
        sqlite3_close(db);
        return false;
    }
    m_db = db;
    ++m_generation;
    ClearError();
    return true;
}

void SqlConnection::Close() {
    if (!m_db)
        return;
    // Record sets hold no statements, so nothing keeps the handle busy; a kept statement still lent
    // out is finalized when its lease ends, and the engine closes the handle then.
    for (auto& kept : m_kept)
        kept.clear();
    m_schemaVersion.reset();
    m_keptSchema = -1;
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    ++m_generation;
}

bool SqlConnection::CountStatement() {
    if (m_failAfter < 0)
        return true;
    if (m_failAfter-- > 0)
        return true;
    SetError(QStringLiteral("Injected failure."));
    return false;
}

bool SqlConnection::Run(const QString& sql, const QVariantList& params, SqlRows* out) {
    if (!CountStatement())
        return false;
    const StatementLease statement = PrepareKept(sql);
    if (!statement || !RefuseIfWriting(statement.get()) || !Bind(statement.get(), params) ||
        !BeginIfWriting(statement.get()))
        return false;
    m_schemaChanged = m_schemaChanged || ChangesSchema(statement.get());
    if (!StepAll(statement.get(), out))
        return false;
    ClearError();
    return true;
}

bool SqlConnection::RefuseIfWriting(sqlite3_stmt* statement) {
    if (m_writeRefusal.isEmpty() || sqlite3_stmt_readonly(statement))
        return true;
    SetError(m_writeRefusal);
    return false;
}

bool SqlConnection::Exec(const QString& sql, const QVariantList& params, SqlRows* out) {
    Statement statement = Prepare(sql);
    if (!statement || !Bind(statement.get(), params))
        return false;
    m_schemaChanged = m_schemaChanged || ChangesSchema(statement.get());
    if (!StepAll(statement.get(), out))
        return false;
    ClearError();
    return true;
}

Statement SqlConnection::Prepare(const QString& sql, bool reportErrors) {
    if (!m_db) {
        if (reportErrors)
            SetError(QStringLiteral("The database is not connected."));
        return nullptr;
    }
    const QByteArray utf8 = sql.toUtf8();
    // The engine stops reading at a NUL, which would cut a statement short and run the front part.
    if (utf8.contains('\0')) {
        if (reportErrors)
            SetError(QStringLiteral("The statement contains a NUL character."));
        return nullptr;
    }
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &raw, &tail) != SQLITE_OK) {
        if (reportErrors)
            SetEngineError();
        return nullptr;
    }
    Statement statement(raw);
    if (!statement) {
        if (reportErrors)
            SetError(QStringLiteral("The statement is empty."));
        return nullptr;
    }
    // A second statement in the same text would run without its parameters; refuse it.
    const char* end = utf8.constData() + utf8.size();
    if (tail && tail < end) {
        sqlite3_stmt* next = nullptr;
        const int rc = sqlite3_prepare_v2(m_db, tail, int(end - tail), &next, nullptr);
        sqlite3_finalize(next);
        if (rc != SQLITE_OK || next) {
            if (reportErrors)
                SetError(QStringLiteral("Only one statement can be run at a time."));
            return nullptr;
        }
    }
    return statement;
}

StatementLease SqlConnection::PrepareKept(const QString& sql, Use use) {
    StatementLease lease;
    if (!m_db) {
        lease.m_own = Prepare(sql);
        return lease;
    }
    auto& kept = m_kept[int(use)];
    const auto found = kept.constFind(sql);
    if (found != kept.cend() && !(*found)->busy) {
        lease.m_entry = *found;
        lease.m_entry->busy = true;
        return lease;
    }
    Statement statement = Prepare(sql);
    // A statement in use keeps its place; this one is the caller's alone.
    if (!statement || found != kept.cend()) {
        lease.m_own = std::move(statement);
        return lease;
    }
    if (kept.size() >= kKeptStatements) {
        for (auto it = kept.begin(); it != kept.end();)
            it = (*it)->busy ? std::next(it) : kept.erase(it);
    }
    auto entry = std::make_shared<CachedStatement>();
    entry->statement = std::move(statement);
    entry->busy = true;
    kept.insert(sql, entry);
    lease.m_entry = std::move(entry);
    return lease;
}

void SqlConnection::ForgetShapesIfSchemaChanged() {
    if (!m_db)
        return;
    if (!m_schemaVersion)
        m_schemaVersion = Prepare(QStringLiteral("PRAGMA schema_version"), false);
    qint64 version = -1;
    if (m_schemaVersion && sqlite3_step(m_schemaVersion.get()) == SQLITE_ROW)
        version = sqlite3_column_int64(m_schemaVersion.get(), 0);
    if (m_schemaVersion)
        sqlite3_reset(m_schemaVersion.get());
    if (version >= 0 && version == m_keptSchema && !m_schemaChanged)
        return;
    for (auto& kept : m_kept)
        kept.clear();
    // The engine prepares from the schema it read last and reads it anew only when a statement
    // that checks it runs: without this, a select prepared now would describe the old tables.
    // Unreadable (the file busy, say), nothing kept is trusted and the select reports the error.
    if (version >= 0)
        sqlite3_exec(m_db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    m_keptSchema = version;
    m_schemaChanged = false;
}

bool SqlConnection::Bind(sqlite3_stmt* statement, const QVariantList& params) {
    const int expected = sqlite3_bind_parameter_count(statement);
    if (expected != params.size()) {
        SetError(QStringLiteral("The statement takes %1 parameters, %2 given.").arg(expected).arg(params.size()));
        return false;
    }
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& value = params[i];
        const int index = i + 1;
        int rc = SQLITE_OK;
        switch (value.metaType().id()) {
        case QMetaType::UnknownType:
        case QMetaType::Nullptr:
            rc = sqlite3_bind_null(statement, index);
            break;
        case QMetaType::Bool:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            rc = sqlite3_bind_int64(statement, index, value.toLongLong());
            break;
        case QMetaType::Float:
        case QMetaType::Double:
            rc = sqlite3_bind_double(statement, index, value.toDouble());
            break;
        case QMetaType::QString:
        case QMetaType::QChar:
            rc = BindText(statement, index, value.toString());
            break;
        case QMetaType::QByteArray:
            rc = BindBlob(statement, index, value.toByteArray());
            break;
        case QMetaType::QDate:
            rc = value.toDate().isValid() ? BindText(statement, index, SQLDate(value.toDate()))
                                          : sqlite3_bind_null(statement, index);
            break;
        case QMetaType::QDateTime:
            rc = value.toDateTime().isValid() ? BindText(statement, index, SQLDateTime(value.toDateTime()))
                                              : sqlite3_bind_null(statement, index);
            break;
        default:
            SetError(QStringLiteral("Parameter %1 has a type that cannot be stored: %2.")
                         .arg(index)
                         .arg(QString::fromLatin1(value.metaType().name())));
            return false;
        }
        if (rc != SQLITE_OK) {
            SetEngineError();
            return false;
        }
    }
    return true;
}

bool SqlConnection::BeginIfWriting(sqlite3_stmt* statement) {
    // Writes gather in one transaction until Commit or Rollback; VACUUM cannot run inside one.
    if (sqlite3_stmt_readonly(statement) || InTransaction() || IsVacuum(QString::fromUtf8(sqlite3_sql(statement))))
        return true;
    if (sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) {
        SetEngineError();
        return false;
    }
    return true;
}

bool SqlConnection::StepAll(sqlite3_stmt* statement, SqlRows* out) {
    const int columns = sqlite3_column_count(statement);
    for (;;) {
        const Step step = StepOnce(statement);
        if (step != Step::Row)
            return step == Step::Done;
        if (!out)
            continue;
        QVariantList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row.append(ColumnValue(statement, c));
        out->rows.append(std::move(row));
    }
}

SqlConnection::Step SqlConnection::StepOnce(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW)
        return Step::Row;
    if (rc == SQLITE_DONE)
        return Step::Done;
    SetEngineError();
    return Step::Failed;
}

bool SqlConnection::InTransaction() const {
    return m_db && !sqlite3_get_autocommit(m_db);
}

void SqlConnection::SetError(const QString& message, bool diskFull) {
    m_error = true;
    m_diskFull = diskFull;
    m_errorMessage = message;
}

void SqlConnection::SetEngineError() {
    if (!m_db) {
        SetError(QStringLiteral("The database is not connected."));
        return;
    }
    const QString engine = QString::fromUtf8(sqlite3_errmsg(m_db));
    const char* name = sqlite3_db_filename(m_db, "main");
    const QString file = QDir::toNativeSeparators(name ? QFile::decodeName(name) : QString());
    const int code = sqlite3_extended_errcode(m_db);
    // A write refused for want of room is a full disk whichever way the engine names it: full when the
    // write was cut short, an I/O error when it was refused at its start (no block left, or past the
    // size a file may have here).
    const int system = sqlite3_system_errno(m_db);
    if ((code & 0xff) == SQLITE_IOERR && (system == ENOSPC || system == EFBIG)) {
        SetError(QStringLiteral("The disk that holds %1 is full (%2).").arg(file, engine), true);
        return;
    }
    // The engine's words name no file; these two are the person's to act on, so they do.
    switch (code) {
    case SQLITE_FULL:
        SetError(QStringLiteral("The disk that holds %1 is full (%2).").arg(file, engine), true);
        return;
    case SQLITE_READONLY_DBMOVED:
        SetError(QStringLiteral("The database file %1 was moved or replaced by another program (another copy "
                                "encrypting or decrypting it, say) while it was open here, so nothing can be saved "
                                "into it any more. Quit, and start again to open the file now in its place (%2).")
                     .arg(file, engine));
        return;
    default:
        SetError(engine);
    }
}

void SqlConnection::ClearError() {
    m_error = false;
    m_diskFull = false;
    m_errorMessage.clear();
}

QString SqlConnection::QuoteIdentifier(const QString& name) {
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QVariant SqlConnection::ColumnValue(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, column));
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(statement, column)));
    }
    case SQLITE_BLOB: {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
        return QVariant(QByteArray(bytes, sqlite3_column_bytes(statement, column)));
    }
    default:
        return QVariant();
    }
}

} // namespace fw::detail
