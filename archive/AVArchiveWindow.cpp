/*
 * Moves tasks between the open project and the archive through a single tree that shows one side
 * or the other. Open connects archiveDB and lists its project IDs; a tab change or a project
 * choice then calls LoadTree, which reads the tasks and lets FillTree turn them into nodes
 * carrying their Ardvel objects. The command buttons take the selected node and the tick boxes and
 * hand them to ArchiveWriter or ArchiveImport. The handlers share Security::progKey: a
 * ScopedProgKey covers reads of an archived project, and restoreKey returns to the open project's
 * key afterwards.
 */
#include "archive/AVArchiveWindow.h"

#include "app/security/Security.h"
#include "app/store/ArdvelRows.h"
#include "app/store/DatabaseMethods.h"
#include "app/store/ScopedProgKey.h"
#include "app/store/TaskIdentity.h"
#include "archive/ArchiveDatabase.h"
#include "archive/ArchiveImport.h"
#include "archive/ArchiveMarks.h"
#include "archive/ArchiveTaskList.h"
#include "archive/ArchiveWriter.h"
#include "framework/AppFolder.h"
#include "framework/BusyScope.h"
#include "framework/Clock.h"
#include "framework/Resources.h"
#include "framework/UiServices.h"
#include "framework/controls/TreeView.h"
#include "framework/database/Database.h"
#include "mainwindow/ArdvelsWindow.h"
#include "mainwindow/TaskNumbering.h"
#include "mainwindow/TaskTreePlan.h"
#include "ui/texts/DialogStrings.h"
#include "ui/texts/Strings.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <optional>

namespace {

// The two page numbers serve both as tab indexes and as indexes into m_pages. The window page is
// -1 because its controls belong to neither tab and must not be used as an index.
constexpr int kWindowPage = -1, kArchivePage = 0, kImportPage = 1;

// Hides a busy wheel again on every way out of a command.
class BusyWheel {
public:
    explicit BusyWheel(QWidget* wheel, const QString& progressCaption = QString()) : m_wheel(wheel) {
        m_wheel->setVisible(true);
        m_busy.emplace(progressCaption);
    }
    ~BusyWheel() {
        // The busy scope ends while the wheel is still visible, the reverse of the order in the
        // constructor.
        m_busy.reset();
        m_wheel->setVisible(false);
    }
    // A copy would hide the wheel at its own end, while the command that holds the other one still
    // runs.
    BusyWheel(const BusyWheel&) = delete;
    BusyWheel& operator=(const BusyWheel&) = delete;

private:
    // Not owned: the wheel is a child of the window and must outlive this object.
    QWidget* m_wheel;
    // Optional so that the scope starts only after the wheel is shown. As a plain member it would
    // start before the constructor's body and end after the destructor's.
    std::optional<fw::BusyScope> m_busy;
};

// Gives a null pointer both for no node and for a node whose data holds no task, so callers need
// one test for the two cases.
ArdvelPtr ardvelOf(const fw::TreeViewNode* node) {
    return node ? node->ItemData().value<ArdvelPtr>() : ArdvelPtr();
}

} // namespace

// The customised flags leave only a title and a close button. createControls has to run before
// showPage, which walks the page lists it fills and here hides the Import controls.
AVArchiveWindow::AVArchiveWindow()
    : fw::Window(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(Strings::AVAITitleStr());
    resize(515, 536);
    // The controls are placed at fixed coordinates, so the window must not be resized.
    setFixedSize(515, 536);
    createControls();
    BindHandlers();
    showPage(kArchivePage);
}

// Defined here, where fw::Database is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
AVArchiveWindow::~AVArchiveWindow() = default;

