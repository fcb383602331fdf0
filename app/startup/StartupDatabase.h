#pragma once
#include <QString>
#include <functional>

// Finding the working database at start-up. What the person must be told goes to the given
// function, the password is asked through the data store's prompt, and the one question (whether
// to go on without the stored file) goes through the UI seam.
class StartupDatabase {
public:
    using Tell = std::function<void(const QString& message)>;

    enum class Outcome {
        Connected,  // DatabaseMethods::DB holds the working database
        NoDatabase, // there is no file: the creation road
        GaveUp,     // the file is there but did not open, and the person gave up: leave it alone
    };

    // Connects "ArdvelsDB.rsd" of the application's folder. A file that is there but does not open
    // is never taken for a missing one: the person is told, naming the file, what is wrong and what
    // they can do, before the engine's reason; when the file is encrypted, the password is asked
    // again until it opens or no password is given. An empty file or another program's database is
    // named, left untouched, and given up. Once a file has opened, what interrupted encryptions
    // left beside it is removed, and a damaged or read-only file is named and kept from writes.
    static Outcome ConnectWorkingDatabase(const Tell& tell);

    // Follows the location stored in the first DBPreferences row, asking for that file's password
    // as for the application folder's. When the stored file is missing or does not open, the
    // person chooses between the database of the application's folder, named, and quitting; false
    // when they chose to quit.
    static bool FollowStoredLocation(const Tell& tell);

    // The probe for an older file: false when the open database has no table Merge.
    static bool HasMergeTable();

    // The message for a database file that did not open: the file, what is wrong and what the
    // person can do, then the engine's own reason.
    static QString NotOpenedMessage(const QString& file, const QString& engineError);
};
