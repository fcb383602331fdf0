#pragma once
#include <QString>
#include <QStringList>

namespace fw {
class Database;
}

// The layout of a replica file and how a file is known as one. A replica is a database file with
// nine tables, encrypted under the key of the database it is made from when that one is encrypted;
// its first Projects row, with replicaStatus 2, names the project and the replica's number, which
// pair it with its Merge row in the working database.
class ReplicaFile {
public:
    // The nine tables in the order they are created.
    static const QStringList& TableNames();
    // The CREATE TABLE statement of a replica table; Projects carries replicaNumber in place of
    // the working database's replicaCount, Note the two marks clearNote and reviewNote. Empty for a
    // table a replica does not have.
    static QString CreateTableSQL(const QString& table);
    // Runs the nine statements on a new, empty file; false on the first that fails.
    static bool CreateTables(fw::Database& db);

    static QString SuggestedFileName(const QString& projectID); // "<ID>.avr"

    struct Identity {
        bool isReplica = false; // the first Projects row holds replicaStatus 2 and a replica number
        QString projectID;
        QString replicaNumber;
    };
    // Reads the first row of "Select * FROM Projects". A file without the table, without rows, with
    // another status or without a replicaNumber column (an export file) is no replica.
    static Identity Identify(fw::Database& db);
};
