// The main window's typed work that the database cannot take: kept in the recovery file beside it,
// on the person's say during the session and unasked at the session's end.
#include "app/store/DatabaseMethods.h"
#include "framework/Clock.h"
#include "framework/InputRecovery.h"
#include "framework/UiServices.h"
#include "framework/database/Database.h"
#include "mainwindow/ArdvelsWindow.h"
#include "mainwindow/RecoveredInputOffer.h"
#include "mainwindow/WorkPaperEditor.h"
#include "mainwindow/WorkPaperSaveFailure.h"

#include <QTimer>
#include <cstdio>

bool ArdvelsWindow::typedWhileWritesRefused() const {
    const fw::Database* db = DatabaseMethods::DB.get();
    if (!TextHasChanged || !priorNodeAV || !db || db->WriteRefusal().isEmpty())
        return false;
    // A file opened read-only leaves the editors read-only: no typing reached them.
    for (int i = 0; i < WorkPaperEditors::Count(); ++i)
        if (!Editor(i)->isReadOnly())
            return true;
    return false;
}

bool ArdvelsWindow::keepShownWorkPaper() {
    if (!priorNodeAV)
        return false;
    const InputRecovery::RecoveredInput input{WorkPaperSaveFailure::WorkPaperForm(), shownTaskCaption(), fw::Now(),
                                              m_editors.PlainTexts()};
    if (InputRecovery::Keep(input))
        return true;
    std::fprintf(stderr, "Ardvels: the work paper \"%s\" could not be kept in the recovery file.\n",
                 qPrintable(shownTaskCaption()));
    return false;
}

bool ArdvelsWindow::settleRefusedWorkPaper(const QString& refusal) {
    for (;;) {
        switch (fw::Ui().MessageDialog(WorkPaperSaveFailure::KeepQuestion(
            shownTaskCaption(), WorkPaperSaveFailure::OpenDatabaseFile(), refusal))) {
        case fw::MessageDialogSpec::Button::Action:
            if (!keepShownWorkPaper()) {
                fw::Ui().MsgBox(QStringLiteral("What you typed into the work paper \"%1\" could not be kept in a "
                                               "recovery file beside the database either. It stays in the editors.")
                                    .arg(shownTaskCaption()));
                return false;
            }
            break;
        case fw::MessageDialogSpec::Button::Alternate:
            break;
        case fw::MessageDialogSpec::Button::Cancel:
            return false;
        }
        // The editors' texts go with the task left: none of them reach its row.
        TextHasChanged = false;
        return true;
    }
}

void ArdvelsWindow::Activate() {
    // Once the window stands in front: what the last session could not store is offered over it, not
    // over the chooser it was opened from.
    if (!m_offerRecovered)
        return;
    m_offerRecovered = false;
    QTimer::singleShot(0, this, [] { RecoveredInputOffer::Offer(); });
}
