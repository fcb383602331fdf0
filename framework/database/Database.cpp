/*
 * Runs SQL against one SQLite file, plain or encrypted as a whole through SQLCipher, and controls
 * when that file may be written. The work goes through one shared connection object that also
 * carries the error text, the transaction state and the refusal of writes, so a failure in one
 * method is read from the error methods afterwards. Path and key are only stored until a create or
 * connect uses them. A hold on the file, when taken, is checked again before a commit, and a lost
 * hold or a failed integrity check turns writes off. A change of key exports into a copy, tests it
 * and renames it over the file.
 */
#include "framework/database/Database.h"

#include "framework/DurableFile.h"
#include "framework/database/SqlConnection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryFile>
#include <sqlite3.h>

namespace fw {

using detail::SqlConnection;

namespace {

// Goes into statement text unquoted as well as into a bound parameter, so it must stay a plain
// identifier that needs no quoting.
const QString kExportSchema = QStringLiteral("ardvels_rekey");

// Results are ignored on purpose of clean-up: a journal is often not there, and removing a missing
// file does no harm.
void RemoveWithJournal(const QString& path) {
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

} // namespace

// The connection object exists from here on, closed at first, so the other methods use
// m_connection without a null test and ask IsConnected instead.
Database::Database() : m_connection(std::make_shared<SqlConnection>()) {}

Database::Database(const QString& databaseFile) : Database() {
    m_file = databaseFile;
}

Database::~Database() {
    Close();
}

// Paths are compared in absolute form, so a relative and an absolute spelling of one file count as
// the same and keep the refusal, the check result and the hold. A really different path drops all
// of these, as they belong to the old file.
void Database::SetDatabaseFile(const QString& path) {
    if (QFileInfo(path).absoluteFilePath() != QFileInfo(m_file).absoluteFilePath()) {
        // An empty reason means that writes are allowed.
        m_connection->RefuseWrites(QString());
        m_connection->SetCheckedGeneration(0);
        m_checkFindings.clear();
        m_hold.reset();
    }
    m_file = path;
}

void Database::RefuseWrites(const QString& reason) {
    m_connection->RefuseWrites(reason);
}

QString Database::WriteRefusal() const {
    return m_connection->WriteRefusal();
}

// The engine answers 1 for read-only, 0 for writable and -1 for an unknown schema, so the test is
// for exactly 1.
bool Database::IsReadOnly() const {
    return IsConnected() && sqlite3_db_readonly(m_connection->Handle(), "main") == 1;
}

// False also when nothing is connected or the engine cannot answer, so only true is a definite
// statement.
bool Database::FileMoved() const {
    int moved = 0;
    return IsConnected() &&
           sqlite3_file_control(m_connection->Handle(), "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK &&
           moved != 0;
}

// QuickCheck stores the connection's generation when it passes. The pass counts only while that
// number is still the current one.
bool Database::PassedCheck() const {
    return IsConnected() && m_connection->CheckedGeneration() == m_connection->Generation();
}

bool Database::IsConnected() const {
    return m_connection->IsOpen();
}

// The connection goes first and the hold last, so the hold covers the whole time in which the file
// is open.
void Database::Close() {
    m_connection->Close();
    m_hold.reset();
}

// While a hold is already there the answer is Held at once, and holder and error are left
// untouched.
FileHold::Result Database::HoldFile(FileHolder* holder, QString* error) {
    if (m_hold)
        return FileHold::Result::Held;
    // This value is what the caller gets if Take leaves the result unset.
    FileHold::Result result = FileHold::Result::Unlockable;
    m_hold = FileHold::Take(QFileInfo(m_file).absoluteFilePath(), &result, holder, error);
    return result;
}

bool Database::CreateDatabaseFile() {
    if (m_file.isEmpty()) {
        m_connection->SetError(QStringLiteral("No database file is set."));
        return false;
    }
    const QString path = QFileInfo(m_file).absoluteFilePath();
    QFile file(path);
    // NewOnly refuses an existing file (or a link) without touching it, and leaves no gap for a race.
    // Owner-only: every database holds audit data, and the engine gives its journal the same mode.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        // exists() follows a link and is false for one whose target is gone, so isSymLink is asked
        // too; otherwise a dangling link would be reported with the system's text instead.
        m_connection->SetError(QFileInfo::exists(path) || QFileInfo(path).isSymLink()
                                   ? QStringLiteral("The database file exists already.")
                                   : file.errorString());
        return false;
    }
    file.close();
    // Ends work on an earlier connection and also releases any hold, so a hold for the new file
    // has to be taken after this method.
    Close();
    // Writing the header makes the new file a database (an encrypted one when a key is set).
    if (!m_connection->Open(path, m_key.toUtf8()) || !m_connection->Exec(QStringLiteral("PRAGMA user_version = 0"))) {
        // The first failure is read before the clean-up and set again after it, so the caller sees
        // why the create failed. Removing the file is right here because NewOnly succeeded, so
        // this call made it.
        const QString message = m_connection->ErrorMessage();
        const bool diskFull = m_connection->DiskFull();
        Close();
        QFile::remove(path);
        m_connection->SetError(message, diskFull);
        return false;
    }
    return true;
}

// A path or key set while connected has no effect on the open connection; it is used by the first
// Connect after a Close.
bool Database::Connect() {
    if (IsConnected())
        return true;
    if (m_file.isEmpty()) {
        m_connection->SetError(QStringLiteral("No database file is set."));
        return false;
    }
    return m_connection->Open(QFileInfo(m_file).absoluteFilePath(), m_key.toUtf8());
}

bool Database::InTransaction() const {
    return m_connection->InTransaction();
}

bool Database::Encrypt(const QString& key) {
    return Rekey(key);
}

bool Database::Decrypt() {
    return Rekey(QString());
}

// Works in the order export, detach, test open, permissions, swap. Each step runs only if the ones
// before it succeeded, so the first error stays in the connection until the clean-up at the end
// picks it up.
bool Database::Rekey(const QString& key) {
    if (!IsConnected()) {
        m_connection->SetError(QStringLiteral("The database is not connected."));
        return false;
    }
    if (!m_connection->WriteRefusal().isEmpty()) {
        m_connection->SetError(m_connection->WriteRefusal());
        return false;
    }
    // The export reads what is committed, and ATTACH cannot run inside a transaction.
    if (m_connection->InTransaction() && !Commit())
        return false;
    const QFileInfo info(QFileInfo(m_file).absoluteFilePath());
    // Owner-only until it replaces the file: a decrypted copy must not be readable by others meanwhile.
    QTemporaryFile temp(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    // On success the copy is renamed and becomes the database, so it must not vanish with this
    // object. The failure path removes it by hand.
    temp.setAutoRemove(false);
    if (!temp.open()) {
        m_connection->SetError(QStringLiteral("The new copy of the database cannot be made: ") + temp.errorString());
        return false;
    }
    const QString exported = temp.fileName();
    temp.close();

    // attached stays true as long as the clean-up would have to detach the copy; done tells
    // whether the next step may run.
    bool attached = attachFile(exported, key, kExportSchema);
    bool done = attached && m_connection->Run(QStringLiteral("SELECT sqlcipher_export(?1)"), {kExportSchema});
    detail::SqlRows version;
    // The export copies schema and rows but not the header's user version.
    done = done && m_connection->Exec(QStringLiteral("PRAGMA main.user_version"), {}, &version) &&
           m_connection->Exec(QStringLiteral("PRAGMA %1.user_version = %2")
                                  .arg(kExportSchema)
                                  .arg(version.rows.value(0).value(0).toLongLong()));
    // The copy is let go before it is opened again on its own and renamed.
    done = done && m_connection->Run(QStringLiteral("DETACH DATABASE %1").arg(kExportSchema), {});
    if (done)
        attached = false;
    if (done) {
        // The copy has to open under the new key, on a connection of its own that ends with this
        // block, before the old file is given up. Its error is carried over, as callers read only
        // m_connection.
        SqlConnection check;
        done = check.Open(exported, key.toUtf8());
        if (!done)
            m_connection->SetError(check.ErrorMessage());
    }
    if (done && !QFile::setPermissions(exported, QFile::permissions(info.absoluteFilePath()))) {
        m_connection->SetError(QStringLiteral("The permissions of the database file cannot be kept."));
        done = false;
    }
    // CountStatement gives SetFailAfter a last point to fail at before the swap, when the old file
    // is still untouched.
    done = done && m_connection->CountStatement() && ReplaceFile(exported, key);
    if (done)
        return true;

    // Saved now because the ROLLBACK and DETACH below are statements too and would replace the
    // error.
    const QString message = m_connection->ErrorMessage();
    const bool diskFull = m_connection->DiskFull();
    if (attached && m_connection->IsOpen()) {
        // DETACH cannot run inside a transaction, and a failed export may have left one open.
        if (m_connection->InTransaction())
            m_connection->Exec(QStringLiteral("ROLLBACK"));
        m_connection->Exec(QStringLiteral("DETACH DATABASE %1").arg(kExportSchema));
    }
    RemoveWithJournal(exported);
    m_connection->SetError(message, diskFull);
    return false;
}

// Expects exported to be complete and detached. m_key changes only after the rename, so it matches
// the file under the path in both outcomes.
bool Database::ReplaceFile(const QString& exported, const QString& key) {
    const QString path = QFileInfo(m_file).absoluteFilePath();
    // Closed before the swap, so no handle of the old file writes beside the new one; the hold
    // stays, as the file is still this object's.
    m_connection->Close();
    const QString renameError = RenameDurably(exported, path);
    if (!renameError.isEmpty()) {
        const QString message = QStringLiteral("The database file cannot be replaced: ") + renameError;
        // The old file is still in place, so it is opened again under the old key. The rename's
        // message is set afterwards, since a successful open could otherwise hide it.
        m_connection->Open(path, m_key.toUtf8());
        m_connection->SetError(message);
        return false;
    }
    m_key = key;
    return m_connection->Open(path, m_key.toUtf8());
}

std::unique_ptr<RecordSet> Database::SQLSelect(const QString& sql, const QVariantList& params) {
    return RecordSet::Select(m_connection, sql, params);
}

bool Database::SQLSelectEach(const QString& sql, const QVariantList& params, const RecordSet::RowVisitor& visit) {
    return RecordSet::Each(m_connection, sql, params, visit);
}

bool Database::SQLExecute(const QString& sql, const QVariantList& params) {
    return m_connection->Run(sql, params);
}

// Builds one statement with numbered parameters: for columns a and b the values part is (?1, ?2),
// with the params list in the same order. Names cannot be bound, so they are quoted into the text.
bool Database::InsertRecord(const QString& table, const DatabaseRecord& record) {
    QStringList columns;
    QStringList placeholders;
    QVariantList params;
    for (int i = 0; i < record.ColumnCount(); ++i) {
        columns.append(SqlConnection::QuoteIdentifier(record.ColumnName(i)));
        params.append(record.ColumnValue(i));
        placeholders.append(QStringLiteral("?%1").arg(i + 1));
    }
    const QString target = SqlConnection::QuoteIdentifier(table);
    // SQL has no insert with an empty column list, hence DEFAULT VALUES for a record without
    // columns. The arg call with several strings replaces in one pass, so a name containing "%2"
    // is not filled in again.
    const QString sql = columns.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(target)
                                          : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                .arg(target, columns.join(QStringLiteral(", ")),
                                                     placeholders.join(QStringLiteral(", ")));
    return m_connection->Run(sql, params);
}

// Only the path and key stored in other are read, so other need not be connected itself.
bool Database::Attach(const Database& other, const QString& schema) {
    // The engine attaches only outside a transaction, as Rekey exports.
    if (m_connection->InTransaction() && !Commit())
        return false;
    return attachFile(QFileInfo(other.m_file).absoluteFilePath(), other.m_key, SqlConnection::QuoteIdentifier(schema));
}

// schema goes into the statement as it stands: Attach quotes it first, Rekey passes its plain
// constant.
bool Database::attachFile(const QString& path, const QString& key, const QString& schema) {
    // An empty key binds as empty text, which makes the file plain; NULL would take this file's key.
    return m_connection->Run(QStringLiteral("ATTACH DATABASE ?1 AS %1 KEY ?2").arg(schema), {path, key});
}

bool Database::Detach(const QString& schema) {
    return m_connection->Exec(QStringLiteral("DETACH DATABASE %1").arg(SqlConnection::QuoteIdentifier(schema)));
}

// The fault point comes first, so a test can make even a commit with nothing pending fail. Without
// an open transaction the commit succeeds and clears the error.
bool Database::Commit() {
    if (!m_connection->CountStatement())
        return false;
    if (!m_connection->InTransaction()) {
        if (!IsConnected()) {
            m_connection->SetError(QStringLiteral("The database is not connected."));
            return false;
        }
        m_connection->ClearError();
        return true;
    }
    // Another program that took the lock file since this one held it writes into the file too:
    // nothing more goes in from here, and the person is told who.
    if (m_hold) {
        FileHolder other;
        if (m_hold->Keep(&other) == FileHold::Kept::Lost) {
            const QString refusal =
                QStringLiteral("Another program (%1) has opened the database %2 since its lock file "
                               "was removed, so nothing more is saved into it from here. Quit, and start again once "
                               "the other program has closed it.")
                    .arg(other.Describe(), QDir::toNativeSeparators(QFileInfo(m_file).absoluteFilePath()));
            // The refusal is kept for later writes as well as reported for this commit. The
            // transaction is left open here: its writes are neither committed nor undone until
            // Rollback or Close.
            m_connection->RefuseWrites(refusal);
            m_connection->SetError(refusal);
            return false;
        }
    }
    return m_connection->Exec(QStringLiteral("COMMIT"));
}

bool Database::BeginWrite() {
    if (m_connection->InTransaction())
        return true;
    if (!IsConnected()) {
        m_connection->SetError(QStringLiteral("The database is not connected."));
        return false;
    }
    if (const QString refusal = m_connection->WriteRefusal(); !refusal.isEmpty()) {
        m_connection->SetError(refusal);
        return false;
    }
    // A plain BEGIN would put off the write lock until the first write, and another program could
    // change the row after it was read.
    return m_connection->Exec(QStringLiteral("BEGIN IMMEDIATE"));
}

bool Database::Rollback() {
    // Never failed by fault injection: a rollback is how a failed group of writes is cleaned up.
    if (!m_connection->InTransaction()) {
        if (!IsConnected()) {
            m_connection->SetError(QStringLiteral("The database is not connected."));
            return false;
        }
        // The engine ends a transaction by itself after some errors, such as a full disk, so
        // finding none open counts as a rollback done.
        m_connection->ClearError();
        return true;
    }
    return m_connection->Exec(QStringLiteral("ROLLBACK"));
}

bool Database::Error() const {
    return m_connection->Error();
}

QString Database::ErrorMessage() const {
    return m_connection->ErrorMessage();
}

// A full disk goes before the engine's message. Otherwise one final full stop is cut: "No database
// file is set." gives "No database file is set".
QString Database::FailureReason() const {
    if (m_connection->DiskFull())
        return QStringLiteral("the disk is full");
    const QString why = m_connection->ErrorMessage();
    return why.endsWith(QLatin1Char('.')) ? why.chopped(1) : why;
}

qint64 Database::LastRowID() const {
    return IsConnected() ? sqlite3_last_insert_rowid(m_connection->Handle()) : 0;
}

qint64 Database::RowsChanged() const {
    return IsConnected() ? sqlite3_changes(m_connection->Handle()) : 0;
}

// Needs an open connection, which QuickCheck makes sure of. An empty answer means either enough
// pages or no way to tell, and the real check then decides.
QString Database::pagesMissing() {
    const QFileInfo file(QFileInfo(m_file).absoluteFilePath());
    // Inside a write transaction the count includes pages not yet written to the file.
    if (m_file.isEmpty() || !file.isFile() || !sqlite3_get_autocommit(m_connection->Handle()))
        return QString();
    detail::SqlRows count, size;
    if (!m_connection->Exec(QStringLiteral("PRAGMA page_count"), {}, &count) ||
        !m_connection->Exec(QStringLiteral("PRAGMA page_size"), {}, &size))
        return QString(); // the check itself tells then
    const qint64 pages = count.rows.value(0).value(0).toLongLong();
    const qint64 pageSize = size.rows.value(0).value(0).toLongLong();
    if (pageSize <= 0)
        return QString();
    // A file in write-ahead mode keeps its later pages in the log beside it.
    const qint64 held = (file.size() + QFileInfo(file.filePath() + QStringLiteral("-wal")).size()) / pageSize;
    if (pages <= held)
        return QString();
    const QLocale english(QLocale::English);
    return QStringLiteral("its header counts %1 pages, the file holds %2")
        .arg(english.toString(pages), english.toString(held));
}

// Any outcome but a clean "ok" ends in the shared failure part below, which stores the findings,
// voids an earlier pass and refuses writes. A pass does not lift a refusal or clear findings from
// an earlier failure.
bool Database::QuickCheck() {
    if (!IsConnected()) {
        m_connection->SetError(QStringLiteral("The database is not connected."));
        return false;
    }
    detail::SqlRows rows;
    QStringList findings;
    // The engine believes the page count in the file's header, and its check keeps a mark for every
    // page counted: a damaged count had it take half a gigabyte before it found the file short.
    const QString missing = pagesMissing();
    if (!missing.isEmpty()) {
        m_connection->SetError(missing);
    } else if (m_connection->CountStatement() &&
               m_connection->Exec(QStringLiteral("PRAGMA quick_check(5)"), {}, &rows)) {
        for (const QVariantList& row : rows.rows)
            findings.append(row.value(0).toString());
        // A sound file gives exactly one row, "ok"; no rows at all count as a failure.
        if (findings == QStringList{QStringLiteral("ok")}) {
            m_connection->SetCheckedGeneration(m_connection->Generation());
            return true;
        }
        m_connection->SetError(findings.isEmpty() ? QStringLiteral("The integrity check gave no answer.")
                                                  : findings.join(QLatin1Char('\n')));
    }
    // A page that cannot be read makes the check itself fail; either way the file is not trusted.
    m_checkFindings = m_connection->ErrorMessage();
    m_connection->SetCheckedGeneration(0);
    m_connection->RefuseWrites(
        QStringLiteral("Nothing is written into %1: the file failed its integrity check (%2).")
            .arg(QDir::toNativeSeparators(QFileInfo(m_file).absoluteFilePath()), m_checkFindings));
    return false;
}

// Views count as tables, and letter case is ignored for ASCII letters. False can also mean that
// the query failed, which Error() tells apart.
bool Database::TableExists(const QString& table) {
    detail::SqlRows rows;
    return m_connection->CountStatement() &&
           m_connection->Exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type IN ('table', 'view') "
                                             "AND name = ?1 COLLATE NOCASE"),
                              {table}, &rows) &&
           rows.rows.value(0).value(0).toLongLong() > 0;
}

// The name is the second column of each table_info row, hence index 1. A failed statement gives an
// empty list too.
QStringList Database::ColumnNames(const QString& table) {
    detail::SqlRows rows;
    QStringList names;
    if (m_connection->CountStatement() &&
        m_connection->Exec(QStringLiteral("PRAGMA table_info(%1)").arg(SqlConnection::QuoteIdentifier(table)), {},
                           &rows)) {
        for (const QVariantList& row : rows.rows)
            names.append(row.value(1).toString());
    }
    return names;
}

void Database::SetFailAfter(int n) {
    m_connection->SetFailAfter(n);
}

} // namespace fw
