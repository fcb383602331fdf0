#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

// Copies of attachments, opened with the system's application. They hold a task's files in plain
// form, so they live in a folder of this program that only its user can enter and are never
// executable. Each database has its own folder under the application's folder, which lasts across
// restarts with a record of what was written there: a copy the person edited is found again after a
// restart, and never overwritten.
class AttachmentCopies {
public:
    // The database's private folder, made on first use; empty when it cannot be made.
    static QString Folder(const QString& databaseFile);

    // The file name a stored attachment name gets there: its last path part only, so a stored name
    // can never reach outside the folder.
    static QString SafeFileName(const QString& storedName);

    // The first of "name (2).ext", "name (3).ext"… that is not taken. The number goes before the last
    // ending, so the file still opens with the same program.
    static QString FreeName(const QString& name, const std::function<bool(const QString&)>& taken);

    // The copy of the task's attachment, to be opened. Each task's file keeps its own copy for the
    // life of the folder, named as stored unless another task's copy has that name. A copy the
    // person has changed since it was written is returned as it is, never overwritten, and *edited
    // says that it differs from the stored bytes; an unchanged one is written again when the stored
    // bytes differ. Returns the copy's path, or empty with *error set.
    static QString Write(const QString& databaseFile, const QString& avTaskID, const QString& storedName,
                         const QByteArray& bytes, QString* error, bool* edited = nullptr);

    // Removes every database's folder with every copy in it.
    static void RemoveAll();
    // Removes the database's folder with every copy in it, edited or not.
    static void RemoveAllOf(const QString& databaseFile);

    // What a tidy-up left: the copies that hold edits, and files there that are no copy of ours
    // (a "save as" into the folder); untold, those of them no earlier tidy-up named, which count as
    // named from now on (except at quit, which names nothing).
    struct Kept {
        QStringList paths;
        QStringList untold;
    };
    // Removes the copies nobody changed since they were written, and a folder left empty.
    // Of the database's folder (before it is encrypted):
    static Kept RemoveUneditedOf(const QString& databaseFile);
    // Of the folders this run wrote copies into (at quit):
    static Kept RemoveUneditedOfThisRun();
    // Of every folder no other running program writes copies into (at start):
    static Kept RemoveUneditedNotInUse();

    // Names kept copies and what to do with them.
    static QString KeptMsg(const QStringList& paths);
    // The record of a copy that was just stored as an attachment holds what is stored now, so the
    // copy no longer counts as edited.
    static void NoteStored(const QString& filePath, const QByteArray& bytes);
};
