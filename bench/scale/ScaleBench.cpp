// The whole-project commands on the realistic project of one size (the argument: a task count):
// the five reports built and laid out as the preview lays them out, printing Task Details to PDF,
// archiving every task, creating a replica, merging one back (a tenth of the tasks changed, or every
// part a person enters of every task), and
// the work-step export and its import. Each is timed against its floor, measured in the same run:
// reading, deciphering and parsing the rows it reads straight through the engine, and writing the
// rows it writes in one transaction. Peak memory is the resident high-water mark over the level
// just before the command.
#include "BenchStore.h"
#include "FloorDb.h"
#include "ProjectGenerator.h"
#include "ScaleMeasure.h"
#include "app/store/AVMethods.h"
#include "app/store/Ardvel.h"
#include "app/store/DatabaseMethods.h"
#include "app/store/ProtectedText.h"
#include "app/store/ScopedProgKey.h"
#include "app/store/StyledTextDocument.h"
#include "archive/AVArchiveWindow.h"
#include "archive/ArchiveChoice.h"
#include "archive/ArchiveDatabase.h"
#include "archive/ArchiveWindows.h"
#include "archive/ArchiveWriter.h"
#include "framework/BusyScope.h"
#include "framework/Clock.h"
#include "framework/Heartbeat.h"
#include "framework/controls/TreeView.h"
#include "framework/database/Database.h"
#include "framework/testing/ScriptedUiServices.h"
#include "mainwindow/tasks/WorkStepExport.h"
#include "projects/ExportFileImport.h"
#include "replica/ReplicaCreation.h"
#include "replica/ReplicaMerge.h"
#include "replica/ReplicaProgress.h"
#include "replica/ReplicaWindow.h"
#include "reports/PreviewDocument.h"
#include "reports/ReportPreview.h"
#include "reports/ReportPrinting.h"
#include "reports/StandardReports.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeWidget>
#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

QString g_folder;
QString g_working;
QString g_project;
int g_tasks = 0;
double g_storedMB = 0;
bool g_failed = false;

QString fileIn(const QString& name) {
    return QDir(g_folder).filePath(name);
}

void failure(const QString& what) {
    std::fprintf(stderr, "FAILED: %s\n", qPrintable(what));
    g_failed = true;
}

using ScaleMeasure::Measured;
const auto measure = ScaleMeasure::Measure;
const auto floorOf = ScaleMeasure::FloorOf;

void report(const char* command, const Measured& m, double floorMs) {
    ScaleMeasure::Report(command, g_tasks, m, floorMs, g_storedMB);
}

// --- floors -----------------------------------------------------------------------------------

const QStringList kTextColumns = [] {
    QStringList out;
    for (const ArdvelTextField& f : kArdvelTexts)
        out << QLatin1String(f.column);
    return out;
}();

// Copies the rows of a select from one file into a table of another, through transform.
bool copyRows(FloorDb& from, const QString& select, const QVariantList& params, FloorDb& to, const QString& table,
              const std::function<void(FloorDb::Row&, const QStringList&)>& transform = {}) {
    const QStringList columns = from.Columns(select);
    // Untyped and without keys: the floor pays for no checks the engine could skip.
    to.Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)").arg(table, columns.join(QLatin1Char(','))));
    FloorDb::Inserter insert(to, table, columns);
    bool ok = true;
    const bool read = from.Each(select, params, [&](FloorDb::Row& row) {
        if (transform)
            transform(row, columns);
        ok = ok && insert.Insert(row);
    });
    return read && ok;
}

std::unique_ptr<FloorDb> freshTarget() {
    auto to = std::make_unique<FloorDb>(fileIn(QStringLiteral("floor.rsd")), true);
    to->Execute(QStringLiteral("BEGIN"));
    return to;
}

void finish(FloorDb& to, bool ok, const char* what) {
    if (!ok || !to.Execute(QStringLiteral("COMMIT")))
        failure(QStringLiteral("floor of %1: %2").arg(QLatin1String(what), to.Error()));
}

// A styled report reads four texts and their styles of every task, deciphers and parses them.
void styledReportFloor(const QStringList& columns) {
    FloorDb from(g_working, false);
    const ScopedProgKey key(g_project);
    qsizetype runs = 0;
    QStringList select;
    for (const QString& c : columns)
        select << c << c + QStringLiteral("Style");
    from.Each(QStringLiteral("SELECT %1 FROM Ardvel WHERE projectID = ?").arg(select.join(QLatin1Char(','))),
              {g_project}, [&](FloorDb::Row& row) {
                  for (int i = 0; i < row.size(); i += 2)
                      if (const auto styled = AVMethods::LoadStyledText(ProtectedText::Read(row[i].toString())))
                          runs += styled->Runs().size();
              });
    if (runs == 0)
        failure(QStringLiteral("styled report floor read nothing"));
}

