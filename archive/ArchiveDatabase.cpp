#include "archive/ArchiveDatabase.h"

#include "app/store/DatabaseMethods.h"
#include "app/store/DatabaseSchema.h"
#include "framework/database/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Archiving looks every task's rows up by task ID and clears a project's rows; without these an
// archive of n tasks costs n scans of the archive.
bool ensureLookupIndexes(fw::Database& db) {
    bool ok = true;
    for (const char* table : {"Ardvel", "Note", "Finding", "Attachments"})
        ok = ok && db.SQLExecute(QStringLiteral("create index if not exists Archive%1TaskIndex on %1 (avTaskID)")
                                     .arg(QLatin1String(table)));
    ok = ok && db.SQLExecute(QStringLiteral("create index if not exists ArchiveArdvelProjectIndex on Ardvel "
                                            "(projectID, avReference)"));
    if (ok)
        return db.Commit();
    db.Rollback();
    return false;
}

} // namespace

const QString& ArchiveDatabase::FileName() {
    return DatabaseMethods::kArchiveFileName;
}

const QStringList& ArchiveDatabase::TableNames() {
    static const QStringList names{
        QStringLiteral("Assignments"),     QStringLiteral("Attachments"), QStringLiteral("Finding"),
        QStringLiteral("FindingCategory"), QStringLiteral("Note"),        QStringLiteral("Users"),
        QStringLiteral("Ardvel"),          QStringLiteral("Projects"),    QStringLiteral("Tabs")};
    return names;
}

QString ArchiveDatabase::CreateTableSQL(const QString& table) {
    // The archive's own layouts: Projects without replicaCount, Note with its two flags as text.
    if (table == QLatin1String("Projects"))
        return DatabaseSchema::CreateProjectsWithoutReplicaCountSQL();
    if (table == QLatin1String("Note"))
        return QStringLiteral("create table Note (note_ID integer not null, avTaskID VarChar, projectID VarChar, "
                              "noteCreator VarChar, avName VarChar, noteDate Timestamp, note VarChar, noteClear "
                              "VarChar, noteReview VarChar, primary key(note_ID))");
    if (!TableNames().contains(table))
        return QString();
    return DatabaseSchema::CreateTableSQL(table);
}

ArchiveDatabase::OpenResult ArchiveDatabase::Open(fw::Database& db, const QString& file, QString* message) {
    db.SetDatabaseFile(file);
    if (QFile::exists(file)) {
        const DatabaseMethods::OtherFileOpen open = DatabaseMethods::ConnectOtherFile(db);
        if (open.result == DatabaseMethods::OtherFileOpen::PasswordRefused) {
            if (message)
                *message = open.message;
            return OpenResult::Locked;
        }
        if (open.result != DatabaseMethods::OtherFileOpen::Connected)
            return OpenResult::ConnectFailed;
        // A run of Encrypt or Decrypt that stopped half-way, or an archive made before the working
        // database was encrypted; a failure leaves it readable as it is.
        if (!open.underWorkingKey)
            DatabaseMethods::BringToWorkingKey(db);
        // An archive that cannot take the indexes (a read-only file) is still read as it is.
        ensureLookupIndexes(db);
        return OpenResult::Connected;
    }
    DatabaseMethods::UseWorkingKey(db);
    const auto notMade = [&db, &file, message] {
        if (message)
            *message = NotMadeMsg(file, db.FailureReason());
    };
    if (!db.CreateDatabaseFile()) {
        notMade();
        return QFile::exists(file) ? OpenResult::ConnectFailed : OpenResult::CreateFailed;
    }
    bool ok = true;
    for (const QString& table : TableNames())
        ok = ok && db.SQLExecute(CreateTableSQL(table));
    if (ok && db.Commit() && ensureLookupIndexes(db))
        return OpenResult::Created;
    notMade();
    db.Rollback();
    db.Close();
    QFile::remove(file);
    return OpenResult::ConnectFailed;
}

QString ArchiveDatabase::NotMadeMsg(const QString& file, const QString& why) {
    return QStringLiteral("The archive database \"%1\" could not be made: %2. Nothing was archived, and the working "
                          "database is unchanged.")
        .arg(QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()), why);
}

std::optional<QStringList> ArchiveDatabase::ArchivedProjectIDs(fw::Database& db) {
    auto rs = db.SQLSelect(QStringLiteral("Select * FROM Projects"));
    if (!rs)
        return std::nullopt;
    QStringList ids;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        ids << rs->Field(QStringLiteral("projectID")).StringValue();
    rs->Close();
    return ids;
}
