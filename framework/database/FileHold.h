#pragma once
#include <QDateTime>
#include <QString>
#include <memory>

namespace fw {

// The program that holds a database file, as its lock file names it.
struct FileHolder {
    qint64 pid = 0;
    QString host;
    QString program;
    QDateTime since; // when it took the file
    QString user;    // whose copy it is: the lock file's word, else the file's owner

    // "user NAME, process PID on HOST" (the host "this computer" when it is this one).
    QString Describe() const;
};

// The hold a program takes on a database file it works on, so that a second copy of it is told
// instead of silently overwriting the first one's work. It is a lock file beside the database
// (".NAME.lock") that names the process, host, program, time and user, kept under an OS lock for as
// long as the hold lives. It is readable by everyone who shares the folder, so a colleague's copy is
// told whose copy holds the file. The OS lock goes with its process, so a lock file left by a process
// of this host that stopped is taken over, whoever's it was; one of another host (a shared volume) is
// not, as nothing tells here whether that program still runs. Holds of one file in one process are
// one hold.
class FileHold {
public:
    enum class Result {
        Held,          // this process holds the file now
        TakenOver,     // held now, after a stopped process of this host had left it held (holder says which)
        HeldElsewhere, // another program holds it (holder says which); nothing was taken
        Unlockable,    // no lock file can be made or replaced (a folder that cannot be written); error says why
    };

    static std::shared_ptr<FileHold> Take(const QString& databaseFile, Result* result, FileHolder* holder,
                                          QString* error);
    static QString LockFileOf(const QString& databaseFile);
    // What the lock file names; false when there is none or it names nobody.
    static bool ReadHolder(const QString& lockFile, FileHolder* holder);

    enum class Kept {
        Own,       // the lock file is this hold's
        TakenBack, // it had been removed or replaced by one nobody holds; it is this hold's again
        Lost,      // another program holds the lock file there now (holder says which)
    };
    // Makes sure the lock file at the name is still this hold's, and takes it back where nobody
    // else holds it: a lock file removed while the program runs would let a second copy in.
    Kept Keep(FileHolder* holder = nullptr);

    ~FileHold();
    FileHold(const FileHold&) = delete;
    FileHold& operator=(const FileHold&) = delete;

private:
    FileHold(QString key, QString lockFile, int fd);
    // The name is this hold's open file still.
    bool namesOwnFile() const;
    QString m_key;
    QString m_lockFile;
    int m_fd;
    qint64 m_pid; // a child process inherits the hold but does not own it
};

} // namespace fw
