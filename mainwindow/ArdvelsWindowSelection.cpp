// The main window's task selection and the saving of its work papers: what a person typed is written
// before another task, a report or the close takes the editors, and kept when it cannot be.
#include "app/security/Security.h"
#include "app/store/ArdvelRows.h"
#include "app/store/DatabaseMethods.h"
#include "framework/ApplicationQuit.h"
#include "framework/BusyScope.h"
#include "framework/Clock.h"
#include "framework/FileNames.h"
#include "framework/Text.h"
#include "framework/UiServices.h"
#include "framework/controls/TreeView.h"
#include "framework/database/Database.h"
#include "mainwindow/ArdvelsWindow.h"
#include "mainwindow/SignOffButton.h"
#include "mainwindow/TaskNumbering.h"
#include "mainwindow/TaskSignOff.h"
#include "mainwindow/WorkPaperEditor.h"
#include "mainwindow/WorkPaperSaveFailure.h"
#include "mainwindow/WorkingDatabase.h"
#include "mainwindow/tasks/StoredRowQuestion.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>

// ---- selecting a task ----

bool ArdvelsWindow::eventFilter(QObject* watched, QEvent* e) {
    if (watched == TaskTreeView()->viewport() && e->type() == QEvent::MouseButtonPress)
        m_mousePressOnTree = true;
    return fw::Window::eventFilter(watched, e);
}

void ArdvelsWindow::followKeyboardSelection() {
    // A click reports itself through NodeMouseDown; a selection moved with the keyboard must load
    // its task as well, or the editors would go on showing another one.
    if (m_mousePressOnTree || m_selecting)
        return;
    fw::TreeViewNode* node = TaskTreeView()->SelectedNode();
    if (node && ArdvelOf(node) != priorNodeAV)
        TaskTreeView_NodeMouseDown(node, 0, 0);
}

bool ArdvelsWindow::quitOverReplacedFile() {
    fw::Database* db = DatabaseMethods::DB.get();
    if (m_toldReplaced || !db || !db->FileMoved())
        return false;
    m_toldReplaced = true;
    const QString file = QDir::toNativeSeparators(QFileInfo(db->DatabaseFile()).absoluteFilePath());
    // The old file is deleted under its name; what is written into it would be lost with it.
    db->RefuseWrites(QStringLiteral("Nothing can be saved into %1: another program replaced the file since it was "
                                    "opened here. Quit, and start Ardvels again to open the file now in its place.")
                         .arg(file));
    setWindowTitle(TitleFor(projID));
    fw::MessageDialogSpec desc;
    desc.icon = fw::MessageDialogSpec::Icon::Caution;
    desc.title = QStringLiteral("Database Replaced");
    desc.message = QStringLiteral("The database file %1 was replaced by another program (another copy of Ardvels "
                                  "encrypting or decrypting it, say) since it was opened here. This window shows the "
                                  "file as it was then, and nothing more can be saved into it.")
                       .arg(file);
    desc.explanation = QStringLiteral("Select 'Quit' and start Ardvels again to open the file now in its place, or "
                                      "'Keep Reading' to go on looking at what is shown.");
    desc.actionCaption = QStringLiteral("Quit");
    desc.cancelCaption = QStringLiteral("Keep Reading");
    if (fw::Ui().MessageDialog(desc) != fw::MessageDialogSpec::Button::Action)
        return false;
    ApplicationQuit::Quit();
    return true;
}

