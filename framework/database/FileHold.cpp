#include "framework/database/FileHold.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSysInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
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
    }
    return true;
}

QByteArray ownContent() {
    const QString program =
        QCoreApplication::instance() ? QCoreApplication::applicationName() : QStringLiteral("unknown");
    return QStringLiteral("%1\n%2\n%3\n%4\n")
        .arg(QCoreApplication::applicationPid())
        .arg(QSysInfo::machineHostName(), program, QDateTime::currentDateTimeUtc().toString(Qt::ISODate))
        .toUtf8();
}

bool writeOwn(int fd) {
    const QByteArray content = ownContent();
    return ::ftruncate(fd, 0) == 0 && ::pwrite(fd, content.constData(), content.size(), 0) == content.size() &&
           ::fsync(fd) == 0;
}

} // namespace

QString FileHold::LockFileOf(const QString& databaseFile) {
    const QFileInfo info(keyOf(databaseFile));
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".lock");
}

bool FileHold::ReadHolder(const QString& lockFile, FileHolder* holder) {
    QFile file(lockFile);
    return file.open(QIODevice::ReadOnly) && parse(file.read(4096), holder);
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
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) {
            *result = Result::Unlockable;
            if (error)
                *error = systemError();
            return nullptr;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int why = errno;
            const QByteArray content = readAll(fd);
            ::close(fd);
            if (why != EWOULDBLOCK) {
                *result = Result::Unlockable;
                if (error)
                    *error = QString::fromLocal8Bit(std::strerror(why));
                return nullptr;
            }
            if (holder)
                *holder = FileHolder();
            parse(content, holder);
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
        const bool namedSomeone = parse(readAll(fd), &before);
        // The OS lock of a running program of this host would have refused us; another host's is
        // not seen across a shared volume, so its lock file is trusted.
        if (namedSomeone && before.host != QSysInfo::machineHostName() && !before.host.isEmpty()) {
            ::close(fd);
            if (holder)
                *holder = before;
            *result = Result::HeldElsewhere;
            return nullptr;
        }
        if (!writeOwn(fd)) {
            const QString why = systemError();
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
    int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return Kept::Own; // the folder takes no file now; nobody else can make one either
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (holder) {
            *holder = FileHolder();
            parse(readAll(fd), holder);
        }
        ::close(fd);
        return Kept::Lost;
    }
    if (!writeOwn(fd)) {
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
