#pragma once
#include "app/store/StoreResult.h"

#include <QString>

namespace fw {
class Database;
}

// The stored alternate location of the working database: fileLocation of the first DBPreferences
// row, a URL path. Start-up follows it; the preferences window writes it.
class DatabasePreferences {
public:
    static QString CreateTableSQL();

    // fileLocation of the first row of "Select * FROM DBPreferences"; empty when the table is
    // missing, has no rows or the first row's location is empty.
    static QString FirstFileLocation(fw::Database& db);

    // Writes the location into the first row, making the table or the row when missing, and
    // commits; on failure nothing is kept and the engine's message comes back.
    static StoreResult StoreFileLocation(fw::Database& db, const QString& location);

    // The URL path a chosen file is stored as, and the file a stored location names (a "file:" URL
    // or a plain path); empty when it names no local file.
    static QString LocationOfFile(const QString& path);
    static QString FileOfLocation(const QString& location);

    // Commits, then rebuilds the whole file with one VACUUM.
    static StoreResult Optimize(fw::Database& db);
};
