/*
 * Reads and writes Finding rows for the form and the list, by position in one fixed column order.
 * A finding is selected by its rowid where that is known, otherwise by task, reference and
 * project. Rewriting and deleting are described to the shared record helpers as a select, the
 * stamp expected and, for a rewrite, the steps that write the row; the helpers carry them out
 * under the check given. Failed saves come back with a message naming the database file, while
 * deletes return the helper's result as it is.
 */
#include "records/FindingStore.h"

#include "framework/database/Database.h"
#include "records/RecordWrites.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The order is a contract: rowOf reads by it and valuesOf writes by it. A column added or moved
// here must be added or moved there too.
const QString kColumns = QStringLiteral("findingCategory, avTaskID, projectID, findingDetail, findingReference, "
                                        "owner, recommendation, targetDate, findingDate, findingTitle, avName");

// The current row, its columns selected in the order of kColumns, then its rowid where selected.
FindingStore::Finding rowOf(fw::RecordSet& rs) {
    return FindingLookup::FromRow(rs);
}

// Pairs with kColumns one to one: the first value, findingCategory, goes to field 1 and the
// eleventh, avName, to field 11.
QStringList valuesOf(const FindingStore::Finding& f) {
    return {f.findingCategory,  f.avTaskID,     f.projectID,      f.findingDetail,
            f.findingReference, f.owner,        f.recommendation, f.targetDate,
            f.findingDate,      f.findingTitle, f.avName};
}

// Selects the row to rewrite or delete. The task and project are bound even when the rowid is
// known, so a rowid that now belongs to another task's finding matches nothing.
std::unique_ptr<fw::RecordSet> select(fw::Database& db, const QString& avTaskID, const QString& findingReference,
                                      const QString& projectID, qint64 rowid = 0) {
    // Two findings of a task may share a reference (a merge or an import brings them): one read
    // by its row is written by it.
    if (rowid > 0)
        return db.SQLSelect(
            QStringLiteral("SELECT %1 FROM Finding WHERE rowid = ? AND avTaskID = ? AND projectID = ?").arg(kColumns),
            {rowid, avTaskID, projectID});
    return db.SQLSelect(QStringLiteral("SELECT %1 FROM Finding WHERE avTaskID = ? AND findingReference = ? AND "
                                       "projectID = ?")
                            .arg(kColumns),
                        {avTaskID, findingReference, projectID});
}

StoreResult toldWhere(fw::Database& db, StoreResult r) {
    return records::ToldWhere(db, std::move(r), &FindingStore::NotSavedMsg);
}

} // namespace

std::optional<FindingStore::Finding> FindingStore::Find(fw::Database& db, const QString& avTaskID,
                                                        const QString& findingReference, const QString& projectID) {
    return records::FirstRow(select(db, avTaskID, findingReference, projectID), rowOf);
}

std::optional<FindingStore::Finding> FindingStore::FindRow(fw::Database& db, const Finding& listed) {
    // A rowid of 0 or less means the finding was not read by its row, so its reference has to do.
    if (listed.rowid <= 0)
        return Find(db, listed.avTaskID, listed.findingReference, listed.projectID);
    // The rowid is selected too, after the eleven columns, so that the finding can later be
    // written back to the same row.
    return records::FirstRow(
        db.SQLSelect(QStringLiteral("SELECT %1, rowid FROM Finding WHERE rowid = ? AND avTaskID = ? AND projectID = ?")
                         .arg(kColumns),
                     {listed.rowid, listed.avTaskID, listed.projectID}),
        rowOf);
}

