/*
 * Turns mouse and drag events on three list widgets into store, open and form actions. The
 * constructor finds the lists by name and puts this object as event filter on the viewport of each
 * one it finds, so eventFilter sees their events first and picks the handler by comparing the
 * watched object with those viewports. Double-clicks on attachments and findings work with the
 * task id the window holds for that list, not with the tree's selection; a drop goes to the task
 * selected in the tree at that moment.
 */
#include "mainwindow/SideListHandlers.h"

#include "app/store/DatabaseMethods.h"
#include "framework/controls/TreeView.h"
#include "framework/database/Database.h"
#include "mainwindow/ArdvelsWindow.h"
#include "mainwindow/FeatureWindows.h"
#include "mainwindow/tasks/FindingLookup.h"
#include "mainwindow/tasks/TaskCommands.h"

#include <QDropEvent>
#include <QMimeData>
#include <QTreeWidget>
#include <QUrl>

namespace {

// Gives null for a missing list as well as for one without a selection, so the double-click
// handlers need a single test.
QTreeWidgetItem* selectedRow(const QTreeWidget* list) {
    const auto rows = list ? list->selectedItems() : QList<QTreeWidgetItem*>();
    return rows.isEmpty() ? nullptr : rows.first();
}

// Hands the finding over as named values. The keys are looked up as text, so a misspelt one would
// still compile.
QVariantMap columnsOf(const FindingLookup::Finding& f) {
    return {{QStringLiteral("findingCategory"), f.findingCategory},
            {QStringLiteral("avTaskID"), f.avTaskID},
            {QStringLiteral("projectID"), f.projectID},
            {QStringLiteral("findingDetail"), f.findingDetail},
            {QStringLiteral("findingReference"), f.findingReference},
            {QStringLiteral("owner"), f.owner},
            {QStringLiteral("recommendation"), f.recommendation},
            {QStringLiteral("targetDate"), f.targetDate},
            {QStringLiteral("findingDate"), f.findingDate},
            {QStringLiteral("findingTitle"), f.findingTitle},
            {QStringLiteral("avName"), f.avName},
            {QStringLiteral("stamp"), f.stamp},
            {QStringLiteral("rowid"), f.rowid}};
}

} // namespace

// A list the window does not have stays a null pointer and is skipped everywhere below. The filter
// sits on the viewport because Qt delivers a scroll area's mouse and drag events there, not to the
// list widget itself.
SideListHandlers::SideListHandlers(ArdvelsWindow& window)
    : m_w(window), m_notes(window.Control<QTreeWidget>(QStringLiteral("lbNotes"))),
      m_attachments(window.Control<QTreeWidget>(QStringLiteral("lbAttachments"))),
      m_findings(window.Control<QTreeWidget>(QStringLiteral("lbFindings"))) {
    for (QTreeWidget* list : {m_notes.data(), m_attachments.data(), m_findings.data()})
        if (list)
            list->viewport()->installEventFilter(this);
    lbAttachments_Open();
}

// The lists belong to the window and may be gone first; the QPointers then read null, so only
// living lists are touched.
SideListHandlers::~SideListHandlers() {
    for (QTreeWidget* list : {m_notes.data(), m_attachments.data(), m_findings.data()})
        if (list)
            list->viewport()->removeEventFilter(this);
}

// Looks at the first URL alone: a drag of a web link followed by a local file gives an empty path,
// just like a drag without URLs.
QString SideListHandlers::FirstFile(const QMimeData* data) {
    if (!data || !data->hasUrls() || data->urls().isEmpty())
        return {};
    const QUrl first = data->urls().first();
    return first.isLocalFile() ? first.toLocalFile() : QString();
}

void SideListHandlers::lbAttachments_Open() {
    if (!m_attachments)
        return;
    // Drag events arrive at the viewport, so it must accept drops as well as the list.
    m_attachments->setAcceptDrops(true);
    m_attachments->viewport()->setAcceptDrops(true);
}

