#pragma once
#include <QByteArray>
#include <QString>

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

    // The copy of the task's attachment, to be opened. Each task's file keeps its own copy for the
    // life of the folder, named as stored unless another task's copy has that name. A copy the
    // person has changed since it was written is returned as it is, never overwritten, and *edited
    // says that it differs from the stored bytes; an unchanged one is written again when the stored
    // bytes differ. Returns the copy's path, or empty with *error set.
    static QString Write(const QString& databaseFile, const QString& avTaskID, const QString& storedName,
                         const QByteArray& bytes, QString* error, bool* edited = nullptr);

    // Removes every database's folder with every copy in it.
    static void RemoveAll();
};
