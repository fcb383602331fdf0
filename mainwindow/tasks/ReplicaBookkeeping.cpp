/*
 * Builds the two caution dialogs asked before a project's replicas are reset, and performs the
 * reset as a chain of database statements ending in a commit. The dialogs differ in their message
 * alone. Reset asks nothing itself, so the confirmations must be obtained before it is called.
 */
#include "mainwindow/tasks/ReplicaBookkeeping.h"

#include "framework/database/Database.h"

namespace {

fw::MessageDialogSpec warning(const QString& message) {
    fw::MessageDialogSpec desc;
    desc.icon = fw::MessageDialogSpec::Icon::Caution;
    desc.message = message;
    desc.explanation =
        QStringLiteral("This may result in lost work! You may cancel this action now by pressing the 'Cancel' button.");
    desc.actionCaption = QStringLiteral("Reset Replicas");
    desc.cancelCaption = QStringLiteral("Cancel");
    return desc;
}

} // namespace

fw::MessageDialogSpec ReplicaBookkeeping::FirstWarning() {
    return warning(QStringLiteral("Warning! This will reset all outstanding replicas. All outstanding replicas will no "
                                  "longer be able to be imported back into the project."));
}

fw::MessageDialogSpec ReplicaBookkeeping::SecondWarning() {
    return warning(QStringLiteral("This is your SECOND Warning! This will reset all outstanding replicas. All "
                                  "outstanding replicas will no longer be able to be imported back into the project."));
}

StoreResult ReplicaBookkeeping::Reset(fw::Database& db, const QString& projectID) {
    // The baselines go with the Merge rows: a file made before the reset then names no replica here,
    // and the next replica of its number cannot be mistaken for it.
    const bool baselines = db.TableExists(QStringLiteral("ReplicaBaseline"));
    // The chain stops at the first failure, so Commit is reached only when every statement before
    // it succeeded. Error() is tested first so that a failed table lookup is not taken for a
    // missing table. When ReplicaBaseline is absent its DELETE is skipped, as it would fail and
    // stop the whole reset.
    const bool done =
        !db.Error() && db.SQLExecute(QStringLiteral("DELETE FROM Merge WHERE projectID = ?"), {projectID}) &&
        (!baselines || db.SQLExecute(QStringLiteral("DELETE FROM ReplicaBaseline WHERE projectID = ?"), {projectID})) &&
        db.SQLExecute(QStringLiteral("UPDATE Projects SET replicaStatus = ?, replicaCount = ? WHERE projectID = ?"),
                      {QStringLiteral("1"), QStringLiteral("0"), projectID}) &&
        db.Commit();
    if (!done) {
        // The message is fetched before Rollback, which could replace it.
        const QString message = db.ErrorMessage();
        db.Rollback();
        return StoreResult::Failed(message);
    }
    return StoreResult::Done();
}
