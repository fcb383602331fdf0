/*
 * Builds the note form and carries one note between its controls and the store. The labels act as
 * the working record: openForm or LoadStored writes them, input reads them back, and an update
 * finds its row by those same texts. m_updating picks the mode, which LoadStored turns on, and the
 * unsaved-input methods branch on it to choose between saveNew and updateStored. Those two return
 * false when the form has to stay open, so a refused or cancelled save does not lose what was
 * typed.
 */
#include "records/NoteWindow.h"

#include "app/security/Security.h"
#include "app/store/DatabaseMethods.h"
#include "framework/Clock.h"
#include "framework/Text.h"
#include "framework/UiServices.h"
#include "framework/database/Database.h"
#include "mainwindow/ArdvelsWindow.h"
#include "mainwindow/ReadOnlyLock.h"
#include "mainwindow/tasks/StoredRowQuestion.h"
#include "mainwindow/tasks/TaskCommands.h"
#include "records/EntryTask.h"
#include "records/RecordPictures.h"
#include "ui/texts/DialogStrings.h"
#include "ui/texts/Strings.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

// The controls are added first because each accessor used below looks its control up by name.
// openForm runs last and replaces placeholders such as "AV Name" with the current task's texts.
NoteWindow::NoteWindow() : fw::Window(nullptr, Qt::Dialog) {
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(Strings::NITitleStr());
    setFixedSize(483, 300);
    const QString system = QStringLiteral("System");
    const QVariantMap oneLine{{QStringLiteral("multiline"), false}};
    // Filled from the task and the note: a long project ID, task name or task ID gives way in the middle.
    const QVariantMap eliding{{QStringLiteral("elide"), true}};
    AddControls({
        {"NoteEditField", "TextArea", 5, 41, 473, 191, "", system, 0, false, {}, {{"styled", false}}},
        {"AVTaskIDStaticText", "StaticText", 5, 238, 140, 13, "avTaskID", system, 9, false, {}, eliding},
        {"CurrentUserStaticText",
         "StaticText",
         353,
         235,
         125,
         20,
         NoteStore::UnassignedCreator(),
         system,
         9,
         false,
         {},
         eliding},
        {"ProjectIDStaticText", "StaticText", 5, 1, 100, 20, "Project ID", system, 10, true, {}, eliding},
        {"AVNameStaticText", "StaticText", 103, 1, 277, 20, "AV Name", system, 10, true, {}, eliding},
        {"NoteDateStaticText", "StaticText", 378, 1, 100, 20, "Note Date", system, 10, true, {}, oneLine},
        {"StaticText6", "StaticText", 5, 23, 100, 20, Strings::NINoteStr(), system},
        // Under the task's name, shown only for a note whose task is gone; the name itself stays as
        // stored, since the note is saved and found again by it.
        {"TaskDeletedStaticText", "StaticText", 103, 23, 277, 18, EntryTask::Mark(), system, 0, false, {}, oneLine},
        {"bbUpdate", "BevelButton", 389, 259, 89, 36, Strings::UpdateStr(), system},
        {"bbSave", "BevelButton", 388, 259, 89, 36, Strings::SaveStr(), system},
        {"BevelButton1", "BevelButton", 5, 259, 89, 36, Strings::CloseStr(), system, 0, false, {}, {{"cancel", true}}},
        {"CheckBoxCleared", "CheckBox", 150, 234, 80, 20, "Cleared", system},
        {"CheckBoxReviewed", "CheckBox", 242, 234, 89, 20, "Reviewed", system},
    });
    // Stored texts are shown as they are, never as markup.
    for (QLabel* key : {AVTaskIDStaticText(), CurrentUserStaticText(), ProjectIDStaticText(), AVNameStaticText(),
                        NoteDateStaticText()})
        key->setTextFormat(Qt::PlainText);
    // Hidden but still in use: input takes the task ID from this label, for a new note as well as
    // for the key of an update.
    AVTaskIDStaticText()->hide();
    TaskDeletedStaticText()->hide();
    // A new note names who wrote it: the Notes report is an audit trail. A stored note's creator
    // replaces this when it is loaded.
    if (!Security::currentUser.isEmpty())
        CurrentUserStaticText()->setText(Security::currentUser);
    CurrentUserStaticText()->setAlignment(Qt::AlignRight | Qt::AlignTop);
    NoteDateStaticText()->setAlignment(Qt::AlignRight | Qt::AlignTop);
    RecordPictures::Dress(*this, {{"bbUpdate", "FloppyDriveRefresh", "Update Changes & Close Window"},
                                  {"bbSave", "SymbolAdd2", "Save Note & Close Window"},
                                  {"BevelButton1", "SymbolDelete2", "Close Window Without Saving"}});
    // New-note mode until LoadStored swaps the two buttons, which lie almost on top of each other
    // (x 389 and 388), so one of them has to be hidden.
    bbUpdate()->setEnabled(false);
    bbUpdate()->hide();
    BindHandlers();
    ReadOnlyLock::Apply(*this, {"NoteEditField", "CheckBoxCleared", "CheckBoxReviewed", "bbUpdate", "bbSave"});
    openForm();
}

