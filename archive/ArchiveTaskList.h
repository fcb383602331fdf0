#pragma once
#include "app/store/Ardvel.h"

#include <QString>
#include <optional>
#include <vector>

namespace fw {
class Database;
}

// The work papers a task tree of the archive window is built from: the Ardvel rows of one project
// in one database, in reference order (1, 1.1, 1.10, 1.2, 10, 2). A paper holds what the tree
// shows, its name deciphered under the key in force; its texts stay in its row (textsInRow) until
// the command that needs them reads them from the same database.
class ArchiveTaskList {
public:
    // The project's task rows; nullopt when the database cannot be read.
    static std::optional<int> Count(fw::Database& db, const QString& projectID);
    // The rows are read one at a time, with a heartbeat each; nullopt when the database cannot be read.
    static std::optional<std::vector<ArdvelPtr>> Load(fw::Database& db, const QString& projectID);
};
