#include "replica/ReplicaFile.h"

#include "app/store/DatabaseSchema.h"
#include "framework/FileNames.h"
#include "framework/database/Database.h"

const QStringList& ReplicaFile::TableNames() {
    static const QStringList names{
        QStringLiteral("Assignments"),     QStringLiteral("Attachments"), QStringLiteral("Finding"),
        QStringLiteral("FindingCategory"), QStringLiteral("Note"),        QStringLiteral("Users"),
        QStringLiteral("Ardvel"),          QStringLiteral("Projects"),    QStringLiteral("Tabs")};
    return names;
}

QString ReplicaFile::CreateTableSQL(const QString& table) {
    if (table == QLatin1String("Projects"))
        return QStringLiteral("create table Projects (project_ID integer not null, replicaStatus integer, projectColor "
                              "Blob, projectEndDate VarChar, projectStartDate VarChar, projectID VarChar, projectName "
                              "VarChar, replicaNumber integer, primary key(project_ID))");
    // The note marks in use, which a main window adds to the file it opens, so that they travel with the notes.
    if (table == QLatin1String("Note"))
        return QStringLiteral("create table Note (note_ID integer not null, avTaskID VarChar, projectID VarChar, "
                              "noteCreator VarChar, avName VarChar, noteDate Timestamp, note VarChar, noteClear "
                              "Boolean, noteReview Boolean, clearNote Boolean, reviewNote Boolean, primary "
                              "key(note_ID))");
    if (!TableNames().contains(table))
        return QString();
    // The other eight have the working database's layout, column for column.
    return DatabaseSchema::CreateTableSQL(table);
}

bool ReplicaFile::CreateTables(fw::Database& db) {
    for (const QString& table : TableNames())
        if (!db.SQLExecute(CreateTableSQL(table)))
            return false;
    return true;
}

QString ReplicaFile::SuggestedFileName(const QString& projectID) {
    return fw::ProposedFileName(projectID, QStringLiteral(".avr"), QStringLiteral("Replica"));
}

ReplicaFile::Identity ReplicaFile::Identify(fw::Database& db) {
    Identity id;
    auto rs = db.SQLSelect(QStringLiteral("Select * FROM Projects"));
    if (!rs || rs->RecordCount() == 0)
        return id;
    rs->MoveFirst();
    if (rs->Field(QStringLiteral("replicaStatus")).IsNull() ||
        rs->Field(QStringLiteral("replicaStatus")).IntegerValue() != 2)
        return id;
    const fw::DatabaseField number = rs->Field(QStringLiteral("replicaNumber"));
    // Without a number the file cannot be paired with its Merge row; export files look like this.
    if (number.IsNull())
        return id;
    id.isReplica = true;
    id.projectID = rs->Field(QStringLiteral("projectID")).StringValue();
    id.replicaNumber = number.StringValue();
    return id;
}
