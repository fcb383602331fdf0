#include "framework/database/FileHold.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSysInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fw {

namespace {

QHash<QString, std::weak_ptr<FileHold>>& holds() {
    // Never destroyed: a database held in a static lets go of its file at exit, after the statics
    // of this file may already be gone.
    static auto* held = new QHash<QString, std::weak_ptr<FileHold>>;
    return *held;
}

QString keyOf(const QString& file) {
    const QFileInfo info(file);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

QByteArray readAll(int fd) {
    QByteArray bytes;
    char buffer[512];
    ::lseek(fd, 0, SEEK_SET);
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0 && bytes.size() < 4096;)
        bytes.append(buffer, n);
    return bytes;
}

// No secret is in it, and another user's copy must be able to read who holds the file.
constexpr mode_t kLockFileMode = 0644;

QString userName(uid_t uid) {
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[1024];
    if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_name && *found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::number(uid);
}

QString ownerOf(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 ? userName(info.st_uid) : QString();
}

// The lock file at the name, for writing where it is this user's or open to them, else for reading
// only: another user's lock file can still be locked and read, just not rewritten.
int openLockFile(const QByteArray& name, bool* writable) {
    int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, kLockFileMode);
    *writable = fd >= 0;
    if (fd < 0 && errno == EACCES) {
        const int why = errno;
        fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            errno = why;
    }
    // One left by an older run at owner-only reads for others again.
    struct stat info {};
    if (fd >= 0 && *writable && ::fstat(fd, &info) == 0 && info.st_uid == ::geteuid() &&
        (info.st_mode & 07777) != kLockFileMode)
        ::fchmod(fd, kLockFileMode);
    return fd;
}

bool parse(const QByteArray& bytes, FileHolder* holder) {
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    bool ok = false;
    const qint64 pid = lines.value(0).toLongLong(&ok);
    if (!ok || pid <= 0)
        return false;
    if (holder) {
        holder->pid = pid;
        holder->host = lines.value(1);
        holder->program = lines.value(2);
        holder->since = QDateTime::fromString(lines.value(3), Qt::ISODate);
        holder->user = lines.value(4);
    }
    return true;
}

// What the lock file at fd names; its owner stands for the user a lock file of an older run leaves out.
bool readHolder(int fd, FileHolder* holder) {
    FileHolder read;
    const bool named = parse(readAll(fd), &read);
    if (read.user.isEmpty())
        read.user = ownerOf(fd);
    if (holder)
        *holder = read;
    return named;
}

QByteArray ownContent() {
    const QString program =
        QCoreApplication::instance() ? QCoreApplication::applicationName() : QStringLiteral("unknown");
    return QStringLiteral("%1\n%2\n%3\n%4\n%5\n")
        .arg(QCoreApplication::applicationPid())
        .arg(QSysInfo::machineHostName(), program, QDateTime::currentDateTimeUtc().toString(Qt::ISODate),
             userName(::geteuid()))
        .toUtf8();
}

bool writeOwn(int fd) {
    const QByteArray content = ownContent();
    return ::ftruncate(fd, 0) == 0 && ::pwrite(fd, content.constData(), content.size(), 0) == content.size() &&
           ::fsync(fd) == 0;
}

// Puts a lock file of this program's own in the place of one it cannot rewrite (another user's,
// left by a copy that stopped): made and locked under a temporary name, then renamed over it, so
// the name never shows a file nobody holds. -1 when the folder refuses; error says why.
int replaceWithOwn(const QString& lockFile, QString* error) {
    QByteArray temporary = QFile::encodeName(lockFile + QStringLiteral(".XXXXXX"));
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        *error = systemError();
        return -1;
    }
    if (::fchmod(fd, kLockFileMode) != 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0 || !writeOwn(fd) ||
        ::rename(temporary.constData(), QFile::encodeName(lockFile).constData()) != 0) {
        *error = systemError();
        ::unlink(temporary.constData());
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

QString FileHolder::Describe() const {
    const QString where =
        host.isEmpty() || host == QSysInfo::machineHostName() ? QStringLiteral("this computer") : host;
    const QString process = QStringLiteral("process %1 on %2").arg(pid).arg(where);
    return user.isEmpty() ? process : QStringLiteral("user %1, %2").arg(user, process);
}

QString FileHold::LockFileOf(const QString& databaseFile) {
    const QFileInfo info(keyOf(databaseFile));
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".lock");
}

