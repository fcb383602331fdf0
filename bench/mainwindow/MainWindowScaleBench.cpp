// The main window on the realistic project of one size (the argument: a task count): opening it until
// its tree is shown, against reading the rows the open reads straight through the engine; and
// visiting every task by a click on its node, as a person would, so that the editors load each,
// then closing the window; and renumbering its tree, when its first top-level task goes, against
// writing the same references straight through the engine. Peak memory is over the idle program (one open and close behind it, as
// after the project window); the detail lines give the resident level after the close.
#include "BenchStore.h"
#include "ProjectGenerator.h"
#include "app/store/AVMethods.h"
#include "app/store/Ardvel.h"
#include "app/store/ArdvelRows.h"
#include "app/store/DatabaseMethods.h"
#include "app/store/ProtectedText.h"
#include "app/store/ScopedProgKey.h"
#include "bench/scale/FloorDb.h"
#include "bench/scale/ScaleMeasure.h"
#include "framework/controls/TreeView.h"
#include "framework/database/Database.h"
#include "framework/plugin/PluginEntryTable.h"
#include "mainwindow/ArdvelsWindow.h"
#include "mainwindow/DatabaseMethodsOpenProject.h"
#include "ui/menus/MenuBar.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <cstdio>
#include <functional>
#include <malloc.h>

namespace {

using ScaleMeasure::Measured;

QString g_project;
QString g_working;
int g_tasks = 0;
double g_storedMB = 0;
bool g_failed = false;

// What the program holds on the heap, in MB: resident memory above it is free space the allocator
// keeps, or the engine's and Qt's mappings.
double heapInUseMB() {
    const struct mallinfo2 i = mallinfo2();
    return ScaleMeasure::MB(qint64(i.uordblks + i.hblkhd));
}

// The resident pages the program's own memory takes (anonymous: heap, stacks, the engine's cache) and
// those of mapped files (libraries' code, fonts), in MB.
struct Pages {
    double anonMB = 0, fileMB = 0;
    static Pages Now() {
        malloc_trim(0);
        return {ScaleMeasure::MB(ScaleMeasure::Status("RssAnon:")), ScaleMeasure::MB(ScaleMeasure::Status("RssFile:"))};
    }
    Pages operator-(const Pages& o) const { return {anonMB - o.anonMB, fileMB - o.fileMB}; }
};

void failure(const QString& what) {
    std::fprintf(stderr, "FAILED: %s\n", qPrintable(what));
    g_failed = true;
}

// --- floors -----------------------------------------------------------------------------------

// What the open reads: the tab captions, the Note table's columns and the tree's columns of every
// task, its name deciphered.
void openFloor() {
    FloorDb from(g_working, false);
    const ScopedProgKey key(g_project);
    qsizetype chars = 0;
    from.Each(QStringLiteral("SELECT * FROM Tabs WHERE projectID = ?"), {g_project}, [&](FloorDb::Row& row) {
        for (const QVariant& v : row)
            chars += v.toString().size();
    });
    from.Each(QStringLiteral("PRAGMA table_info(Note)"), {}, [&](FloorDb::Row& row) { chars += row.size(); });
    from.Each(QStringLiteral("SELECT av_ID, avTaskID, projectID, avDepth, avName, avReference FROM Ardvel WHERE "
                             "projectID = ?"),
              {g_project}, [&](FloorDb::Row& row) { chars += ProtectedText::Read(row[4].toString()).size(); });
    if (chars == 0)
        failure(QStringLiteral("open floor read nothing"));
}

// What visiting every task reads besides: the eight texts of each, deciphered and parsed, its
// sign-off columns, and the rows of its three side lists.
void visitFloor() {
    FloorDb from(g_working, false);
    const ScopedProgKey key(g_project);
    QStringList texts;
    for (const ArdvelTextField& f : kArdvelTexts)
        texts << QLatin1String(f.column) << QLatin1String(f.styleColumn);
    qsizetype runs = 0;
    from.Each(QStringLiteral("SELECT %1, prepareDate, prepareUser, reviewDate, reviewUser, completeDate, completeUser "
                             "FROM Ardvel WHERE projectID = ?")
                  .arg(texts.join(QLatin1Char(','))),
              {g_project}, [&](FloorDb::Row& row) {
                  for (int i = 0; i < texts.size(); i += 2)
                      if (const auto styled = AVMethods::LoadStyledText(ProtectedText::Read(row[i].toString())))
                          runs += styled->Runs().size();
              });
    qsizetype chars = 0;
    const auto count = [&](FloorDb::Row& row) {
        for (const QVariant& v : row)
            chars += v.toString().size();
    };
    from.Each(QStringLiteral("SELECT * FROM Note WHERE projectID = ?"), {g_project}, count);
    from.Each(QStringLiteral("SELECT Name FROM Attachments WHERE projectID = ?"), {g_project}, count);
    from.Each(QStringLiteral("SELECT * FROM Finding WHERE projectID = ?"), {g_project}, count);
    if (runs == 0 || chars == 0)
        failure(QStringLiteral("visit floor read nothing"));
}

// --- the window -------------------------------------------------------------------------------

int countNodes(fw::TreeViewNode* node) {
    int n = 1;
    for (int i = 0; i < node->NodeCount(); ++i)
        n += countNodes(node->Child(i));
    return n;
}

// The two halves of an open: the project window's Open (the rows read, the window made, the tree
// built), then the window's first layout and paint.
struct OpenHalves {
    double openedMs = 0, shownMs = 0;
};

// Opens the project as the project window's Open does and lets the window show its tree.
ArdvelsWindow* openWindow(OpenHalves* halves = nullptr, int expected = 0) {
    QElapsedTimer t;
    t.start();
    if (!DatabaseMethods::openProject(g_project)) {
        failure(QStringLiteral("not opened"));
        return nullptr;
    }
    ArdvelsWindow* w = DatabaseMethods::w;
    const qint64 opened = t.nsecsElapsed();
    QCoreApplication::processEvents();
    if (halves)
        *halves = {double(opened) / 1e6, double(t.nsecsElapsed() - opened) / 1e6};
    fw::TreeView* tree = w->TaskTreeView();
    int nodes = 0;
    for (int i = 0; i < tree->RootCount(); ++i)
        nodes += countNodes(tree->Root(i));
    if (nodes != (expected ? expected : g_tasks))
        failure(QStringLiteral("the tree shows %1 tasks").arg(nodes));
    return w;
}

void closeWindow() {
    if (ArdvelsWindow* w = DatabaseMethods::w)
        w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    if (DatabaseMethods::w)
        failure(QStringLiteral("the window outlived its close"));
}

void depthFirst(fw::TreeViewNode* node, QList<fw::TreeViewNode*>& out) {
    out << node;
    for (int i = 0; i < node->NodeCount(); ++i)
        depthFirst(node->Child(i), out);
}

// A click on each node in turn, its parents opened first, the window repainting between clicks.
void visitEveryTask(ArdvelsWindow& w) {
    fw::TreeView* tree = w.TaskTreeView();
    QList<fw::TreeViewNode*> nodes;
    for (int i = 0; i < tree->RootCount(); ++i)
        depthFirst(tree->Root(i), nodes);
    int missed = 0;
    for (fw::TreeViewNode* node : nodes) {
        if (fw::TreeViewNode* parent = node->Parent(); parent && !parent->isExpanded())
            parent->SetExpanded(true);
        tree->scrollToItem(node);
        QCoreApplication::processEvents();
        const QRect r = tree->visualItemRect(node);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, r.center());
        QCoreApplication::processEvents();
        if (!DatabaseMethods::av || DatabaseMethods::av != ArdvelsWindow::ArdvelOf(node))
            ++missed;
    }
    if (missed > 0)
        failure(QStringLiteral("%1 clicks did not load their task").arg(missed));
}

