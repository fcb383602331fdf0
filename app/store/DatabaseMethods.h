#pragma once
#include "app/store/Ardvel.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

namespace fw {
class Database;
struct FileHolder;
} // namespace fw
class ArdvelsWindow;

// The working database and what is being worked on. Nothing here shows a window: the password
// prompt is reached through the installed PasswordPrompt, and every outcome goes back to the caller.
namespace DatabaseMethods {

// The open database; every query of the program goes to it. Replaced by each connect.
extern std::unique_ptr<fw::Database> DB;
extern QString dbFile; // path of the file DBConnect opens; empty when none is set
extern QString DBName; // path shown in messages
extern bool Connected; // result of the last connection attempt
extern bool Replica;   // a replica file is the open database: no password is asked
extern bool IsRemote;  // a stored location of the database file was found
extern bool AVEncrypt; // mode of the encrypt/decrypt window: true encrypts
extern QString projectID;
extern QPointer<ArdvelsWindow> w;
extern ArdvelPtr av;

inline const QString kDatabaseFileName = QStringLiteral("ArdvelsDB.rsd");
inline const QString kPasswordFileName = QStringLiteral(".avpw");
inline const QString kArchiveFileName = QStringLiteral("avArchiveDB.rsd");

// Asks the person for the database password; returns the typed text (empty when the prompt was
// closed instead of applied). The window layer installs one that shows wEncryptDBAV.
using PasswordPrompt = std::function<QString()>;
// Returns the prompt installed before.
PasswordPrompt SetPasswordPrompt(PasswordPrompt prompt);

enum class ConnectResult {
    Connected,
    NoFileSet,          // dbFile is empty
    FileMissing,        // nothing at dbFile
    OpenFailed,         // the file is there but would not open: wrong password, damaged or foreign file
    NotWorkingDatabase, // it opened, but is empty or another program's database: left untouched
    HeldElsewhere,      // another program works on the file, and the person chose not to open it read-only
};

// Asked when another program holds the file being connected (the message says which): true opens
// it read-only, false leaves it closed. The window layer installs one; without one it opens
// read-only.
using HeldFileQuestion = std::function<bool(const QString& message)>;
// Returns the question installed before.
HeldFileQuestion SetHeldFileQuestion(HeldFileQuestion question);
// Which program holds file; names the lock file when that program is on another computer.
QString HeldElsewhereMessage(const QString& file, const fw::FileHolder& holder);

// The password file of a database file lies beside it: ".avpw" for "ArdvelsDB.rsd", and
// ".<name>.avpw" for a file of another name, so two databases in one folder never share one.
QString PasswordFileOf(const QString& databaseFile);
// Where the password file waits while the database is being encrypted or decrypted: it becomes
// the password file only once the encrypted file is in place, and is trusted only beside one.
QString PendingPasswordFileOf(const QString& databaseFile);
// Where a password file found beside a plain database is set aside.
QString StalePasswordFileOf(const QString& databaseFile);
// The file begins with the header of a plain (not encrypted) database.
bool IsPlainDatabaseFile(const QString& file);

// Makes a new database object in DB for dbFile and connects it. A plain file opens without a
// key; a password file found beside it is set aside (LastConnectNotice says so). Otherwise, when
// the file's password file exists and no replica is being opened, the password is asked first.
// The file is held for this program first (see fw::FileHold): held by another, it opens read-only
// or not at all, as the HeldFileQuestion answers; a hold left by a stopped program is taken over,
// and LastConnectNotice says so. Unless a replica is opened, a file without the working tables is
// refused before anything is written into it, and the file's integrity is checked: a damaged or read-only file stays
// connected with its writes refused, and LastConnectNotice says what is wrong.
ConnectResult TryDBConnect();
// The same, as a yes/no answer; LastConnectResult() and LastConnectError() tell why it failed.
bool DBConnect();
ConnectResult LastConnectResult();
QString LastConnectError();  // the engine's message of the last failed attempt, or why the file was refused
QString LastConnectNotice(); // what the person should hear once about a connection that succeeded

// Replica files and the archive database are protected as the working database is: a new one is
// made under the working database's key, which is held in memory only for as long as the program
// runs (set when the working database connects, and by its encryption and decryption).
void NoteWorkingKey(const QString& key);
// Sets the working database's key (none while it is plain) as db's key for its next create.
void UseWorkingKey(fw::Database& db);

struct OtherFileOpen {
    enum Result {
        Connected,
        NotOpened,       // missing, or not a database file at all: the engine's message is db's error
        PasswordRefused, // encrypted, and neither a held key nor the password asked opens it
    };
    Result result = NotOpened;
    bool underWorkingKey = false; // opened plain while the working database is plain, or under its key
    QString message;              // PasswordRefused: what to tell the person, naming the file
};
// Connects db to its file, a replica or the archive: a plain file without a key; an encrypted one
// under the key of the open database or of the working database, else under the password asked
// through the installed prompt (a file made on another machine may have another password).
OtherFileOpen ConnectOtherFile(fw::Database& db);
// Rewrites the connected db under the working database's key (plain when that is), so the archive
// never stays plain beside an encrypted working database, nor locked beside a plain one.
bool BringToWorkingKey(fw::Database& db);
// Why the last TryDBConnect of a replica was refused its password; empty otherwise.
QString LastPasswordRefusal();

// Removes what interrupted encryptions left beside a database file that has just opened whole:
// the copies being written, their journals, a pending password file beside a plain file, and
// unfinished backup and archive copies in the application's folder.
void RemoveStaleCopies(const QString& databaseFile);

// A database that failed its integrity check: its name, what the person can do, the check's findings.
QString DamagedDatabaseMessage(const QString& file, const QString& findings);
QString ReadOnlyDatabaseMessage(const QString& file);

// The message dialog a window shows for ConnectResult::NoFileSet.
QString NoDatabaseFileTitle();
QString NoDatabaseFileMessage();

// Closes DB without committing and drops it.
void DBClose();

enum class CreateResult {
    Created,
    FileExists,    // refused: a file of that name exists and is never replaced
    CreateFailed,  // the engine could not make the file
    ConnectFailed, // made, but the new file would not connect (the program cannot go on)
};
struct CreateDatabaseResult {
    CreateResult result = CreateResult::Created;
    QString message; // what to show when not Created
    QString engineError;
};

// Makes "ArdvelsDB.rsd" in the application's folder with its eleven tables and leaves it
// connected in DB (dbFile and DBName name it afterwards).
CreateDatabaseResult CreateDatabase();

} // namespace DatabaseMethods