void plainFloor(const QString& select) {
    FloorDb from(g_working, false);
    qsizetype chars = 0;
    from.Each(select, {g_project}, [&](FloorDb::Row& row) {
        for (const QVariant& v : row)
            chars += v.toString().size();
    });
}

void workStatusFloor() {
    FloorDb from(g_working, false);
    const ScopedProgKey key(g_project);
    qsizetype chars = 0;
    from.Each(QStringLiteral("SELECT avTaskID, avReference, avName, prepareUser, reviewUser, completeUser FROM "
                             "Ardvel WHERE projectID = ?"),
              {g_project}, [&](FloorDb::Row& row) { chars += ProtectedText::Read(row[2].toString()).size(); });
    from.Each(QStringLiteral("SELECT avTaskID, loginName FROM Assignments WHERE projectID = ?"), {g_project},
              [&](FloorDb::Row& row) { chars += row[1].toString().size(); });
}

// --- commands ---------------------------------------------------------------------------------

// The reports window's preview field: its width and its default font lay the report out.
struct Preview {
    QTextEdit edit;
    Preview() {
        edit.setAcceptRichText(false);
        edit.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        edit.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        edit.resize(575, 547);
        edit.show();
        QCoreApplication::processEvents();
    }
    // Generate as the window's button does, with its progress, then the whole layout the scroll bar
    // needs. The window lets go of the built report once it is in the document, before the layout.
    void Generate(const QString& name) {
        QElapsedTimer t;
        t.start();
        {
            fw::ScopedScriptedUi ui;
            StandardReports::Shown shown;
            {
                const fw::BusyScope busy(
                    QStringLiteral("Generating the %1 report of project %2…").arg(name, g_project));
                shown = StandardReports::ShowInPreview(*DatabaseMethods::DB, g_project, name, *edit.document(),
                                                       edit.viewport()->width());
            }
            generateMs = double(t.nsecsElapsed()) / 1e6;
            progressShown = int(ui->progress().size());
            estimatedHeight = shown.height;
            if (shown.status == StandardReports::Shown::Status::NotGenerated) {
                failure(QStringLiteral("report ") + name);
                return;
            }
            // The window refuses a report taller than the layout can reach, and so does this.
            refused = shown.status == StandardReports::Shown::Status::TooTall;
            if (refused) {
                unshown = std::move(shown.unshown);
                return;
            }
        }
        // The preview lays out what it shows first and the rest in steps while the window stays usable.
        edit.viewport()->repaint();
        shownMs = double(t.nsecsElapsed()) / 1e6;
        height = edit.document()->documentLayout()->documentSize().height();
        if (height <= 0)
            failure(QStringLiteral("report not laid out: ") + name);
        layoutMs = double(t.nsecsElapsed()) / 1e6 - shownMs;
    }
    bool Refused() const { return refused; }
    double generateMs = 0, shownMs = 0, layoutMs = 0, height = 0, estimatedHeight = 0;
    int progressShown = 0; // the progress reports the window's scripted services were given
    bool refused = false;
    StyledText unshown; // a refused report, as the window keeps it for Export and Print
};

void refused(const char* command, double estimatedHeight) {
    std::printf("scale: %s %d tasks: refused as the program refuses it, about %.0f px tall for a layout that "
                "reaches %.0f\n",
                command, g_tasks, estimatedHeight, double(PreviewDocument::LayoutHeightLimit()));
    std::fflush(stdout);
}

