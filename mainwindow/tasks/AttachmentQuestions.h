#pragma once
#include "framework/UiServices.h"

#include <QString>

// What is asked before a task's stored file is replaced or deleted, and what is said about the
// plain copies of attachments that stay behind. The stored file is often the only one left, so
// nothing of it goes without the person's word.
namespace AttachmentQuestions {

// A file is added under a name the task holds: Keep Both (the action) stores it as keepBothName,
// Replace (the alternate) takes the stored file's place, Cancel stores nothing. storedSize: the
// stored file's bytes; task: the task as the tree shows it, or empty.
fw::MessageDialogSpec SameName(const QString& filePath, qint64 storedSize, const QString& keepBothName,
                               const QString& task);

// Delete (the action) removes the stored file; Cancel, the default, keeps it.
fw::MessageDialogSpec Delete(const QString& name, qint64 storedSize, const QString& task);

// Before the database is enciphered: every plain copy of its attachments goes first. When copies
// hold edits, the person is asked whether to keep them, delete them too, or encrypt nothing for
// now. False: nothing is to be encrypted.
bool RemoveCopiesBeforeEncrypt(const QString& databaseFile);

// At start: copies nobody edited go; those holding edits are named, once.
void TidyCopiesAtStart();
// At quit: the copies this run wrote that nobody edited go. Says nothing, as the program may be
// ending with the session; the next start names what stayed.
void TidyCopiesAtQuit();

} // namespace AttachmentQuestions