void AVArchiveWindow::createControls() {
    // Enters a control in the list of its page and passes it through. The page controls are not
    // put inside the tab widget, so one that belongs to a single tab must come through here, or
    // showPage will not hide it on the other.
    const auto onPage = [this](QWidget* control, int page) {
        if (page != kWindowPage)
            m_pages[page].append(control);
        return control;
    };
    m_tabs = qobject_cast<QTabWidget*>(AddControl({"TabPanel1",
                                                   "TabPanel",
                                                   254,
                                                   1,
                                                   261,
                                                   499,
                                                   {},
                                                   {},
                                                   0,
                                                   false,
                                                   {},
                                                   {{"tabs", QStringList{"Archive", "Import"}}}}));
    m_tabs->setDocumentMode(true);

    m_tree = new fw::TreeView(this);
    m_tree->setToolTip(QStringLiteral("Select a task to import"));
    AdoptControl(m_tree, {"ArchiveImportTreeView", "", 2, 18, 240, 482, {}, {}, 12});
    // The tree is shared by both tabs, so this handler also runs on the Archive tab, where it
    // returns at once.
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, &AVArchiveWindow::ArchiveImportTreeView_SelectionChanged);

    struct Box {
        const char* name;
        int left, top, width, page;
        QString caption;
    };
    // Each name is a prefix plus a suffix, such as "Archive" + "NotesCheckBox", and readBoxes and
    // writeBoxes build the same names. A name changed here must be changed there too.
    const Box archiveBoxes[] = {
        {"ArchiveDetailsCheckBox", 299, 41, 167, kArchivePage, Strings::AVAIWSDetailsStr()},
        {"ArchiveFindingsCheckBox", 299, 67, 167, kArchivePage, Strings::AVAIFindingsStr()},
        {"ArchiveNotesCheckBox", 299, 93, 167, kArchivePage, Strings::AVAINotesStr()},
        {"ArchiveAttachmentsCheckBox", 299, 118, 167, kArchivePage, Strings::AVAIAttachmentsStr()},
        {"ArchiveAllCheckBox", 299, 143, 167, kArchivePage, Strings::AVAIAllStr()},
    };
    for (const Box& b : archiveBoxes)
        onPage(AddControl({b.name, "CheckBox", b.left, b.top, b.width, 20, b.caption}), b.page);

    AddControl({"StaticText1",
                "StaticText",
                2,
                1,
                137,
                20,
                Strings::AVAISelectTasksStr(),
                {},
                0,
                false,
                {},
                {{"multiline", false}}});
    // Not entered in a page list; TabPanel1_Change shows and hides it directly.
    QWidget* allTasks =
        AddControl({"AllTasksCheckBox", "CheckBox", 2, 512, 100, 20, Strings::AVAIAllTasksStr(), {}, 11});
    allTasks->setToolTip(QStringLiteral("Import all tasks"));

    const Box importBoxes[] = {
        {"ImportDetailsCheckBox", 279, 40, 182, kImportPage, Strings::AVAIWSDetailsStr()},
        {"ImportFindingsCheckBox", 279, 65, 182, kImportPage, Strings::AVAIFindingsStr()},
        {"ImportNotesCheckBox", 279, 90, 182, kImportPage, Strings::AVAINotesStr()},
        {"ImportAttachmentsCheckBox", 279, 115, 182, kImportPage, Strings::AVAIAttachmentsStr()},
        {"ImportAllCheckBox", 279, 140, 182, kImportPage, Strings::AVAIAllStr()},
    };
    for (const Box& b : importBoxes)
        onPage(AddControl({b.name, "CheckBox", b.left, b.top, b.width, 20, b.caption}), b.page);

    onPage(AddControl({"Separator1", "Separator", 263, 169, 243, 2}), kImportPage);
    onPage(AddControl({"Separator2", "Separator", 279, 199, 212, 2}), kArchivePage);

    // The wheels stay out of the page lists, since showPage would otherwise show one whenever its
    // tab came up, with no command running.
    const auto makeWheel = [this](const char* name, int left, int top) {
        auto* wheel = new QProgressBar(this);
        wheel->setRange(0, 0); // busy: no measure of progress
        wheel->setTextVisible(false);
        AdoptControl(wheel, {name, "", left, top, 16, 16});
        return wheel;
    };
    m_wheel1 = makeWheel("ProgressWheel1", 439, 93);

    m_projects = new QTreeWidget(this);
    m_projects->setColumnCount(1);
    m_projects->setHeaderLabels({QStringLiteral("Project ID")});
    m_projects->setRootIsDecorated(false);
    // One row at most can be chosen, which is why chosenProject looks only at the first selected
    // item.
    m_projects->setSelectionMode(QAbstractItemView::SingleSelection);
    m_projects->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_projects->header()->setStretchLastSection(true);
    m_projects->header()->setSectionsMovable(false);
    AdoptControl(m_projects, {"ImportProjectsListBox", "", 263, 193, 243, 241});
    onPage(m_projects, kImportPage);
    connect(m_projects, &QTreeWidget::itemSelectionChanged, this, &AVArchiveWindow::ImportProjectsListBox_Change);

    onPage(AddControl({"StaticText2",
                       "StaticText",
                       263,
                       174,
                       152,
                       20,
                       Strings::AVAIArchProjectsStr(),
                       {},
                       0,
                       false,
                       {},
                       {{"multiline", false}}}),
           kImportPage);
    m_wheel2 = makeWheel("ProgressWheel2", 490, 93);
    m_wheel2->setVisible(false);

    struct Button {
        const char* name;
        int left, top, width, height, page;
        QString caption, icon, help;
    };
    // The page in each row decides when the button is seen: the close button has kWindowPage and
    // so stays visible on both tabs.
    const Button buttons[] = {
        {"BevelButton1", 413, 506, 96, 25, kWindowPage, Strings::CloseStr(), "Logout16", "Close this window"},
        {"BevelButton2", 341, 243, 89, 28, kArchivePage, Strings::ToolsArchiverStr(), "SaveAdd",
         "Archive selected work step"},
        {"BevelButton3", 344, 438, 96, 25, kImportPage, Strings::AVAIImportStr(), QString(),
         "Import the selected task into the current active project"},
    };
    for (const Button& b : buttons) {
        auto* button = qobject_cast<QPushButton*>(
            AddControl({b.name, "BevelButton", b.left, b.top, b.width, b.height, b.caption, {}, 11}));
        if (!b.icon.isEmpty())
            button->setIcon(QIcon(fw::Picture(b.icon)));
        button->setToolTip(b.help);
        onPage(button, b.page);
    }
}

