#include "records/TaskAttachments.h"

#include "framework/database/Database.h"

QStringList TaskAttachments::Names(fw::Database& db, const QString& avTaskID) {
    QStringList out;
    auto rs = db.SQLSelect(QStringLiteral("SELECT Name FROM Attachments WHERE avTaskID = ?"), {avTaskID});
    if (!rs)
        return out;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        out.append(rs->IdxField(1).StringValue());
    rs->Close();
    return out;
}

StoreResult TaskAttachments::Remove(fw::Database& db, const QString& name, const QString& avTaskID) {
    auto rs =
        db.SQLSelect(QStringLiteral("SELECT Name FROM Attachments WHERE Name = ? AND avTaskID = ?"), {name, avTaskID});
    if (!rs)
        return StoreResult::Failed(db.ErrorMessage());
    if (rs->RecordCount() == 0)
        return StoreResult::NotFound(QString());
    rs->MoveFirst();
    if (!rs->DeleteRecord() || !db.Commit()) {
        const QString message = db.ErrorMessage();
        db.Rollback();
        return StoreResult::Failed(message);
    }
    rs->Close();
    return StoreResult::Done();
}
