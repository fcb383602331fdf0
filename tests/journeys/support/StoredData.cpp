/*
 * Opens a database file through the program's own database class and hands back plain rows, single
 * values or loaded work papers. Callers check IsOpen first, since the constructor does not report
 * a failed connection itself. Work papers go through the program's global database and key, which
 * are borrowed for the call and then put back.
 */
#include "tests/journeys/support/StoredData.h"

#include "app/security/Security.h"
#include "app/store/AVMethods.h"
#include "app/store/ArdvelRows.h"
#include "app/store/DatabaseMethods.h"
#include "framework/database/Database.h"

#include <QFile>

namespace journey {

StoredData::StoredData(const QString& file, const QString& key) : m_db(std::make_unique<fw::Database>(file)) {
    // The key is set before connecting, so that it is in place when the file is opened.
    m_db->SetEncryptionKey(key);
    m_db->Connect();
}

// Defined here, where fw::Database is a complete type; the header just declares it, and unique_ptr
// needs the full type to delete it.
StoredData::~StoredData() = default;

bool StoredData::IsOpen() const {
    return m_db->IsConnected();
}

QString StoredData::Error() const {
    return m_db->ErrorMessage();
}

// A failed select gives an empty list, just like one without rows. Columns that share a name
// collapse into one entry holding the last value, so give them aliases.
QList<QVariantMap> StoredData::Rows(const QString& sql, const QVariantList& params) {
    QList<QVariantMap> rows;
    auto rs = m_db->SQLSelect(sql, params);
    if (!rs)
        return rows;
    for (; !rs->Eof(); rs->MoveNext()) {
        QVariantMap row;
        // Fields are numbered from 1.
        for (int i = 1; i <= rs->FieldCount(); ++i) {
            fw::DatabaseField f = rs->IdxField(i);
            row.insert(f.Name(), f.Value());
        }
        rows.append(row);
    }
    return rows;
}

QVariant StoredData::Value(const QString& sql, const QVariantList& params) {
    auto rs = m_db->SQLSelect(sql, params);
    if (!rs || rs->Eof() || rs->FieldCount() == 0)
        return {};
    return rs->IdxField(1).Value();
}

std::vector<ArdvelPtr> StoredData::WorkPapers(const QString& projectID) {
    // The store reads through the program's globals: lend it this file and the project's key.
    std::unique_ptr<fw::Database> saved = std::move(DatabaseMethods::DB);
    const QString savedKey = Security::progKey;
    DatabaseMethods::DB = std::move(m_db);
    Security::progKey = Security::ProgKeyFor(projectID);
    std::vector<ArdvelPtr> papers = DatabaseMethods::LoadProjectArdvels(projectID);
    // m_db is empty during the load; taking it back keeps this object usable afterwards.
    m_db = std::move(DatabaseMethods::DB);
    DatabaseMethods::DB = std::move(saved);
    Security::progKey = savedKey;
    return papers;
}

std::unique_ptr<StoredData> StoredData::Snapshot(const QString& file, const QString& copyPath) {
    // QFile::copy does not overwrite, so an earlier snapshot at this path has to go first.
    QFile::remove(copyPath);
    if (!QFile::copy(file, copyPath))
        return nullptr;
    auto data = std::make_unique<StoredData>(copyPath);
    if (!data->IsOpen())
        return nullptr;
    return data;
}

StyledText RunsOf(const QString& storedText) {
    return AVMethods::LoadStyledText(storedText).value_or(StyledText{});
}

} // namespace journey