void reports() {
    // The program deciphers with the key of the open project; without it the texts come out as noise
    // in every script, and the layout then measures font fallback instead of the report.
    const ScopedProgKey key(g_project);
    const struct {
        const char* name;
        const char* command;
        std::function<void()> floor;
    } list[] = {
        {"Findings", "report-findings",
         [] {
             plainFloor(QStringLiteral("SELECT findingTitle, findingDate, findingCategory, findingReference, "
                                       "findingDetail, recommendation, targetDate, owner FROM Finding WHERE "
                                       "projectID = ?"));
         }},
        {"Notes", "report-notes",
         [] {
             plainFloor(QStringLiteral("SELECT avName, noteDate, noteCreator, note FROM Note WHERE projectID = ?"));
         }},
        {"Task Details", "report-task-details", [] { styledReportFloor(kTextColumns.mid(0, 4)); }},
        {"Results", "report-results", [] { styledReportFloor(kTextColumns.mid(4, 4)); }},
        {"Work Status", "report-work-status", workStatusFloor},
    };
    // ARDVELS_BENCH_REPORTS: only the reports named, comma-separated ("Work Status").
    // ARDVELS_BENCH_IN_TURN: the Work Status report read before it goes into the preview, as a small
    // project has it.
    if (qEnvironmentVariableIsSet("ARDVELS_BENCH_IN_TURN"))
        StandardReports::SetReadAlongsideFrom(1 << 30);
    const QStringList only = qEnvironmentVariable("ARDVELS_BENCH_REPORTS").split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const auto& r : list) {
        if (!only.isEmpty() && !only.contains(QLatin1String(r.name)))
            continue;
        const double floorMs = floorOf(r.floor);
        double phases[5] = {};
        int progressShown = 0;
        bool tooTall = false;
        double estimated = 0;
        const Measured m = measure([&] {
            Preview preview;
            preview.Generate(QLatin1String(r.name));
            tooTall = preview.Refused();
            estimated = preview.estimatedHeight;
            phases[0] = preview.generateMs;
            progressShown = preview.progressShown;
            phases[2] = preview.layoutMs;
            phases[3] = preview.height;
            phases[4] = preview.shownMs;
        });
        if (tooTall) {
            refused(r.command, estimated);
            continue;
        }
        report(r.command, m, floorMs);
        std::printf("detail: %s %d tasks: built into the document %.0f ms with %d progress reports, first screen "
                    "shown at %.0f ms (%.2fx floor), the rest laid out %.0f ms, %.0f px high\n",
                    r.command, g_tasks, phases[0], progressShown, phases[4], phases[4] / floorMs, phases[2], phases[3]);
    }
}

void printing() {
    const ScopedProgKey key(g_project);
    // ARDVELS_BENCH_REFUSE_PREVIEW: the report is refused by the preview whatever its size, as only a
    // project of some 20,000 tasks has it otherwise.
    if (qEnvironmentVariableIsSet("ARDVELS_BENCH_REFUSE_PREVIEW"))
        PreviewDocument::SetLayoutHeightLimit(1);
    const double floorMs = floorOf([] { styledReportFloor(kTextColumns.mid(0, 4)); });
    const QString file = fileIn(QStringLiteral("report.pdf"));
    int pages = 0;
    bool refusedByPreview = false;
    double generateMs = 0;
    // How long the window would show nothing new: the longest stretch between heartbeats, and the
    // time until the print's own first beat.
    double longestMs = 0, firstPrintBeatMs = -1;
    // The print counts its pages before it prints them: when the count was done.
    double countedMs = -1;
    int countMeasure = -1;
    bool printing = false;
    QElapsedTimer sinceClick, sinceBeat;
    const fw::HeartbeatHandler previous = fw::SetHeartbeatHandler(
        [&] {
            longestMs = std::max(longestMs, double(sinceBeat.nsecsElapsed()) / 1e6);
            sinceBeat.start();
            if (printing && firstPrintBeatMs < 0) {
                firstPrintBeatMs = double(sinceClick.nsecsElapsed()) / 1e6;
                countMeasure = fw::HeartbeatExpected();
            }
            if (printing && countedMs < 0 && countMeasure >= 0 && fw::HeartbeatExpected() != countMeasure)
                countedMs = double(sinceClick.nsecsElapsed()) / 1e6;
        },
        0);
    // The memory a person's print takes is the report's and the print's together: measured from
    // before Generate, with the report held as the window holds it.
    const Measured m = measure([&] {
        Preview preview;
        preview.Generate(QStringLiteral("Task Details"));
        PreviewDocument::SetLayoutHeightLimit(0);
        generateMs = preview.generateMs;
        refusedByPreview = preview.Refused();
        sinceClick.start();
        sinceBeat.start();
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageSize(QPageSize(QPageSize::Letter));
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        printer.setFullPage(true);
        printing = true;
        // A report refused by the preview prints from what the window kept of it, as its Print does.
        pages = preview.Refused() ? ReportPrinting::Print(preview.unshown, *preview.edit.document(), printer)
                                  : ReportPrinting::Print(*preview.edit.document(), printer);
        longestMs = std::max(longestMs, double(sinceBeat.nsecsElapsed()) / 1e6);
        if (pages <= 0)
            failure(QStringLiteral("nothing printed"));
    });
    fw::SetHeartbeatHandler(previous);
    report("print-task-details", m, floorMs);
    std::printf("detail: print-task-details %d tasks: %d pages%s, generated in %.0f ms and printed in %.0f ms; peak "
                "%.1f MB over idle from before Generate against %.1f MB stored; the longest stretch without a beat "
                "%.0f ms, the print's first beat at %.0f ms, its pages counted at %.0f ms\n",
                g_tasks, pages, refusedByPreview ? ", of the report the preview refuses" : "", generateMs,
                m.ms - generateMs, m.peakMB, g_storedMB, longestMs, firstPrintBeatMs, countedMs);
    QFile::remove(file);
}

