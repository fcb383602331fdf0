#include "mainwindow/DatabaseMethodsOpenProject.h"

#include "app/security/Security.h"
#include "app/store/ArdvelRows.h"
#include "app/store/DatabaseMethods.h"
#include "app/store/TwinTaskRepair.h"
#include "framework/Clock.h"
#include "framework/ReferenceTree.h"
#include "framework/UiServices.h"
#include "framework/controls/TreeView.h"
#include "framework/database/Database.h"
#include "mainwindow/ArdvelsWindow.h"
#include "mainwindow/TabCaptions.h"
#include "mainwindow/TaskNumbering.h"
#include "mainwindow/TaskTreePlan.h"
#include "ui/texts/DialogStrings.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QTimer>
#include <functional>

namespace DatabaseMethods {

namespace {

QString projectNotOpenedMsg(const QString& id, const QString& why) {
    return QStringLiteral("The project %1 was not opened. ").arg(id) + why;
}

void centreOnMainScreen(QWidget& window) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect s = screen->geometry();
    window.move(s.x() + (s.width() - window.width()) / 2, s.y() + (s.height() - window.height()) / 2);
}

// The tree as its rows place it, and what is wrong with their references.
fw::ReferenceTree::Damage buildTaskTree(ArdvelsWindow& window, const std::vector<ArdvelPtr>& papers) {
    fw::TreeView* tree = window.TaskTreeView();
    tree->SetLockDrawing(true);
    tree->RemoveAllNodes();
    QList<int> depths;
    depths.reserve(int(papers.size()));
    for (const ArdvelPtr& a : papers)
        depths.append(a->avDepth);
    const QList<int> parents = TaskTreePlan::Parents(depths);
    // One icon each, shared by the nodes: an icon made from the picture per node costs as much
    // as the rest of the node.
    const QIcon folder(window.Picture(QStringLiteral("Folder")));
    const QIcon document(window.Picture(QStringLiteral("DocumentIcon")));
    QList<fw::TreeViewNode*> nodes(depths.size(), nullptr);
    QList<QTreeWidgetItem*> roots;
    for (int i = 0; i < depths.size(); ++i) {
        const int parent = parents.at(i);
        if (parent == TaskTreePlan::kNoNode)
            continue;
        const ArdvelPtr& a = papers[size_t(i)];
        auto* node = new fw::TreeViewNode(TaskNumbering::Caption(a->avReference, a->avName),
                                          a->avDepth == 1 ? folder : document);
        node->SetItemData(QVariant::fromValue(a));
        nodes[i] = node;
        if (parent == TaskTreePlan::kTopLevel)
            roots.append(node);
        else
            nodes.at(parent)->AppendNode(node);
    }
    // Adding the roots once their subtrees are whole keeps the view from updating per node.
    tree->addTopLevelItems(roots);
    tree->SetLockDrawing(false);
    QStringList references, ids;
    references.reserve(depths.size());
    ids.reserve(depths.size());
    for (const ArdvelPtr& a : papers) {
        references.append(a->avReference);
        ids.append(a->avTaskID);
    }
    return fw::ReferenceTree::Check(references, parents, ids);
}

QString counted(int n, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

// Runs ask once the window is the active one, so a question shows over the tree it speaks of and
// not over the chooser the project was opened from; a window manager that never activates it
// gets the question all the same a moment later.
class WhenInFront : public QObject {
public:
    WhenInFront(QWidget& window, std::function<void()> ask) : QObject(&window), m_ask(std::move(ask)) {
        window.installEventFilter(this);
        QTimer::singleShot(1500, this, [this] { run(); });
        window.raise();
        window.activateWindow();
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::WindowActivate)
            QMetaObject::invokeMethod(
                this, [this] { run(); }, Qt::QueuedConnection);
        return false;
    }

private:
    void run() {
        if (!m_ask)
            return;
        const auto ask = std::move(m_ask);
        m_ask = nullptr;
        deleteLater();
        ask();
    }
    std::function<void()> m_ask;
};

void eachPaper(fw::TreeViewNode* node, const std::function<void(Ardvel&)>& visit) {
    if (const ArdvelPtr a = ArdvelsWindow::ArdvelOf(node))
        visit(*a);
    for (int i = 0; i < node->NodeCount(); ++i)
        eachPaper(node->Child(i), visit);
}

// The rows first, then the papers of the tree, which find their rows by the IDs from now on.
bool giveTwinsTheirIDs(ArdvelsWindow& window, const QString& id) {
    const TwinTaskRepair::Outcome repaired = TwinTaskRepair::Repair(*DB, id, fw::Now());
    if (!repaired.result.ok()) {
        fw::Ui().MsgBox(QStringLiteral("The tasks that share a task ID could not be given IDs of their own: nothing "
                                       "was changed in %1. The database engine reported: %2")
                            .arg(QDir::toNativeSeparators(DB->DatabaseFile()), repaired.result.message));
        return false;
    }
    fw::TreeView* tree = window.TaskTreeView();
    const auto give = [&repaired](Ardvel& a) {
        const auto byRow = a.textsInRow ? repaired.newIDs.constFind(*a.textsInRow) : repaired.newIDs.cend();
        if (byRow != repaired.newIDs.cend()) {
            a.avTaskID = *byRow;
            return;
        }
        // A paper whose texts were read meanwhile knows its row no more; its reference tells it.
        if (!a.textsInRow)
            a.avTaskID = repaired.byReference.value(a.avTaskID + QLatin1Char(' ') + a.avReference, a.avTaskID);
    };
    for (int i = 0; i < tree->RootCount(); ++i)
        eachPaper(tree->Root(i), give);
    return true;
}

// A tree stored out of shape (two tasks under one number, subtasks numbered for another task) is
// shown where its numbers put it; it is numbered again by those places only on the person's word.
void offerRepair(ArdvelsWindow& window, const QString& id, const fw::ReferenceTree::Damage& damage) {
    if (!damage.Any() || !DB)
        return;
    QStringList found;
    if (damage.heldTwice)
        found << counted(damage.heldTwice, "task shares its number with another task",
                         "tasks share their numbers with other tasks");
    if (damage.misplaced)
        found << counted(damage.misplaced, "task is numbered as if it belonged under another task",
                         "tasks are numbered as if they belonged under other tasks");
    if (damage.afterGap)
        found << counted(damage.afterGap, "task is numbered past a number its level leaves out",
                         "tasks are numbered past numbers their levels leave out");
    if (damage.sharedIDs)
        found << counted(damage.sharedIDs, "task shares its task ID with another task",
                         "tasks share their task IDs with other tasks, so a change of one would be written "
                         "into the other");
    fw::MessageDialogSpec ask;
    ask.icon = fw::MessageDialogSpec::Icon::Caution;
    ask.title = QStringLiteral("Task Numbers Out of Order");
    ask.message = QStringLiteral("The task numbers of the project %1 are out of order: %2. The tree shows each task "
                                 "where its number puts it, and reports, replicas and the archive follow the same "
                                 "numbers.")
                      .arg(id, found.join(QStringLiteral(", and ")));
    if (!DB->WriteRefusal().isEmpty()) {
        fw::Ui().MsgBox(ask.message + QStringLiteral(" The database is open read-only here, so the numbers cannot "
                                                     "be repaired now."));
        return;
    }
    ask.explanation = QStringLiteral("Select 'Repair' to number every task by its place in the tree as shown");
    if (damage.sharedIDs)
        ask.explanation += QStringLiteral(
            " and give each task that shares a task ID one of its own: a note, finding or assignment goes with the "
            "task whose name or number it was stored with, and the others and every attachment stay with the task "
            "made first");
    ask.explanation += QStringLiteral("; no task, note, finding, attachment or assignment is lost. Select 'Open As "
                                      "It Is' to change nothing now.");
    ask.actionCaption = QStringLiteral("Repair");
    ask.cancelCaption = QStringLiteral("Open As It Is");
    if (fw::Ui().MessageDialog(ask) != fw::MessageDialogSpec::Button::Action)
        return;
    if (damage.sharedIDs && !giveTwinsTheirIDs(window, id))
        return;
    window.renumberTree();
}

// What of the project beside its tasks cannot be read from a damaged file, named for the person.
QStringList unreadableParts(fw::Database& db, const QString& id) {
    static const struct {
        const char* table;
        const char* what;
    } parts[] = {{"Note", "the notes"},
                 {"Finding", "the findings"},
                 {"Attachments", "the attachments"},
                 {"Assignments", "the assignments"},
                 {"Tabs", "the tab captions"}};
    QStringList unreadable;
    for (const auto& part : parts)
        if (!db.SQLSelectEach(QStringLiteral("SELECT * FROM %1 WHERE projectID = ?").arg(QLatin1String(part.table)),
                              {id}, [](fw::RecordSet&) { return true; }))
            unreadable << QLatin1String(part.what);
    return unreadable;
}

} // namespace