void ArdvelsWindow::TaskTreeView_NodeMouseDown(fw::TreeViewNode* node, int, int) {
    m_mousePressOnTree = false;
    // A press beside the nodes leaves the shown task as it is.
    if (!node || quitOverReplacedFile())
        return;
    m_selecting = true;
    fw::TreeView* tree = TaskTreeView();
    // By the node, not its row: finding the row walks every open node, at each click.
    if (fw::TreeViewNode* selected = tree->SelectedNode())
        tree->scrollToItem(selected);
    // A work paper that could not be written stays shown: loading the next task over the editors
    // would take the only copy of what was typed out of sight.
    const StoreResult stored = storeShownWorkPaper();
    if (stored.status == StoreResult::Status::Failed || stored.status == StoreResult::Status::Changed) {
        reselectShownTask();
        // Cancelled at the question: both versions stay as they are, and nothing more is said.
        if (stored.status == StoreResult::Status::Failed)
            fw::Ui().MsgBox(WorkPaperSaveFailure::SelectionMsg(
                shownTaskCaption(), WorkPaperSaveFailure::OpenDatabaseFile(), stored.message));
        m_selecting = false;
        return;
    }
    Control(QStringLiteral("SignOffBevelButton"))->hide();
    const ArdvelPtr clicked = ArdvelOf(node);
    releaseLeftTexts(stored, clicked);
    DatabaseMethods::av = clicked;
    QString withheld;
    if (clicked) {
        if (clicked != priorNodeAV)
            m_shownTextsRow = clicked->textsInRow;
        // The tree was read without the texts: the first showing of a task reads them.
        WorkPaperSaveFailure::ShowOnFailure(DatabaseMethods::LoadArdvelTexts(*clicked));
        withheld = m_editors.Load(*clicked);
        // A file opened read-only (another copy works on it, or it is damaged) takes no typing that
        // could never be saved.
        const fw::Database* db = DatabaseMethods::DB.get();
        m_editors.SetReadOnly(db && !db->WriteRefusal().isEmpty());
    }
    showNode(node);
    priorNodeAV = clicked;
    showSignOff(clicked ? clicked->avTaskID : QString());
    listNotes();
    listAttachments();
    listFindings();
    m_selecting = false;
    if (!withheld.isEmpty())
        fw::Ui().MsgBox(withheld);
}

void ArdvelsWindow::TaskTreeView_BeforeNodeExpanding(fw::TreeViewNode*) {
    // Every command that changes a level numbers it at once; opening a branch only shows it, and
    // so never rewrites what a file holds.
}

void ArdvelsWindow::TaskTreeView_Open() {
    // Drops on the tree change nothing, so it takes none: a tree view that accepted them would
    // insert dragged rows of another tree.
    fw::TreeView* tree = TaskTreeView();
    tree->SetLockDrawing(true);
    tree->SetLockDrawing(false);
}

void ArdvelsWindow::TaskTreeView_HeaderClick(int) {
    fw::TreeView* tree = TaskTreeView();
    tree->RemoveFromSelection(tree->SelectedIndex());
    // Taking the selection away changes no task's place, so nothing is numbered again.
    if (priorNodeAV)
        saveWorkPaper(*priorNodeAV);
}

void ArdvelsWindow::showSignOff(const QString& avTaskID) {
    auto* button = Control<QPushButton>(QStringLiteral("SignOffBevelButton"));
    signOffTaskID = avTaskID;
    const SignOffDisplay d = TaskSignOff::Read(DatabaseMethods::DB.get(), avTaskID, &signOffStamp);
    if (!d.Visible()) {
        button->hide();
        return;
    }
    SignOffButton::Show(button, Picture(d.icon), d.caption);
}

void ArdvelsWindow::saveWorkPaper(const Ardvel& av) {
    WorkPaperSaveFailure::ShowOnFailure(DatabaseMethods::saveAV(av));
}

void ArdvelsWindow::storeBeforeReading() {
    if (m_selecting)
        return;
    if (const StoreResult stored = storeShownWorkPaper(); stored.status == StoreResult::Status::Failed)
        fw::Ui().MsgBox(WorkPaperSaveFailure::BeforeReadingMsg(
            shownTaskCaption(), WorkPaperSaveFailure::OpenDatabaseFile(), stored.message));
}

StoreResult ArdvelsWindow::storeShownWorkPaper(bool mayAsk, bool showBusy) {
    if (!priorNodeAV)
        return StoreResult::Skipped();
    DatabaseMethods::av = priorNodeAV;
    // A click marks the paper, but only a text that shows otherwise than it was loaded is written.
    if (!m_editors.StoreInto(*priorNodeAV))
        TextHasChanged = false;
    if (!TextHasChanged)
        return StoreResult::Skipped();
    // A click marks the paper changed, but a file opened read-only left its editors read-only too:
    // nothing was typed that a refused save would have to report.
    if (const fw::Database* db = DatabaseMethods::DB.get(); db && !db->WriteRefusal().isEmpty()) {
        TextHasChanged = false;
        return StoreResult::Skipped();
    }
    // Another program holding the file makes the write wait for it, up to the engine's timeout.
    const auto save = [this, showBusy](SaveCheck check) {
        std::optional<fw::BusyScope> busy;
        if (showBusy)
            busy.emplace();
        return DatabaseMethods::saveAV(*priorNodeAV, check);
    };
    const auto keepStored = [this] {
        const StoreResult reloaded = DatabaseMethods::ReloadArdvel(*priorNodeAV);
        if (reloaded.status == StoreResult::Status::Done)
            m_editors.Load(*priorNodeAV);
        return reloaded;
    };
    const auto question = [this](const StoreResult&) {
        return WorkPaperSaveFailure::ChangedQuestion(shownTaskCaption(), WorkPaperSaveFailure::OpenDatabaseFile());
    };
    const StoreResult saved =
        mayAsk ? StoredRowQuestion::SaveOrAsk(save, question, keepStored) : save(SaveCheck::StoredUnchanged);
    // Cancelled at the question (or not asked): both versions stay as they are.
    if (saved.status == StoreResult::Status::Changed)
        return saved;
    // A task deleted meanwhile has no row to write, but what was typed on it is not dropped unasked.
    if (saved.status == StoreResult::Status::NotFound)
        return mayAsk ? keepTypedOnDeletedTask() : saved;
    if (saved.status != StoreResult::Status::Failed)
        TextHasChanged = false;
    if (saved.status == StoreResult::Status::Done)
        m_editors.MarkStored(*priorNodeAV);
    return saved;
}