double msOf(const std::function<void()>& run) {
    QElapsedTimer t;
    t.start();
    run();
    return double(t.nsecsElapsed()) / 1e6;
}

void open() {
    const double heapBefore = heapInUseMB();
    const Pages pagesBefore = Pages::Now();
    const qint64 coldBefore = ScaleMeasure::Resident();
    Measured cold = ScaleMeasure::Measure([] {
        openWindow();
        closeWindow();
    });
    cold.afterMB = ScaleMeasure::MB(ScaleMeasure::Resident() - coldBefore);
    const double coldHeap = heapInUseMB() - heapBefore;
    const Pages coldPages = Pages::Now() - pagesBefore;
    // The better of three of each, taken in turn: the machine is shared, and a short command is
    // easily held up.
    const qint64 before = ScaleMeasure::Resident();
    Measured m;
    double floorMs = 0;
    OpenHalves best;
    for (int i = 0; i < 3; ++i) {
        const double f = ScaleMeasure::FloorOf(openFloor);
        OpenHalves halves;
        const Measured one = ScaleMeasure::Measure([&halves] { openWindow(&halves); });
        closeWindow();
        floorMs = i == 0 ? f : std::min(floorMs, f);
        if (i == 0 || one.ms < m.ms)
            best = halves;
        m.ms = i == 0 ? one.ms : std::min(m.ms, one.ms);
        m.peakMB = std::max(m.peakMB, one.peakMB);
    }
    m.afterMB = ScaleMeasure::MB(ScaleMeasure::Resident() - before);
    ScaleMeasure::Report("open", g_tasks, m, floorMs, g_storedMB);
    // Where the time goes, each the better of three after the freed heap went back as before an
    // open: the tree's rows read, and a window with no tasks made (which shows it) and first painted.
    double readMs = 0, madeMs = 0, paintedMs = 0;
    for (int i = 0; i < 3; ++i) {
        ScaleMeasure::Resident();
        const double read = msOf([] { DatabaseMethods::LoadProjectTree(g_project); });
        ScaleMeasure::Resident();
        ArdvelsWindow* empty = nullptr;
        const double made = msOf([&empty] { empty = new ArdvelsWindow(); });
        const double painted = msOf([] { QCoreApplication::processEvents(); });
        delete empty;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        readMs = i == 0 ? read : std::min(readMs, read);
        madeMs = i == 0 ? made : std::min(madeMs, made);
        paintedMs = i == 0 ? painted : std::min(paintedMs, painted);
    }
    std::printf("detail: open %d tasks: opened %.1f ms, then shown %.1f ms; rows of the tree read %.1f ms, a window "
                "without tasks made %.1f ms and first painted %.1f ms, so the captions and the tree take about "
                "%.1f ms\n",
                g_tasks, best.openedMs, best.shownMs, readMs, madeMs, paintedMs,
                std::max(0.0, best.openedMs - readMs - madeMs));
    std::printf("detail: open %d tasks: the first open and close %.0f ms, resident after %+.1f MB, heap in use after "
                "%+.1f MB; anonymous %+.1f MB, mapped files %+.1f MB\n",
                g_tasks, cold.ms, cold.afterMB, coldHeap, coldPages.anonMB, coldPages.fileMB);
}

