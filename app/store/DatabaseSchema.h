#pragma once
#include <QString>
#include <QStringList>

namespace fw {
class Database;
}

// The eleven tables of the working database. Replica, archive and export files reuse some of
// these statements, so the texts are kept here once.
namespace DatabaseSchema {

// Table names in the order the working database creates them.
const QStringList& TableNames();

// The CREATE TABLE statement of a table of the working database; empty for an unknown name.
// Column order and type words are part of the stored format (Ardvel is also read by position).
QString CreateTableSQL(const QString& table);

// The working layout of Projects without replicaCount, as export files have it.
QString CreateProjectsWithoutReplicaCountSQL();

// Runs the eleven statements in order. A statement that fails (a table that exists) leaves the
// others unaffected; the result is true when every table now exists.
bool CreateTables(fw::Database& db);

// The file holds the working tables, or the older layout that UpgradeAVDB brings up to date (the
// program makes DBPreferences and Merge itself when they are missing). Writes nothing.
bool HasWorkingTables(fw::Database& db);

// Brings a file of an older version up to date: adds Merge and Projects.replicaCount where they
// are missing, then commits. Rows of Projects that predate it keep no value in replicaCount.
// Running it again changes nothing.
bool UpgradeAVDB(fw::Database& db);

// Indexes on the columns every task lookup filters by. They are no part of the tables' layout, so
// older files and other readers are unaffected; made when missing, committed.
bool EnsureLookupIndexes(fw::Database& db);

} // namespace DatabaseSchema