QCheckBox* AVArchiveWindow::CheckBox(const QString& name) const {
    return Control<QCheckBox>(name);
}

void AVArchiveWindow::showPage(int page) {
    for (int p = 0; p < 2; ++p)
        for (const QPointer<QWidget>& control : m_pages[p])
            if (control)
                control->setVisible(p == page);
}

// Works the key out anew from the open project's ID instead of going back to a saved one, so it
// may be called at any time and any number of times.
void AVArchiveWindow::restoreKey() {
    Security::progKey = Security::ProgKeyFor(DatabaseMethods::projectID);
}

// Column 0 holds the bare project ID, so the row's text can go straight into queries and key
// scopes. Rows must not be given decorated text.
QString AVArchiveWindow::chosenProject() const {
    const QList<QTreeWidgetItem*> chosen = m_projects->selectedItems();
    return chosen.isEmpty() ? QString() : chosen.first()->text(0);
}

// The prefix, "Archive" or "Import", picks the tab's set of boxes. All five must exist under it,
// since the looked-up box is used without a test. The ticks are returned as they stand, with no
// rule applied between All and the other four.
ArchiveChoice AVArchiveWindow::readBoxes(const char* prefix) const {
    const auto ticked = [this, prefix](const char* box) {
        return CheckBox(QLatin1String(prefix) + QLatin1String(box))->isChecked();
    };
    ArchiveChoice c;
    c.details = ticked("DetailsCheckBox");
    c.findings = ticked("FindingsCheckBox");
    c.notes = ticked("NotesCheckBox");
    c.attachments = ticked("AttachmentsCheckBox");
    c.all = ticked("AllCheckBox");
    return c;
}

// The counterpart of readBoxes: it sets all five boxes, so a caller that wants to keep a tick must
// read the boxes first and pass its value back.
void AVArchiveWindow::writeBoxes(const char* prefix, const ArchiveChoice& c) {
    const auto set = [this, prefix](const char* box, bool on) {
        CheckBox(QLatin1String(prefix) + QLatin1String(box))->setChecked(on);
    };
    set("DetailsCheckBox", c.details);
    set("FindingsCheckBox", c.findings);
    set("NotesCheckBox", c.notes);
    set("AttachmentsCheckBox", c.attachments);
    set("AllCheckBox", c.all);
}

