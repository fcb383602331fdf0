/*
 * Builds the texts and dialog specs for a work paper that could not be written. Most of them open
 * with the one sentence notSaved makes and then add what becomes of the typed text in that
 * situation. The question builders return a filled spec without showing it, so acting on the
 * chosen button is left to whoever shows it. Nothing here keeps state: OpenDatabaseFile reads the
 * database globals, and ShowOnFailure is the one function that opens a box itself.
 */
#include "mainwindow/WorkPaperSaveFailure.h"

#include "app/store/DatabaseMethods.h"
#include "framework/database/Database.h"
#include "mainwindow/tasks/StoredRowQuestion.h"

#include <QDir>

namespace WorkPaperSaveFailure {
namespace {

// Both names go in through a single arg call, so a task titled "Plan %2" is shown as typed instead
// of having the path put into it. An empty engineError drops the colon and leaves just the
// sentence.
QString notSaved(const QString& task, const QString& file, const QString& engineError) {
    QString text = QStringLiteral("The work paper \"%1\" could not be saved in the database \"%2\"")
                       .arg(task, QDir::toNativeSeparators(file));
    if (!engineError.isEmpty())
        text += QStringLiteral(": ") + engineError;
    // Callers append a new paragraph, so the sentence has to be closed here. An engine text "disk
    // full." keeps its own full stop, while "disk full" gets one.
    return text.endsWith(QLatin1Char('.')) ? text : text + QLatin1Char('.');
}

} // namespace

QString OpenDatabaseFile() {
    // DB can be null, so it is tested before it is asked for its file; DBName then stands in for
    // it.
    return DatabaseMethods::DB ? DatabaseMethods::DB->DatabaseFile() : DatabaseMethods::DBName;
}

void ShowOnFailure(const StoreResult& r) {
    // Other statuses pass silently, and a failure without a message does too, so an empty box
    // never opens.
    if ((r.status == StoreResult::Status::Failed || r.status == StoreResult::Status::Changed) && !r.message.isEmpty())
        fw::Ui().MsgBox(r.message);
}

QString SelectionMsg(const QString& task, const QString& file, const QString& engineError) {
    return notSaved(task, file, engineError) +
           QStringLiteral("\n\nThe task stays open with your changes. Select another task to try again.");
}

QString BeforeReadingMsg(const QString& task, const QString& file, const QString& engineError) {
    return notSaved(task, file, engineError) +
           QStringLiteral("\n\nWhat opens now does not hold your latest changes; they stay in the editors, and the "
                          "next selection tries again.");
}

fw::MessageDialogSpec CloseQuestion(const QString& task, const QString& file, const QString& engineError) {
    fw::MessageDialogSpec desc;
    desc.icon = fw::MessageDialogSpec::Icon::Caution;
    desc.title = QStringLiteral("Work Paper Not Saved");
    desc.message = notSaved(task, file, engineError);
    // The explanation quotes the button captions set below; a caption changed there must be
    // changed here too, or the text names a button that does not exist.
    desc.explanation = QStringLiteral("Select 'Try Again' to save it now, 'Discard Changes' to close without your "
                                      "changes, or 'Cancel' to keep the window open.");
    desc.actionCaption = QStringLiteral("Try Again");
    desc.cancelCaption = QStringLiteral("Cancel");
    desc.alternateCaption = QStringLiteral("Discard Changes");
    return desc;
}

// Wording and buttons come from StoredRowQuestion. The row is passed twice: once with its title,
// to name this one, and once as the bare kind.
fw::MessageDialogSpec ChangedQuestion(const QString& task, const QString& file) {
    return StoredRowQuestion::Question(QStringLiteral("Work Paper Changed Elsewhere"),
                                       QStringLiteral("work paper \"%1\"").arg(task), QStringLiteral("work paper"),
                                       file);
}

// This does not build on notSaved, because the cause is known: the row is gone, and there is no
// engine error to quote.
fw::MessageDialogSpec DeletedQuestion(const QString& task, const QString& file) {
    fw::MessageDialogSpec desc;
    desc.icon = fw::MessageDialogSpec::Icon::Caution;
    desc.title = QStringLiteral("Task Deleted Elsewhere");
    desc.message = QStringLiteral("The task \"%1\" was deleted from the database \"%2\" by another program since it "
                                  "was shown here, so what was typed into its work paper could not be saved.")
                       .arg(task, QDir::toNativeSeparators(file));
    desc.explanation = QStringLiteral("Select 'Store Again' to store the task again with what is shown here, 'Copy to "
                                      "Clipboard' to put its texts on the clipboard and let the task go, or 'Cancel' "
                                      "to leave them unsaved in the editors for now.");
    desc.actionCaption = QStringLiteral("Store Again");
    desc.cancelCaption = QStringLiteral("Cancel");
    desc.alternateCaption = QStringLiteral("Copy to Clipboard");
    return desc;
}

// The first sentence is the same in both cases; writesRefused chooses only the promise after it.
// These promises are kept by other code, so a change to when a work paper is saved or kept for
// recovery needs a matching change here.
QString AutosaveMsg(const QString& task, const QString& file, const QString& engineError, bool writesRefused) {
    if (writesRefused)
        return notSaved(task, file, engineError) +
               QStringLiteral("\n\nWhat you typed stays in the editors. Nothing more can be saved into this database "
                              "from here: at the close it is kept in a recovery file beside the database, and the "
                              "next start of Ardvels offers it.");
    return notSaved(task, file, engineError) +
           QStringLiteral("\n\nWhat you typed stays in the editors. It is saved at the next pause in typing, the "
                          "next selection or the close.");
}

// refusal is set in after "now. " as it stands, with no full stop added as notSaved would do, so
// it has to be a whole sentence with its own punctuation.
fw::MessageDialogSpec KeepQuestion(const QString& task, const QString& file, const QString& refusal) {
    fw::MessageDialogSpec desc;
    desc.icon = fw::MessageDialogSpec::Icon::Caution;
    desc.title = QStringLiteral("Work Paper Not Saved");
    desc.message = QStringLiteral("What you typed into the work paper \"%1\" cannot be stored in the database \"%2\" "
                                  "now. %3")
                       .arg(task, QDir::toNativeSeparators(file), refusal);
    desc.explanation = QStringLiteral("Select 'Keep for Next Start' to keep it in a recovery file beside the database, "
                                      "offered when Ardvels starts again; 'Discard Changes' to let it go; or 'Cancel' "
                                      "to stay with it.");
    desc.actionCaption = QStringLiteral("Keep for Next Start");
    desc.cancelCaption = QStringLiteral("Cancel");
    desc.alternateCaption = QStringLiteral("Discard Changes");
    return desc;
}

QString WorkPaperForm() {
    return QStringLiteral("Work Paper");
}

} // namespace WorkPaperSaveFailure
