#include "mainwindow/tasks/AttachmentCopies.h"

#include "framework/AppFolder.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <algorithm>
#include <cerrno>
#include <optional>
#include <signal.h>

namespace {

// What was written as the copy of a task's file: where (its name in the folder), and a digest of
// the bytes, so that a later open, in this run or a later one, can tell the person's edits from a
// copy nobody touched. Kept in the folder's record file.
struct WrittenCopy {
    QString fileName;
    QByteArray digest;
};

const QString kRecordFile = QStringLiteral("copies.ini");
// The record's key of the program that last wrote a copy into the folder.
const QString kWriterKey = QStringLiteral("writer");
// The record's key of the kept files a tidy-up has named to the person.
const QString kToldKey = QStringLiteral("told");
constexpr QFile::Permissions kOwnerOnlyFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr QFile::Permissions kOwnerOnlyFile = QFile::ReadOwner | QFile::WriteOwner;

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
    const auto taken = [&dir](const QString& name) {
        const QFileInfo info(dir.filePath(name));
        return info.exists() || info.isSymLink() || info.fileName() == kRecordFile;
    };
    return dir.filePath(taken(fileName) ? AttachmentCopies::FreeName(fileName, taken) : fileName);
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
    record.setValue(kWriterKey, QCoreApplication::applicationPid());
    record.sync();
    // It names the task's files: as private as the copies.
    QFile::setPermissions(file, kOwnerOnlyFile);
    return record.status() == QSettings::NoError;
}

bool ownerOnlyFolder(const QString& path) {
    if (!QDir().mkpath(path))
        return false;
    const QFileInfo info(path);
    return !info.isSymLink() && info.isDir() && QFile::setPermissions(path, kOwnerOnlyFolder);
}

} // namespace