// An empty message falls back to the general connection error, so the person never gets an empty
// box.
void AVArchiveWindow::showFailure(const QString& message) {
    fw::Ui().MsgBox(message.isEmpty() ? DialogStrings::DBConnectErrorStr() : message);
}

// ---- opening and closing ----

void AVArchiveWindow::Open() {
    // The tree is not filled in this handler; LoadTree does that. The captions are set first, so
    // they are right even when the archive cannot be opened.
    TabPanel1_Open();
    ImportProjectsListBox_Open();
    m_wheel1->setVisible(false);
    m_wheel2->setVisible(false);
    archiveDB = std::make_unique<fw::Database>();
    QString locked;
    // The text received in locked explains a refusal. After a failed creation it is kept in
    // m_notMade for the Archive command; after a failed connection it is shown at once.
    switch (ArchiveDatabase::Open(*archiveDB, fw::AppFile(ArchiveDatabase::FileName()), &locked)) {
    case ArchiveDatabase::OpenResult::Connected:
        // When the IDs cannot be read the list simply stays empty and the window remains usable.
        if (const auto ids = ArchiveDatabase::ArchivedProjectIDs(*archiveDB))
            for (const QString& id : *ids)
                m_projects->addTopLevelItem(new QTreeWidgetItem(QStringList{id}));
        break;
    case ArchiveDatabase::OpenResult::Created:
        break;
    case ArchiveDatabase::OpenResult::CreateFailed:
        // Nothing is archived yet, so the window still shows the tasks; archiving them says why not.
        m_notMade = locked;
        break;
    case ArchiveDatabase::OpenResult::ConnectFailed:
    case ArchiveDatabase::OpenResult::Locked:
        // Set before the message box, so OpenFailed already answers true while the box is open and
        // until the queued close runs.
        m_openFailed = true;
        fw::Ui().MsgBox(locked.isEmpty() ? DialogStrings::DBConnectErrorStr() : locked);
        // Not from inside the show that runs this handler.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        break;
    }
}

void AVArchiveWindow::Close() {
    TabPanel1_Close();
}

// Code of another window may run next and needs the open project's key, so it is put back when
// this window loses the focus as well as when it closes.
void AVArchiveWindow::Deactivate() {
    TabPanel1_LostFocus();
}

// Replaces the fixed tab labels given when the control was created with the texts from Strings.
void AVArchiveWindow::TabPanel1_Open() {
    m_tabs->setTabText(0, Strings::ToolsArchiverStr());
    m_tabs->setTabText(1, Strings::AVAIImportStr());
}

void AVArchiveWindow::ImportProjectsListBox_Open() {
    m_projects->setHeaderLabels({Strings::AVAIProjectIDStr()});
}

void AVArchiveWindow::TabPanel1_Close() {
    restoreKey();
}

void AVArchiveWindow::TabPanel1_LostFocus() {
    restoreKey();
}

void AVArchiveWindow::BevelButton1_Action() {
    close();
}

// ---- the trees ----

void AVArchiveWindow::FillTree(const std::vector<ArdvelPtr>& tasks) {
    if (tasks.empty())
        return;
    m_tree->RemoveAllNodes();
    QList<int> depths;
    for (const ArdvelPtr& a : tasks)
        depths.append(a->avDepth);
    // For each task this gives the index of its parent in the same list, or one of two markers:
    // kTopLevel for a root, kNoNode for a task without a place.
    const QList<int> parents = TaskTreePlan::Parents(depths);
    const QPixmap folder = fw::Picture(QStringLiteral("Folder"));
    const QPixmap document = fw::Picture(QStringLiteral("DocumentIcon"));
    // Slot i belongs to task i, so a parent index leads straight to its node. A slot is null until
    // its node is made, so a parent must come before its children in the list.
    QList<fw::TreeViewNode*> nodes(depths.size(), nullptr);
    for (int i = 0; i < depths.size(); ++i) {
        const int parent = parents.at(i);
        // A task without a place gets no node and gives no beat; its slot stays null.
        if (parent == TaskTreePlan::kNoNode)
            continue;
        const ArdvelPtr& a = tasks[size_t(i)];
        fw::Heartbeat();
        auto* node = new fw::TreeViewNode(TaskNumbering::Caption(a->avReference, a->avName),
                                          a->avDepth == 1 ? folder : document);
        // The node carries the pointer itself, so ardvelOf later returns the same object that was
        // loaded.
        node->SetItemData(QVariant::fromValue(a));
        nodes[i] = node;
        if (parent == TaskTreePlan::kTopLevel)
            m_tree->AppendNode(node);
        else
            nodes.at(parent)->AppendNode(node);
    }
}

