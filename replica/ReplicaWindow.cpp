#include "replica/ReplicaWindow.h"

#include "app/store/DatabaseMethods.h"
#include "framework/BusyScope.h"
#include "framework/Resources.h"
#include "framework/UiFont.h"
#include "framework/UiServices.h"
#include "framework/database/Database.h"
#include "mainwindow/ArdvelsWindow.h"
#include "mainwindow/DatabaseMethodsOpenProject.h"
#include "replica/ReplicaCreation.h"
#include "replica/ReplicaLists.h"
#include "replica/ReplicaMerge.h"
#include "ui/palette/ToolBarWindow.h"
#include "ui/texts/DialogStrings.h"
#include "ui/texts/Strings.h"

#include <QApplication>
#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <optional>

// Outside any namespace, as the resource initialiser requires.
static void initReplicaPictures() {
    Q_INIT_RESOURCE(replica_pictures);
}

namespace {

QTreeWidget* makeList(QWidget* parent, const QStringList& widths) {
    auto* list = new QTreeWidget(parent);
    list->setColumnCount(int(widths.size()));
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int i = 0; i < widths.size(); ++i)
        list->setColumnWidth(i, widths.at(i).toInt());
    return list;
}

void fill(QTreeWidget* list, const QList<QStringList>& rows) {
    list->clear();
    for (const QStringList& cells : rows)
        list->addTopLevelItem(new QTreeWidgetItem(cells));
}

// The selected row's first cell, or nothing.
QString selectedProjectID(QTreeWidget* list) {
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text(0);
}

void setButton(QWidget* control, const char* picture, const char* helpTag, int textSize) {
    auto* button = qobject_cast<QPushButton*>(control);
    button->setToolTip(QLatin1String(helpTag));
    const QPixmap icon = fw::Picture(QLatin1String(picture));
    if (!icon.isNull())
        button->setIcon(QIcon(icon));
    fw::SetTextPixelSize(button, textSize);
}

ReplicaMerge::Choice askConflict(const fw::MessageDialogSpec& desc) {
    switch (fw::Ui().MessageDialog(desc)) {
    case fw::MessageDialogSpec::Button::Action:
        return ReplicaMerge::Choice::Merge;
    case fw::MessageDialogSpec::Button::Cancel:
        return ReplicaMerge::Choice::Cancel;
    default:
        return ReplicaMerge::Choice::Skip;
    }
}

} // namespace

ReplicaWindow::ReplicaWindow()
    : fw::Window(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    initReplicaPictures();
    setWindowTitle(Strings::RMTitleStr());
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(718, 402);

    AdoptControl(makeList(this, {"200", "250", "137"}), {"ReplicaProjectListBox", "ListBox", 0, 0, 628, 156});
    AddControls({
        {"Separator1", "Separator", 7, 160, 621, 18},
        {"Separator2", "Separator", 7, 328, 691, 18},
    });
    AdoptControl(makeList(this, {"125", "125", "125", "212"}), {"MergeProjectListBox", "ListBox", 0, 183, 628, 139});
    AddControls({
        {"ProgressBar1", "ProgressBar", 7, 346, 691, 13},
        {"BevelButton1", "BevelButton", 635, 369, 76, 28, Strings::CloseStr()},
        {"BevelButton2", "BevelButton", 634, 33, 76, 90, Strings::RMCreateReplicaStr()},
        {"BevelButton3", "BevelButton", 634, 207, 76, 90, Strings::RMMergeReplicaStr()},
    });
    setButton(Control(QStringLiteral("BevelButton1")), "Logout", "Close Window", 12);
    setButton(Control(QStringLiteral("BevelButton2")), "Folder2NetworkNew1", "Click Here To Create A Replica", 10);
    setButton(Control(QStringLiteral("BevelButton3")), "Folder2NetworkSearch1",
              "Click Here To Merge An Existing Replica", 10);
    Progress()->setTextVisible(false);
    Progress()->setRange(0, 100);
    Progress()->setValue(0);
    m_bar = ReplicaProgressBar(Progress());
    m_progress.OnChange([this](bool redraw) { mirrorProgress(m_progress, redraw); });
    BindHandlers();
    connect(ProjectList(), &QTreeWidget::itemSelectionChanged, this, &ReplicaWindow::ReplicaProjectListBox_Change);

    ReplicaProjectListBox_Open();
    MergeProjectListBox_Open();
}

ReplicaWindow* ReplicaWindow::Shared() {
    return fw::Window::Shared<ReplicaWindow>();
}

ReplicaWindow* ReplicaWindow::Existing() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<ReplicaWindow*>(w); found && !found->IsClosing())
            return found;
    return nullptr;
}

