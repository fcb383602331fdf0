/*
 * Keeps one file location in the first row of a preferences table and converts between file paths
 * and the stored URL form. Storing begins and ends with a commit, and a failure in between goes
 * through rolledBack, so the row is either fully written or left as it was. Reading treats a
 * missing table like an empty one.
 */
#include "projects/DatabasePreferences.h"

#include "framework/database/Database.h"

#include <QUrl>

namespace {

const QString kTable = QStringLiteral("DBPreferences");
const QString kColumn = QStringLiteral("fileLocation");

StoreResult rolledBack(fw::Database& db) {
    // The message is read before the rollback, which could otherwise replace it.
    const QString message = db.ErrorMessage();
    db.Rollback();
    return StoreResult::Failed(message);
}

bool insertLocation(fw::Database& db, const QString& location) {
    fw::DatabaseRecord row;
    row.Column(kColumn, location);
    return db.InsertRecord(kTable, row);
}

} // namespace

QString DatabasePreferences::CreateTableSQL() {
    return QStringLiteral("create table DBPreferences(dbPreferences_ID integer not null, fileLocation VarChar, dbType "
                          "VarChar, dbHostIP VarChar, dbName VarChar, dbLogin VarChar, dbPW Blob, altField VarChar, "
                          "altField1 VarChar, altField2 VarChar, altField3 VarChar, altField4 VarChar, primary "
                          "key(dbPreferences_ID))");
}

QString DatabasePreferences::FirstFileLocation(fw::Database& db) {
    auto rs = db.SQLSelect(QStringLiteral("Select * FROM DBPreferences"));
    if (!rs || rs->RecordCount() == 0)
        return QString();
    rs->MoveFirst();
    return rs->Field(kColumn).StringValue();
}

StoreResult DatabasePreferences::StoreFileLocation(fw::Database& db, const QString& location) {
    // Pending writes of others must not be rolled back with ours.
    if (!db.Commit())
        return StoreResult::Failed(db.ErrorMessage());
    auto rs = db.SQLSelect(QStringLiteral("Select * FROM DBPreferences"));
    // No record set is taken to mean that the table is missing. If the query failed for another
    // reason, creating the table fails too and that error is returned.
    if (!rs) {
        if (!db.SQLExecute(CreateTableSQL()) || !insertLocation(db, location))
            return rolledBack(db);
    } else if (rs->RecordCount() == 0) {
        if (!insertLocation(db, location))
            return rolledBack(db);
    } else {
        rs->MoveFirst();
        // The chain stops at the first step that fails, so Update runs only once the new value is
        // in the field.
        if (!rs->Edit() || !rs->Field(kColumn).SetStringValue(location) || !rs->Update())
            return rolledBack(db);
        rs->Close();
    }
    if (!db.Commit())
        return rolledBack(db);
    return StoreResult::Done();
}

QString DatabasePreferences::LocationOfFile(const QString& path) {
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
}

QString DatabasePreferences::FileOfLocation(const QString& location) {
    const QString text = location.trimmed();
    if (text.isEmpty())
        return QString();
    const QUrl url(text);
    if (url.isLocalFile())
        return url.toLocalFile();
    // A path typed into the field rather than chosen.
    if (url.scheme().isEmpty() || text.startsWith(QLatin1Char('/')))
        return QUrl::fromPercentEncoding(text.toUtf8());
    return QString();
}

StoreResult DatabasePreferences::Optimize(fw::Database& db) {
    // VACUUM runs outside a transaction and works on the whole file.
    if (!db.Commit() || !db.SQLExecute(QStringLiteral("VACUUM")))
        return StoreResult::Failed(db.ErrorMessage());
    return StoreResult::Done();
}
