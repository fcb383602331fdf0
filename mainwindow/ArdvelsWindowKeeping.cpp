// What keeps typed work from being lost when nobody saves it: the store after a pause in typing, the
// store at the session's end, the task another program deleted, and the editors of no task.
#include "app/store/ArdvelRows.h"
#include "app/store/DatabaseMethods.h"
#include "framework/SessionEnd.h"
#include "framework/UiServices.h"
#include "framework/controls/TreeView.h"
#include "framework/database/Database.h"
#include "mainwindow/ArdvelsWindow.h"
#include "mainwindow/WorkPaperAutosave.h"
#include "mainwindow/WorkPaperEditor.h"
#include "mainwindow/WorkPaperSaveFailure.h"
#include "mainwindow/tasks/TaskEditing.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <cstdio>

void ArdvelsWindow::keepTypedWork() {
    m_autosave = std::make_unique<WorkPaperAutosave>([this] { autosaveShownWorkPaper(); });
    for (int i = 0; i < WorkPaperEditors::Count(); ++i)
        connect(Editor(i), &WorkPaperEditor::UserChange, m_autosave.get(), &WorkPaperAutosave::Typed);
    SessionEnd::AddStore(this, [this] { storeAtSessionEnd(); });
}

bool ArdvelsWindow::AutosavePending() const {
    return m_autosave && m_autosave->Pending();
}

void ArdvelsWindow::autosaveShownWorkPaper() {
    // A selection, a close or a question under way stores (or asks) itself.
    if (!TextHasChanged || m_selecting || IsClosing() || SessionEnd::Ending())
        return;
    // A long command lets timers run while it works (an encryption, a merge), and another write may
    // be open: the store waits for the next pause after it.
    const fw::Database* db = DatabaseMethods::DB.get();
    if (QApplication::activeModalWidget() || QGuiApplication::overrideCursor() || (db && db->InTransaction())) {
        m_autosave->Typed();
        return;
    }
    // No question and no busy cursor: the person is typing. Another program's change or deletion
    // is asked about at the next selection or the close.
    const StoreResult stored = storeShownWorkPaper(false, false);
    if (stored.ok()) {
        m_toldAutosaveFailure = false;
    } else if (stored.status == StoreResult::Status::Failed && !m_toldAutosaveFailure) {
        m_toldAutosaveFailure = true;
        fw::Ui().MsgBox(WorkPaperSaveFailure::AutosaveMsg(shownTaskCaption(), WorkPaperSaveFailure::OpenDatabaseFile(),
                                                          stored.message));
    }
}

void ArdvelsWindow::storeAtSessionEnd() {
    if (m_autosave)
        m_autosave->Cancel();
    if (!priorNodeAV)
        return;
    DatabaseMethods::av = priorNodeAV;
    const bool changed = m_editors.StoreInto(*priorNodeAV);
    const fw::Database* db = DatabaseMethods::DB.get();
    if (!TextHasChanged || !changed || (db && !db->WriteRefusal().isEmpty()))
        return;
    StoreResult saved = DatabaseMethods::saveAV(*priorNodeAV);
    if (saved.status == StoreResult::Status::Changed) {
        // Nobody is there to choose between the versions: the stored one stays, and what was typed
        // here is stored beside it as a task of its own.
        saved = TaskEditing::PasteTask(*priorNodeAV, TaskPlace::TopLevel(TaskTreeView()->RootCount()), projID).result;
    } else if (saved.status == StoreResult::Status::NotFound) {
        saved = storeDeletedTaskAgain();
    }
    if (saved.ok())
        TextHasChanged = false;
    else
        std::fprintf(stderr, "Ardvels: the work paper \"%s\" was not stored at the session's end: %s\n",
                     qPrintable(shownTaskCaption()), qPrintable(saved.message));
}

StoreResult ArdvelsWindow::keepTypedOnDeletedTask() {
    switch (fw::Ui().MessageDialog(
        WorkPaperSaveFailure::DeletedQuestion(shownTaskCaption(), WorkPaperSaveFailure::OpenDatabaseFile()))) {
    case fw::MessageDialogSpec::Button::Action: {
        const StoreResult again = storeDeletedTaskAgain();
        if (again.ok())
            TextHasChanged = false;
        return again;
    }
    case fw::MessageDialogSpec::Button::Alternate:
        QGuiApplication::clipboard()->setText(shownTaskCaption() + QStringLiteral("\n\n") + m_editors.PlainTexts());
        TextHasChanged = false;
        // Not stored anywhere: the caller lets the task go, but gives none of its texts back to a row.
        return StoreResult::NotFound(QString());
    case fw::MessageDialogSpec::Button::Cancel:
        break;
    }
    return StoreResult::Changed(QString());
}

StoreResult ArdvelsWindow::storeDeletedTaskAgain() {
    // Under its own ID, so its place in the tree here and what still names it find it again.
    if (const StoreResult made = DatabaseMethods::createAV(*priorNodeAV); !made.ok())
        return made;
    // The texts stay with the paper: the row they were read from is gone.
    m_shownTextsRow.reset();
    // The row just made holds what was shown; writing it once more takes its stamps for the next save.
    return DatabaseMethods::saveAV(*priorNodeAV, SaveCheck::Overwrite);
}

void ArdvelsWindow::ShowNoTask(const ArdvelPtr& deleted) {
    if (priorNodeAV && priorNodeAV != deleted) {
        const StoreResult stored = storeShownWorkPaper();
        if (stored.status == StoreResult::Status::Changed)
            return;
        if (stored.status == StoreResult::Status::Failed) {
            fw::Ui().MsgBox(WorkPaperSaveFailure::SelectionMsg(
                shownTaskCaption(), WorkPaperSaveFailure::OpenDatabaseFile(), stored.message));
            return;
        }
        releaseLeftTexts(stored, nullptr);
    }
    if (m_autosave)
        m_autosave->Cancel();
    m_editors.Clear();
    m_editors.SetReadOnly(true);
    priorNodeAV.reset();
    currentNode = nullptr;
    DatabaseMethods::av.reset();
    TextHasChanged = false;
    m_shownTextsRow.reset();
    m_toldAutosaveFailure = false;
    showSignOff(QString());
    listNotes();
    listAttachments();
    listFindings();
}
