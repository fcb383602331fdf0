/*
 * Reads and writes the Note table for the note form and the note list. Each read selects kColumns
 * and goes through rowOf, which also takes the row's stamp; Update and the checked Remove hand
 * such a stamp to the records helpers so a row changed in between is noticed. Finding, rewriting
 * and deleting a single note share one select by key. Insert and Update pass their result through
 * toldWhere, which supplies the wording for a failed save.
 */
#include "records/NoteStore.h"

#include "framework/Text.h"
#include "framework/database/Database.h"
#include "records/RecordWrites.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The order is a contract: rowOf and Update address these columns by position, from 1 for avTaskID
// to 8 for reviewNote. A column added or moved here has to be matched in both.
const QString kColumns =
    QStringLiteral("avTaskID, projectID, noteCreator, avName, noteDate, note, clearNote, reviewNote");

// The current row, its columns selected in the order of kColumns. "TRUE" and a stored true both
// read as checked; "FALSE", false and NULL as unchecked.
NoteStore::Note rowOf(fw::RecordSet& rs) {
    // Positions count from 1. The list below fills Note in its member order, which for the first
    // eight is also the order of kColumns, so text(5) is noteDate.
    auto text = [&rs](int position) { return rs.IdxField(position).StringValue(); };
    return {text(1),
            text(2),
            text(3),
            text(4),
            text(5),
            text(6),
            rs.IdxField(7).BooleanValue(),
            rs.IdxField(8).BooleanValue(),
            fw::StampOf(rs)};
}

std::unique_ptr<fw::RecordSet> select(fw::Database& db, const NoteStore::Key& key) {
    // The values are bound in the order of the question marks, which differs from kColumns. There
    // is no ORDER BY, so among notes with equal keys the database decides which comes first.
    return db.SQLSelect(QStringLiteral("SELECT %1 FROM Note WHERE noteDate = ? AND avName = ? AND noteCreator = ? "
                                       "AND projectID = ? AND avTaskID = ?")
                            .arg(kColumns),
                        {key.noteDate, key.avName, key.noteCreator, key.projectID, key.avTaskID});
}

StoreResult toldWhere(fw::Database& db, StoreResult r) {
    return records::ToldWhere(db, std::move(r), &NoteStore::NotSavedMsg);
}

} // namespace

QString NoteStore::NotSavedMsg(const QString& databaseFile, const QString& why) {
    // The sentence adds its own full stop after the reason, so one at the end is dropped: "disk
    // full." goes in as "disk full".
    const QString clause = why.endsWith(QLatin1Char('.')) ? why.chopped(1) : why;
    return QStringLiteral("The note could not be saved in the database \"%1\": %2. Nothing of it was saved; the "
                          "note stays open with your text, to save again or copy.")
        .arg(QDir::toNativeSeparators(QFileInfo(databaseFile).absoluteFilePath()), clause);
}

// Columns are set by name, so their order here is free. The stamp is not written, as it describes
// a row already read.
StoreResult NoteStore::Insert(fw::Database& db, const Note& n) {
    fw::DatabaseRecord row;
    row.Column(QStringLiteral("avTaskID"), n.avTaskID);
    row.Column(QStringLiteral("projectID"), n.projectID);
    row.Column(QStringLiteral("noteCreator"), n.noteCreator);
    row.Column(QStringLiteral("avName"), n.avName);
    row.Column(QStringLiteral("noteDate"), n.noteDate);
    row.Column(QStringLiteral("note"), n.note);
    row.Column(QStringLiteral("clearNote"), n.clearNote ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
    row.Column(QStringLiteral("reviewNote"), n.reviewNote ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
    return toldWhere(db, records::CommitTaskRowInsert(db, QStringLiteral("Note"), row, n.avTaskID, n.projectID));
}

std::optional<NoteStore::Note> NoteStore::Find(fw::Database& db, const Key& key) {
    // The returned note carries the stamp of this read, which is what Update later compares
    // against.
    return records::FirstRow(select(db, key), rowOf);
}

QString NoteStore::Described(const Note& n, const QString& taskCaption) {
    return QStringLiteral("note of the task \"%1\" of %2")
        .arg(taskCaption.isEmpty() ? n.avName : taskCaption, n.noteDate);
}

// The key says which row to rewrite and n what to put in it, so the texts that form the key may
// themselves change.
StoreResult NoteStore::Update(fw::Database& db, const Key& key, const Note& n, SaveCheck check) {
    records::ReadRowSave save;
    // The lambdas hold references to the arguments, so save must not be kept beyond this call.
    save.select = [&db, &key] { return select(db, key); };
    save.loaded = n.stamp;
    save.write = [&n](fw::RecordSet& rs) {
        const QStringList texts{n.avTaskID, n.projectID, n.noteCreator, n.avName, n.noteDate, n.note};
        // Index 0 goes to field 1, avTaskID, and index 5 to field 6, note. The first field that
        // refuses its value ends the write with false.
        for (int i = 0; i < texts.size(); ++i)
            if (!rs.IdxField(i + 1).SetStringValue(texts[i]))
                return false;
        return rs.IdxField(7).SetBooleanValue(n.clearNote) && rs.IdxField(8).SetBooleanValue(n.reviewNote);
    };
    save.insertAgain = [&db, &n] { return Insert(db, n); };
    save.described = Described(n);
    return toldWhere(db, records::RewriteReadRow(db, save, check));
}

StoreResult NoteStore::Remove(fw::Database& db, const Key& key) {
    // Takes no stamp, so the row goes whatever it holds by now.
    return records::DeleteFirstRow(db, select(db, key));
}

StoreResult NoteStore::Remove(fw::Database& db, const Key& key, const fw::RowStamp& shown, SaveCheck check) {
    records::ShownRowDelete del;
    del.select = [&] { return select(db, key); };
    del.shown = shown;
    // The key has no caption for the task, so the description falls back to the stored name.
    Note shownNote;
    shownNote.avName = key.avName;
    shownNote.noteDate = key.noteDate;
    del.described = Described(shownNote);
    // Returned without toldWhere, whose message speaks of a save and of a note still open in the
    // form.
    return records::DeleteShownRow(db, del, check);
}

QList<NoteStore::Note> NoteStore::ProjectNotes(fw::Database& db, const QString& projectID) {
    // Filters by project alone, so notes whose task no longer exists are returned too.
    return records::AllRows(
        db.SQLSelect(QStringLiteral("SELECT %1 FROM Note WHERE projectID = ?").arg(kColumns), {projectID}), rowOf);
}

QString NoteStore::ListedDate(const QString& storedDate) {
    const QDateTime at = fw::DateTimeFromSQL(storedDate);
    return at.isValid() ? fw::SQLDateTime(at) : storedDate;
}
