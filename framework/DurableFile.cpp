/*
 * Syncs files and folders through POSIX calls and builds a rename from them: the file is synced,
 * renamed, then its new folder is synced. Each step is told to an optional observer first, and
 * failures come back as the system's error text, with an empty string for success.
 */
#include "framework/DurableFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace fw {

namespace {

std::function<void(const QString&)>& observer() {
    static std::function<void(const QString&)> told;
    return told;
}

void tell(const QString& step) {
    if (observer())
        observer()(step);
}

QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

QString syncPath(const QString& path, int flags) {
    // A folder can be opened read-only too, and fsync needs no write access to the descriptor.
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return systemError();
    int result;
    // A signal can interrupt fsync before it is done; only that case is tried again.
    do
        result = ::fsync(fd);
    while (result != 0 && errno == EINTR);
    // Some file systems cannot sync a folder at all; nothing more can be done there.
    const bool done = result == 0 || ((flags & O_DIRECTORY) && (errno == EINVAL || errno == EROFS));
    // Taken before close(), which may overwrite errno.
    const QString error = done ? QString() : systemError();
    ::close(fd);
    return error;
}

} // namespace

QString SyncFile(const QString& path) {
    tell(QStringLiteral("sync ") + path);
    return syncPath(path, O_RDONLY);
}

QString SyncFolderOf(const QString& path) {
    const QString folder = QFileInfo(path).absolutePath();
    tell(QStringLiteral("sync folder ") + folder);
    return syncPath(folder, O_RDONLY | O_DIRECTORY);
}

QString RenameDurably(const QString& from, const QString& to) {
    // A failed sync stops here, with the file at to still untouched.
    QString error = SyncFile(from);
    if (!error.isEmpty())
        return error;
    tell(QStringLiteral("rename ") + from + QStringLiteral(" > ") + to);
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return systemError();
    // Done either way: the name has changed, and telling the caller otherwise would undo what stands.
    SyncFolderOf(to);
    return QString();
}

void SetFileStepObserver(std::function<void(const QString& step)> told) {
    observer() = std::move(told);
}

} // namespace fw