bool FileHold::ReadHolder(const QString& lockFile, FileHolder* holder) {
    const int fd = ::open(QFile::encodeName(lockFile).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool named = readHolder(fd, holder);
    ::close(fd);
    return named;
}

std::shared_ptr<FileHold> FileHold::Take(const QString& databaseFile, Result* result, FileHolder* holder,
                                         QString* error) {
    const QString key = keyOf(databaseFile);
    if (auto held = holds().value(key).lock()) {
        *result = Result::Held;
        return held;
    }
    const QString lockFile = LockFileOf(databaseFile);
    const QByteArray name = QFile::encodeName(lockFile);
    // The file can be removed by the holder that leaves between open and lock; then it is the
    // removed file that was locked, and the name is tried again.
    for (int attempt = 0; attempt < 5; ++attempt) {
        bool writable = false;
        int fd = openLockFile(name, &writable);
        if (fd < 0) {
            const int why = errno;
            struct stat named {};
            // Another user's lock file that even its reading is refused (an older run's, owner-only):
            // it is that user's copy, not the folder, that stands in the way.
            if (why == EACCES && ::stat(name.constData(), &named) == 0 && named.st_uid != ::geteuid()) {
                if (holder) {
                    *holder = FileHolder();
                    holder->user = userName(named.st_uid);
                }
                *result = Result::HeldElsewhere;
                return nullptr;
            }
            *result = Result::Unlockable;
            if (error)
                *error = QString::fromLocal8Bit(std::strerror(why));
            return nullptr;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int why = errno;
            FileHolder other;
            readHolder(fd, &other);
            ::close(fd);
            if (why != EWOULDBLOCK) {
                *result = Result::Unlockable;
                if (error)
                    *error = QString::fromLocal8Bit(std::strerror(why));
                return nullptr;
            }
            if (holder)
                *holder = other;
            *result = Result::HeldElsewhere;
            return nullptr;
        }
        struct stat opened {};
        struct stat named {};
        if (::fstat(fd, &opened) != 0 || ::stat(name.constData(), &named) != 0 || opened.st_ino != named.st_ino ||
            opened.st_dev != named.st_dev) {
            ::close(fd);
            continue;
        }
        FileHolder before;
        const bool namedSomeone = readHolder(fd, &before);
        // The OS lock of a running program of this host would have refused us; another host's is
        // not seen across a shared volume, so its lock file is trusted.
        if (namedSomeone && before.host != QSysInfo::machineHostName() && !before.host.isEmpty()) {
            ::close(fd);
            if (holder)
                *holder = before;
            *result = Result::HeldElsewhere;
            return nullptr;
        }
        QString why;
        if (writable) {
            if (!writeOwn(fd))
                why = systemError();
        } else {
            // The old file's lock is let go only once the new one is in its place.
            const int own = replaceWithOwn(lockFile, &why);
            ::close(fd);
            fd = own;
            if (fd < 0)
                why = QStringLiteral("the lock file %1 left by %2 cannot be replaced: %3")
                          .arg(lockFile, before.user.isEmpty() ? QStringLiteral("another user") : before.user, why);
        }
        if (!why.isEmpty()) {
            if (fd >= 0)
                ::close(fd);
            *result = Result::Unlockable;
            if (error)
                *error = why;
            return nullptr;
        }
        const bool tookOver = namedSomeone && before.pid != QCoreApplication::applicationPid();
        *result = tookOver ? Result::TakenOver : Result::Held;
        if (tookOver && holder)
            *holder = before;
        std::shared_ptr<FileHold> hold(new FileHold(key, lockFile, fd));
        holds().insert(key, hold);
        return hold;
    }
    *result = Result::Unlockable;
    if (error)
        *error = QStringLiteral("the lock file %1 keeps changing").arg(lockFile);
    return nullptr;
}

FileHold::FileHold(QString key, QString lockFile, int fd)
    : m_key(std::move(key)), m_lockFile(std::move(lockFile)), m_fd(fd), m_pid(QCoreApplication::applicationPid()) {}

bool FileHold::namesOwnFile() const {
    struct stat opened {};
    struct stat named {};
    return ::fstat(m_fd, &opened) == 0 && ::stat(QFile::encodeName(m_lockFile).constData(), &named) == 0 &&
           opened.st_ino == named.st_ino && opened.st_dev == named.st_dev;
}

FileHold::Kept FileHold::Keep(FileHolder* holder) {
    if (m_pid != QCoreApplication::applicationPid() || namesOwnFile())
        return Kept::Own;
    const QByteArray name = QFile::encodeName(m_lockFile);
    // Gone: made anew. Replaced: taken when nobody holds the new one.
    bool writable = false;
    int fd = openLockFile(name, &writable);
    if (fd < 0) {
        struct stat named {};
        if (errno != EACCES || ::stat(name.constData(), &named) != 0 || named.st_uid == ::geteuid())
            return Kept::Own; // the folder takes no file now; nobody else can make one either
        // Another user's lock file that cannot even be read: their copy has the name now.
        if (holder) {
            *holder = FileHolder();
            holder->user = userName(named.st_uid);
        }
        return Kept::Lost;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (holder)
            readHolder(fd, holder);
        ::close(fd);
        return Kept::Lost;
    }
    bool ok = true;
    if (writable) {
        ok = writeOwn(fd);
    } else {
        QString why;
        const int own = replaceWithOwn(m_lockFile, &why);
        ::close(fd);
        fd = own;
        ok = fd >= 0;
    }
    if (!ok) {
        if (fd >= 0)
            ::close(fd);
        return Kept::Own;
    }
    ::close(m_fd);
    m_fd = fd;
    return Kept::TakenBack;
}

FileHold::~FileHold() {
    holds().remove(m_key);
    // Removed while still locked, so nobody takes the name between the removal and the unlock;
    // only while the name is still this hold's file, never another program's lock file.
    if (m_pid == QCoreApplication::applicationPid() && namesOwnFile())
        ::unlink(QFile::encodeName(m_lockFile).constData());
    ::close(m_fd);
}

} // namespace fw
