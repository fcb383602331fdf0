/*
 * Lists the open project's notes and passes work on the selected row to NoteStore or to the shared
 * note form. fillList stores the task ID, name and stamp behind each row; keyOf later turns the
 * row back into a NoteStore key, and a delete hands the stamp on for comparison with the stored
 * note. The list is a snapshot, so the double-click and delete handlers refill it when they are
 * done. Project and database come from the shared state in DatabaseMethods, and without a database
 * the list stays empty.
 */
#include "records/NoteListingWindow.h"

#include "app/store/DatabaseMethods.h"
#include "framework/UiServices.h"
#include "framework/database/Database.h"
#include "mainwindow/ArdvelsWindow.h"
#include "mainwindow/ReadOnlyLock.h"
#include "mainwindow/tasks/StoredRowQuestion.h"
#include "mainwindow/tasks/TaskCommands.h"
#include "records/EntryTask.h"
#include "records/HeadedListBox.h"
#include "records/ListingButtons.h"
#include "records/NoteStore.h"
#include "records/NoteWindow.h"
#include "ui/texts/DialogStrings.h"
#include "ui/texts/Strings.h"

#include <QPushButton>
#include <QTreeWidget>

namespace {

// The row's task rides along unseen, so a row never reaches a namesake note of another task.
constexpr int kTaskRole = Qt::UserRole;
// The note as listed, so a delete removes only what the person saw.
constexpr int kStampRole = Qt::UserRole + 1;
// The task's name as stored: the cell may add that the task is gone, and the note is found by this.
constexpr int kNameRole = Qt::UserRole + 2;

// The key holds copies of the row's texts, so it stays usable after fillList has cleared the list.
// A null row, meaning no selection, gives no key.
std::optional<NoteStore::Key> keyOf(const QTreeWidgetItem* row) {
    if (!row)
        return std::nullopt;
    // The values follow the member order of Key: date, name, creator, project, task. All five are
    // strings, so a swapped pair would still compile and simply match no note.
    return NoteStore::Key{row->text(0), row->data(0, kNameRole).toString(), row->text(2), row->text(3),
                          row->data(0, kTaskRole).toString()};
}

} // namespace

NoteListingWindow::NoteListingWindow() : fw::Window(nullptr, Qt::Dialog) {
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(Strings::NLTitleStr());
    resize(402, 185);
    const QString system = QStringLiteral("System");
    // The number of headings fixes the number of columns, so there must be four here, one for each
    // cell fillList adds.
    QTreeWidget* list = HeadedListBox::Make(this, {"Note Date", "AV Name", "Creator", "Project ID"});
    AdoptControl(list, {"NoteListBox", "ListBox", 0, 1, 402, 147, "", system, 0, false, {true, true, true, true}});
    // Delete sits left of Insert: it starts at 4 and is 28 wide, so it ends at 32, three short of
    // Insert at 35. Close ends at 330 + 67 = 397 in a window 402 wide.
    ListingButtons::Add(*this, {"BevelButton1", 35, 152, "Insert New Note"},
                        {"BevelButton2", 4, 152, "Delete Selected Note"},
                        {"BevelButton3", 330, 153, "Close Notes Listing Window"});
    BindHandlers();
    // Only Insert and Delete are named here; Close is left out of the lock.
    ReadOnlyLock::Apply(*this, {"BevelButton1", "BevelButton2"});
    connect(list, &QTreeWidget::itemDoubleClicked, this, &NoteListingWindow::NoteListBox_DoubleClick);
    // Replaces the literal headings given to Make. The order must stay the same, because fillList
    // and keyOf address the columns by number.
    list->setHeaderLabels(Headings());
    fillList();
}

NoteListingWindow* NoteListingWindow::Shared() {
    return fw::Window::Shared<NoteListingWindow>();
}

QTreeWidget* NoteListingWindow::NoteListBox() const {
    // Found by the name given to AdoptControl in the constructor, so the two strings must stay
    // equal.
    return Control<QTreeWidget>(QStringLiteral("NoteListBox"));
}