// Resident over idle after a round of open, visit every task, close; visitMs the visiting alone.
struct Round {
    Measured m;
    double visitMs = 0;
    double openMB = 0; // resident with every task visited, over idle
    double openHeapMB = 0;
};

Round visitRound() {
    Round r;
    r.m = ScaleMeasure::Measure([&r] {
        ArdvelsWindow* w = openWindow();
        if (!w)
            return;
        QElapsedTimer t;
        t.start();
        visitEveryTask(*w);
        r.visitMs = double(t.nsecsElapsed()) / 1e6;
        r.openMB = ScaleMeasure::MB(ScaleMeasure::Status("VmRSS:"));
        r.openHeapMB = heapInUseMB();
        closeWindow();
    });
    return r;
}

void visit() {
    // The idle program has shown a window before: what the first one costs Qt once is not the project's.
    openWindow();
    closeWindow();
    const double floorMs = ScaleMeasure::FloorOf([] {
        openFloor();
        visitFloor();
    });
    const qint64 idle = ScaleMeasure::Resident();
    const double idleHeap = heapInUseMB();
    const Pages idlePages = Pages::Now();
    Round first = visitRound();
    const double firstHeap = heapInUseMB() - idleHeap;
    const Pages firstPages = Pages::Now() - idlePages;
    first.openMB -= ScaleMeasure::MB(idle);
    first.m.afterMB = ScaleMeasure::MB(ScaleMeasure::Resident() - idle);
    Measured shown = first.m;
    shown.ms = first.visitMs;
    ScaleMeasure::Report("visit-every-task", g_tasks, shown, floorMs, g_storedMB);
    std::printf(
        "detail: visit-every-task %d tasks: after the window closed anonymous %+.1f MB, mapped files %+.1f MB\n",
        g_tasks, firstPages.anonMB, firstPages.fileMB);
    visitRound();
    std::printf(
        "detail: visit-every-task %d tasks: resident with all visited %+.1f MB (heap %+.1f MB), after the "
        "window closed %+.1f MB (heap %+.1f MB) over idle (%.1f MB, heap %.1f MB); a second round adds %+.1f MB "
        "(heap %+.1f MB)\n",
        g_tasks, first.openMB, first.openHeapMB - idleHeap, first.m.afterMB, firstHeap, ScaleMeasure::MB(idle),
        idleHeap, ScaleMeasure::MB(ScaleMeasure::Resident() - idle) - first.m.afterMB,
        heapInUseMB() - idleHeap - firstHeap);
}

// The first top-level task made an empty one that every other comes after, as a project where the
// person put a task in front: its delete moves every other task up a place, each with its branch.
void putALeafFirst() {
    fw::Database& db = *DatabaseMethods::DB;
    const QString first = QStringLiteral("substr(avReference || '.', 1, instr(avReference || '.', '.') - 1)");
    const bool moved =
        db.SQLExecute(QStringLiteral("UPDATE Ardvel SET avReference = CAST(CAST(%1 AS INTEGER) + 1 AS TEXT) || "
                                     "substr(avReference, length(%1) + 1) WHERE projectID = ?")
                          .arg(first),
                      {g_project}) &&
        db.Commit();
    Ardvel leaf;
    leaf.avReference = QStringLiteral("1");
    leaf.avName = QStringLiteral("Put first");
    leaf.avDepth = 1;
    leaf.projectID = g_project;
    leaf.avTaskID = QStringLiteral("1-") + g_project + QStringLiteral("-first");
    const ScopedProgKey key(g_project);
    if (!moved || !DatabaseMethods::createAV(leaf).ok())
        failure(QStringLiteral("no task put first: ") + db.ErrorMessage());
}