namespace {

// One folder per database, named by its path: two databases' tasks may share IDs and names.
QString folderOf(const QString& databaseFile) {
    const QString absolute = QFileInfo(databaseFile).absoluteFilePath();
    const QString name =
        QString::fromLatin1(QCryptographicHash::hash(absolute.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
    return QDir(rootFolder()).filePath(name);
}

qint64 writerOf(const QString& dir) {
    return QSettings(QDir(dir).filePath(kRecordFile), QSettings::IniFormat).value(kWriterKey).toLongLong();
}

bool runs(qint64 pid) {
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

// Removes the folder's copies that are as written; a file changed since (or unreadable, or no copy
// of ours) stays for the person, who alone knows whether it holds work. markTold: the caller names
// the kept files to the person.
AttachmentCopies::Kept tidy(const QString& dir, bool markTold) {
    AttachmentCopies::Kept kept;
    const QString recordFile = QDir(dir).filePath(kRecordFile);
    if (!QFileInfo(dir).isDir() || QFileInfo(dir).isSymLink())
        return kept;
    {
        QSettings record(recordFile, QSettings::IniFormat);
        const QStringList told = record.value(kToldKey).toStringList();
        for (const QString& key : record.childGroups()) {
            const QString name = record.value(key + QStringLiteral("/file")).toString();
            if (name.isEmpty() || name != AttachmentCopies::SafeFileName(name))
                continue;
            const QString path = QDir(dir).filePath(name);
            const QFileInfo info(path);
            const QByteArray digest = QByteArray::fromHex(record.value(key + QStringLiteral("/digest")).toByteArray());
            if ((!info.exists() && !info.isSymLink()) || (digestOfFile(path) == digest && QFile::remove(path)))
                record.remove(key);
        }
        const QDir folder(dir);
        for (const QFileInfo& file :
             folder.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            if (file.fileName() == kRecordFile)
                continue;
            kept.paths << file.absoluteFilePath();
            if (!told.contains(file.fileName()))
                kept.untold << file.absoluteFilePath();
        }
        if (markTold) {
            QStringList nowTold;
            for (const QString& path : kept.paths)
                nowTold << QFileInfo(path).fileName();
            record.setValue(kToldKey, nowTold);
        }
        record.sync();
    }
    QFile::setPermissions(recordFile, kOwnerOnlyFile);
    if (kept.paths.isEmpty())
        QDir(dir).removeRecursively();
    return kept;
}

void add(AttachmentCopies::Kept& all, const AttachmentCopies::Kept& more) {
    all.paths << more.paths;
    all.untold << more.untold;
}

// The folders of every database.
QStringList databaseFolders() {
    QStringList folders;
    for (const QFileInfo& info : QDir(rootFolder()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
        if (!info.isSymLink())
            folders << info.absoluteFilePath();
    return folders;
}

// The root goes too once no database has a folder left in it.
void removeEmptyRoot() {
    QDir().rmdir(rootFolder());
}

} // namespace

QString AttachmentCopies::Folder(const QString& databaseFile) {
    const QString path = folderOf(databaseFile);
    if (!ownerOnlyFolder(rootFolder()) || !ownerOnlyFolder(path))
        return {};
    return path;
}

QString AttachmentCopies::FreeName(const QString& name, const std::function<bool(const QString&)>& taken) {
    const QFileInfo file(name);
    const QString suffix =
        file.suffix().isEmpty() || file.completeBaseName().isEmpty() ? QString() : QLatin1Char('.') + file.suffix();
    const QString base = name.left(name.size() - suffix.size());
    for (int n = 2;; ++n) {
        const QString candidate = QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(suffix);
        if (!taken(candidate))
            return candidate;
    }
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
    return path;
}

void AttachmentCopies::RemoveAll() {
    QDir(rootFolder()).removeRecursively();
}

void AttachmentCopies::RemoveAllOf(const QString& databaseFile) {
    QDir(folderOf(databaseFile)).removeRecursively();
    removeEmptyRoot();
}

AttachmentCopies::Kept AttachmentCopies::RemoveUneditedOf(const QString& databaseFile) {
    Kept kept = tidy(folderOf(databaseFile), true);
    removeEmptyRoot();
    return kept;
}

AttachmentCopies::Kept AttachmentCopies::RemoveUneditedOfThisRun() {
    Kept kept;
    for (const QString& dir : databaseFolders())
        if (writerOf(dir) == QCoreApplication::applicationPid())
            add(kept, tidy(dir, false));
    removeEmptyRoot();
    return kept;
}

AttachmentCopies::Kept AttachmentCopies::RemoveUneditedNotInUse() {
    Kept kept;
    for (const QString& dir : databaseFolders()) {
        const qint64 writer = writerOf(dir);
        // Another copy of the program may have a viewer on its copies right now.
        if (writer != QCoreApplication::applicationPid() && runs(writer))
            continue;
        add(kept, tidy(dir, true));
    }
    removeEmptyRoot();
    return kept;
}

QString AttachmentCopies::KeptMsg(const QStringList& paths) {
    QStringList shown;
    for (const QString& path : paths)
        shown << QStringLiteral("\"%1\"").arg(QDir::toNativeSeparators(path));
    return QStringLiteral("These copies of attachments were changed after they were opened and may hold edits that "
                          "are not stored in the database, so they were kept:\n%1\nTo store an edit, insert the copy "
                          "on its task with Insert Attachment. The copies are plain files that no password protects: "
                          "delete them once you no longer need them.")
        .arg(shown.join(QLatin1Char('\n')));
}

void AttachmentCopies::NoteStored(const QString& filePath, const QByteArray& bytes) {
    const QFileInfo file(filePath);
    const QString dir = file.absolutePath();
    if (QFileInfo(dir).absolutePath() != QFileInfo(rootFolder()).absoluteFilePath())
        return;
    QSettings record(QDir(dir).filePath(kRecordFile), QSettings::IniFormat);
    for (const QString& key : record.childGroups())
        if (record.value(key + QStringLiteral("/file")).toString() == file.fileName())
            record.setValue(key + QStringLiteral("/digest"), QString::fromLatin1(digestOf(bytes).toHex()));
    record.sync();
    QFile::setPermissions(QDir(dir).filePath(kRecordFile), kOwnerOnlyFile);
}
