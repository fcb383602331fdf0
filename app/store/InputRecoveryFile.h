#pragma once
#include "framework/InputRecovery.h"

#include <QString>
#include <vector>

namespace fw {
class Database;
}

// The file beside a database that keeps typed input which could not be stored in it, until the next
// start offers it. Owner-only, encrypted under the database's key when the database is, and its
// texts under the field cipher as a task's texts are: it never holds in the clear what the database
// holds enciphered. Nothing of it is ever written into the database itself.
namespace InputRecoveryFile {

struct Entry {
    qint64 id = 0;
    InputRecovery::RecoveredInput input;
};

// "<database file>.recovered", in the database's folder.
QString PathBeside(const QString& databaseFile);

// Adds the input to the file beside db's file (made when missing), its texts under the field key of
// the project it was typed in (none: the key of no project). False, with why in error, when it could
// not be written.
bool Add(const fw::Database& db, const QString& projectID, const InputRecovery::RecoveredInput& input,
         QString* error = nullptr);
// What the file beside db's file keeps, oldest first; none when there is no file or it cannot be read.
std::vector<Entry> Read(const fw::Database& db);
// Forgets one entry; the file goes with its last one.
bool Remove(const fw::Database& db, qint64 id);

} // namespace InputRecoveryFile
