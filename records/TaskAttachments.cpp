#include "records/TaskAttachments.h"

#include "framework/database/Database.h"
#include "records/RecordWrites.h"

QStringList TaskAttachments::Names(fw::Database& db, const QString& avTaskID) {
    return records::AllRows(db.SQLSelect(QStringLiteral("SELECT Name FROM Attachments WHERE avTaskID = ?"), {avTaskID}),
                            [](fw::RecordSet& rs) { return rs.IdxField(1).StringValue(); });
}

StoreResult TaskAttachments::Remove(fw::Database& db, const QString& name, const QString& avTaskID) {
    return records::DeleteFirstRow(
        db, db.SQLSelect(QStringLiteral("SELECT avTaskID, projectID FROM Attachments WHERE Name = ? AND avTaskID = ?"),
                         {name, avTaskID}));
}
