#include "mainwindow/tasks/AttachmentCopies.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <utility>

namespace {

std::unique_ptr<QTemporaryDir>& folder() {
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}

// What was written as the copy of a task's file: where, and a digest of the bytes, so that a
// later open can tell the person's edits from a copy nobody touched.
struct WrittenCopy {
    QString path;
    QByteArray digest;
};

QHash<std::pair<QString, QString>, WrittenCopy>& written() {
    static QHash<std::pair<QString, QString>, WrittenCopy> copies;
    return copies;
}

QByteArray digestOf(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// The copy's digest; empty when it is unreadable or no plain file.
QByteArray digestOfFile(const QString& path) {
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isFile())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    return hash.addData(&file) ? hash.result() : QByteArray();
}

// The stored name, or "name (2).ext" and so on while another copy holds it.
QString freePath(const QDir& dir, const QString& fileName) {
    const QFileInfo name(fileName);
    const QString suffix = name.suffix().isEmpty() ? QString() : QLatin1Char('.') + name.suffix();
    QString path = dir.filePath(fileName);
    for (int n = 2; QFileInfo(path).exists() || QFileInfo(path).isSymLink(); ++n)
        path = dir.filePath(QStringLiteral("%1 (%2)%3").arg(name.completeBaseName()).arg(n).arg(suffix));
    return path;
}

constexpr QFile::Permissions kOwnerOnlyFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr QFile::Permissions kOwnerOnlyFile = QFile::ReadOwner | QFile::WriteOwner;

} // namespace

QString AttachmentCopies::Folder() {
    auto& dir = folder();
    if (!dir) {
        auto made = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/Ardvels-XXXXXX"));
        if (!made->isValid() || !QFile::setPermissions(made->path(), kOwnerOnlyFolder))
            return {};
        // The copies outlive the program: a person may still be editing one when it quits.
        made->setAutoRemove(false);
        dir = std::move(made);
    }
    return dir->path();
}

QString AttachmentCopies::SafeFileName(const QString& storedName) {
    // Names from other systems may separate folders with either slash.
    const qsizetype cut = std::max(storedName.lastIndexOf(QLatin1Char('/')), storedName.lastIndexOf(QLatin1Char('\\')));
    const QString base = storedName.mid(cut + 1);
    if (base.isEmpty() || base == QLatin1String(".") || base == QLatin1String(".."))
        return QStringLiteral("attachment");
    return base;
}

QString AttachmentCopies::Write(const QString& avTaskID, const QString& storedName, const QByteArray& bytes,
                                QString* error) {
    const QString dir = Folder();
    if (dir.isEmpty()) {
        *error = QStringLiteral("The folder for temporary copies of attachments could not be made.");
        return {};
    }
    const std::pair<QString, QString> key{avTaskID, storedName};
    const auto earlier = written().constFind(key);
    QString path;
    if (earlier != written().constEnd()) {
        path = earlier->path;
        const QFileInfo info(path);
        if (info.exists() || info.isSymLink()) {
            const QByteArray onDisk = digestOfFile(path);
            // Changed since written (or made unreadable): the person's, which only they may drop.
            if (onDisk != earlier->digest || onDisk == digestOf(bytes))
                return path;
        }
    } else {
        path = freePath(QDir(dir), SafeFileName(storedName));
    }
    // A fresh file each time, so its permissions are always the ones given here.
    if (QFileInfo(path).isSymLink() || QFileInfo::exists(path))
        QFile::remove(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnlyFile) || file.write(bytes) != bytes.size() ||
        !file.flush()) {
        *error = file.errorString();
        file.close();
        file.remove();
        return {};
    }
    file.close();
    written().insert(key, {path, digestOf(bytes)});
    return path;
}

void AttachmentCopies::RemoveAll() {
    if (auto& dir = folder()) {
        dir->remove();
        dir.reset();
        written().clear();
    }
}