QTreeWidget* ReplicaWindow::ProjectList() const {
    return Control<QTreeWidget>(QStringLiteral("ReplicaProjectListBox"));
}
QTreeWidget* ReplicaWindow::MergeList() const {
    return Control<QTreeWidget>(QStringLiteral("MergeProjectListBox"));
}
QProgressBar* ReplicaWindow::Progress() const {
    return Control<QProgressBar>(QStringLiteral("ProgressBar1"));
}

void ReplicaWindow::mirrorProgress(const ReplicaProgress& progress, bool redraw) {
    m_bar.Show(progress, redraw);
}

void ReplicaWindow::ReplicaProjectListBox_Open() {
    ProjectList()->setHeaderLabels(
        {QStringLiteral("Project ID"), QStringLiteral("Project Name"), QStringLiteral("Replica Count")});
    refreshProjects();
}

void ReplicaWindow::MergeProjectListBox_Open() {
    MergeList()->setHeaderLabels({QStringLiteral("Project ID"), QStringLiteral("Merge Number"),
                                  QStringLiteral("Merged?"), QStringLiteral("Merge Date")});
}

void ReplicaWindow::ReplicaProjectListBox_Change() {
    refreshMerges();
}

void ReplicaWindow::refreshProjects() {
    {
        const QSignalBlocker quiet(ProjectList());
        fill(ProjectList(), DatabaseMethods::DB ? ReplicaLists::Projects(*DatabaseMethods::DB) : QList<QStringList>());
    }
    refreshMerges();
}

void ReplicaWindow::refreshMerges() {
    const QString projectID = selectedProjectID(ProjectList());
    // With no project selected there is nothing to list.
    fill(MergeList(), DatabaseMethods::DB && !projectID.isNull() ? ReplicaLists::Merges(*DatabaseMethods::DB, projectID)
                                                                 : QList<QStringList>());
}

void ReplicaWindow::BevelButton1_Action() {
    close();
}

void ReplicaWindow::BevelButton2_Action() {
    m_progress.SetValue(0);
    const QList<QTreeWidgetItem*> selected = ProjectList()->selectedItems();
    if (selected.isEmpty()) {
        fw::Ui().MsgBox(DialogStrings::SelectTaskReplicaStr());
        return;
    }
    const QString projectID = selected.first()->text(0);
    const QString file = fw::Ui().SaveFile(ReplicaCreation::SaveDialog(projectID));
    if (file.isEmpty()) {
        fw::Ui().MsgBox(DialogStrings::ReplicaCancelledStr());
        return;
    }
    std::optional<fw::BusyScope> busy(std::in_place);
    int tasks = 0;
    const StoreResult made = DatabaseMethods::DB ? ReplicaCreation::Create(*DatabaseMethods::DB, projectID, file,
                                                                           m_progress, nullptr, &tasks)
                                                 : StoreResult::Failed(DialogStrings::DBConnectErrorStr());
    busy.reset();
    refreshProjects();
    Shared()->setFocus();
    m_progress.SetEnabled(false);
    if (!made && !made.message.isEmpty())
        fw::Ui().MsgBox(made.message);
    else if (made)
        fw::Ui().MsgBox(ReplicaCreation::MadeMsg(file, projectID, tasks));
}