// Does not touch the key: the caller must have set the one for projectID before the call, with a
// ScopedProgKey for an archived project.
void AVArchiveWindow::LoadTree(fw::Database& db, const QString& projectID) {
    const fw::BusyScope busy(QStringLiteral("Reading the tasks of project %1…").arg(projectID));
    // One beat for each row read and one for each node made.
    const std::optional<int> rows = ArchiveTaskList::Count(db, projectID);
    // With 10 rows 20 beats are expected, 10 for reading and 10 for nodes. When the count fails, 0
    // is passed and the load still goes ahead.
    fw::HeartbeatExpect(rows ? 2 * *rows : 0);
    // A failed read leaves the tree as it was.
    if (const auto tasks = ArchiveTaskList::Load(db, projectID))
        FillTree(*tasks);
}

void AVArchiveWindow::TabPanel1_Change() {
    // Starts from the open project's key whatever ran before, as the Archive branch below reads
    // the working database without a key scope of its own.
    restoreKey();
    if (m_tabs->currentIndex() == kImportPage) {
        showPage(kImportPage);
        // An import takes the one selected task, so the All Tasks box has no use on this tab.
        CheckBox(QStringLiteral("AllTasksCheckBox"))->setVisible(false);
        if (archiveDB && archiveDB->Connect()) {
            if (const auto ids = ArchiveDatabase::ArchivedProjectIDs(*archiveDB)) {
                // Cleared only once the new IDs are in hand, so a failed read keeps the old list.
                m_projects->clear();
                for (const QString& id : *ids)
                    m_projects->addTopLevelItem(new QTreeWidgetItem(QStringList{id}));
            }
            if (m_projects->topLevelItemCount() > 0) {
                const QString first = m_projects->topLevelItem(0)->text(0);
                // Archived tasks are read under the key of the project they came from. The scope
                // ends with this block, before restoreKey below.
                ScopedProgKey key(first);
                LoadTree(*archiveDB, first);
            }
        }
    } else {
        showPage(kArchivePage);
        CheckBox(QStringLiteral("AllTasksCheckBox"))->setVisible(true);
        // Without an open database there are no tasks to read, and the tree keeps its content.
        if (DatabaseMethods::DB)
            LoadTree(*DatabaseMethods::DB, DatabaseMethods::projectID);
    }
    restoreKey();
    m_tree->Refresh();
}

void AVArchiveWindow::ImportProjectsListBox_Change() {
    const QString project = chosenProject();
    // A refill of the list passes through an empty selection: nothing to show then.
    if (!project.isEmpty() && archiveDB) {
        ScopedProgKey key(project);
        LoadTree(*archiveDB, project);
    }
    // Runs on both paths, so the open project's key is in place even when nothing was loaded.
    restoreKey();
    m_tree->Refresh();
}

void AVArchiveWindow::ArchiveImportTreeView_SelectionChanged() {
    if (m_tabs->currentIndex() != kImportPage)
        return;
    const QString project = chosenProject();
    if (project.isEmpty())
        return;
    ArchiveChoice shown = readBoxes("Import");
    // The four ticks are cleared before the lookup, so the early returns below leave none behind
    // from the task selected before.
    shown.details = shown.findings = shown.notes = shown.attachments = false;
    writeBoxes("Import", shown);
    const ArdvelPtr task = ardvelOf(m_tree->SelectedNode());
    if (!task || !archiveDB)
        return;
    // The archive is asked by project and task ID together. No answer leaves the boxes cleared.
    const auto marks = ArchiveMarks::Lookup(*archiveDB, project, task->avTaskID);
    if (!marks)
        return;
    // When all four records are archived only All is ticked; with, say, details and notes alone,
    // those two boxes are ticked instead.
    if (marks->AllFour()) {
        shown.all = true;
    } else {
        shown.details = marks->details;
        shown.findings = marks->findings;
        shown.notes = marks->notes;
        shown.attachments = marks->attachments;
    }
    writeBoxes("Import", shown);
}

