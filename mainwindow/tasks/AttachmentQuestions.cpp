/*
 * Words the questions about a task's attachments and settles what happens to the plain copies
 * opened from them. SameName and Delete only fill in a spec for the caller to show. The functions
 * for encryption, start and quit act themselves: they let AttachmentCopies remove the untouched
 * copies first, and the first two then tell the person about files that were kept.
 */
#include "mainwindow/tasks/AttachmentQuestions.h"

#include "mainwindow/tasks/AttachmentCopies.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace AttachmentQuestions {

namespace {

// The traditional format counts in steps of 1024 with one decimal, so 1536 bytes reads as 1.5 kB
// in an English locale.
QString sizeOf(qint64 bytes) {
    return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

// Both forms begin in lower case to fit inside a sentence; sentenceStart raises the first letter
// where one opens it.
QString ofTask(const QString& task) {
    return task.isEmpty() ? QStringLiteral("this task") : QStringLiteral("the task \"%1\"").arg(task);
}

// The text must not be empty, as its first character is read unchecked; ofTask always returns some
// words.
QString sentenceStart(QString text) {
    text[0] = text.at(0).toUpper();
    return text;
}

} // namespace

// The chosen file's size and date are read from disk as the question is built. keepBothName is
// only displayed here, so it must be the name the caller will really store under.
fw::MessageDialogSpec SameName(const QString& filePath, qint64 storedSize, const QString& keepBothName,
                               const QString& task) {
    const QFileInfo file(filePath);
    fw::MessageDialogSpec desc;
    desc.icon = fw::MessageDialogSpec::Icon::Caution;
    desc.title = QStringLiteral("Attachment Already Stored");
    // The table keeps no date of a stored file; its size is what tells the two apart.
    desc.message = QStringLiteral("%1 already holds an attachment named \"%2\" (%3, stored in the database). The "
                                  "chosen file \"%4\" is %5, last changed %6.")
                       .arg(sentenceStart(ofTask(task)), file.fileName(), sizeOf(storedSize),
                            QDir::toNativeSeparators(file.absoluteFilePath()), sizeOf(file.size()),
                            QLocale().toString(file.lastModified(), QLocale::ShortFormat));
    desc.explanation = QStringLiteral("Select 'Keep Both' to store the chosen file beside it as \"%1\", 'Replace' to "
                                      "put the chosen file in place of the stored one, which cannot be undone, or "
                                      "'Cancel' to attach nothing.")
                           .arg(keepBothName);
    desc.actionCaption = QStringLiteral("Keep Both");
    desc.alternateCaption = QStringLiteral("Replace");
    desc.cancelCaption = QStringLiteral("Cancel");
    return desc;
}

// A negative storedSize means the size is not known and leaves it out of the message; 0 is still
// shown as a size.
fw::MessageDialogSpec Delete(const QString& name, qint64 storedSize, const QString& task) {
    fw::MessageDialogSpec desc;
    desc.icon = fw::MessageDialogSpec::Icon::Caution;
    desc.title = QStringLiteral("Delete Attachment");
    desc.message =
        storedSize < 0
            ? QStringLiteral("Delete the attachment \"%1\" of %2?").arg(name, ofTask(task))
            : QStringLiteral("Delete the attachment \"%1\" (%2) of %3?").arg(name, sizeOf(storedSize), ofTask(task));
    desc.explanation = QStringLiteral("The stored file is removed from the database, and this cannot be undone. A "
                                      "file on your computer that was attached is not touched.");
    desc.actionCaption = QStringLiteral("Delete");
    desc.cancelCaption = QStringLiteral("Cancel");
    // The deletion cannot be undone, so the default button is the one that changes nothing.
    desc.cancelIsDefault = true;
    return desc;
}

// Returns true when encrypting may go ahead. Untouched copies are already gone by the time the
// question appears, even if the person then cancels. It lists all kept files, including those
// named at an earlier start, because each would stay readable beside the encrypted database.
bool RemoveCopiesBeforeEncrypt(const QString& databaseFile) {
    const AttachmentCopies::Kept kept = AttachmentCopies::RemoveUneditedOf(databaseFile);
    if (kept.paths.isEmpty())
        return true;
    fw::MessageDialogSpec desc;
    desc.icon = fw::MessageDialogSpec::Icon::Caution;
    desc.title = QStringLiteral("Edited Copies of Attachments");
    desc.message = AttachmentCopies::KeptMsg(kept.paths);
    desc.explanation = QStringLiteral("Encrypting the database does not protect these copies. Select 'Cancel' to "
                                      "encrypt nothing for now and store the edits first, 'Keep Copies' to encrypt "
                                      "and leave the copies where they are, or 'Delete Copies' to delete them with "
                                      "their edits and encrypt.");
    desc.actionCaption = QStringLiteral("Keep Copies");
    desc.alternateCaption = QStringLiteral("Delete Copies");
    desc.cancelCaption = QStringLiteral("Cancel");
    desc.cancelIsDefault = true;
    switch (fw::Ui().MessageDialog(desc)) {
    case fw::MessageDialogSpec::Button::Action:
        return true;
    case fw::MessageDialogSpec::Button::Alternate:
        // This removes the database's whole folder, so files the person saved there go along with
        // the edited copies; the message has listed both.
        AttachmentCopies::RemoveAllOf(databaseFile);
        return true;
    case fw::MessageDialogSpec::Button::Cancel:
        break;
    }
    return false;
}

// Only files not named before are shown. The tidy-up records all kept files as told, so an edited
// copy left in place is announced at one start and not again at the next.
void TidyCopiesAtStart() {
    const AttachmentCopies::Kept kept = AttachmentCopies::RemoveUneditedNotInUse();
    if (!kept.untold.isEmpty())
        fw::Ui().MsgBox(AttachmentCopies::KeptMsg(kept.untold), QStringLiteral("Edited Copies of Attachments"));
}

// The result is dropped because nothing is shown at quit. This tidy-up does not mark the kept
// files as told, so the next start can still name them.
void TidyCopiesAtQuit() {
    AttachmentCopies::RemoveUneditedOfThisRun();
}

} // namespace AttachmentQuestions
