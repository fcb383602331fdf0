/*
 * Moves files from disk into one blob per row of Attachments and back out as temporary copies,
 * looked up by file name and avTaskID. ListedOf stamps the rows without reading their bytes; a
 * caller hands those stamps back to StoreFile, which compares them inside its write before
 * replacing a row. The read from disk is finished before the write begins, and a failure after
 * that point ends in a rollback. AttachmentCopies picks free names and writes the temporary
 * copies.
 */
#include "mainwindow/tasks/AttachmentStore.h"

#include "app/store/TaskChangeStamp.h"
#include "framework/database/Database.h"
#include "mainwindow/tasks/AttachmentCopies.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A store that failed in the database: the file, why, and that nothing of the task changed.
StoreResult notAdded(fw::Database& db, const QString& name) {
    // The reason is taken before Rollback, so the rollback's own outcome cannot stand in for the
    // failure being reported.
    StoreResult r = StoreResult::Failed({});
    r.reason = db.FailureReason();
    db.Rollback();
    r.message = AttachmentStore::NotAddedMsg(db.DatabaseFile(), name, r.reason);
    return r;
}

StoreResult unreadable(const QString& name, const QString& why) {
    return StoreResult::Failed(QStringLiteral("The file \"%1\" could not be read: %2").arg(name, why));
}

} // namespace

QString AttachmentStore::NotAddedMsg(const QString& databaseFile, const QString& name, const QString& why) {
    return QStringLiteral("The file \"%1\" could not be added to the task in the database \"%2\": %3. It was not "
                          "added; the task keeps its earlier attachments, and the file itself is unchanged.")
        .arg(name, QDir::toNativeSeparators(QFileInfo(databaseFile).absoluteFilePath()), why);
}

QString AttachmentStore::TooLargeMessage() {
    return QStringLiteral("The file is too large to be stored as an attachment (2 GB or more).");
}

namespace {

// Every column a person can change, and the size of the bytes: reading them all at each listing
// would cost the whole file.
const QString kListedColumns = QStringLiteral("Name, Description, projectID, length(Attachment), rowid");

} // namespace

QString AttachmentStore::ListedColumns() {
    return kListedColumns;
}

// The result is empty both for a task without files and for a failed select. StoreFile selects the
// same kListedColumns, which is what makes its stamps comparable with these.
AttachmentStore::Listed AttachmentStore::ListedOf(fw::Database& db, const QString& avTaskID) {
    Listed listed;
    auto rs =
        db.SQLSelect(QStringLiteral("SELECT %1 FROM Attachments WHERE avTaskID = ?").arg(kListedColumns), {avTaskID});
    if (!rs)
        return listed;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        const QString name = rs->IdxField(1).StringValue();
        if (!listed.contains(name))
            listed.insert(name, fw::StampOf(*rs));
    }
    rs->Close();
    return listed;
}

// A stored file of zero bytes gives 0, so callers test for >= 0 to learn whether a row exists; -1
// also comes back when the select fails.
qint64 AttachmentStore::StoredSize(fw::Database& db, const QString& name, const QString& avTaskID) {
    auto rs = db.SQLSelect(QStringLiteral("SELECT length(Attachment) FROM Attachments WHERE Name = ? AND avTaskID = ?"),
                           {name, avTaskID});
    if (!rs || rs->RecordCount() == 0)
        return -1;
    rs->MoveFirst();
    const qint64 size = rs->IdxField(1).IntegerValue();
    rs->Close();
    return size;
}

QString AttachmentStore::FreeName(fw::Database& db, const QString& name, const QString& avTaskID) {
    // One select runs per candidate: with "a.txt" and "a (2).txt" stored, "a (2).txt" answers 0 or
    // more and is passed over, while "a (3).txt" answers -1 and is taken.
    return AttachmentCopies::FreeName(
        name, [&](const QString& candidate) { return StoredSize(db, candidate, avTaskID) >= 0; });
}

