#pragma once
#include <QString>
#include <QStringList>
#include <optional>

namespace fw {
class Database;
}

// The archive file "avArchiveDB.rsd" beside the application: a database file whose tables follow
// the working layouts, opened beside the working database and never in its place. It is protected as
// the working database is: encrypted under its key while that one is encrypted, plain otherwise.
class ArchiveDatabase {
public:
    static const QString& FileName(); // DatabaseMethods::kArchiveFileName
    // The nine tables in the order a new archive creates them.
    static const QStringList& TableNames();
    static QString CreateTableSQL(const QString& table);

    enum class OpenResult {
        Connected,     // an existing archive
        Created,       // a new archive with its tables
        CreateFailed,  // no archive could be made (a folder that cannot be written)
        ConnectFailed, // made, but the new file would not connect or take its tables
        Locked,        // encrypted, and its password was not given; *message says so, naming it
    };
    // Connects db to the file, or makes it with the nine tables when there is none. A file that
    // exists is never replaced; a half-made new one is removed again. An existing archive left
    // under another key than the working database's is brought to that key. *message says why
    // when it is Locked or a new one could not be made.
    static OpenResult Open(fw::Database& db, const QString& file, QString* message = nullptr);
    static QString NotMadeMsg(const QString& file, const QString& why);

    // The projectID of every archived project, in the order the engine returns them; nullopt when
    // the file cannot be read (no Projects table, say).
    static std::optional<QStringList> ArchivedProjectIDs(fw::Database& db);
};
