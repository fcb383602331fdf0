/*
 * Stores and resets a project's tab captions, which share one row of Tabs with four columns for
 * each panel. RenameTabs reads, compares and writes that row in one transaction, and changes only
 * the columns of the panel it was given. ResetTabs deletes the project's rows without comparing
 * them with what the window showed. A database failure in either goes through failed(), which
 * rolls back and words the message.
 */
#include "mainwindow/tasks/TabCaptionStore.h"

#include "framework/database/Database.h"
#include "mainwindow/TabCaptions.h"
#include "ui/texts/DialogStrings.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {

// reset only picks the wording. The result starts without a message, because the text needs the
// reason and the reason must be read before the rollback.
StoreResult failed(fw::Database& db, bool reset = false) {
    StoreResult r = StoreResult::Failed({});
    r.reason = db.FailureReason();
    db.Rollback();
    r.message = reset ? TabCaptionStore::NotResetMsg(db.DatabaseFile(), r.reason)
                      : TabCaptionStore::NotSavedMsg(db.DatabaseFile(), r.reason);
    return r;
}

// A relative file name is shown as a full path, so the person can find the file.
QString shownFile(const QString& databaseFile) {
    return QDir::toNativeSeparators(QFileInfo(databaseFile).absoluteFilePath());
}

} // namespace

// The order matters: RenameTabs pairs columns and labels by index, so for Panel::Bottom labels[2]
// goes to bottomtab3.
std::array<QString, 4> TabCaptionStore::Columns(Panel panel) {
    const QString prefix = panel == Panel::Top ? QStringLiteral("toptab") : QStringLiteral("bottomtab");
    return {prefix + QLatin1Char('1'), prefix + QLatin1Char('2'), prefix + QLatin1Char('3'), prefix + QLatin1Char('4')};
}

StoreResult TabCaptionStore::RenameTabs(fw::Database& db, const QString& projectID, Panel panel, const Labels& labels,
                                        const fw::RowStamp& shown, SaveCheck check) {
    // Tested before BeginWrite, so there is nothing to roll back. A label of spaces is not empty
    // and is stored.
    if (std::any_of(labels.begin(), labels.end(), [](const QString& l) { return l.isEmpty(); }))
        return StoreResult::Skipped();
    const auto columns = Columns(panel);
    if (!db.BeginWrite())
        return failed(db);
    auto rs = db.SQLSelect(QStringLiteral("SELECT * FROM Tabs WHERE projectID = ?"), {projectID});
    if (!rs)
        return failed(db);
    if (rs->RecordCount() > 0)
        rs->MoveFirst();
    // A project without a row is stamped from a null pointer, so its first rename goes through the
    // check as well.
    if (check == SaveCheck::StoredUnchanged &&
        TabCaptions::Stamp(rs->RecordCount() > 0 ? rs.get() : nullptr) != shown) {
        rs->Close();
        db.Rollback();
        return StoreResult::Changed(QStringLiteral("The tab captions of the project \"%1\" were changed in the "
                                                   "database by another program since they were shown here, so the "
                                                   "new captions were not stored.")
                                        .arg(projectID));
    }
    if (rs->RecordCount() > 0) {
        if (!rs->Edit())
            return failed(db);
        // A failure at the third column leaves the first two unsaved as well, since failed() rolls
        // the whole edit back.
        for (size_t i = 0; i < columns.size(); ++i)
            if (!rs->Field(columns[i]).SetStringValue(labels[i]))
                return failed(db);
        if (!rs->Update())
            return failed(db);
    } else {
        // The new row names only this panel's columns and the project; the other panel's four
        // columns are given no value.
        fw::DatabaseRecord row;
        for (size_t i = 0; i < columns.size(); ++i)
            row.Column(columns[i], labels[i]);
        row.Column(QStringLiteral("projectID"), projectID);
        if (!db.InsertRecord(QStringLiteral("Tabs"), row))
            return failed(db);
    }
    rs->Close();
    if (!db.Commit())
        return failed(db);
    return StoreResult::Done();
}

// A project without rows also gets Done, since a DELETE that matches nothing is no error.
StoreResult TabCaptionStore::ResetTabs(fw::Database& db, const QString& projectID) {
    // Committed at once: left to a later commit, the reset would be lost if the program stopped first.
    if (!db.SQLExecute(QStringLiteral("DELETE FROM Tabs WHERE projectID = ?"), {projectID}) || !db.Commit())
        return failed(db, true);
    return StoreResult::Done();
}

QString TabCaptionStore::NotSavedMsg(const QString& databaseFile, const QString& why) {
    return QStringLiteral("The tab captions could not be saved in the database \"%1\": %2. Nothing was changed; "
                          "the project keeps the captions it had.")
        .arg(shownFile(databaseFile), why);
}

QString TabCaptionStore::NotResetMsg(const QString& databaseFile, const QString& why) {
    return QStringLiteral("The tab captions could not be reset in the database \"%1\": %2. Nothing was changed; "
                          "the project keeps the captions it had.")
        .arg(shownFile(databaseFile), why);
}

QString TabCaptionStore::ChangedMessage() {
    return DialogStrings::TabNameChangeStr();
}