NoteWindow* NoteWindow::Shared() {
    return fw::Window::Shared<NoteWindow>();
}

void NoteWindow::openForm() {
    // Without a current task the placeholders stay, and Save refuses to file the note.
    if (const ArdvelPtr task = DatabaseMethods::av) {
        AVTaskIDStaticText()->setText(task->avTaskID);
        AVNameStaticText()->setText(task->avName);
    }
    ProjectIDStaticText()->setText(DatabaseMethods::projectID);
    // The date is taken when the form is filled, not when it is saved: a form opened at 09:00 and
    // saved at 09:20 files its note under 09:00.
    NoteDateStaticText()->setText(fw::SQLDateTime(fw::Now()));
}

// Keeps two things besides filling the controls: the stamp, which goes along with an update to
// detect a row changed meanwhile, and the whole note, which HasUnsavedInput compares with the
// controls. It also runs on a form already in update mode, when updateStored shows the row as it
// is stored now.
void NoteWindow::LoadStored(const NoteStore::Note& n) {
    m_loadedStamp = n.stamp;
    m_loaded = n;
    m_updating = true;
    ProjectIDStaticText()->setText(DatabaseMethods::projectID);
    AVNameStaticText()->setText(n.avName);
    NoteDateStaticText()->setText(n.noteDate);
    NoteEditField()->setPlainText(n.note);
    CheckBoxCleared()->setChecked(n.clearNote);
    CheckBoxReviewed()->setChecked(n.reviewNote);
    AVTaskIDStaticText()->setText(n.avTaskID);
    // The pointer is tested first because the second operand dereferences it; without a database
    // the mark stays hidden.
    TaskDeletedStaticText()->setVisible(DatabaseMethods::DB &&
                                        EntryTask::IsGone(*DatabaseMethods::DB, n.projectID, n.avTaskID));
    CurrentUserStaticText()->setText(n.noteCreator);
    bbSave()->setEnabled(false);
    bbSave()->hide();
    bbUpdate()->setEnabled(true);
    bbUpdate()->show();
}

// The values are listed in the member order of NoteStore::Note, so a member added or moved there
// must be matched here. The stamp is not filled in; updateStored sets it.
NoteStore::Note NoteWindow::input() const {
    return {AVTaskIDStaticText()->text(),   ProjectIDStaticText()->text(),  CurrentUserStaticText()->text(),
            AVNameStaticText()->text(),     NoteDateStaticText()->text(),   NoteEditField()->toPlainText(),
            CheckBoxCleared()->isChecked(), CheckBoxReviewed()->isChecked()};
}

bool NoteWindow::HasUnsavedInput() const {
    const QString text = NoteEditField()->toPlainText();
    // In a new note only text counts: ticking Cleared over an empty field is not unsaved input.
    // For a loaded note a changed tick counts too, while text changed and then typed back does
    // not.
    if (!m_updating)
        return !text.isEmpty();
    return text != m_loaded.note || CheckBoxCleared()->isChecked() != m_loaded.clearNote ||
           CheckBoxReviewed()->isChecked() != m_loaded.reviewNote;
}

bool NoteWindow::StoreUnsavedInput() {
    return m_updating ? updateStored() : saveNew();
}

// Read from the label, so it names the task whose note the form shows, even if another task has
// become current.
QString NoteWindow::InputTask() const {
    return AVNameStaticText()->text();
}

// The second text follows the mode as StoreUnsavedInput does, so the wording offered matches the
// action that would run.
fw::UnsavedInputQuestion NoteWindow::DropQuestion() const {
    if (m_updating)
        return {QStringLiteral("Your changes to this note have not been saved."), Strings::UpdateStr()};
    return {QStringLiteral("The note you typed has not been saved."), Strings::SaveStr()};
}

bool NoteWindow::saveNew() {
    NoteStore::Note n = input();
    n.projectID = DatabaseMethods::projectID;
    // The empty text is refused before the task and the database are looked at, so one attempt
    // gives one message.
    if (n.note.isEmpty()) {
        fw::Ui().MsgBox(DialogStrings::NoteTextInputStr());
        return false;
    }
    // Without a task the note cannot be filed; the form keeps it, to be copied.
    if (!DatabaseMethods::av || !DatabaseMethods::DB) {
        fw::Ui().MsgBox(DialogStrings::NoteTaskSelectionStr());
        return false;
    }
    if (!TaskCommands::Report(NoteStore::Insert(*DatabaseMethods::DB, n)))
        return false;
    // The list is refreshed only after a successful insert; without a main window the note is
    // stored all the same.
    if (ArdvelsWindow* main = DatabaseMethods::w)
        main->listNotes();
    return true;
}

