#pragma once
#include "app/store/Ardvel.h"

#include <QString>
#include <optional>
#include <vector>

namespace fw {
class Database;
}

// The work papers a task tree of the archive window is built from: the Ardvel rows of one project
// in one database, name and texts deciphered under the key in force and trimmed, in reference
// order (1, 1.1, 1.10, 1.2, 10, 2).
class ArchiveTaskList {
public:
    // nullopt when the database cannot be read.
    static std::optional<std::vector<ArdvelPtr>> Load(fw::Database& db, const QString& projectID);
};
