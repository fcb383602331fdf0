#pragma once
#include "app/store/StoreResult.h"
#include "framework/database/Database.h"
#include "framework/database/RecordSet.h"
#include "framework/database/RowStamp.h"

#include <QList>
#include <functional>
#include <memory>
#include <optional>

// The select-then-act steps the record stores share. Each takes the result of a select, so a
// failed select (null) and an empty one are told apart the same way everywhere.
namespace records {

// Rolls back the pending write and fails with the message of the error that stopped it; the
// message is read first because the rollback may replace it.
StoreResult RollBackFailed(fw::Database& db);

// A failed write told by notSaved(database file, why), which names the file and what stays; other
// outcomes pass unchanged. The first reason is kept, so a result told twice (an update that stores
// its row again) says it once.
StoreResult ToldWhere(fw::Database& db, StoreResult r, QString (*notSaved)(const QString&, const QString&));

// The select of a row to rewrite or delete names its avTaskID and projectID among its columns: the
// task whose row it is moves its avDate1 in the same transaction (DatabaseMethods::StampTaskChanged).

// Rewrites the first selected row with write and commits. NotFound, with no message, when the
// select found nothing; write returns false when a field refused its value. A row written over to
// another task changes both tasks.
StoreResult RewriteFirstRow(fw::Database& db, std::unique_ptr<fw::RecordSet> rs,
                            const std::function<bool(fw::RecordSet&)>& write);

// A save of a row the window read (its stamp loaded): in one transaction, selects the row again and
// writes it only when it is still as read. Changed when another writer changed it, ChangedGone when
// it was deleted, each with a message naming the record (described); nothing is written then. With
// Overwrite the row is written whatever it holds now, and a deleted one is made again by
// insertAgain, which joins the transaction and commits it.
struct ReadRowSave {
    std::function<std::unique_ptr<fw::RecordSet>()> select;
    fw::RowStamp loaded;
    std::function<bool(fw::RecordSet&)> write;
    std::function<StoreResult()> insertAgain;
    QString described; // "note of ..."
};
StoreResult RewriteReadRow(fw::Database& db, const ReadRowSave& save, SaveCheck check);

// A new row of a task's notes, findings or attachments is inserted: moves the task's avDate1 and
// commits, or rolls back and fails.
StoreResult CommitTaskRowInsert(fw::Database& db, const QString& table, const fw::DatabaseRecord& row,
                                const QString& avTaskID, const QString& projectID);

// Deletes the first selected row and commits at once: left pending, the delete would be undone
// by the next rollback of any other failed write. NotFound when the select found nothing.
StoreResult DeleteFirstRow(fw::Database& db, std::unique_ptr<fw::RecordSet> rs);

// A delete of a row the window showed: in one transaction, selects it again and deletes the selected
// row that stampOf reads as shown, so nobody deletes what they did not see. Changed, naming the record
// (described), when none is as shown (another writer changed it since); NotFound when none is left.
// With Overwrite the first selected row is deleted as it is stored now.
struct ShownRowDelete {
    std::function<std::unique_ptr<fw::RecordSet>()> select; // also names avTaskID and projectID
    fw::RowStamp shown;
    std::function<fw::RowStamp(fw::RecordSet&)> stampOf = [](fw::RecordSet& rs) { return fw::StampOf(rs); };
    QString described;
};
StoreResult DeleteShownRow(fw::Database& db, const ShownRowDelete& del, SaveCheck check);

// The first selected row as read; nothing when the select failed or found nothing.
template <class Read>
auto FirstRow(std::unique_ptr<fw::RecordSet> rs, Read read) -> std::optional<decltype(read(*rs))> {
    if (!rs || rs->RecordCount() == 0)
        return std::nullopt;
    rs->MoveFirst();
    auto row = read(*rs);
    rs->Close();
    return row;
}

// Every selected row as read, in the database's order; empty when the select failed.
template <class Read> auto AllRows(std::unique_ptr<fw::RecordSet> rs, Read read) -> QList<decltype(read(*rs))> {
    QList<decltype(read(*rs))> out;
    if (!rs)
        return out;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        out.append(read(*rs));
    rs->Close();
    return out;
}

} // namespace records