void NoteWindow::bbSave_Action() {
    // Tested here as well as in saveNew because the outcome differs: the button closes an empty
    // form, while StoreUnsavedInput gets false from saveNew for it.
    if (NoteEditField()->toPlainText().isEmpty()) {
        // Nothing typed, so nothing is lost: the form closes after the message, as it always did.
        fw::Ui().MsgBox(DialogStrings::NoteTextInputStr());
        if (ArdvelsWindow* main = DatabaseMethods::w)
            main->listNotes();
        close();
        return;
    }
    // The stored text is still in the field, so HasUnsavedInput stays true after the save; an
    // ordinary close could ask about a note just stored.
    if (saveNew())
        CloseWithoutAsking();
}

// Writes the edit over the row it was loaded from, or lets the user decide when that row was
// changed or deleted meanwhile. The key comes from labels the user cannot edit, so typing in the
// note never changes which row is looked for.
bool NoteWindow::updateStored() {
    if (!DatabaseMethods::DB)
        return false;
    fw::Database& db = *DatabaseMethods::DB;
    NoteStore::Note n = input();
    n.stamp = m_loadedStamp;
    const NoteStore::Key key{n.noteDate, n.avName, n.noteCreator, n.projectID, n.avTaskID};
    // Set when the stored note has replaced the edit. That branch also returns Done, so the status
    // alone could not tell it from a completed update.
    bool showsStored = false;
    const StoreResult written = StoredRowQuestion::SaveOrAsk(
        [&](SaveCheck check) { return NoteStore::Update(db, key, n, check); },
        [&](const StoreResult& changed) {
            return StoredRowQuestion::Question(
                QStringLiteral("Note Changed Elsewhere"),
                NoteStore::Described(n, StoredRowQuestion::CurrentTaskCaption(n.avTaskID)), QStringLiteral("note"),
                db.DatabaseFile(),
                changed.rowGone ? StoredRowQuestion::Found::Deleted : StoredRowQuestion::Found::Changed);
        },
        [&] {
            // The stored note replaces the edit in the form; a deleted one leaves nothing to show.
            if (const auto stored = NoteStore::Find(db, key)) {
                // Loading also takes over the row's present stamp, so the next Update is checked
                // against what the form now shows and not against the earlier reading.
                LoadStored(*stored);
                showsStored = true;
            }
            return StoreResult::Done();
        });
    // Cancelled at the question: the form keeps what was typed, and nothing was stored.
    if (written.status == StoreResult::Status::Changed || written.status == StoreResult::Status::NotFound ||
        showsStored)
        return false;
    return TaskCommands::Report(written);
}

// m_loaded still holds the note as it was before the edit, so the form counts as changed even
// after a successful update; hence the close without a question.
void NoteWindow::bbUpdate_Action() {
    if (updateStored())
        CloseWithoutAsking();
}

// Uses close and not CloseWithoutAsking, because here typed input may really be lost.
void NoteWindow::BevelButton1_Action() {
    close();
}

// This and the accessors below find a control by the name given in the constructor's AddControls
// list. Renaming one there means changing the string here, and the widget type must fit the
// control's kind.
QTextEdit* NoteWindow::NoteEditField() const {
    return Control<QTextEdit>(QStringLiteral("NoteEditField"));
}
QLabel* NoteWindow::AVTaskIDStaticText() const {
    return Control<QLabel>(QStringLiteral("AVTaskIDStaticText"));
}
QLabel* NoteWindow::CurrentUserStaticText() const {
    return Control<QLabel>(QStringLiteral("CurrentUserStaticText"));
}
QLabel* NoteWindow::ProjectIDStaticText() const {
    return Control<QLabel>(QStringLiteral("ProjectIDStaticText"));
}
QLabel* NoteWindow::AVNameStaticText() const {
    return Control<QLabel>(QStringLiteral("AVNameStaticText"));
}
QLabel* NoteWindow::TaskDeletedStaticText() const {
    return Control<QLabel>(QStringLiteral("TaskDeletedStaticText"));
}
QLabel* NoteWindow::NoteDateStaticText() const {
    return Control<QLabel>(QStringLiteral("NoteDateStaticText"));
}
QCheckBox* NoteWindow::CheckBoxCleared() const {
    return Control<QCheckBox>(QStringLiteral("CheckBoxCleared"));
}
QCheckBox* NoteWindow::CheckBoxReviewed() const {
    return Control<QCheckBox>(QStringLiteral("CheckBoxReviewed"));
}
QPushButton* NoteWindow::bbSave() const {
    return Control<QPushButton>(QStringLiteral("bbSave"));
}
QPushButton* NoteWindow::bbUpdate() const {
    return Control<QPushButton>(QStringLiteral("bbUpdate"));
}