// ---- the Archive and Import commands ----

QString AVArchiveWindow::NothingTickedMsg() {
    return QStringLiteral("Nothing was archived: the tasks go into the archive with their Work Step Details. Tick "
                          "Work Step Details or All, then Archive again.");
}

QString AVArchiveWindow::ArchivedMsg(int tasks, const QString& projectID) {
    // %L1 writes the count in the locale's style, such as 1,234. The last two values go in with
    // one call, so a "%3" inside a project ID is not taken for a placeholder.
    return QStringLiteral("Archived %L1 tasks of project %2 to %3.")
        .arg(tasks)
        .arg(projectID, ArchiveDatabase::FileName());
}

void AVArchiveWindow::BevelButton2_Action() {
    // Held in an optional so that it can be ended before the closing messages; the early returns
    // end it through its destructor.
    std::optional<BusyWheel> busy(std::in_place, m_wheel1,
                                  QStringLiteral("Archiving the tasks of project %1…").arg(DatabaseMethods::projectID));
    fw::TreeViewNode* selected = m_tree->SelectedNode();
    const bool allTasks = CheckBox(QStringLiteral("AllTasksCheckBox"))->isChecked();
    if (!selected && !allTasks)
        return;
    // A second attempt, as a connection may fail once; when both fail the user is told and the
    // program goes on, so no unsaved work of the main window is lost.
    if (!archiveDB || !DatabaseMethods::DB || (!archiveDB->Connect() && !archiveDB->Connect())) {
        // When the archive could not be created at opening, the reason kept then is shown in place
        // of the general error.
        fw::Ui().MsgBox(m_notMade.isEmpty() ? DialogStrings::DBConnectErrorStr() : m_notMade);
        return;
    }
    ArchiveWriter writer(*archiveDB, *DatabaseMethods::DB);
    // Comes before any task is written, so a failure here ends the command with no task archived.
    if (const StoreResult r = writer.RecordProject(DatabaseMethods::projectID); !r) {
        showFailure(r.message);
        return;
    }
    // A task below the top level is accepted only when its parent is in the archive already, so
    // the archived tree has no gap above it. A top-level task has no parent to check.
    if (m_tree->SelectedIndex() != -1 && selected && selected->Depth() > 1) {
        const ArdvelPtr parent = ardvelOf(selected->Parent());
        // Three outcomes: no value means the lookup failed and the database's error is shown;
        // false, also used for a parent node without a task, gives the warning; true goes on.
        const std::optional<bool> archived = parent ? writer.ParentArchived(*parent) : std::optional<bool>(false);
        if (!archived) {
            showFailure(archiveDB->ErrorMessage());
            return;
        }
        if (!*archived) {
            fw::Ui().MsgBox(DialogStrings::TreeWarningStr());
            return;
        }
    }
    ArchiveChoice choice = readBoxes("Archive");
    StoreResult result;
    if (allTasks) {
        result = writer.ArchiveAllTasks(DatabaseMethods::projectID, choice, fw::Now());
    } else {
        const ArdvelPtr task = ardvelOf(selected);
        if (m_tree->SelectedIndex() < 0 || !task) {
            fw::Ui().MsgBox(DialogStrings::ArchTaskSelectionStr());
            return;
        }
        result = writer.ArchiveTask(*task, choice, fw::Now());
    }
    // Written back after the call, so the boxes show the choice as the writer left it, also when
    // archiving failed.
    writeBoxes("Archive", choice);
    // Ends the wheel and the busy state before a message box waits for the person.
    busy.reset();
    // A failure is told ahead of the other messages. A single task that went in gives no message;
    // only All Tasks reports a count.
    if (!result)
        showFailure(result.message);
    else if (allTasks && !choice.details && !choice.all)
        fw::Ui().MsgBox(NothingTickedMsg());
    else if (allTasks)
        fw::Ui().MsgBox(ArchivedMsg(writer.ArchivedCount(), DatabaseMethods::projectID));
}

