/*
 * Shows the current task's files in a one-column list and hands opening, adding and deleting to
 * the attachment helpers. A listing also takes a snapshot of the stored files, with their stamps
 * and the task they were read for. Adding and deleting pass that snapshot on, so a file is
 * replaced or removed as it was listed, not as it may have become since. The handlers read the
 * current task afresh and compare its ID with the snapshot's before relying on the stamps. After a
 * change the rows and the snapshot are read again together.
 */
#include "records/AttachmentsWindow.h"

#include "app/store/DatabaseMethods.h"
#include "framework/UiServices.h"
#include "framework/database/Database.h"
#include "mainwindow/ArdvelsWindow.h"
#include "mainwindow/ReadOnlyLock.h"
#include "mainwindow/tasks/AttachmentQuestions.h"
#include "mainwindow/tasks/AttachmentStore.h"
#include "mainwindow/tasks/StoredRowQuestion.h"
#include "mainwindow/tasks/TaskCommands.h"
#include "records/HeadedListBox.h"
#include "records/ListingButtons.h"
#include "records/TaskAttachments.h"
#include "ui/texts/DialogStrings.h"
#include "ui/texts/Strings.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

AttachmentsWindow::AttachmentsWindow() : fw::Window(nullptr, Qt::Dialog) {
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(Strings::AttachmentsStr());
    resize(486, 245);
    const QString system = QStringLiteral("System");
    QTreeWidget* list = HeadedListBox::Make(this, {QString()});
    AdoptControl(list,
                 {"AttachmentListBox", "ListBox", 6, 7, 474, 201, "", system, 0, false, {true, true, true, true}});
    list->setColumnWidth(0, 474);
    ListingButtons::Add(*this, {"bbAddFile", 35, 213, "Insert Attachment"},
                        {"BevelButton1", 6, 213, "Delete Attachment"},
                        {"BevelButton2", 413, 213, "Close Attachments Window"});
    BindHandlers();
    // The lock finds its controls by name, so it comes after they are added. Opening a file and
    // closing the window stay outside it.
    ReadOnlyLock::Apply(*this, {"bbAddFile", "BevelButton1"});
    connect(list, &QTreeWidget::itemDoubleClicked, this, &AttachmentsWindow::AttachmentListBox_DoubleClick);
    connect(list->header(), &QHeaderView::sectionClicked, this, [this, list](int column) {
        // The handler has listed the files again by now, so the sort below works on the rows just
        // read. A true result would end here and leave them in the order listed.
        if (AttachmentListBox_HeaderPressed(column))
            return;
        const bool ascending = list->header()->sortIndicatorSection() != column ||
                               list->header()->sortIndicatorOrder() == Qt::DescendingOrder;
        list->header()->setSortIndicatorShown(true);
        list->sortItems(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    });
    // Comes last: it fills the list through the control adopted above.
    AttachmentListBox_Open();
}

AttachmentsWindow* AttachmentsWindow::Shared() {
    return fw::Window::Shared<AttachmentsWindow>();
}

QTreeWidget* AttachmentsWindow::AttachmentListBox() const {
    return Control<QTreeWidget>(QStringLiteral("AttachmentListBox"));
}

void AttachmentsWindow::AttachmentListBox_Open() {
    AttachmentListBox()->setHeaderLabels({Strings::ATFileNameStr()});
    listAttachments(false);
}

void AttachmentsWindow::listAttachments(bool clearFirst) {
    QTreeWidget* list = AttachmentListBox();
    // One copy of the task pointer serves both reads, so names and stamps belong to the same task.
    // Without a task or a database both come out empty.
    const ArdvelPtr task = DatabaseMethods::av;
    const QStringList names =
        task && DatabaseMethods::DB ? TaskAttachments::Names(*DatabaseMethods::DB, task->avTaskID) : QStringList();
    m_listed = task && DatabaseMethods::DB ? AttachmentStore::ListedOf(*DatabaseMethods::DB, task->avTaskID)
                                           : AttachmentStore::Listed();
    // Kept beside the stamps because they mean nothing for another task's files of the same names.
    m_listedTaskID = task ? task->avTaskID : QString();
    // With nothing to list and clearFirst false the rows stay as they are, though the snapshot
    // above is already renewed.
    if (names.isEmpty() && !clearFirst)
        return;
    list->clear();
    for (const QString& name : names)
        HeadedListBox::AddRow(list, {name});
}

bool AttachmentsWindow::AttachmentListBox_HeaderPressed(int) {
    listAttachments(false);
    return false;
}

void AttachmentsWindow::AttachmentListBox_DoubleClick() {
    const QTreeWidgetItem* row = HeadedListBox::SelectedRow(AttachmentListBox());
    const ArdvelPtr task = DatabaseMethods::av;
    if (!row || !task)
        return;
    // Only the current task's file of that name is opened, never another task's namesake.
    TaskCommands::OpenAttachment(DatabaseMethods::DB.get(), row->text(0), task->avTaskID);
}

void AttachmentsWindow::bbAddFile_Action() {
    fw::FileDialogSpec desc;
    desc.title = AddFileDialogTitle();
    const QString path = fw::Ui().OpenFile(desc);
    if (path.isEmpty())
        return;
    // Read after the dialog has closed, so the file goes to the task that is current then.
    const ArdvelPtr task = DatabaseMethods::av;
    // Replaces only the current task's file of that name, as listed; another task's namesake stays.
    AttachmentStore::Listed listed = m_listed;
    // If the list was read for task A and B is current now, B's files are read here; A's stamps
    // say nothing about B's namesakes.
    if (task && task->avTaskID != m_listedTaskID && DatabaseMethods::DB)
        listed = AttachmentStore::ListedOf(*DatabaseMethods::DB, task->avTaskID);
    if (TaskCommands::DropAttachment(DatabaseMethods::DB.get(), task != nullptr, path,
                                     task ? task->avTaskID : QString(), DatabaseMethods::projectID, listed))
        listAttachments(false);
}

void AttachmentsWindow::BevelButton1_Action() {
    const QTreeWidgetItem* row = HeadedListBox::SelectedRow(AttachmentListBox());
    const ArdvelPtr task = DatabaseMethods::av;
    if (!row || !task || !DatabaseMethods::DB)
        return;
    fw::Database& db = *DatabaseMethods::DB;
    const QString name = row->text(0);
    // Often the only copy of the evidence left: it goes only when the person confirms.
    if (fw::Ui().MessageDialog(AttachmentQuestions::Delete(name, AttachmentStore::StoredSize(db, name, task->avTaskID),
                                                           StoredRowQuestion::CurrentTaskCaption(task->avTaskID))) !=
        fw::MessageDialogSpec::Button::Action)
        return;
    // Listed for another task, the file has no stamp here and the question comes up.
    const fw::RowStamp listed = task->avTaskID == m_listedTaskID ? m_listed.value(name) : fw::RowStamp();
    // The check comes in as an argument, so the same delete, with the same stamp, can run guarded
    // or as confirmed at the question.
    StoredRowQuestion::DeleteOrAsk(
        [&](SaveCheck check) { return TaskAttachments::Remove(db, name, task->avTaskID, listed, check); },
        StoredRowQuestion::DeleteQuestion(QStringLiteral("Attachment Changed Elsewhere"),
                                          QStringLiteral("attachment \"%1\"").arg(name), QStringLiteral("attachment"),
                                          db.DatabaseFile()));
    // Passes true because deleting the last file leaves no names, and its row would otherwise
    // stay. It runs whatever the outcome, so the list shows what is stored.
    listAttachments(true);
}

void AttachmentsWindow::BevelButton2_Action() {
    // The refresh is skipped when there is no main window; the close goes ahead either way.
    if (ArdvelsWindow* main = DatabaseMethods::w)
        main->listAttachments();
    close();
}
