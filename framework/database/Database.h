#pragma once
#include "framework/database/DatabaseField.h"
#include "framework/database/DatabaseRecord.h"
#include "framework/database/FileHold.h"
#include "framework/database/RecordSet.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace fw {

namespace detail {
class SqlConnection;
}

// One database file of the engine, plain or encrypted as a whole under a key.
//
// Values reach the engine only as bound parameters (null, integers, doubles, QString as text,
// QByteArray as blob); there is deliberately no way to splice them into statement text.
//
// Transactions: the first statement that writes opens a transaction, and everything written stays
// in it until Commit (or is undone by Rollback). Close commits nothing, so uncommitted writes are
// dropped. VACUUM, ATTACH and DETACH run outside a transaction; commit before them.
//
// After each statement Error() and ErrorMessage() tell how it went (the engine's own message);
// the next successful statement clears them.
class Database {
public:
    Database();
    explicit Database(const QString& databaseFile);
    ~Database(); // closes without committing
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    QString DatabaseFile() const { return m_file; }
    // Another file lifts a refusal of writes (see QuickCheck and RefuseWrites); the same one keeps it.
    void SetDatabaseFile(const QString& path);
    // The key of the next CreateDatabaseFile or Connect; empty for a plain file. Never read back.
    void SetEncryptionKey(const QString& key) { m_key = key; }
    // The key of other's file becomes the key of this one's next create or connect, so a file made
    // from another is protected as it is without the key text leaving the database layer.
    void UseEncryptionKeyOf(const Database& other) { m_key = other.m_key; }

    // Makes a new file (encrypted when a key is set), readable by its owner only, and connects to
    // it. Fails, leaving the file as it was, when the file exists already.
    bool CreateDatabaseFile();
    // Opens the existing file; never creates one. True at once while already connected.
    bool Connect();
    bool IsConnected() const;
    // Writes wait for Commit: another connection to the file would not see them yet.
    bool InTransaction() const;
    // Closes the connection and lets go of the file's hold.
    void Close();

    // Takes the hold of the file (see FileHold) for as long as this object works on it: until Close,
    // another file, or its end. holder tells who holds it, or who had left it held; error why no
    // hold can be taken.
    FileHold::Result HoldFile(FileHolder* holder = nullptr, QString* error = nullptr);
    bool HoldsFile() const { return m_hold != nullptr; }

    // Rewrites the open file under a new key (Decrypt: as a plain file) through a copy beside it
    // that replaces the file only once complete; commits pending writes first. On failure the
    // file stays as it was and connected.
    bool Encrypt(const QString& key);
    bool Decrypt();

    // A record set, or null when the statement fails.
    std::unique_ptr<RecordSet> SQLSelect(const QString& sql, const QVariantList& params = {});
    // The rows of a select one at a time, none held past its visit (see RecordSet::RowVisitor).
    bool SQLSelectEach(const QString& sql, const QVariantList& params, const RecordSet::RowVisitor& visit);
    bool SQLExecute(const QString& sql, const QVariantList& params = {});
    bool InsertRecord(const QString& table, const DatabaseRecord& record);
    bool Commit();
    bool Rollback();
    // Opens the transaction of a save that reads its row before writing it, taking the file's write
    // lock first, so no other writer can change the row between the check and the write. True at
    // once inside an open transaction; fails with the refusal when writes are refused.
    bool BeginWrite();

    bool Error() const;
    QString ErrorMessage() const;
    // Why the last statement failed, worded to follow a colon in a message that names the file and
    // what was not done: "the disk is full", or the error message without its full stop.
    QString FailureReason() const;
    qint64 LastRowID() const;
    // The rows the last insert, update or delete wrote.
    qint64 RowsChanged() const;

    // The engine's quick integrity check of the whole file. False, with the check's first findings
    // (or the engine's error) in ErrorMessage() and CheckFindings(), when any page cannot be read as
    // it should. A file that failed it is never written into again through this object: every
    // statement that would write fails with a message naming the file, while reading goes on.
    bool QuickCheck();
    // The open connection has passed QuickCheck.
    bool PassedCheck() const;
    // What the last failed QuickCheck found; empty when none failed.
    QString CheckFindings() const { return m_checkFindings; }

    // From now on every statement that would write (and Encrypt, Decrypt) fails with the reason.
    void RefuseWrites(const QString& reason);
    // Why writes are refused, or empty.
    QString WriteRefusal() const;
    // The engine opened the file for reading only (it or its folder cannot be written).
    bool IsReadOnly() const;
    // The file under its name is no longer the one this connection reads: another program replaced
    // (an encryption's swap) or removed it since it was opened.
    bool FileMoved() const;

    // Opens other's file on this connection as schema, under other's key (or as a plain file), so
    // that one statement can read both files. Commits pending writes first, as the engine attaches
    // only outside a transaction.
    bool Attach(const Database& other, const QString& schema);
    // Outside a transaction only; never failed by fault injection, as it is how an attach is undone.
    bool Detach(const QString& schema);

    bool TableExists(const QString& table);
    QStringList ColumnNames(const QString& table); // in the table's order; empty for a missing table

    // Tests only: lets n statements run and fails the next one (an SQL statement of the caller,
    // a Commit, a write of a record set, or a step of Encrypt/Decrypt); -1 turns it off.
    void SetFailAfter(int n);

private:
    // Why the file cannot hold the pages its header counts; empty when it can or they cannot be read.
    QString pagesMissing();
    bool Rekey(const QString& key);
    // The file at path on this connection as schema (an identifier as written), under key.
    bool attachFile(const QString& path, const QString& key, const QString& schema);
    bool ReplaceFile(const QString& exported, const QString& key);

    std::shared_ptr<detail::SqlConnection> m_connection;
    std::shared_ptr<FileHold> m_hold;
    QString m_file;
    QString m_key;
    QString m_checkFindings;
};

} // namespace fw