void ArdvelsWindow::releaseLeftTexts(const StoreResult& stored, const ArdvelPtr& next) {
    // Kept, every task visited would hold its eight texts until the window closes: more than the
    // file they came from. Only texts just read from or written to the row go; others stay.
    const bool inRow = stored.status == StoreResult::Status::Done || stored.status == StoreResult::Status::Skipped;
    if (!priorNodeAV || priorNodeAV == next || !m_shownTextsRow || !inRow || priorNodeAV->textsInRow)
        return;
    for (const ArdvelTextField& f : kArdvelTexts) {
        (*priorNodeAV).*f.text = QString();
        (*priorNodeAV).*f.style = QString();
    }
    priorNodeAV->textsInRow = m_shownTextsRow;
    m_shownTextsRow.reset();
}

void ArdvelsWindow::reselectShownTask() {
    fw::TreeView* tree = TaskTreeView();
    if (currentNode && ArdvelOf(currentNode) == priorNodeAV) {
        tree->SetSelectedNode(currentNode);
        tree->scrollToItem(currentNode);
    } else {
        tree->setCurrentItem(nullptr);
        tree->clearSelection();
    }
}

QString ArdvelsWindow::shownTaskCaption() const {
    return priorNodeAV ? TaskNumbering::Caption(priorNodeAV->avReference, priorNodeAV->avName) : QString();
}

// ---- saving ----

void ArdvelsWindow::SaveFile(const QString& title, bool saveAs) {
    fw::TreeView* tree = TaskTreeView();
    for (int i = 0; i < tree->RootCount(); ++i) {
        fw::TreeViewNode* root = tree->Root(i);
        if (const ArdvelPtr a = ArdvelOf(root))
            saveWorkPaper(*a);
        for (int c = 0; c < root->NodeCount(); ++c)
            if (const ArdvelPtr a = ArdvelOf(root->Child(c)))
                saveWorkPaper(*a);
    }
    fw::Database* db = DatabaseMethods::DB.get();
    if (!db)
        return;
    bool copied = true;
    if (TextHasChanged && (Document.isEmpty() || saveAs)) {
        fw::FileDialogSpec desc;
        // The window's title is the project's: a name the file system refuses was proposed as it stood.
        desc.suggestedName = fw::ProposedFileName(title, QString(), QString());
        const QString chosen = fw::Ui().SaveFile(desc);
        if (chosen.isEmpty())
            return;
        setWindowTitle(QFileInfo(chosen).fileName());
        Document = chosen;
        // Close drops what is not committed.
        db->Commit();
        const QString current = db->DatabaseFile();
        db->Close();
        // A failed copy keeps the open file rather than connecting an empty one in its place, and
        // is reported like a file that cannot be found.
        copied = WorkingDatabase::CopyDatabaseFile(current, chosen);
        if (copied)
            db->SetDatabaseFile(chosen);
    }
    // The file it works on now is held as the one before was (the close let go of that one).
    const bool connected = db->Connect();
    if (connected)
        db->HoldFile();
    if (!connected || !copied) {
        fw::Ui().Beep();
        fw::MessageDialogSpec dialog;
        dialog.icon = fw::MessageDialogSpec::Icon::Stop;
        dialog.title = QStringLiteral("Error");
        dialog.message = QStringLiteral("Cannot find the Database ") + DatabaseMethods::DBName;
        dialog.actionCaption = QStringLiteral("OK");
        fw::Ui().MessageDialog(dialog);
    }
}