void ReplicaWindow::BevelButton3_Action() {
    // The merge closes the main window, whose close closes and deletes this window while the merge
    // still runs (a conflict question's wait lets the deletion happen). So nothing of the merge lives
    // in this window, and from the close on no member of it is touched: the progress goes to
    // whichever replica window is open.
    ReplicaProgress progress;
    progress.OnChange([&progress](bool redraw) {
        if (ReplicaWindow* open = Existing())
            open->mirrorProgress(progress, redraw);
    });
    progress.SetMaximum(100);
    progress.SetValue(0);
    const QString file = fw::Ui().OpenFile(ReplicaMerge::OpenDialog());
    if (file.isEmpty()) {
        fw::Ui().MsgBox(DialogStrings::MergeCancelledStr());
        return;
    }
    if (!DatabaseMethods::DB) {
        fw::Ui().MsgBox(DialogStrings::DBConnectErrorStr());
        return;
    }
    ReplicaMerge merge(file);
    switch (merge.OpenReplica()) {
    case ReplicaMerge::OpenStatus::ConnectFailed:
        fw::Ui().MsgBox(DialogStrings::DBErrorNotReplicaStr());
        return;
    case ReplicaMerge::OpenStatus::NotReplica:
        fw::Ui().MsgBox(DialogStrings::NotReplicaStr());
        return;
    case ReplicaMerge::OpenStatus::Damaged:
    case ReplicaMerge::OpenStatus::Locked:
    case ReplicaMerge::OpenStatus::Unreadable:
        fw::Ui().MsgBox(merge.DamageMessage());
        return;
    case ReplicaMerge::OpenStatus::Opened:
        break;
    }
    // False when the main window stays open: its work paper could not be written and the person
    // kept the window. The merge would then write under an open project and open it a second time.
    auto closeMainWindow = [] {
        if (DatabaseMethods::w && !DatabaseMethods::w->IsClosing())
            DatabaseMethods::w->close();
        return !DatabaseMethods::w || DatabaseMethods::w->IsClosing() || !DatabaseMethods::w->isVisible();
    };
    // With a replica open in place of the working database, the Merge row is in the working file,
    // which the main window's close connects again.
    const bool closedFirst = DatabaseMethods::Replica;
    if (closedFirst && !closeMainWindow()) {
        fw::Ui().MsgBox(ReplicaMerge::AbortedMsg());
        return;
    }
    if (!DatabaseMethods::DB) {
        fw::Ui().MsgBox(DialogStrings::DBConnectErrorStr());
        return;
    }
    if (!merge.FindMergeRow(*DatabaseMethods::DB)) {
        fw::Ui().MsgBox(QStringLiteral("The working database could not be read: %1. Nothing was changed.")
                            .arg(DatabaseMethods::DB->ErrorMessage()));
        if (closedFirst)
            Shared()->show();
        return;
    }
    if (!merge.Refusal().isEmpty()) {
        fw::Ui().MsgBox(merge.Refusal());
        if (closedFirst)
            Shared()->show();
        return;
    }
    // A replica without its row here merges only on the person's say, as one merged before does
    // unless its baseline shows it is the file merged last, still in use: merging it again is how
    // field work comes home.
    const auto cancelled = [](const fw::MessageDialogSpec& question) {
        return fw::Ui().MessageDialog(question) == fw::MessageDialogSpec::Button::Cancel;
    };
    if ((merge.AskBeforeMergingAgain() && cancelled(ReplicaMerge::AlreadyMergedQuestion())) ||
        (!merge.Recorded() && cancelled(ReplicaMerge::NotRecordedQuestion(merge.ProjectID())))) {
        fw::Ui().MsgBox(ReplicaMerge::AbortedMsg());
        if (closedFirst)
            Shared()->show();
        return;
    }
    // Closed before the merge writes anything: its close saves the work paper shown when it was
    // changed and commits, and may connect the working database in place of a replica.
    if (!closeMainWindow()) {
        fw::Ui().MsgBox(ReplicaMerge::AbortedMsg());
        Shared()->show();
        return;
    }
    if (!DatabaseMethods::DB) {
        fw::Ui().MsgBox(DialogStrings::DBConnectErrorStr());
        return;
    }
    // The close took this window with it; a window of its own shows the progress for the whole merge.
    ReplicaWindow* shown = Shared();
    shown->mirrorProgress(progress, false);
    shown->show();
    std::optional<fw::BusyScope> busy(std::in_place);
    ReplicaMerge::Hooks hooks;
    // The question waits on the person, so the busy cursor goes while it is up.
    hooks.askConflict = [&busy](const fw::MessageDialogSpec& desc) {
        busy.reset();
        const ReplicaMerge::Choice choice = askConflict(desc);
        busy.emplace();
        return choice;
    };
    // Paints what is shown; the user's input waits until the merge ends.
    hooks.step = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    hooks.step();
    const ReplicaMerge::RunResult result = merge.Run(*DatabaseMethods::DB, progress, hooks);
    busy.reset();
    endMerge(merge.ProjectID(), progress);
    // A long account is given in brief, so that its button stays on the screen.
    if (result.status == ReplicaMerge::RunStatus::Merged) {
        if (const std::optional<fw::MessageDialogSpec> brief = ReplicaMerge::LongAccount(result)) {
            fw::Ui().MessageDialog(*brief);
            return;
        }
    }
    // Cancel at a conflict kept nothing, so the person is told the replica is still to be merged.
    fw::Ui().MsgBox(result.status == ReplicaMerge::RunStatus::Failed    ? result.message
                    : result.status == ReplicaMerge::RunStatus::Stopped ? ReplicaMerge::CancelledMsg()
                                                                        : ReplicaMerge::Account(result));
}

void ReplicaWindow::endMerge(const QString& projectID, const ReplicaProgress& progress) {
    if (ReplicaWindow* open = Existing())
        open->refreshProjects();
    DatabaseMethods::openProject(projectID);
    ReplicaWindow* shown = Shared();
    shown->refreshProjects();
    shown->mirrorProgress(progress, false);
    shown->show();
    ToolBarWindow::Shared()->show();
}
