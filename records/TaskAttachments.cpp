/*
 * Lists and deletes a task's attachment rows by running a select here and passing its rows to the
 * shared helpers of records, which do the reading or deleting and, for the guarded deletion,
 * compare the row with its stamp from the list.
 */
#include "records/TaskAttachments.h"

#include "framework/database/Database.h"
#include "mainwindow/tasks/AttachmentStore.h"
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

StoreResult TaskAttachments::Remove(fw::Database& db, const QString& name, const QString& avTaskID,
                                    const fw::RowStamp& listed, SaveCheck check) {
    records::ShownRowDelete del;
    del.select = [&] {
        return db.SQLSelect(QStringLiteral("SELECT %1, avTaskID FROM Attachments WHERE Name = ? AND avTaskID = ?")
                                .arg(AttachmentStore::ListedColumns()),
                            {name, avTaskID});
    };
    del.shown = listed;
    // The stamp of the listed columns only: avTaskID rides along for the task's change stamp.
    del.stampOf = [](fw::RecordSet& rs) {
        QStringList values;
        // Fields count from 1 and avTaskID is the last, so the loop stops one short: with three
        // listed columns FieldCount() is 4 and fields 1 to 3 go into the stamp.
        for (int i = 1; i < rs.FieldCount(); ++i)
            values << rs.IdxField(i).StringValue();
        return fw::StampOf(values);
    };
    del.described = QStringLiteral("attachment \"%1\"").arg(name);
    return records::DeleteShownRow(db, del, check);
}