StoreResult FindingStore::Insert(fw::Database& db, const Finding& f) {
    fw::DatabaseRecord row;
    row.Column(QStringLiteral("findingTitle"), f.findingTitle);
    row.Column(QStringLiteral("findingReference"), f.findingReference);
    row.Column(QStringLiteral("avName"), f.avName);
    row.Column(QStringLiteral("findingDate"), f.findingDate);
    row.Column(QStringLiteral("findingCategory"), f.findingCategory);
    // An empty value is left out of the insert here, while Overwrite writes the eleven columns,
    // empty ones included.
    if (!f.findingDetail.isEmpty())
        row.Column(QStringLiteral("findingDetail"), f.findingDetail);
    if (!f.recommendation.isEmpty())
        row.Column(QStringLiteral("recommendation"), f.recommendation);
    if (!f.owner.isEmpty())
        row.Column(QStringLiteral("owner"), f.owner);
    row.Column(QStringLiteral("targetDate"), f.targetDate);
    row.Column(QStringLiteral("avTaskID"), f.avTaskID);
    row.Column(QStringLiteral("projectID"), f.projectID);
    return toldWhere(db, records::CommitTaskRowInsert(db, QStringLiteral("Finding"), row, f.avTaskID, f.projectID));
}

QString FindingStore::NotSavedMsg(const QString& databaseFile, const QString& why) {
    // The sentence below brings its own full stop, so "disk is full." goes in as "disk is full".
    const QString clause = why.endsWith(QLatin1Char('.')) ? why.chopped(1) : why;
    // Both values go in through one arg call, so a "%1" or "%2" inside the path is not taken for a
    // place to fill.
    return QStringLiteral("The finding could not be saved in the database \"%1\": %2. Nothing of it was saved; the "
                          "finding stays open with your text, to save again or copy.")
        .arg(QDir::toNativeSeparators(QFileInfo(databaseFile).absoluteFilePath()), clause);
}

QString FindingStore::Described(const Finding& f, const QString& taskCaption) {
    // Reference "7", title "No log" and task "Payroll" give: finding "7 No log" of the task
    // "Payroll".
    return QStringLiteral("finding \"%1 %2\" of the task \"%3\"")
        .arg(f.findingReference, f.findingTitle, taskCaption.isEmpty() ? f.avName : taskCaption);
}

StoreResult FindingStore::Overwrite(fw::Database& db, const QString& avTaskID, const QString& findingReference,
                                    const QString& projectID, const Finding& f, SaveCheck check) {
    records::ReadRowSave save;
    // The reference passed in finds the row when f has no rowid. It may differ from the one in f,
    // which is the new value to write.
    save.select = [&] { return select(db, avTaskID, findingReference, projectID, f.rowid); };
    save.loaded = f.stamp;
    // Fields count from 1 and the list from 0, hence i + 1. The first field that refuses its value
    // ends the write with false.
    save.write = [&f](fw::RecordSet& rs) {
        const QStringList values = valuesOf(f);
        for (int i = 0; i < values.size(); ++i)
            if (!rs.IdxField(i + 1).SetStringValue(values[i]))
                return false;
        return true;
    };
    // With no row left to rewrite, the finding can be stored again as a new one from the same
    // values.
    save.insertAgain = [&db, &f] { return Insert(db, f); };
    save.described = Described(f);
    return toldWhere(db, records::RewriteReadRow(db, save, check));
}

QList<FindingStore::Finding> FindingStore::ProjectFindings(fw::Database& db, const QString& projectID) {
    return records::AllRows(
        db.SQLSelect(QStringLiteral("SELECT %1, rowid FROM Finding WHERE projectID = ?").arg(kColumns), {projectID}),
        rowOf);
}

StoreResult FindingStore::DeleteShown(fw::Database& db, const Finding& shown, SaveCheck check) {
    records::ShownRowDelete del;
    del.select = [&] { return select(db, shown.avTaskID, shown.findingReference, shown.projectID, shown.rowid); };
    del.shown = shown.stamp;
    del.described = Described(shown);
    // Returned without toldWhere: that message promises that the form keeps the text, which makes
    // no sense for a delete.
    return records::DeleteShownRow(db, del, check);
}

// Matches by task and reference alone, whatever the project.
StoreResult FindingStore::DeleteFirst(fw::Database& db, const QString& avTaskID, const QString& findingReference) {
    return records::DeleteFirstRow(db, db.SQLSelect(QStringLiteral("SELECT avTaskID, projectID FROM Finding WHERE "
                                                                   "avTaskID = ? AND findingReference = ?"),
                                                    {avTaskID, findingReference}));
}