QStringList NoteListingWindow::Headings() {
    return {Strings::NLNoteDateStr(), Strings::FILAVNameStr(), Strings::NLCreatorStr(), Strings::FILProjectIDStr()};
}

void NoteListingWindow::fillList() {
    QTreeWidget* list = NoteListBox();
    const QList<NoteStore::Note> notes = DatabaseMethods::DB
                                             ? NoteStore::ProjectNotes(*DatabaseMethods::DB, DatabaseMethods::projectID)
                                             : QList<NoteStore::Note>();
    // This also guards the dereference: without a database notes is empty, and the task IDs are
    // not read.
    const auto tasks =
        notes.isEmpty() ? std::nullopt : EntryTask::ProjectTaskIDs(*DatabaseMethods::DB, DatabaseMethods::projectID);
    list->clear();
    for (const NoteStore::Note& n : notes) {
        // When no set of task IDs is available, no row is marked as gone; only a set that lacks
        // the ID marks one.
        const bool gone = tasks && !tasks->contains(n.avTaskID);
        QTreeWidgetItem* row =
            HeadedListBox::AddRow(list, {NoteStore::ListedDate(n.noteDate), EntryTask::ListedName(n.avName, gone),
                                         n.noteCreator, DatabaseMethods::projectID});
        row->setData(0, kTaskRole, n.avTaskID);
        // The tooltip repeats the name cell, so a name cut off by the column width can still be
        // read.
        row->setToolTip(1, row->text(1));
        row->setData(0, kNameRole, n.avName);
        row->setData(0, kStampRole, n.stamp);
    }
}

void NoteListingWindow::NoteListBox_DoubleClick() {
    const auto key = keyOf(HeadedListBox::SelectedRow(NoteListBox()));
    if (!key || !DatabaseMethods::DB)
        return;
    // The note is read again instead of taken from the row, so the form starts from what is stored
    // now and gets a current stamp. If it no longer matches, the double-click does nothing.
    const auto note = NoteStore::Find(*DatabaseMethods::DB, *key);
    if (!note)
        return;
    NoteWindow* form = NoteWindow::Shared();
    form->LoadStored(*note);
    form->ShowModal();
    // What the form stored is what the list shows, and what a delete from it expects.
    fillList();
}

void NoteListingWindow::BevelButton1_Action() {
    // The list closes before either the message or the form appears, so it is not refilled here; a
    // new list fills itself in its constructor.
    close();
    // A new note belongs to the current task; with none there is nothing to file it under.
    if (!DatabaseMethods::av) {
        fw::Ui().MsgBox(DialogStrings::NoteTaskSelectionStr());
        return;
    }
    NoteWindow::Shared()->ShowModal();
}

void NoteListingWindow::BevelButton2_Action() {
    const QTreeWidgetItem* row = HeadedListBox::SelectedRow(NoteListBox());
    if (const auto key = keyOf(row); key && DatabaseMethods::DB) {
        fw::Database& db = *DatabaseMethods::DB;
        // Taken from the row before anything refills the list, since fillList deletes the item
        // that row points to.
        const fw::RowStamp shown = row->data(0, kStampRole).toByteArray();
        // Described reads only the name and the date, so the other members stay empty.
        NoteStore::Note listed;
        listed.avName = key->avName;
        listed.noteDate = key->noteDate;
        StoredRowQuestion::DeleteOrAsk(
            [&](SaveCheck check) { return NoteStore::Remove(db, *key, shown, check); },
            StoredRowQuestion::DeleteQuestion(
                QStringLiteral("Note Changed Elsewhere"),
                NoteStore::Described(listed, StoredRowQuestion::CurrentTaskCaption(key->avTaskID)),
                QStringLiteral("note"), db.DatabaseFile()));
    }
    // Runs whether or not a note was deleted, so a refused or cancelled delete also leaves the
    // list showing the stored state.
    fillList();
}

void NoteListingWindow::BevelButton3_Action() {
    if (ArdvelsWindow* main = DatabaseMethods::w)
        main->listNotes();
    close();
}
