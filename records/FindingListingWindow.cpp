/*
 * Lists the findings of the open project and opens, deletes or starts one. A row carries more than
 * it shows: the stamp, the rowid and the stored task name sit in hidden data of its first cell.
 * From these a partial finding is rebuilt, which the store uses to find the same row again and to
 * notice a change since the listing. The list is filled again after a finding was opened or a
 * delete was tried, so the hidden stamps keep up with the database.
 */
#include "records/FindingListingWindow.h"

#include "app/store/DatabaseMethods.h"
#include "framework/database/Database.h"
#include "mainwindow/ReadOnlyLock.h"
#include "mainwindow/tasks/StoredRowQuestion.h"
#include "mainwindow/tasks/TaskCommands.h"
#include "records/EntryTask.h"
#include "records/FindingStore.h"
#include "records/FindingWindow.h"
#include "records/HeadedListBox.h"
#include "records/RecordPictures.h"
#include "ui/texts/Strings.h"

#include <QPushButton>
#include <QTreeWidget>

namespace {

// These are column numbers, so their order must match that of Headings and of the cells added in
// fillList.
enum Cell { AvName, FindingDate, FindingTitle, FindingRef, ProjectID, TaskID };
// The finding as listed, so a delete removes only what the person saw.
constexpr int kStampRole = Qt::UserRole;
// Its row: findings of one task may share a reference.
constexpr int kRowRole = Qt::UserRole + 1;
// The task's name as stored: the cell may add that the task is gone, and the finding is found by this.
constexpr int kNameRole = Qt::UserRole + 2;

// Rebuilds what is needed to find, compare and describe the finding. Detail, recommendation,
// owner, category and dates stay empty, so the result must not be written back as a whole finding.
FindingStore::Finding listed(const QTreeWidgetItem& row) {
    FindingStore::Finding shown;
    shown.avName = row.data(0, kNameRole).toString();
    shown.findingTitle = row.text(FindingTitle);
    shown.findingReference = row.text(FindingRef);
    shown.projectID = row.text(ProjectID);
    shown.avTaskID = row.text(TaskID);
    shown.stamp = row.data(0, kStampRole).toByteArray();
    shown.rowid = row.data(0, kRowRole).toLongLong();
    return shown;
}

} // namespace

FindingListingWindow::FindingListingWindow() : fw::Window(nullptr, Qt::Dialog) {
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(Strings::FIFindingsListingStr());
    setFixedSize(601, 253);
    const QString system = QStringLiteral("System");
    QTreeWidget* list = HeadedListBox::Make(this, Headings());
    AdoptControl(list, {"FindingListBox", "ListBox", 0, 1, 601, 215, "", system});
    AddControls({
        {"BevelButton1", "BevelButton", 34, 221, 28, 28, "", system},
        {"BevelButton2", "BevelButton", 4, 221, 28, 28, "", system},
        {"BevelButton3", "BevelButton", 529, 221, 67, 28, Strings::CloseStr(), system},
    });
    RecordPictures::Dress(*this, {{"BevelButton1", "SymbolAdd24", "Insert Finding"},
                                  {"BevelButton2", "SymbolDelete24", "Delete Finding"},
                                  {"BevelButton3", "Logout", "Close Window"}});
    BindHandlers();
    // The buttons that insert and delete come under the lock; opening a finding and closing the
    // list do not.
    ReadOnlyLock::Apply(*this, {"BevelButton1", "BevelButton2"});
    connect(list, &QTreeWidget::itemSelectionChanged, this, &FindingListingWindow::FindingListBox_Change);
    connect(list, &QTreeWidget::itemDoubleClicked, this, &FindingListingWindow::FindingListBox_DoubleClick);
    fillList();
}

FindingListingWindow* FindingListingWindow::Shared() {
    return fw::Window::Shared<FindingListingWindow>();
}

QTreeWidget* FindingListingWindow::FindingListBox() const {
    return Control<QTreeWidget>(QStringLiteral("FindingListBox"));
}

QStringList FindingListingWindow::Headings() {
    return {Strings::FILAVNameStr(),     Strings::FILFindingDateStr(), Strings::FILFindingTitleStr(),
            Strings::FILFindingRefStr(), Strings::FILProjectIDStr(),   Strings::FILAVTaskIDStr()};
}

void FindingListingWindow::fillList() {
    QTreeWidget* list = FindingListBox();
    list->clear();
    if (!DatabaseMethods::DB)
        return;
    fw::Database& db = *DatabaseMethods::DB;
    const QList<FindingStore::Finding> findings = FindingStore::ProjectFindings(db, DatabaseMethods::projectID);
    // One select gives the task IDs for the whole list, instead of one for each finding, and it is
    // skipped when there is nothing to mark.
    const auto tasks = findings.isEmpty() ? std::nullopt : EntryTask::ProjectTaskIDs(db, DatabaseMethods::projectID);
    for (const FindingStore::Finding& f : findings) {
        // With tasks T1 and T2 read, a finding of T3 is marked. If the select failed, tasks is
        // empty and no row is marked.
        const bool gone = tasks && !tasks->contains(f.avTaskID);
        QTreeWidgetItem* row =
            HeadedListBox::AddRow(list, {EntryTask::ListedName(f.avName, gone), f.findingDate, f.findingTitle,
                                         f.findingReference, f.projectID, f.avTaskID});
        // The tooltip gives the cell's whole text, mark included, where the column is too narrow
        // for it.
        row->setToolTip(AvName, row->text(AvName));
        row->setData(0, kNameRole, f.avName);
        row->setData(0, kStampRole, f.stamp);
        row->setData(0, kRowRole, f.rowid);
    }
}

void FindingListingWindow::FindingListBox_DoubleClick() {
    const QTreeWidgetItem* row = HeadedListBox::SelectedRow(FindingListBox());
    if (!row || !DatabaseMethods::DB)
        return;
    // The row holds just part of the finding, so the whole of it is read as it is stored now. If
    // it is gone, no form opens.
    const auto finding = FindingStore::FindRow(*DatabaseMethods::DB, listed(*row));
    if (!finding)
        return;
    FindingWindow::OpenStored(*finding);
    // What the form stored is what the list shows, and what a delete from it expects.
    fillList();
}

void FindingListingWindow::BevelButton1_Action() {
    // The list closes before the new form opens, and nothing of this window is used afterwards.
    close();
    FindingWindow::OpenNew();
}

void FindingListingWindow::BevelButton2_Action() {
    const QTreeWidgetItem* row = HeadedListBox::SelectedRow(FindingListBox());
    if (!row || !DatabaseMethods::DB)
        return;
    fw::Database& db = *DatabaseMethods::DB;
    // Copied out of the row before a question can come up, so the delete and its wording describe
    // the same finding.
    const FindingStore::Finding shown = listed(*row);
    StoredRowQuestion::DeleteOrAsk(
        [&](SaveCheck check) { return FindingStore::DeleteShown(db, shown, check); },
        StoredRowQuestion::DeleteQuestion(
            QStringLiteral("Finding Changed Elsewhere"),
            FindingStore::Described(shown, StoredRowQuestion::CurrentTaskCaption(shown.avTaskID)),
            QStringLiteral("finding"), db.DatabaseFile()));
    // Runs even when the delete was called off: the finding may have been changed or removed
    // elsewhere, and the list then shows that.
    fillList();
}

void FindingListingWindow::BevelButton3_Action() {
    close();
}
