#pragma once
#include <QString>

// Returning from a replica to the working database the program runs on: "ArdvelsDB.rsd" in the
// application's folder, or the file its DBPreferences point to when that file exists, just as
// start-up chose it.
class WorkingDatabase {
public:
    // Closes the replica, connects the working database (asking for its password when the
    // password file exists) and clears DatabaseMethods::Replica. On failure DatabaseMethods::DB is
    // an unconnected database of the working file, so the chooser's commands fail without harm.
    static bool Reconnect();

    // Copies a database file to another place through a temporary file beside it, so a failed
    // copy never leaves half a file in its place. Copying a file onto itself does nothing.
    static bool CopyDatabaseFile(const QString& from, const QString& to);

    // The file named by a stored location: a file URL or a plain path, percent-encoded or not.
    static QString LocationPath(const QString& fileLocation);
};