bool openProject(const QString& id) {
    if (!DB || !DB->IsConnected()) {
        fw::Ui().MsgBox(DialogStrings::DBConnectErrorStr());
        return false;
    }
    // What it would read is what another copy replaced (by encrypting, say): stale, and never written.
    if (DB->FileMoved()) {
        fw::Ui().MsgBox(projectNotOpenedMsg(
            id, QStringLiteral("The database file %1 was replaced by another program (another copy of Ardvels "
                               "encrypting or decrypting it, say) since it was opened here. Quit, and start Ardvels "
                               "again to open the file now in its place.")
                    .arg(QDir::toNativeSeparators(QFileInfo(DB->DatabaseFile()).absoluteFilePath()))));
        return false;
    }
    // The connection's own check counts (start-up, the return from a replica); a replica opened in
    // place of the working database is checked here. A damaged file still opens as far as its tasks
    // read, with every write refused, so the person can read their work papers.
    const bool damaged = !DB->PassedCheck() && (!DB->CheckFindings().isEmpty() || !DB->QuickCheck());
    const QString damage = damaged ? DamagedDatabaseMessage(DB->DatabaseFile(), DB->CheckFindings()) : QString();
    projectID = id;
    Security::progKey = Security::ProgKeyFor(projectID);
    // Read before the window is made: a failed read opens nothing rather than an empty tree.
    StoreResult read;
    const std::vector<ArdvelPtr> papers = LoadProjectTree(id, &read);
    if (!read) {
        const QString unread =
            QStringLiteral("The tasks cannot be read from %1.\nThe database engine reported: %2")
                .arg(QDir::toNativeSeparators(QFileInfo(DB->DatabaseFile()).absoluteFilePath()), read.message);
        fw::Ui().MsgBox(projectNotOpenedMsg(id, damaged ? damage + QLatin1Char('\n') + unread : unread));
        return false;
    }
    if (damaged) {
        const QStringList unreadable = unreadableParts(*DB, id);
        QString opens = QStringLiteral("The project %1 opens read-only, as far as it can be read. ").arg(id);
        if (!unreadable.isEmpty())
            opens += QStringLiteral("These cannot be read: %1. ").arg(unreadable.join(QStringLiteral(", ")));
        fw::Ui().MsgBox(opens + damage);
    }
    auto* window = new ArdvelsWindow();
    w = window;
    centreOnMainScreen(*window);
    window->SetTabCaptions(TabCaptions::Load(DB.get(), projectID, &window->tabsStamp));
    const fw::ReferenceTree::Damage outOfShape = buildTaskTree(*window, papers);
    window->setWindowTitle(ArdvelsWindow::TitleFor(id));
    window->TaskTreeView()->Refresh();
    // Asked once the window shows, so the person sees the tree the question speaks of.
    if (outOfShape.Any()) {
        const auto ask = [window, id, outOfShape] { offerRepair(*window, id, outOfShape); };
        if (QApplication::activeWindow() == window)
            QMetaObject::invokeMethod(window, ask, Qt::QueuedConnection);
        else
            new WhenInFront(*window, ask);
    }
    return true;
}

} // namespace DatabaseMethods