// One paragraph of n characters and no blank, the work paper's limit and below, printed from the
// preview as the window prints it: its time grows with its length.
void printingParagraphs() {
    // The first print loads the fonts: a short one goes first, untimed.
    for (const int n : {1'000, 160'000, int(AVMethods::kTextLimit)}) {
        StyleRun run;
        for (int w = 0; run.Text.size() < n - 8; ++w)
            run.Text += QStringLiteral("w%1,").arg(w);
        StyledText text;
        text.AppendStyleRun(run);
        Preview preview;
        PreviewDocument::ToDocument(text, *preview.edit.document());
        const QString file = fileIn(QStringLiteral("paragraph.pdf"));
        int pages = 0;
        QElapsedTimer t;
        t.start();
        {
            QPrinter printer(QPrinter::HighResolution);
            printer.setPageSize(QPageSize(QPageSize::Letter));
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(file);
            printer.setFullPage(true);
            pages = ReportPrinting::Print(*preview.edit.document(), printer);
        }
        const double ms = double(t.nsecsElapsed()) / 1e6;
        QFile::remove(file);
        if (pages <= 0)
            failure(QStringLiteral("paragraph not printed"));
        if (n < 10'000)
            continue;
        std::printf("scale: print-paragraph %d characters: %.0f ms, %d pages, %.2f us/character\n", n, ms, pages,
                    ms * 1000.0 / n);
        std::fflush(stdout);
    }
}

int countNodes(fw::TreeViewNode* node) {
    int n = 1;
    for (int i = 0; i < node->NodeCount(); ++i)
        n += countNodes(node->Child(i));
    return n;
}

AVArchiveWindow* openArchiveWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<AVArchiveWindow*>(w); found && found->isVisible())
            return found;
    return nullptr;
}