// The read-only refusal comes before the current task is changed. Without a selected task the
// command still runs, told so by its second argument and an empty task id, and the list is
// refilled only when it returns true.
void SideListHandlers::lbAttachments_DropObject(const QString& filePath) {
    if (ArdvelsWindow::RefusedWhileReadOnly())
        return;
    const ArdvelPtr task = ArdvelsWindow::ArdvelOf(m_w.TaskTreeView()->SelectedNode());
    // The file belongs to the task the user selected, and its list is the one refilled.
    if (task)
        DatabaseMethods::av = task;
    // A file replaces a namesake only as the list showed it; a list of another task showed none.
    AttachmentStore::Listed listed = m_w.attachmentsListed;
    // With the list filled for task A and task B selected, attachmentsListed describes A's files,
    // so the store is asked about B instead.
    if (task && task->avTaskID != m_w.attachmentsTaskID && DatabaseMethods::DB)
        listed = AttachmentStore::ListedOf(*DatabaseMethods::DB, task->avTaskID);
    if (TaskCommands::DropAttachment(DatabaseMethods::DB.get(), task != nullptr, filePath,
                                     task ? task->avTaskID : QString(), DatabaseMethods::projectID, listed))
        m_w.listAttachments();
}

// The name is looked up under attachmentsTaskID, the task the list was filled for, since the
// tree's selection may be another one.
void SideListHandlers::lbAttachments_DoubleClick() {
    if (const QTreeWidgetItem* row = selectedRow(m_attachments))
        TaskCommands::OpenAttachment(DatabaseMethods::DB.get(), row->text(0), m_w.attachmentsTaskID);
}

// A row carries only its texts, so the finding is searched again by the reference in column 1.
// That is not unique, hence the count of equal references above the row.
void SideListHandlers::lbFindings_DoubleClick() {
    const QTreeWidgetItem* row = selectedRow(m_findings);
    if (!row || !DatabaseMethods::DB)
        return;
    // Of findings sharing the reference, the one at the row's place among them.
    int occurrence = 0;
    // With the references F1, F2, F1 and the third row selected, one earlier row matches and
    // occurrence is 1. This picks the right finding only while the lookup meets them in the order
    // the list shows.
    for (int i = 0; i < m_findings->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(row)); ++i)
        if (m_findings->topLevelItem(i)->text(1) == row->text(1))
            ++occurrence;
    // When the lookup finds nothing, no form opens.
    if (const auto finding =
            FindingLookup::FindingOfTask(*DatabaseMethods::DB, m_w.findingsTaskID, row->text(1), occurrence))
        FeatureWindows::Open(QStringLiteral("FindingWindow"), columnsOf(*finding));
}

// Opens the listing without looking at the row, so a double-click on the empty part of the list
// does the same.
void SideListHandlers::lbNotes_DoubleClick() {
    FeatureWindows::Open(QStringLiteral("NoteListingWindow"));
}

// Returning true keeps an event from the list. That is done for drags and drops on the attachments
// only; everything else goes on to the widget.
bool SideListHandlers::eventFilter(QObject* watched, QEvent* e) {
    const bool onAttachments = m_attachments && watched == m_attachments->viewport();
    switch (e->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
        if (onAttachments) {
            // This cast serves both cases, because QDragEnterEvent derives from QDragMoveEvent.
            auto* drag = static_cast<QDragMoveEvent*>(e);
            // The event is consumed after a refusal too, so the tree widget's own drag handling
            // cannot change the answer.
            if (FirstFile(drag->mimeData()).isEmpty())
                drag->ignore();
            else
                drag->acceptProposedAction();
            return true;
        }
        break;
    case QEvent::Drop:
        if (onAttachments) {
            auto* drop = static_cast<QDropEvent*>(e);
            drop->acceptProposedAction();
            lbAttachments_DropObject(FirstFile(drop->mimeData()));
            return true;
        }
        break;
    case QEvent::MouseButtonDblClick:
        // After the list's own press has selected the row.
        if (onAttachments)
            lbAttachments_DoubleClick();
        else if (m_findings && watched == m_findings->viewport())
            lbFindings_DoubleClick();
        else if (m_notes && watched == m_notes->viewport())
            lbNotes_DoubleClick();
        // Not consumed: the list still gets the double-click once the handler has returned.
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, e);
}
