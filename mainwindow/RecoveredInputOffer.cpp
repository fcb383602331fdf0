/*
 * Walks through the entries of the recovery file and asks about each one in a message dialog.
 * Copying or discarding removes the entry at once, while opening passes it to a window and leaves
 * it in the file. The same wording of form, task and time serves the clipboard and that window's
 * heading.
 */
#include "mainwindow/RecoveredInputOffer.h"

#include "app/store/DatabaseMethods.h"
#include "framework/UiServices.h"
#include "framework/database/Database.h"
#include "mainwindow/RecoveredInputWindow.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>

namespace RecoveredInputOffer {
namespace {

QString when(const QDateTime& time) {
    return QLocale().toString(time, QLocale::LongFormat);
}

// The two-value arg() fills both places in one pass, so a form name that contains "%2" is not
// replaced by the task.
QString formAndTask(const InputRecovery::RecoveredInput& input) {
    return input.task.isEmpty() ? QStringLiteral("\"%1\"").arg(input.form)
                                : QStringLiteral("\"%1\" for the task \"%2\"").arg(input.form, input.task);
}

} // namespace

fw::MessageDialogSpec Question(const InputRecovery::RecoveredInput& input) {
    fw::MessageDialogSpec desc;
    desc.icon = fw::MessageDialogSpec::Icon::Caution;
    desc.title = QStringLiteral("Recovered Input");
    desc.message = QStringLiteral("What was typed into %1 on %2 could not be stored in the database then, and was "
                                  "kept beside it.")
                       .arg(formAndTask(input), when(input.time));
    desc.explanation = QStringLiteral("Select 'Open It' to see it in a window of its own, 'Discard' to let it go, or "
                                      "'Copy' to put it on the clipboard.");
    desc.actionCaption = QStringLiteral("Open It");
    desc.alternateCaption = QStringLiteral("Discard");
    // Escape leaves nothing lost: the text goes to the clipboard.
    desc.cancelCaption = QStringLiteral("Copy");
    return desc;
}

// An input without a task gets only form and time, as in "Form (time)", then a blank line and the
// text.
QString ClipboardText(const InputRecovery::RecoveredInput& input) {
    QString heading = input.form;
    if (!input.task.isEmpty())
        heading += QStringLiteral(" — ") + input.task;
    return heading + QStringLiteral(" (") + when(input.time) + QStringLiteral(")\n\n") + input.text;
}

// Needs the database to be open already, because the recovery file is found through it.
void Offer() {
    const fw::Database* db = DatabaseMethods::DB.get();
    if (!db)
        return;
    for (const InputRecoveryFile::Entry& e : InputRecoveryFile::Read(*db)) {
        switch (fw::Ui().MessageDialog(Question(e.input))) {
        case fw::MessageDialogSpec::Button::Action:
            // Kept in the file until the window copies or discards it.
            RecoveredInputWindow::Open(e);
            // Open returns once the window is shown, so the next question can appear while that
            // window is still open.
            break;
        case fw::MessageDialogSpec::Button::Alternate:
            InputRecoveryFile::Remove(*db, e.id);
            break;
        case fw::MessageDialogSpec::Button::Cancel:
            // The clipboard is filled before the entry is removed, so the text is never missing
            // from both.
            QGuiApplication::clipboard()->setText(ClipboardText(e.input));
            InputRecoveryFile::Remove(*db, e.id);
            break;
        }
    }
}

} // namespace RecoveredInputOffer