// The tools palette's Archive button: the window opens on the project's task tree, the archive
// made beside the working database on the way. Timed until the tree is shown.
void archiveWindowOpen() {
    const double floorMs = floorOf([] {
        FloorDb from(g_working, false);
        const ScopedProgKey key(g_project);
        qsizetype chars = 0;
        from.Each(QStringLiteral("SELECT avTaskID, projectID, avDepth, avName, avReference FROM Ardvel WHERE "
                                 "projectID = ?"),
                  {g_project}, [&](FloorDb::Row& row) { chars += ProtectedText::Read(row[3].toString()).size(); });
        if (chars == 0)
            failure(QStringLiteral("archive window floor read nothing"));
    });
    // The archive is made first, as it is after the window's first open: the syncs of a new file,
    // held up by the machine's other writes, took from a tenth of a second to two in runs on one machine.
    QElapsedTimer made;
    made.start();
    {
        fw::Database archive;
        if (ArchiveDatabase::Open(archive, fileIn(ArchiveDatabase::FileName())) != ArchiveDatabase::OpenResult::Created)
            failure(QStringLiteral("no archive for the window"));
    }
    const double madeMs = double(made.nsecsElapsed()) / 1e6;
    int nodes = 0;
    const Measured m = measure([&] {
        DatabaseMethods::listTasks(g_project);
        QCoreApplication::processEvents();
        AVArchiveWindow* window = openArchiveWindow();
        if (!window)
            return;
        fw::TreeView* tree = window->ArchiveImportTreeView();
        for (int i = 0; i < tree->RootCount(); ++i)
            nodes += countNodes(tree->Root(i));
    });
    if (nodes != g_tasks)
        failure(QStringLiteral("the archive window shows %1 tasks").arg(nodes));
    report("archive-window-open", m, floorMs);
    std::printf("detail: archive-window-open %d tasks: the archive made before it in %.0f ms\n", g_tasks, madeMs);
    if (AVArchiveWindow* window = openArchiveWindow())
        window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void archive() {
    const double floorMs = floorOf([] {
        FloorDb from(g_working, false);
        auto to = freshTarget();
        QStringList stored{QStringLiteral("avDepth"), QStringLiteral("avTaskID"), QStringLiteral("projectID"),
                           QStringLiteral("avReference"), QStringLiteral("avName")};
        for (const ArdvelTextField& f : kArdvelTexts)
            stored << QLatin1String(f.column) << QLatin1String(f.styleColumn);
        const QString where = QStringLiteral(" WHERE projectID = ?");
        bool ok = copyRows(
            from, QStringLiteral("SELECT ") + stored.join(QLatin1Char(',')) + QStringLiteral(" FROM Ardvel") + where,
            {g_project}, *to, QStringLiteral("Ardvel"));
        ok =
            ok && copyRows(from,
                           QStringLiteral("SELECT avTaskID, projectID, noteCreator, avName, noteDate, note FROM Note") +
                               where,
                           {g_project}, *to, QStringLiteral("Note"));
        ok = ok && copyRows(from,
                            QStringLiteral(
                                "SELECT findingCategory, avTaskID, projectID, findingDetail, findingReference, "
                                "owner, recommendation, targetDate, findingDate, findingTitle, avName FROM Finding") +
                                where,
                            {g_project}, *to, QStringLiteral("Finding"));
        ok = ok &&
             copyRows(from,
                      QStringLiteral("SELECT projectID, Description, Name, avTaskID, Attachment FROM Attachments") +
                          where,
                      {g_project}, *to, QStringLiteral("Attachments"));
        finish(*to, ok, "archive");
    });
    const QString file = fileIn(ArchiveDatabase::FileName());
    QFile::remove(file);
    archiveWindowOpen();
    QFile::remove(file);
    const Measured m = measure([&] {
        fw::Database archive;
        if (ArchiveDatabase::Open(archive, file) != ArchiveDatabase::OpenResult::Created) {
            failure(QStringLiteral("no archive"));
            return;
        }
        ArchiveWriter writer(archive, *DatabaseMethods::DB);
        ArchiveChoice choice;
        choice.all = true;
        StoreResult r = writer.RecordProject(g_project);
        if (r.ok())
            r = writer.ArchiveAllTasks(g_project, choice, fw::Now());
        if (!r.ok())
            failure(QStringLiteral("archive: ") + r.message);
    });
    report("archive-all-tasks", m, floorMs);
    QFile::remove(file);
}

const char* const kProjectTables[] = {"Tabs",    "Ardvel",          "Assignments", "Note",
                                      "Finding", "FindingCategory", "Attachments"};

void replicaCreation() {
    const double floorMs = floorOf([] {
        FloorDb from(g_working, false);
        auto to = freshTarget();
        const QString where = QStringLiteral(" WHERE projectID = ?");
        bool ok = copyRows(from, QStringLiteral("SELECT * FROM Projects") + where, {g_project}, *to,
                           QStringLiteral("Projects")) &&
                  copyRows(from, QStringLiteral("SELECT * FROM Users"), {}, *to, QStringLiteral("Users"));
        for (const char* t : kProjectTables)
            ok = ok && copyRows(from, QStringLiteral("SELECT * FROM ") + QLatin1String(t) + where, {g_project}, *to,
                                QLatin1String(t));
        finish(*to, ok, "replica");
    });
    const QString file = fileIn(QStringLiteral("created.avr"));
    const double coreMs = ScaleMeasure::FloorOf([&] {
        ReplicaProgress progress;
        if (const StoreResult r = ReplicaCreation::Create(*DatabaseMethods::DB, g_project, file, progress); !r.ok())
            failure(QStringLiteral("replica: ") + r.message);
        QFile::remove(file);
    });
    // As a person makes one: the window's Create Replica button, its bar showing the progress.
    // ARDVELS_BENCH_MINIMIZED: the window minimized, as a person waiting in another program has it
    // (meaningful on a display with a window manager, QT_QPA_PLATFORM=xcb).
    ReplicaWindow* window = ReplicaWindow::Shared();
    if (qEnvironmentVariableIsSet("ARDVELS_BENCH_MINIMIZED"))
        window->showMinimized();
    else
        window->show();
    QCoreApplication::processEvents();
    const QList<QTreeWidgetItem*> rows = window->ProjectList()->findItems(g_project, Qt::MatchExactly, 0);
    if (rows.isEmpty()) {
        failure(QStringLiteral("replica window lists no project"));
        return;
    }
    window->ProjectList()->setCurrentItem(rows.first());
    QStringList messages;
    const Measured m = measure([&] {
        fw::ScopedScriptedUi ui;
        ui->answerFile(file);
        window->BevelButton2_Action();
        messages = ui->messages();
    });
    if (messages != QStringList{ReplicaCreation::MadeMsg(file, g_project, g_tasks)})
        failure(QStringLiteral("replica window: ") + messages.join(QLatin1Char(' ')));
    report("replica-creation", m, floorMs);
    // What the baseline beside the Merge row costs in the file, kept once more in the replica.
    auto stored = DatabaseMethods::DB->SQLSelect(
        QStringLiteral("SELECT length(baseline) FROM ReplicaBaseline WHERE projectID = ? ORDER BY baseline_ID DESC"),
        {g_project});
    if (stored && stored->RecordCount() > 0) {
        stored->MoveFirst();
        const qint64 bytes = stored->IdxField(1).IntegerValue();
        std::printf("detail: replica-baseline %d tasks: %lld bytes, %.1f bytes/task\n", g_tasks,
                    static_cast<long long>(bytes), double(bytes) / g_tasks);
    }
    std::printf("detail: replica-creation %d tasks: through the window %.0f ms, the same without a window %.0f ms "
                "(%.2fx)\n",
                g_tasks, m.ms, coreMs, m.ms / coreMs);
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QFile::remove(file);
}

// The field's work on every part a person enters of the tasks chosen: the name, the eight texts with
// their styles (each work step and its result trade places), the three sign-offs, the dates, each note
// and finding, the attachment, and an assignment each. Empty, or what failed.
QString changeEveryPart(const QString& file, const QString& chosen) {
    fw::Database replica(file);
    if (!replica.Connect())
        return replica.ErrorMessage();
    const QString ofChosen = QStringLiteral(" WHERE avTaskID IN (SELECT avTaskID FROM Ardvel WHERE %1)").arg(chosen);
    QStringList texts;
    for (size_t i = 0; i < 4; ++i)
        for (const auto column : {&ArdvelTextField::column, &ArdvelTextField::styleColumn})
            texts << QStringLiteral("%1 = %2, %2 = %1")
                         .arg(QLatin1String(kArdvelTexts[i].*column), QLatin1String(kArdvelTexts[i + 4].*column));
    const QString signedOff = QStringLiteral("datetime(replicaDate, '+60 seconds')");
    const QStringList changes{
        QStringLiteral("UPDATE Ardvel SET %1, prepareDate = %2, prepareUser = 'field', reviewDate = %2, reviewUser = "
                       "'field lead', completeDate = %2, completeUser = 'field lead', completeStatus = 'TRUE', "
                       "startDate = '2024-04-02', endDate = '2024-04-30' WHERE %3")
            .arg(texts.join(QStringLiteral(", ")), signedOff, chosen),
        QStringLiteral("UPDATE Note SET note = note || ' Checked again in the field.', noteDate = '2024-04-02 "
                       "10:00:00'") +
            ofChosen,
        QStringLiteral("UPDATE Finding SET findingDetail = findingDetail || ' Confirmed in the field.', owner = "
                       "'Field lead', targetDate = '2024-06-30'") +
            ofChosen,
        QStringLiteral("UPDATE Attachments SET Description = 'Scanned again in the field', Attachment = "
                       "randomblob(length(Attachment))") +
            ofChosen,
    };
    for (const QString& sql : changes)
        if (!replica.SQLExecute(sql))
            return replica.ErrorMessage();
    // The name is enciphered, and an assignment names the task by it: both row by row.
    const ScopedProgKey key(g_project);
    auto tasks = replica.SQLSelect(
        QStringLiteral("SELECT avTaskID, avName, avReference FROM Ardvel WHERE %1 ORDER BY av_ID").arg(chosen));
    if (!tasks)
        return replica.ErrorMessage();
    std::vector<std::array<QString, 3>> rows;
    for (tasks->MoveFirst(); !tasks->Eof(); tasks->MoveNext())
        rows.push_back({tasks->IdxField(1).StringValue(), ProtectedText::Read(tasks->IdxField(2).StringValue()),
                        tasks->IdxField(3).StringValue()});
    tasks.reset();
    for (const auto& [taskID, name, reference] : rows) {
        const QString renamed = name + QStringLiteral(" (field)");
        if (!replica.SQLExecute(QStringLiteral("UPDATE Ardvel SET avName = ? WHERE avTaskID = ?"),
                                {ProtectedText::Store(renamed).toLatin1(), taskID}) ||
            !replica.SQLExecute(QStringLiteral("INSERT INTO Assignments (projectID, avTaskID, loginName, avReference, "
                                               "avName, startDate, endDate) VALUES (?, ?, 'field', ?, ?, "
                                               "'2024-04-02', '2024-04-30')"),
                                {g_project, taskID, reference, renamed}))
            return replica.ErrorMessage();
    }
    return replica.Commit() ? QString() : replica.ErrorMessage();
}

// A replica in which the tasks whose row number divides by `every` were saved after it was made:
// their first work step, or with everyPart all a person enters of them.
QString changedReplica(int every, bool everyPart) {
    const QString file = fileIn(QStringLiteral("merge-%1.avr").arg(every));
    ReplicaProgress progress;
    if (const StoreResult r = ReplicaCreation::Create(*DatabaseMethods::DB, g_project, file, progress); !r.ok()) {
        failure(QStringLiteral("replica for merge: ") + r.message);
        return QString();
    }
    const QString chosen = QStringLiteral("av_ID % %1 = 0").arg(every);
    {
        FloorDb replica(file, false);
        if (!replica.Execute(QStringLiteral("UPDATE Ardvel SET avDate1 = datetime(replicaDate, '+60 seconds')%1 "
                                            "WHERE %2")
                                 .arg(everyPart ? QString() : QStringLiteral(", workStep = results"), chosen)))
            failure(QStringLiteral("replica not changed: ") + replica.Error());
    }
    if (everyPart)
        if (const QString failed = changeEveryPart(file, chosen); !failed.isEmpty())
            failure(QStringLiteral("replica not changed: ") + failed);
    return file;
}

void merge(int every, bool everyPart, const char* command) {
    const QString file = changedReplica(every, everyPart);
    if (file.isEmpty())
        return;
    const double floorMs = floorOf([&] {
        FloorDb replica(file, false), working(g_working, false);
        QHash<QString, QString> master;
        working.Each(QStringLiteral("SELECT avTaskID, avDate1 FROM Ardvel WHERE projectID = ?"), {g_project},
                     [&](FloorDb::Row& row) { master.insert(row[0].toString(), row[1].toString()); });
        int changed = 0;
        replica.Each(QStringLiteral("SELECT avTaskID, replicaDate, avDate1 FROM Ardvel"), {}, [&](FloorDb::Row& row) {
            changed += master.contains(row[0].toString()) && row[2].toString() > row[1].toString();
        });
        auto to = freshTarget();
        const QString changedTasks = QStringLiteral(" WHERE avTaskID IN (SELECT avTaskID FROM Ardvel WHERE avDate1 > "
                                                    "replicaDate)");
        bool ok = copyRows(replica, QStringLiteral("SELECT * FROM Ardvel WHERE avDate1 > replicaDate"), {}, *to,
                           QStringLiteral("Ardvel"));
        for (const char* t : {"Note", "Finding", "Attachments", "Assignments"})
            ok = ok && copyRows(replica, QStringLiteral("SELECT * FROM ") + QLatin1String(t) + changedTasks, {}, *to,
                                QLatin1String(t));
        finish(*to, ok && changed > 0, command);
    });
    const Measured m = measure([&] {
        ReplicaMerge merge(file);
        if (merge.Open(*DatabaseMethods::DB) != ReplicaMerge::OpenStatus::Opened) {
            failure(QStringLiteral("replica not opened"));
            return;
        }
        ReplicaProgress progress;
        const ReplicaMerge::RunResult result = merge.Run(*DatabaseMethods::DB, progress, {});
        if (result.status != ReplicaMerge::RunStatus::Merged || result.tasksMerged != g_tasks / every)
            failure(QStringLiteral("merge brought back %1 tasks: %2").arg(result.tasksMerged).arg(result.message));
    });
    report(command, m, floorMs);
    QFile::remove(file);
}

// The texts a task row holds in protected form.
bool isProtected(const QString& column) {
    return column.compare(QLatin1String("avName"), Qt::CaseInsensitive) == 0 ||
           kTextColumns.contains(column, Qt::CaseInsensitive);
}

QString exportAndImport() {
    const double floorMs = floorOf([] {
        FloorDb from(g_working, false);
        const ScopedProgKey key(g_project);
        auto to = freshTarget();
        bool ok = copyRows(from,
                           QStringLiteral("SELECT projectColor, projectEndDate, projectStartDate, projectID, "
                                          "projectName FROM Projects WHERE projectID = ?"),
                           {g_project}, *to, QStringLiteral("Projects"));
        ok = ok && copyRows(from, QStringLiteral("SELECT * FROM Ardvel WHERE projectID = ?"), {g_project}, *to,
                            QStringLiteral("Ardvel"), [](FloorDb::Row& row, const QStringList& columns) {
                                for (int i = 0; i < row.size(); ++i)
                                    if (isProtected(columns[i]))
                                        row[i] = ProtectedText::Read(row[i].toString()).toUtf8();
                            });
        finish(*to, ok, "export");
    });
    const QString file = fileIn(WorkStepExport::SuggestedFileName(g_project));
    const Measured m = measure([&] {
        if (const StoreResult r = WorkStepExport::Export(*DatabaseMethods::DB, g_project, file); !r.ok())
            failure(QStringLiteral("export: ") + r.message);
    });
    report("work-step-export", m, floorMs);
    return file;
}

void import(const QString& exported) {
    // Imported as a project of its own: the exported one is still in the working database.
    const QString imported = g_project + QStringLiteral("-IMP");
    const QString file = fileIn(QStringLiteral("import.avx"));
    QFile::remove(file);
    QFile::copy(exported, file);
    {
        FloorDb f(file, false);
        if (!f.Execute(QStringLiteral("UPDATE Projects SET projectID = '%1'; UPDATE Ardvel SET projectID = '%1'")
                           .arg(imported)))
            failure(QStringLiteral("import file: ") + f.Error());
    }
    const double floorMs = floorOf([&] {
        FloorDb from(file, false);
        const ScopedProgKey key(imported);
        auto to = freshTarget();
        bool ok = copyRows(from, QStringLiteral("SELECT projectID, projectName FROM Projects"), {}, *to,
                           QStringLiteral("Projects"));
        ok = ok && copyRows(from, QStringLiteral("SELECT * FROM Ardvel"), {}, *to, QStringLiteral("Ardvel"),
                            [](FloorDb::Row& row, const QStringList& columns) {
                                for (int i = 0; i < row.size(); ++i)
                                    if (isProtected(columns[i]))
                                        row[i] = ProtectedText::Store(QString::fromUtf8(row[i].toByteArray()));
                            });
        finish(*to, ok, "import");
    });
    const Measured m = measure([&] {
        const auto outcome = ExportFileImport::ImportFile(file);
        if (outcome.status != ExportFileImport::Outcome::Status::Imported)
            failure(QStringLiteral("import: ") + outcome.message);
    });
    report("work-step-import", m, floorMs);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const ScaleMeasure::Arguments arguments(argc, argv);
    if (!arguments.Usable("scale_bench", "commands,..."))
        return 2;
    const ScaleMeasure::Project project = ScaleMeasure::OpenProject(arguments);
    if (!project.store)
        return 1;
    g_tasks = project.tasks;
    g_project = project.id;
    g_storedMB = project.storedMB;
    // For comparison: the working database as it was before it had the child tables' task index.
    if (qEnvironmentVariableIsSet("ARDVELS_BENCH_WITHOUT_CHILD_INDEXES")) {
        for (const char* table : {"Note", "Finding", "Attachments", "Assignments"})
            DatabaseMethods::DB->SQLExecute(
                QStringLiteral("DROP INDEX IF EXISTS %1TaskIndex").arg(QLatin1String(table)));
        DatabaseMethods::DB->Commit();
        std::printf("without the child tables' task index\n");
    }
    g_folder = project.store->Folder();
    g_working = DatabaseMethods::DB->DatabaseFile();
    const auto wanted = [&arguments](const char* name) { return arguments.Wants(name); };
    if (wanted("reports"))
        reports();
    if (wanted("print"))
        printing();
    if (wanted("print-paragraph"))
        printingParagraphs();
    if (wanted("archive"))
        archive();
    if (wanted("replica"))
        replicaCreation();
    // A merge leaves tasks saved after the next replica is made: each kind runs on a fresh project.
    if (wanted("merge-tenth"))
        merge(10, false, "merge-tenth-changed");
    else if (wanted("merge-all"))
        merge(1, true, "merge-all-changed");
    if (wanted("export")) {
        const QString exported = exportAndImport();
        import(exported);
    }
    return g_failed ? 1 : 0;
}
