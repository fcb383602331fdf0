/*
 * Signs a task off within a single write transaction. The task's row of Ardvel is read by
 * avTaskID, compared with the stamp the window holds, judged by SignOffRules::Decide and written
 * together with the task's change stamp, then committed. Once BeginWrite has been called, an exit
 * that signs nothing rolls back first, so neither a half-written sign-off nor an open transaction
 * is left behind.
 */
#include "mainwindow/tasks/SignOffStore.h"

#include "app/store/ArdvelRows.h"
#include "app/store/TaskChangeStamp.h"
#include "app/store/TaskIdentity.h"
#include "framework/Clock.h"
#include "framework/Text.h"
#include "framework/database/Database.h"
#include "mainwindow/TaskSignOff.h"

#include <QDir>
#include <QFileInfo>

namespace {

using Outcome = SignOffStore::Outcome;

Outcome failed(fw::Database& db) {
    // Taken before the rollback, so the message tells of the step that failed.
    const QString why = db.FailureReason();
    db.Rollback();
    return {Outcome::Kind::Failed, SignOffStore::NotSignedMsg(db.DatabaseFile(), why), {}, {}};
}

} // namespace

QString SignOffStore::NotSignedMsg(const QString& databaseFile, const QString& why) {
    // Both texts go into one arg call, so a "%2" inside the path is not taken for the placeholder
    // of the reason.
    return QStringLiteral("The sign-off could not be saved in the database \"%1\": %2. The task was not signed off; "
                          "its sign-offs stay as they were.")
        .arg(QDir::toNativeSeparators(QFileInfo(databaseFile).absoluteFilePath()), why);
}

SignOffStore::Outcome SignOffStore::SignOff(fw::Database& db, const QString& avTaskID, SignOffRules::Stage stage,
                                            const QString& role, const QString& currentUser, const fw::RowStamp& shown,
                                            SaveCheck check) {
    if (stage == SignOffRules::Stage::None)
        return {};
    // The check, the rules and the write see one row: no other writer comes between them.
    if (!db.BeginWrite())
        return failed(db);
    auto rs = db.SQLSelect(QStringLiteral("SELECT * FROM Ardvel WHERE avTaskID = ?"), {avTaskID});
    if (!rs)
        return failed(db);
    if (rs->RecordCount() == 0) {
        db.Rollback();
        return {Outcome::Kind::Failed, DatabaseMethods::WorkPaperMissingMsg(), {}, {}};
    }
    rs->MoveFirst();
    // The sign-off would land on whichever of the rows comes first.
    if (rs->RecordCount() > 1) {
        const qint64 rows = rs->RecordCount();
        // Read before Close, because the message still needs it.
        const QString reference = rs->Field(QStringLiteral("avReference")).StringValue();
        rs->Close();
        db.Rollback();
        return {Outcome::Kind::Failed, TaskIdentity::HeldByRowsMsg(reference, rows), {}, {}};
    }
    // With Overwrite the comparison is left out, and whatever users are stored go to the rules
    // below.
    if (check == SaveCheck::StoredUnchanged && TaskSignOff::Stamp(*rs) != shown) {
        rs->Close();
        db.Rollback();
        return {Outcome::Kind::Changed,
                QStringLiteral("The sign-offs of the task were changed in the database by another program since they "
                               "were shown here, so the task was not signed off."),
                {},
                {}};
    }
    // Both users come from the row just read, not from the window, so the rules judge what is
    // stored now.
    const auto decision = SignOffRules::Decide(stage, role, rs->Field(QStringLiteral("prepareUser")).StringValue(),
                                               rs->Field(QStringLiteral("reviewUser")).StringValue(), currentUser);
    if (decision.action != SignOffRules::Decision::Action::Sign) {
        rs->Close();
        db.Rollback();
        if (decision.action == SignOffRules::Decision::Action::Message)
            return {Outcome::Kind::Message, decision.message, {}, {}};
        return {};
    }

    // Taken once, so the date column and a caption that shows the moment agree.
    const QString moment = fw::SQLDateTime(fw::Now());
    const QString projectID = rs->Field(QStringLiteral("projectID")).StringValue();
    // A sign-off is a change of the task like a save of its work paper: it moves avDate1, which the
    // merge of a replica made before baselines compares.
    if (!rs->Edit() || !rs->Field(SignOffRules::DateColumn(stage)).SetStringValue(moment) ||
        !rs->Field(SignOffRules::UserColumn(stage)).SetStringValue(decision.signer) || !rs->Update() ||
        !DatabaseMethods::StampTaskChanged(db, avTaskID, projectID) || !db.Commit())
        return failed(db);
    // Reached only after the commit, so the caller gets a picture and caption only for a stored
    // sign-off.
    rs->Close();
    return {Outcome::Kind::Signed, {}, SignOffRules::Picture(stage), SignOffRules::Caption(decision.signer, moment)};
}