void AVArchiveWindow::BevelButton3_Action() {
    fw::TreeViewNode* archivedNode = m_tree->SelectedNode();
    const ArdvelPtr archived = ardvelOf(archivedNode);
    if (m_tree->SelectedIndex() < 0 || !archived) {
        fw::Ui().MsgBox(DialogStrings::NodeImportStr());
        return;
    }
    BusyWheel busy(m_wheel2);
    // These IDs name the source rows in the archive. They are kept apart because the copy made
    // below gets a new project ID and a new task ID.
    const QString archivedTaskID = archived->avTaskID;
    const QString archivedProjectID = archived->projectID;
    ArchiveChoice choice = readBoxes("Import");
    // The settled choice is shown in the boxes at once, before the checks below, so the person
    // sees it even when nothing is imported.
    choice.Settle();
    writeBoxes("Import", choice);
    ArdvelsWindow* main = DatabaseMethods::w.data();
    if (!choice.details || !main || !DatabaseMethods::DB || !archiveDB)
        return;
    fw::TreeView* mainTree = main->TaskTreeView();
    // The place of the import is the node selected in the main window's tree. With none selected
    // the task becomes a top-level one.
    fw::TreeViewNode* parent = mainTree->SelectedNode();
    const ArdvelPtr parentTask = ardvelOf(parent);
    // Under a task of the sixth level nothing can go, and records without their task would be lost.
    if (parent && (parent->Depth() >= 6 || !parentTask))
        return;

    // A copy: the archive tree keeps its own object, so the task can be imported again. The copy
    // joins the main window's tree with its texts, read from the archive under their own key.
    auto task = std::make_shared<Ardvel>(*archived);
    {
        // Needed only while the texts are read; the block ends the scope before anything is
        // written for the open project. Import receives the archived project's ID as an argument.
        const ScopedProgKey key(archivedProjectID);
        if (const StoreResult read = DatabaseMethods::LoadArdvelTexts(*archiveDB, *task); !read) {
            showFailure(read.message);
            return;
        }
    }
    // The task takes the number after the last of its level, which must hold its places' numbers.
    if (!(parent ? main->renumber(parent) : main->renumberNodes()))
        return;
    // The count is taken before the new node is appended: under a parent with 3 children, 3 is
    // passed and the task becomes the fourth.
    task->avReference = parent ? TaskNumbering::ChildReference(parentTask->avReference, parent->NodeCount())
                               : TaskNumbering::RootReference(mainTree->RootCount());
    // A parent at level 5 gives level 6, the deepest that the check above lets through; without a
    // parent the level is 1.
    task->avDepth = parent ? parent->Depth() + 1 : 1;
    // From here the copy belongs to the open project. The texts had to be read earlier, while it
    // still held its archived IDs.
    task->projectID = DatabaseMethods::projectID;
    // One moment serves both the new task ID and the import, so the two agree.
    const QDateTime now = fw::Now();
    // Needs the reference set above, as the ID is made from it.
    task->avTaskID = TaskIdentity::UniqueTaskID(*DatabaseMethods::DB, task->avReference, main->projID, now);
    // The database is written before the tree is changed, so after a failure no node stands for a
    // task that was not stored.
    const StoreResult r =
        ArchiveImport::Import(*archiveDB, *DatabaseMethods::DB, *task, archivedTaskID, archivedProjectID, choice, now);
    if (!r) {
        showFailure(r.message);
        return;
    }

    // The archived caption only serves to make the node; it is replaced below by one with the new
    // reference.
    fw::TreeViewNode* node = main->newNode(
        archivedNode->Caption(), main->Picture(parent ? QStringLiteral("DocumentIcon") : QStringLiteral("Folder")));
    node->SetItemData(QVariant::fromValue(task));
    node->SetCaption(TaskNumbering::Caption(task->avReference, task->avName));
    if (parent) {
        parent->AppendNode(node);
        // Closed and opened again, so the parent ends up expanded with the new child in view.
        parent->SetExpanded(false);
        parent->SetExpanded(true);
        // Numbers the level again now that the new node is part of it; the top level does the same
        // through renumberNodes.
        main->renumber(parent);
    } else {
        mainTree->AppendNode(node);
        main->renumberNodes();
    }
    // The imported task becomes the current one. The node holds the same object, so a change made
    // through either is seen through both.
    DatabaseMethods::av = task;
    mainTree->Refresh();
}
