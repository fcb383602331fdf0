// Opening a project of 5,000 tasks until its tree is ready, against reading the same rows raw in
// the same run, selecting 100 tasks in turn, each storing the editors and loading the next, and the
// store after a pause in typing of a large work paper.
#include "BenchStore.h"
#include "ProjectGenerator.h"
#include "app/store/ArdvelRows.h"
#include "app/store/DatabaseMethods.h"
#include "framework/controls/TreeView.h"
#include "framework/database/Database.h"
#include "framework/plugin/PluginEntryTable.h"
#include "mainwindow/ArdvelsWindow.h"
#include "mainwindow/DatabaseMethodsOpenProject.h"
#include "mainwindow/TaskSignOff.h"
#include "mainwindow/WorkPaperAutosave.h"
#include "mainwindow/WorkPaperEditor.h"

#include <QApplication>
#include <QTextCursor>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>

namespace {

constexpr int kTasks = 5000;
constexpr int kTextBytes = 1024;
constexpr int kSelections = 100;
// The large work paper: each of its eight texts holds this many paragraphs of about 100 characters,
// every third one bold.
constexpr int kLargeParagraphs = 300;
const QString kProject = QStringLiteral("BENCH-5000");

// Held globally so that prepare can fill it and main can release it at a chosen point, while the
// application object still exists, instead of at static destruction.
std::unique_ptr<BenchStore> g_store;

// The environment variable wins when it is set and not empty; otherwise the directory compiled in
// is used.
QString appDir() {
    const QString dir = qEnvironmentVariable("ARDVELS_APP_DIR");
    return dir.isEmpty() ? QStringLiteral(ARDVELS_BENCH_APP_DIR) : dir;
}

// The store comes first because the project is written through the shared database. Any failure
// prints its cause and returns false, and main then ends with 1 before a benchmark has run.
bool prepare() {
    g_store = std::make_unique<BenchStore>(appDir());
    if (!g_store->IsReady()) {
        std::fprintf(stderr, "store not ready: %s\n", qPrintable(g_store->Error()));
        return false;
    }
    // The window's splitters come from the splitter library: bind all four libraries.
    auto* host = new fw::PluginHost();
    if (!host->LoadStandardLibraries(appDir())) {
        std::fprintf(stderr, "plug-ins not loaded\n");
        return false;
    }
    // Must come before the first openProject, since the window it makes needs the splitter
    // library's entries.
    fw::PluginEntries().Bind(*host);
    if (!ProjectGenerator::WriteProject(kProject, kTasks, kTextBytes)) {
        std::fprintf(stderr, "project not written: %s\n", qPrintable(DatabaseMethods::DB->ErrorMessage()));
        return false;
    }
    return true;
}

// Counts the node itself and, by recursion, its whole branch: a leaf gives 1, a node with two
// leaves gives 3.
int countNodes(fw::TreeViewNode* node) {
    int n = 1;
    for (int i = 0; i < node->NodeCount(); ++i)
        n += countNodes(node->Child(i));
    return n;
}

// Does nothing to the window when none is open. Deferred deletions are delivered by hand because
// no event loop is running here to do it, and the next open should not find the old window still
// waiting.
void closeWindow() {
    if (ArdvelsWindow* w = DatabaseMethods::w)
        w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_OpenProject(benchmark::State& state) {
    for (auto _ : state) {
        if (!DatabaseMethods::openProject(kProject)) {
            state.SkipWithError("not opened");
            break;
        }
        // Inside the timed part, so that the window's pending layout and paint events count as
        // part of the open.
        QCoreApplication::processEvents();
        // Counting the nodes and closing the window are left out of the time. Closing here also
        // lets each iteration start without a window.
        state.PauseTiming();
        fw::TreeView* tree = DatabaseMethods::w->TaskTreeView();
        int nodes = 0;
        for (int i = 0; i < tree->RootCount(); ++i)
            nodes += countNodes(tree->Root(i));
        if (nodes != kTasks)
            state.SkipWithError("wrong node count");
        closeWindow();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kTasks);
}

// The store benchmark's raw read of the same rows, measured here so that the ratio compares like
// with like.
void BM_LoadProjectRaw(benchmark::State& state) {
    RunRawProjectRead(state, kProject, kTasks);
}

void BM_Select100Tasks(benchmark::State& state) {
    if (!DatabaseMethods::openProject(kProject)) {
        state.SkipWithError("not opened");
        return;
    }
    ArdvelsWindow* w = DatabaseMethods::w;
    QList<fw::TreeViewNode*> nodes;
    fw::TreeView* tree = w->TaskTreeView();
    // Takes each top-level node followed by its direct children, nothing deeper, until 100 are
    // gathered. A root with three children adds four entries; the inner size test can stop in the
    // middle of a branch.
    for (int i = 0; i < tree->RootCount() && nodes.size() < kSelections; ++i) {
        fw::TreeViewNode* root = tree->Root(i);
        nodes << root;
        for (int c = 0; c < root->NodeCount() && nodes.size() < kSelections; ++c)
            nodes << root->Child(c);
    }
    // The handler is called directly, so no mouse event or hit test is in the time. One iteration
    // is a pass over the whole list, not one selection.
    for (auto _ : state)
        for (fw::TreeViewNode* node : nodes)
            w->TaskTreeView_NodeMouseDown(node, 0, 0);
    state.SetItemsProcessed(state.iterations() * nodes.size());
    closeWindow();
}

// The part of a selection that reads the task's row afresh, for 100 tasks.
void BM_SignOffRead100(benchmark::State& state) {
    // The whole project is loaded before timing starts, only to learn the first 100 task IDs.
    QStringList ids;
    for (const ArdvelPtr& a : DatabaseMethods::LoadProjectArdvels(kProject))
        if (ids.size() < kSelections)
            ids << a->avTaskID;
    for (auto _ : state)
        for (const QString& id : ids)
            benchmark::DoNotOptimize(TaskSignOff::Read(DatabaseMethods::DB.get(), id));
}

// One character typed into a work paper of eight texts of about 30,000 characters each, then the
// store that follows the pause: the editors' styled texts made into XML, enciphered and written.
void BM_AutosaveLargeWorkPaper(benchmark::State& state) {
    if (!DatabaseMethods::openProject(kProject)) {
        state.SkipWithError("not opened");
        return;
    }
    ArdvelsWindow* w = DatabaseMethods::w;
    // A task must be selected before the editors are filled, so that the text belongs to a row
    // that can be stored.
    w->TaskTreeView_NodeMouseDown(w->TaskTreeView()->Root(0), 0, 0);
    const QString sentence = QStringLiteral("Agreed the cash count to the ledger and the bank statement of the month; "
                                            "no differences were found.");
    for (int i = 0; i < 8; ++i) {
        QTextCursor c(w->Editor(i)->document());
        c.movePosition(QTextCursor::End);
        for (int p = 0; p < kLargeParagraphs; ++p) {
            QTextCharFormat f;
            f.setFontWeight(p % 3 == 0 ? QFont::Bold : QFont::Normal);
            c.insertText(sentence, f);
            c.insertBlock();
        }
    }
    // Without this the benchmark would mostly time the wait after typing instead of the store.
    WorkPaperAutosave::SetPause(std::chrono::milliseconds(0));
    // Runs the event loop until no store is pending, as the store is started from there and not by
    // the insert itself.
    const auto stored = [w] {
        while (w->AutosavePending())
            QCoreApplication::processEvents();
    };
    // Stores the filling of all eight editors before timing, so the first iteration does not pay
    // for it.
    stored();
    for (auto _ : state) {
        QTextCursor at(w->Editor(0)->document());
        at.movePosition(QTextCursor::End);
        at.insertText(QStringLiteral("x"));
        stored();
    }
    if (w->TextHasChanged)
        state.SkipWithError("not stored");
    // The pause is a static setting and would otherwise stay at zero after this benchmark.
    WorkPaperAutosave::SetPause(WorkPaperAutosave::kDefaultPause);
    closeWindow();
}

BENCHMARK(BM_OpenProject)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LoadProjectRaw)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Select100Tasks)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_SignOffRead100)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_AutosaveLargeWorkPaper)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Keeps each benchmark's time per iteration under its bare function name, without suffixes such as
// the iteration count. The division by 1e3 holds only while every benchmark is registered in
// milliseconds: 250 becomes 0.25 s. Aggregate runs are passed over.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.iterations > 0 && r.run_type == Run::RT_Iteration)
                seconds[r.run_name.function_name] = r.GetAdjustedRealTime() / 1e3; // ms -> s
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv) {
    // Must be set before QApplication is constructed, which picks the platform then. A value
    // already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!prepare())
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Looking up a benchmark that was filtered out yields 0, and the tests below then leave its
    // lines out.
    const double open = reporter.seconds["BM_OpenProject"];
    const double raw = reporter.seconds["BM_LoadProjectRaw"];
    const double select = reporter.seconds["BM_Select100Tasks"];
    const double autosave = reporter.seconds["BM_AutosaveLargeWorkPaper"];
    if (open > 0 && raw > 0) {
        std::printf("\n%d tasks, 8 styled texts of about %d bytes each\n", kTasks, kTextBytes);
        std::printf("open until the tree is ready: %.1f ms\n", open * 1e3);
        std::printf("raw read of the same rows:    %.1f ms\n", raw * 1e3);
        std::printf("ratio:                        %.1fx\n", open / raw);
    }
    // The time is for a full pass, so 80 ms would print as 0.80 ms per task.
    if (select > 0)
        std::printf("selecting %d tasks in turn:   %.1f ms (%.2f ms per task)\n", kSelections, select * 1e3,
                    select * 1e3 / kSelections);
    if (autosave > 0)
        std::printf("autosave of a work paper of 8 x %d characters: %.1f ms\n", kLargeParagraphs * 100, autosave * 1e3);
    // A window still open is closed while the store is there, before the next line releases it.
    closeWindow();
    g_store.reset();
    benchmark::Shutdown();
    return 0;
}
