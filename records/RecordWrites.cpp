/*
 * Carries out inserts, rewrites and deletes of record rows so that the row and the change stamp of
 * its task are committed together or rolled back together. RewriteReadRow and DeleteShownRow open
 * the transaction, select the row again and compare stamps, then hand over to a helper that writes
 * and commits. A path that stops after BeginWrite rolls back, so no transaction is left pending;
 * insertAgain takes that duty over when it is called.
 */
#include "records/RecordWrites.h"

#include "app/store/TaskChangeStamp.h"

namespace records {
namespace {

struct TaskOfRow {
    QString avTaskID, projectID;
    bool operator==(const TaskOfRow&) const = default;
};

TaskOfRow taskOf(fw::RecordSet& rs) {
    return {rs.Field(QStringLiteral("avTaskID")).StringValue(), rs.Field(QStringLiteral("projectID")).StringValue()};
}

bool stamp(fw::Database& db, const TaskOfRow& task) {
    return DatabaseMethods::StampTaskChanged(db, task.avTaskID, task.projectID);
}

} // namespace

StoreResult RollBackFailed(fw::Database& db) {
    StoreResult failed = StoreResult::Failed(db.ErrorMessage());
    failed.reason = db.FailureReason();
    db.Rollback();
    return failed;
}

// Told twice with the message "disk full" and no reason, the first call moves "disk full" into
// reason and wraps it; the second wraps that same reason again, not the finished message.
StoreResult ToldWhere(fw::Database& db, StoreResult r, QString (*notSaved)(const QString&, const QString&)) {
    if (r.status == StoreResult::Status::Failed) {
        if (r.reason.isEmpty())
            r.reason = r.message;
        r.message = notSaved(db.DatabaseFile(), r.reason);
    }
    return r;
}

StoreResult RewriteFirstRow(fw::Database& db, std::unique_ptr<fw::RecordSet> rs,
                            const std::function<bool(fw::RecordSet&)>& write) {
    // Neither of these two exits rolls back. RewriteReadRow deals with null and empty results
    // itself before it calls here with its transaction open.
    if (!rs)
        return StoreResult::Failed(db.ErrorMessage());
    if (rs->RecordCount() == 0)
        return StoreResult::NotFound(QString());
    rs->MoveFirst();
    // Read before write runs, since write may set the very columns that name the task.
    const TaskOfRow before = taskOf(*rs);
    if (!rs->Edit() || !write(*rs))
        return RollBackFailed(db);
    const TaskOfRow after = taskOf(*rs);
    // The chain stops at the first failure, so Commit is reached only when row and stamps are all
    // written. A row moved from task A to task B stamps both; one that stays with A stamps A once.
    if (!rs->Update() || !stamp(db, before) || (after != before && !stamp(db, after)) || !db.Commit())
        return RollBackFailed(db);
    rs->Close();
    return StoreResult::Done();
}

StoreResult RewriteReadRow(fw::Database& db, const ReadRowSave& save, SaveCheck check) {
    // The transaction begins before the select, so the comparison and the write belong to the same
    // one.
    if (!db.BeginWrite())
        return RollBackFailed(db);
    std::unique_ptr<fw::RecordSet> rs = save.select();
    if (!rs)
        return RollBackFailed(db);
    if (rs->RecordCount() == 0) {
        if (check == SaveCheck::Overwrite)
            return save.insertAgain();
        db.Rollback();
        return StoreResult::ChangedGone(QStringLiteral("The %1 was deleted from the database by another program "
                                                       "since it was opened here, so it was not saved.")
                                            .arg(save.described));
    }
    rs->MoveFirst();
    // Overwrite skips the comparison and goes straight to the rewrite.
    if (check == SaveCheck::StoredUnchanged && fw::StampOf(*rs) != save.loaded) {
        rs->Close();
        db.Rollback();
        return StoreResult::Changed(QStringLiteral("The %1 was changed in the database by another program since it "
                                                   "was opened here, so it was not saved over it.")
                                        .arg(save.described));
    }
    // The transaction is still open here; RewriteFirstRow commits it or rolls it back.
    return RewriteFirstRow(db, std::move(rs), save.write);
}

StoreResult CommitTaskRowInsert(fw::Database& db, const QString& table, const fw::DatabaseRecord& row,
                                const QString& avTaskID, const QString& projectID) {
    if (!db.InsertRecord(table, row) || !stamp(db, {avTaskID, projectID}) || !db.Commit())
        return RollBackFailed(db);
    return StoreResult::Done();
}

namespace {

StoreResult deleteCurrentRow(fw::Database& db, fw::RecordSet& rs) {
    // The task is read while the row still exists; after DeleteRecord there is no row to take it
    // from.
    const TaskOfRow task = taskOf(rs);
    if (!rs.DeleteRecord() || !stamp(db, task) || !db.Commit())
        return RollBackFailed(db);
    rs.Close();
    return StoreResult::Done();
}

} // namespace

StoreResult DeleteFirstRow(fw::Database& db, std::unique_ptr<fw::RecordSet> rs) {
    if (!rs)
        return StoreResult::Failed(db.ErrorMessage());
    if (rs->RecordCount() == 0)
        return StoreResult::NotFound(QString());
    rs->MoveFirst();
    return deleteCurrentRow(db, *rs);
}

StoreResult DeleteShownRow(fw::Database& db, const ShownRowDelete& del, SaveCheck check) {
    if (!db.BeginWrite())
        return RollBackFailed(db);
    std::unique_ptr<fw::RecordSet> rs = del.select();
    if (!rs)
        return RollBackFailed(db);
    if (rs->RecordCount() == 0) {
        db.Rollback();
        return StoreResult::NotFound(QString());
    }
    rs->MoveFirst();
    if (check == SaveCheck::Overwrite)
        return deleteCurrentRow(db, *rs);
    // Of rows that share the key (twin findings), the one shown goes.
    for (; !rs->Eof(); rs->MoveNext())
        if (del.stampOf(*rs) == del.shown)
            return deleteCurrentRow(db, *rs);
    // The loop ended without a match, so rows with this key exist but none is as shown, and
    // nothing is deleted.
    rs->Close();
    db.Rollback();
    return StoreResult::Changed(QStringLiteral("The %1 was changed in the database by another program since it was "
                                               "shown here, so it was not deleted.")
                                    .arg(del.described));
}

} // namespace records