qint64 rowsWritten() {
    auto rs = DatabaseMethods::DB->SQLSelect(QStringLiteral("SELECT total_changes()"));
    if (!rs)
        return -1;
    rs->MoveFirst();
    return rs->IdxField(1).IntegerValue();
}

// Runs a menu item of the window on the task at the top-level position (none: nothing selected).
void runOnRoot(ArdvelsWindow& w, const char* item, int root) {
    fw::TreeView* tree = w.TaskTreeView();
    if (root >= 0)
        tree->SetSelectedNode(tree->Root(root));
    else
        tree->clearSelection();
    if (QAction* a = MenuBar::Action(&w, QLatin1String(item)))
        a->trigger();
    else
        failure(QStringLiteral("no menu item %1").arg(QLatin1String(item)));
}

// Deleting the first top-level task renumbers every other one with its branch, against writing the
// same references straight through the engine in one statement; adding a task at the end finds every
// number in place and writes the new row only.
void renumber() {
    putALeafFirst();
    const int tasks = g_tasks + 1;
    // The floor on a copy: the moved references written back in one transaction.
    const QString floorFile = QFileInfo(g_working).absolutePath() + QStringLiteral("/renumber-floor.rsd");
    QFile::remove(floorFile);
    QFile::copy(g_working, floorFile);
    const double floorMs = ScaleMeasure::FloorOf([&floorFile] {
        FloorDb db(floorFile, false);
        const QString first = QStringLiteral("substr(avReference || '.', 1, instr(avReference || '.', '.') - 1)");
        if (!db.Execute(QStringLiteral("BEGIN")) ||
            !db.Execute(QStringLiteral("UPDATE Ardvel SET avReference = CAST(CAST(%1 AS INTEGER) - 1 AS TEXT) || "
                                       "substr(avReference, length(%1) + 1), avDepth = avDepth WHERE avReference <> "
                                       "'1'")
                            .arg(first)) ||
            !db.Execute(QStringLiteral("ROLLBACK")))
            failure(QStringLiteral("renumber floor: ") + db.Error());
    });
    QFile::remove(floorFile);

    ArdvelsWindow* w = openWindow(nullptr, tasks);
    if (!w)
        return;
    QCoreApplication::processEvents();
    const qint64 before = rowsWritten();
    const Measured m = ScaleMeasure::Measure([w] { runOnRoot(*w, "ProjectDeleteTask", 0); });
    const qint64 deleted = rowsWritten() - before;
    ScaleMeasure::Report("renumber-delete-first", tasks, m, floorMs, g_storedMB);
    // The row itself goes, and each of the others gets its new reference once.
    std::printf("detail: renumber-delete-first %d tasks: %lld rows written (the deleted one and %d moved), top-level "
                "%d\n",
                tasks, deleted, g_tasks, w->TaskTreeView()->RootCount());
    if (deleted != qint64(g_tasks) + 1)
        failure(QStringLiteral("the delete wrote %1 rows").arg(deleted));

    const qint64 beforeAdd = rowsWritten();
    const double addMs = msOf([w] { runOnRoot(*w, "ProjectAddTask", -1); });
    const qint64 added = rowsWritten() - beforeAdd;
    std::printf("detail: renumber-add-last %d tasks: %.0f ms, %lld rows written\n", g_tasks, addMs, added);
    if (added != 1)
        failure(QStringLiteral("the add wrote %1 rows").arg(added));
    closeWindow();
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const ScaleMeasure::Arguments arguments(argc, argv);
    if (!arguments.Usable("mainwindow_scale_bench", "open,visit,renumber"))
        return 2;
    const ScaleMeasure::Project project = ScaleMeasure::OpenProject(arguments);
    if (!project.store)
        return 1;
    g_tasks = project.tasks;
    g_project = project.id;
    g_storedMB = project.storedMB;
    // The window's splitters come from the splitter library: bind all four libraries.
    auto* host = new fw::PluginHost();
    if (!host->LoadStandardLibraries(ScaleMeasure::AppDir())) {
        std::fprintf(stderr, "plug-ins not loaded\n");
        return 1;
    }
    fw::PluginEntries().Bind(*host);
    g_working = DatabaseMethods::DB->DatabaseFile();
    const auto wanted = [&arguments](const char* name) { return arguments.Wants(name); };
    if (wanted("open"))
        open();
    if (wanted("visit"))
        visit();
    if (wanted("renumber"))
        renumber();
    return g_failed ? 1 : 0;
}
