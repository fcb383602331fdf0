#pragma once
#include <QString>
#include <functional>

// Finding the working database at start-up. Shows nothing itself: what the person must be told
// goes to the given function, and the password is asked through the data store's prompt.
class StartupDatabase {
public:
    using Tell = std::function<void(const QString& message)>;

    enum class Outcome {
        Connected,  // DatabaseMethods::DB holds the working database
        NoDatabase, // there is no file: the creation road
        GaveUp,     // the file is there but did not open, and the person gave up: leave it alone
    };

    // Connects "ArdvelsDB.rsd" of the application's folder. A file that is there but does not open
    // is never taken for a missing one: the person is told the engine's reason and, when the
    // file's password file exists, asked for the password again until it opens or the prompt is
    // closed. An empty file or another program's database is named, left untouched, and given up.
    // Once a file has opened, what interrupted encryptions left beside it is removed.
    static Outcome ConnectWorkingDatabase(const Tell& tell);

    // Follows the location stored in the first DBPreferences row to an existing file. When that
    // file does not open, the person is told and the database of the application's folder stays.
    static void FollowStoredLocation(const Tell& tell);

    // The probe for an older file: false when the open database has no table Merge.
    static bool HasMergeTable();

    // The message for a database file that did not open, with the engine's own reason.
    static QString NotOpenedMessage(const QString& engineError);
};
