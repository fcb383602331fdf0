/*
 * Holds the table definitions of the working database as one list of names and statements, and
 * works from that list when naming, creating and checking tables. CreateTables leaves its work
 * uncommitted, so the caller has to commit it. UpgradeAVDB and EnsureLookupIndexes end the
 * transaction themselves, by commit or rollback, which also settles whatever the caller had
 * pending on the same connection. HasWorkingTables only looks, so it can run on a file before
 * anything is written to it.
 */
#include "app/store/DatabaseSchema.h"

#include "framework/database/Database.h"

#include <QHash>

namespace DatabaseSchema {
namespace {

// Pairs a table's name with its statement. The name must equal the one inside the statement,
// because CreateTables runs the statement and then looks for the table by this name.
struct TableStatement {
    const char* table;
    const char* sql;
};

// The statements as stored files know them: column order and type words ("Varchar" included)
// must not change.
const TableStatement kStatements[] = {
    {"Assignments",
     "create table Assignments (ass_id integer not null, projectID VarChar, avTaskID VarChar, endDate VarChar, "
     "startDate VarChar, loginName VarChar, avReference VarChar, avName VarChar, primary key(ass_id))"},
    {"Attachments",
     "create table Attachments (att_id integer not null, projectID VarChar, Description VarChar, Name VarChar, "
     "avTaskID VarChar, Attachment Blob, primary key(att_id))"},
    {"Finding",
     "create table Finding (finding_ID integer not null, findingCategory VarChar, avTaskID VarChar, projectID "
     "VarChar, findingDetail VarChar, findingReference VarChar, owner VarChar, recommendation VarChar, targetDate "
     "Date, findingDate Date, findingTitle VarChar, avName VarChar, primary key(finding_ID))"},
    {"FindingCategory",
     "create table FindingCategory (fc_ID integer not null, category VarChar, projectID VarChar, primary key(fc_ID))"},
    {"Note",
     "create table Note (note_ID integer not null, avTaskID VarChar, projectID VarChar, noteCreator VarChar, avName "
     "VarChar, noteDate Timestamp, note VarChar, noteClear Boolean, noteReview Boolean, primary key(note_ID))"},
    {"Users",
     "create table Users (user_ID integer not null, address VarChar, userID VarChar, cellPhoneNumber VarChar, "
     "certifications VarChar, email VarChar, fax VarChar, firstName VarChar, lastName VarChar, other VarChar, "
     "phoneNumberWork VarChar, phoneNumberHome VarChar, phoneNumberOther VarChar, chat VarChar, role VarChar, title "
     "VarChar, loginName VarChar, password VarChar, primary key(user_ID))"},
    {"Ardvel",
     "create table Ardvel (av_ID integer not null,priority integer, endDate VarChar,  avDepth integer, avTaskID "
     "VarChar, projectID VarChar, completeDate Timestamp, currentUser Varchar, avName Blob, prepareDate Timestamp, "
     "replicaDate Timestamp, results Blob, results1 Blob, results2 Blob, results3 Blob, reviewDate Timestamp, "
     "startDate VarChar, workStep Blob, workStep1 Blob, workStep2 Blob, workStep3 Blob, avDate Timestamp, "
     "avReference VarChar, avDate1 Timestamp, prepareUser VarChar, reviewUser VarChar, completeUser VarChar, "
     "completeStatus Boolean, workStep3Style Blob, workStep2Style Blob, workStep1Style Blob, workStepStyle Blob, "
     "results3Style Blob, results2Style Blob, results1Style Blob, resultsStyle Blob, primary key(av_ID))"},
    {"Projects",
     "create table Projects (project_ID integer not null, replicaStatus integer, projectColor Blob, projectEndDate "
     "VarChar, projectStartDate VarChar, projectID VarChar, projectName VarChar, replicaCount integer, primary "
     "key(project_ID))"},
    {"Tabs",
     "create table Tabs (tab_ID integer not null, bottomtab1 VarChar, bottomtab2 VarChar, bottomtab3 VarChar, "
     "bottomtab4 VarChar, toptab1 VarChar, toptab2 VarChar, toptab3 VarChar, toptab4 VarChar, projectID VarChar, "
     "primary key(tab_ID))"},
    {"DBPreferences",
     "create table DBPreferences(dbPreferences_ID integer not null, fileLocation VarChar, dbType VarChar, dbHostIP "
     "VarChar, dbName VarChar, dbLogin VarChar, dbPW Blob, altField VarChar, altField1 VarChar, altField2 VarChar, "
     "altField3 VarChar, altField4 VarChar, primary key(dbPreferences_ID))"},
    {"Merge", "create table Merge (merge_ID integer not null, projectID VarChar, mergeNumber integer, merged Boolean, "
              "mergeDate VarChar, primary key(merge_ID))"},
};

} // namespace

// The list is built from kStatements on the first call and kept for the life of the program, so
// the returned reference stays valid.
const QStringList& TableNames() {
    static const QStringList names = [] {
        QStringList n;
        for (const auto& s : kStatements)
            n << QString::fromLatin1(s.table);
        return n;
    }();
    return names;
}

// The name is compared with its letter case: "Merge" finds its statement, "merge" gets an empty
// string.
QString CreateTableSQL(const QString& table) {
    for (const auto& s : kStatements)
        if (table == QLatin1String(s.table))
            return QString::fromLatin1(s.sql);
    return {};
}

// Repeats the Projects statement of kStatements by hand, less its last column. A column added to
// one has to be considered for the other.
QString CreateProjectsWithoutReplicaCountSQL() {
    return QStringLiteral("create table Projects (project_ID integer not null, replicaStatus integer, projectColor "
                          "Blob, projectEndDate VarChar, projectStartDate VarChar, projectID VarChar, projectName "
                          "VarChar, primary key(project_ID))");
}

bool CreateTables(fw::Database& db) {
    bool all = true;
    for (const auto& s : kStatements) {
        // A table that exists already makes its statement fail; the others still run.
        db.SQLExecute(QString::fromLatin1(s.sql));
        // The presence of the table decides, not the outcome of its statement, so a table that was
        // there before counts as success even when its columns are older. A Projects table without
        // replicaCount still gives true here; adding the column is left to UpgradeAVDB.
        all = db.TableExists(QString::fromLatin1(s.table)) && all;
    }
    return all;
}

bool EnsureLookupIndexes(fw::Database& db) {
    // Without Ardvel there is nothing to index: this counts as success, and neither commit nor
    // rollback is run.
    if (!db.TableExists(QStringLiteral("Ardvel")))
        return true;
    bool ok = db.SQLExecute(QStringLiteral("create index if not exists ArdvelTaskIndex on Ardvel (avTaskID)")) &&
              db.SQLExecute(QStringLiteral("create index if not exists ArdvelProjectIndex on Ardvel (projectID)"));
    // A task's child rows are read by its ID in every whole-project command; without these each
    // lookup scans the table and the commands grow with the square of the project.
    for (const char* table : {"Note", "Finding", "Attachments", "Assignments"}) {
        const QString name = QLatin1String(table);
        // A missing table is passed over without failing the call, but after the first failed
        // statement no further index is tried. Both %1 take the same name, so Note gives
        // "NoteTaskIndex on Note (avTaskID)".
        if (ok && db.TableExists(name))
            ok = db.SQLExecute(QStringLiteral("create index if not exists %1TaskIndex on %1 (avTaskID)").arg(name));
    }
    // One failure takes back the indexes made earlier in this call too, so they are added together
    // or not at all.
    if (!ok) {
        db.Rollback();
        return false;
    }
    return db.Commit();
}

// Tests table names only, not columns. An empty file fails at the first name, Assignments; a file
// with the nine required tables passes.
bool HasWorkingTables(fw::Database& db) {
    for (const QString& table : TableNames()) {
        // Merge may be absent because UpgradeAVDB adds it. UpgradeAVDB does not add DBPreferences,
        // so passing this test does not promise that table even after an upgrade.
        if (table == QLatin1String("DBPreferences") || table == QLatin1String("Merge"))
            continue;
        if (!db.TableExists(table))
            return false;
    }
    return true;
}

// Each step first tests whether its change is needed, which is what makes a second run harmless.
// The second step is tried even when the first failed, but a failure of either rolls back both.
bool UpgradeAVDB(fw::Database& db) {
    bool ok = true;
    if (!db.TableExists(QStringLiteral("Merge")))
        ok = db.SQLExecute(CreateTableSQL(QStringLiteral("Merge"))) && ok;
    // The column name is compared without regard to case, as SQL treats it: a stored
    // "ReplicaCount" would make the ALTER fail as a duplicate. The new column goes to the end of
    // the table, where the full Projects statement has it as well, so both kinds of file agree on
    // column positions. A file without Projects skips this step and can still succeed.
    if (db.TableExists(QStringLiteral("Projects")) &&
        !db.ColumnNames(QStringLiteral("Projects")).contains(QStringLiteral("replicaCount"), Qt::CaseInsensitive))
        ok = db.SQLExecute(QStringLiteral("alter table Projects ADD  replicaCount integer")) && ok;
    // Committed here, so the upgrade holds even if the program stops before its next commit.
    if (!ok) {
        db.Rollback();
        return false;
    }
    return db.Commit();
}

} // namespace DatabaseSchema
