/*
 * Puts a complete new file in place of an old one. WriteFileThrough has a callback fill a scratch
 * file, then passes its bytes, read whole into memory, to WriteFileReplacing. An error text that
 * came back empty would count as success.
 */
#include "framework/SafeFile.h"

#include "framework/DurableFile.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

namespace fw {

QString WriteFileReplacing(const QString& path, const QByteArray& bytes) {
    const QFileInfo existing(path);
    const QFileDevice::Permissions permissions =
        existing.exists() ? existing.permissions() : QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // The permissions are set before the first byte, so the contents are never open more widely
    // than the finished file. A short write counts as a failure.
    if (!file.setPermissions(permissions) || file.write(bytes) != bytes.size()) {
        const QString error = file.errorString();
        file.cancelWriting();
        return error;
    }
    // The commit syncs the file before renaming it; the folder holds the new name.
    if (!file.commit())
        return file.errorString();
    SyncFolderOf(path);
    return QString();
}

QString WriteFileThrough(const QString& path, const std::function<QString(const QString& scratch)>& write) {
    QTemporaryFile scratch; // made owner-only, removed at the end
    if (!scratch.open())
        return scratch.errorString();
    // Closed so that write can open it by name; the file itself stays until scratch goes out of
    // scope.
    scratch.close();
    const QString error = write(scratch.fileName());
    if (!error.isEmpty())
        return error;
    QFile made(scratch.fileName());
    if (!made.open(QIODevice::ReadOnly))
        return made.errorString();
    return WriteFileReplacing(path, made.readAll());
}

} // namespace fw
