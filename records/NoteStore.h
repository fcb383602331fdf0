#pragma once
#include "app/store/StoreResult.h"
#include "framework/database/RowStamp.h"

#include <QList>
#include <QString>
#include <optional>

namespace fw {
class Database;
}

// The rows of Note as the note form and the note list read and write them. A note has no key of
// its own on screen: it is found again by the texts its list row and its form show.
class NoteStore {
public:
    struct Note {
        QString avTaskID, projectID, noteCreator, avName, noteDate, note;
        bool clearNote = false, reviewNote = false;
        fw::RowStamp stamp = {}; // the stored row as read; empty for a note not read from the database
    };

    // The texts a note is found by. The task ID goes with them, so two tasks whose names and note
    // times agree never reach each other's notes.
    struct Key {
        QString noteDate, avName, noteCreator, projectID, avTaskID;
    };

    // The creator every note of the form carries.
    static QString UnassignedCreator() { return QStringLiteral("User Not Assigned"); }

    // A new row; the two flags are stored as the texts "TRUE" and "FALSE".
    static StoreResult Insert(fw::Database& db, const Note& note);

    // The first note with that key; nothing when none matches or the select fails.
    static std::optional<Note> Find(fw::Database& db, const Key& key);

    // Rewrites the first note with that key, the flags as Booleans, only while it is as note.stamp
    // read it (see records::RewriteReadRow); with Overwrite whatever it holds, or as a new row when
    // it is gone.
    static StoreResult Update(fw::Database& db, const Key& key, const Note& note,
                              SaveCheck check = SaveCheck::StoredUnchanged);

    // The note as the person knows it: its task (its caption when given, else its stored name) and
    // its date.
    static QString Described(const Note& note, const QString& taskCaption = {});

    // Deletes the first note with that key and commits. NotFound when there is none.
    static StoreResult Remove(fw::Database& db, const Key& key);
    // The same only while the note is as shown read it (records::DeleteShownRow), unless check is Overwrite.
    static StoreResult Remove(fw::Database& db, const Key& key, const fw::RowStamp& shown, SaveCheck check);

    // Every note of the project in the database's order, noteDate as stored.
    static QList<Note> ProjectNotes(fw::Database& db, const QString& projectID);

    // Said when a note's save failed: the file, why, and that the form keeps the text.
    static QString NotSavedMsg(const QString& databaseFile, const QString& why);

    // How the note list shows a stored noteDate: as SQL date-time text, or as stored when it is no
    // date at all.
    static QString ListedDate(const QString& storedDate);
};
