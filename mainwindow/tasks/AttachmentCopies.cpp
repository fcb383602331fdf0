#include "mainwindow/tasks/AttachmentCopies.h"

#include "framework/AppFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <algorithm>
#include <optional>

namespace {

// What was written as the copy of a task's file: where (its name in the folder), and a digest of
// the bytes, so that a later open, in this run or a later one, can tell the person's edits from a
// copy nobody touched. Kept in the folder's record file.
struct WrittenCopy {
    QString fileName;
    QByteArray digest;
};

const QString kRecordFile = QStringLiteral("copies.ini");

QString rootFolder() {
    return fw::AppFile(QStringLiteral("Attachment Copies"));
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

// The stored name, or "name (2).ext" and so on while another copy (or the record) holds it.
QString freePath(const QDir& dir, const QString& fileName) {
    const QFileInfo name(fileName);
    const QString suffix = name.suffix().isEmpty() ? QString() : QLatin1Char('.') + name.suffix();
    const auto taken = [](const QString& path) {
        const QFileInfo info(path);
        return info.exists() || info.isSymLink() || info.fileName() == kRecordFile;
    };
    QString path = dir.filePath(fileName);
    for (int n = 2; taken(path); ++n)
        path = dir.filePath(QStringLiteral("%1 (%2)%3").arg(name.completeBaseName()).arg(n).arg(suffix));
    return path;
}

// The record's key of a task's file.
QString keyOf(const QString& avTaskID, const QString& storedName) {
    return QString::fromLatin1(
        QCryptographicHash::hash((avTaskID + QLatin1Char('\n') + storedName).toUtf8(), QCryptographicHash::Sha1)
            .toHex());
}

std::optional<WrittenCopy> recorded(const QString& dir, const QString& key) {
    QSettings record(QDir(dir).filePath(kRecordFile), QSettings::IniFormat);
    record.beginGroup(key);
    const QString name = record.value(QStringLiteral("file")).toString();
    if (name.isEmpty() || name != AttachmentCopies::SafeFileName(name))
        return std::nullopt;
    return WrittenCopy{name, QByteArray::fromHex(record.value(QStringLiteral("digest")).toByteArray())};
}

bool record(const QString& dir, const QString& key, const WrittenCopy& copy) {
    const QString file = QDir(dir).filePath(kRecordFile);
    QSettings record(file, QSettings::IniFormat);
    record.beginGroup(key);
    record.setValue(QStringLiteral("file"), copy.fileName);
    record.setValue(QStringLiteral("digest"), QString::fromLatin1(copy.digest.toHex()));
    record.endGroup();
    record.sync();
    return record.status() == QSettings::NoError;
}

constexpr QFile::Permissions kOwnerOnlyFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr QFile::Permissions kOwnerOnlyFile = QFile::ReadOwner | QFile::WriteOwner;

bool ownerOnlyFolder(const QString& path) {
    if (!QDir().mkpath(path))
        return false;
    const QFileInfo info(path);
    return !info.isSymLink() && info.isDir() && QFile::setPermissions(path, kOwnerOnlyFolder);
}

} // namespace

QString AttachmentCopies::Folder(const QString& databaseFile) {
    // One folder per database, named by its path: two databases' tasks may share IDs and names.
    const QString absolute = QFileInfo(databaseFile).absoluteFilePath();
    const QString name =
        QString::fromLatin1(QCryptographicHash::hash(absolute.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
    const QString path = QDir(rootFolder()).filePath(name);
    if (!ownerOnlyFolder(rootFolder()) || !ownerOnlyFolder(path))
        return {};
    return path;
}

QString AttachmentCopies::SafeFileName(const QString& storedName) {
    // Names from other systems may separate folders with either slash.
    const qsizetype cut = std::max(storedName.lastIndexOf(QLatin1Char('/')), storedName.lastIndexOf(QLatin1Char('\\')));
    const QString base = storedName.mid(cut + 1);
    if (base.isEmpty() || base == QLatin1String(".") || base == QLatin1String(".."))
        return QStringLiteral("attachment");
    return base;
}

QString AttachmentCopies::Write(const QString& databaseFile, const QString& avTaskID, const QString& storedName,
                                const QByteArray& bytes, QString* error, bool* edited) {
    if (edited)
        *edited = false;
    const QString dir = Folder(databaseFile);
    if (dir.isEmpty()) {
        *error = QStringLiteral("The folder for copies of attachments could not be made.");
        return {};
    }
    const QString key = keyOf(avTaskID, storedName);
    const std::optional<WrittenCopy> earlier = recorded(dir, key);
    QString path;
    if (earlier) {
        path = QDir(dir).filePath(earlier->fileName);
        const QFileInfo info(path);
        if (info.exists() || info.isSymLink()) {
            const QByteArray onDisk = digestOfFile(path);
            // Changed since written (or made unreadable): the person's, which only they may drop.
            if (onDisk != earlier->digest || onDisk == digestOf(bytes)) {
                if (edited)
                    *edited = onDisk != digestOf(bytes);
                return path;
            }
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
    if (!record(dir, key, {QFileInfo(path).fileName(), digestOf(bytes)})) {
        *error = QStringLiteral("The record of the copies of attachments could not be written.");
        return {};
    }
    QFile::setPermissions(QDir(dir).filePath(kRecordFile), kOwnerOnlyFile);
    return path;
}

void AttachmentCopies::RemoveAll() {
    QDir(rootFolder()).removeRecursively();
}
