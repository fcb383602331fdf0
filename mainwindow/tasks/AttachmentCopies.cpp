#include "mainwindow/tasks/AttachmentCopies.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>

namespace {

std::unique_ptr<QTemporaryDir>& folder() {
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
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

QString AttachmentCopies::Write(const QString& storedName, const QByteArray& bytes, QString* error) {
    const QString dir = Folder();
    if (dir.isEmpty()) {
        *error = QStringLiteral("The folder for temporary copies of attachments could not be made.");
        return {};
    }
    const QString path = QDir(dir).filePath(SafeFileName(storedName));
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
    return path;
}

void AttachmentCopies::RemoveAll() {
    if (auto& dir = folder()) {
        dir->remove();
        dir.reset();
    }
}