StoreResult AttachmentStore::StoreFile(fw::Database& db, const QString& filePath, const QString& avTaskID,
                                       const QString& projectID, const Listed& listed, SaveCheck check,
                                       Namesake namesake) {
    const QFileInfo info(filePath);
    QString name = info.fileName();
    if (info.isDir())
        return unreadable(name, QStringLiteral("it is a folder."));
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return unreadable(name, file.errorString());
    // 2,147,483,647 bytes still pass; one byte more is refused before anything is read into
    // memory.
    if (file.size() > kMaxFileSize)
        return StoreResult::Failed(TooLargeMessage());
    const QByteArray bytes = file.readAll();
    // A short read would store a truncated file, so the count must match the file's size before
    // the database is touched.
    if (bytes.size() != file.size())
        return unreadable(name, file.errorString());
    file.close();

    if (!db.BeginWrite())
        return notAdded(db, name);
    // Chosen within the write, so a name another program took meanwhile is not replaced either.
    if (namesake == Namesake::KeepBoth && StoredSize(db, name, avTaskID) >= 0)
        name = FreeName(db, name, avTaskID);
    else if (check == SaveCheck::StoredUnchanged) {
        auto rs = db.SQLSelect(
            QStringLiteral("SELECT %1 FROM Attachments WHERE Name = ? AND avTaskID = ?").arg(kListedColumns),
            {name, avTaskID});
        if (!rs)
            return notAdded(db, name);
        // With no row under the name there is nothing to lose, even if listed still holds one
        // deleted since, so the store goes on. A KeepBoth store whose name is free also passes
        // this way.
        if (rs->RecordCount() > 0) {
            rs->MoveFirst();
            // A name absent from listed counts as changed, as it arrived after the listing. The
            // rowid is part of the stamp, so a row deleted and stored again under a new rowid is
            // caught even at equal size.
            const bool asListed = listed.contains(name) && listed.value(name) == fw::StampOf(*rs);
            rs->Close();
            if (!asListed) {
                db.Rollback();
                return StoreResult::Changed(QStringLiteral("The attachment \"%1\" was stored or changed in the "
                                                           "database by another program since it was listed here, so "
                                                           "it was not replaced.")
                                                .arg(name));
            }
        }
    }
    // The earlier copy goes only together with the new one coming in.
    if (!db.SQLExecute(QStringLiteral("DELETE FROM Attachments WHERE Name = ? AND avTaskID = ?"), {name, avTaskID}))
        return notAdded(db, name);
    fw::DatabaseRecord row;
    row.Column(QStringLiteral("Name"), name);
    row.BlobColumn(QStringLiteral("Attachment"), bytes);
    row.Column(QStringLiteral("avTaskID"), avTaskID);
    row.Column(QStringLiteral("projectID"), projectID);
    // Insert, task stamp and commit stand or fall together: a failure in one of them rolls back
    // the DELETE as well, so the earlier file survives.
    if (!db.InsertRecord(QStringLiteral("Attachments"), row) ||
        !DatabaseMethods::StampTaskChanged(db, avTaskID, projectID) || !db.Commit())
        return notAdded(db, name);
    // Reached only after the commit, so a rolled-back store is not noted.
    AttachmentCopies::NoteStored(filePath, bytes);
    return StoreResult::Done();
}

AttachmentStore::Copy AttachmentStore::WriteTemporaryCopy(fw::Database& db, const QString& name,
                                                          const QString& avTaskID) {
    auto rs = db.SQLSelect(QStringLiteral("SELECT Attachment FROM Attachments WHERE Name = ? AND avTaskID = ?"),
                           {name, avTaskID});
    if (!rs)
        return {StoreResult::Failed(db.ErrorMessage()), {}};
    if (rs->RecordCount() == 0)
        return {StoreResult::NotFound(QString()), {}};
    rs->MoveFirst();
    const QByteArray bytes = rs->Field(QStringLiteral("Attachment")).BlobValue();
    rs->Close();
    QString error;
    bool edited = false;
    const QString path = AttachmentCopies::Write(db.DatabaseFile(), avTaskID, name, bytes, &error, &edited);
    // An empty path is how Write reports failure, with the reason in error; edited is passed on
    // only with a written path.
    if (path.isEmpty())
        return {StoreResult::Failed(error), {}};
    return {StoreResult::Done(), path, edited};
}
