#include "records/NoteStore.h"

#include "framework/Text.h"
#include "framework/database/Database.h"

namespace {

const QString kColumns =
    QStringLiteral("avTaskID, projectID, noteCreator, avName, noteDate, note, clearNote, reviewNote");

StoreResult failed(fw::Database& db) {
    const QString message = db.ErrorMessage();
    db.Rollback();
    return StoreResult::Failed(message);
}

// The current row, its columns selected in the order of kColumns. "TRUE" and a stored true both
// read as checked; "FALSE", false and NULL as unchecked.
NoteStore::Note rowOf(fw::RecordSet& rs) {
    auto text = [&rs](int position) { return rs.IdxField(position).StringValue(); };
    return {text(1),
            text(2),
            text(3),
            text(4),
            text(5),
            text(6),
            rs.IdxField(7).BooleanValue(),
            rs.IdxField(8).BooleanValue()};
}

std::unique_ptr<fw::RecordSet> select(fw::Database& db, const NoteStore::Key& key) {
    return db.SQLSelect(QStringLiteral("SELECT %1 FROM Note WHERE noteDate = ? AND avName = ? AND noteCreator = ? "
                                       "AND projectID = ? AND avTaskID = ?")
                            .arg(kColumns),
                        {key.noteDate, key.avName, key.noteCreator, key.projectID, key.avTaskID});
}

} // namespace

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
    if (!db.InsertRecord(QStringLiteral("Note"), row) || !db.Commit())
        return failed(db);
    return StoreResult::Done();
}

std::optional<NoteStore::Note> NoteStore::Find(fw::Database& db, const Key& key) {
    auto rs = select(db, key);
    if (!rs || rs->RecordCount() == 0)
        return std::nullopt;
    rs->MoveFirst();
    Note n = rowOf(*rs);
    rs->Close();
    return n;
}

StoreResult NoteStore::Update(fw::Database& db, const Key& key, const Note& n) {
    auto rs = select(db, key);
    if (!rs)
        return StoreResult::Failed(db.ErrorMessage());
    if (rs->RecordCount() == 0)
        return StoreResult::NotFound(QString());
    rs->MoveFirst();
    if (!rs->Edit())
        return failed(db);
    const QStringList texts{n.avTaskID, n.projectID, n.noteCreator, n.avName, n.noteDate, n.note};
    for (int i = 0; i < texts.size(); ++i)
        if (!rs->IdxField(i + 1).SetStringValue(texts[i]))
            return failed(db);
    if (!rs->IdxField(7).SetBooleanValue(n.clearNote) || !rs->IdxField(8).SetBooleanValue(n.reviewNote))
        return failed(db);
    if (!rs->Update() || !db.Commit())
        return failed(db);
    rs->Close();
    return StoreResult::Done();
}

StoreResult NoteStore::Remove(fw::Database& db, const Key& key) {
    auto rs = select(db, key);
    if (!rs)
        return StoreResult::Failed(db.ErrorMessage());
    if (rs->RecordCount() == 0)
        return StoreResult::NotFound(QString());
    rs->MoveFirst();
    // Committed at once: left pending, the delete would be undone by the next rollback of any
    // other failed write.
    if (!rs->DeleteRecord() || !db.Commit())
        return failed(db);
    rs->Close();
    return StoreResult::Done();
}

QList<NoteStore::Note> NoteStore::ProjectNotes(fw::Database& db, const QString& projectID) {
    QList<Note> out;
    auto rs = db.SQLSelect(QStringLiteral("SELECT %1 FROM Note WHERE projectID = ?").arg(kColumns), {projectID});
    if (!rs)
        return out;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        out.append(rowOf(*rs));
    rs->Close();
    return out;
}

QString NoteStore::ListedDate(const QString& storedDate) {
    const QDateTime at = fw::DateTimeFromSQL(storedDate);
    return at.isValid() ? fw::SQLDateTime(at) : storedDate;
}
