#include "records/RecordWrites.h"

namespace records {

StoreResult RollBackFailed(fw::Database& db) {
    const QString message = db.ErrorMessage();
    db.Rollback();
    return StoreResult::Failed(message);
}

StoreResult RewriteFirstRow(fw::Database& db, std::unique_ptr<fw::RecordSet> rs,
                            const std::function<bool(fw::RecordSet&)>& write) {
    if (!rs)
        return StoreResult::Failed(db.ErrorMessage());
    if (rs->RecordCount() == 0)
        return StoreResult::NotFound(QString());
    rs->MoveFirst();
    if (!rs->Edit() || !write(*rs) || !rs->Update() || !db.Commit())
        return RollBackFailed(db);
    rs->Close();
    return StoreResult::Done();
}

StoreResult DeleteFirstRow(fw::Database& db, std::unique_ptr<fw::RecordSet> rs) {
    if (!rs)
        return StoreResult::Failed(db.ErrorMessage());
    if (rs->RecordCount() == 0)
        return StoreResult::NotFound(QString());
    rs->MoveFirst();
    if (!rs->DeleteRecord() || !db.Commit())
        return RollBackFailed(db);
    rs->Close();
    return StoreResult::Done();
}

} // namespace records
