#include "mainwindow/tasks/AttachmentStore.h"

#include "app/store/TaskChangeStamp.h"
#include "framework/database/Database.h"
#include "mainwindow/tasks/AttachmentCopies.h"

#include <QFile>
#include <QFileInfo>

namespace {

StoreResult failed(fw::Database& db) {
    const QString message = db.ErrorMessage();
    db.Rollback();
    return StoreResult::Failed(message);
}

StoreResult unreadable(const QString& name, const QString& why) {
    return StoreResult::Failed(QStringLiteral("The file \"%1\" could not be read: %2").arg(name, why));
}

} // namespace

QString AttachmentStore::TooLargeMessage() {
    return QStringLiteral("The file is too large to be stored as an attachment (2 GB or more).");
}

StoreResult AttachmentStore::StoreFile(fw::Database& db, const QString& filePath, const QString& avTaskID,
                                       const QString& projectID) {
    const QFileInfo info(filePath);
    const QString name = info.fileName();
    if (info.isDir())
        return unreadable(name, QStringLiteral("it is a folder."));
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return unreadable(name, file.errorString());
    if (file.size() > kMaxFileSize)
        return StoreResult::Failed(TooLargeMessage());
    const QByteArray bytes = file.readAll();
    if (bytes.size() != file.size())
        return unreadable(name, file.errorString());
    file.close();

    // The earlier copy goes only together with the new one coming in.
    if (!db.SQLExecute(QStringLiteral("DELETE FROM Attachments WHERE Name = ? AND avTaskID = ?"), {name, avTaskID}))
        return failed(db);
    fw::DatabaseRecord row;
    row.Column(QStringLiteral("Name"), name);
    row.BlobColumn(QStringLiteral("Attachment"), bytes);
    row.Column(QStringLiteral("avTaskID"), avTaskID);
    row.Column(QStringLiteral("projectID"), projectID);
    if (!db.InsertRecord(QStringLiteral("Attachments"), row) ||
        !DatabaseMethods::StampTaskChanged(db, avTaskID, projectID) || !db.Commit())
        return failed(db);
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
    if (path.isEmpty())
        return {StoreResult::Failed(error), {}};
    return {StoreResult::Done(), path, edited};
}
