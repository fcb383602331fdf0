// Peak resident memory of the program with a project of 5,000, 10,000 and 20,000 tasks open in the
// main window (its first task shown), against the size of the project's rows in the database file.
// Peak memory only grows, so every size is opened by a child process of its own; an empty project
// gives the program's memory without tasks.
#include "BenchStore.h"
#include "ProjectGenerator.h"
#include "app/store/DatabaseMethods.h"
#include "framework/AppFolder.h"
#include "framework/controls/TreeView.h"
#include "framework/database/Database.h"
#include "framework/plugin/PluginEntryTable.h"
#include "mainwindow/ArdvelsWindow.h"
#include "mainwindow/DatabaseMethodsOpenProject.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <cstdio>

namespace {

constexpr int kSizes[] = {0, 5000, 10000, 20000};
constexpr int kTextBytes = 1024;

QString appDir() {
    const QString dir = qEnvironmentVariable("ARDVELS_APP_DIR");
    return dir.isEmpty() ? QStringLiteral(ARDVELS_BENCH_APP_DIR) : dir;
}

QString projectOf(int tasks) {
    return QStringLiteral("MEM-%1").arg(tasks);
}

// VmHWM of this process, in bytes.
qint64 peakResident() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

// The child: opens the project in the main window, shows its first task, prints its peak memory.
int openAndMeasure(const QString& folder, const QString& project) {
    fw::SetApplicationFolder(folder);
    auto* host = new fw::PluginHost();
    if (!host->LoadStandardLibraries(appDir()))
        return 2;
    fw::PluginEntries().Bind(*host);
    DatabaseMethods::dbFile = fw::AppFile(DatabaseMethods::kDatabaseFileName);
    if (!DatabaseMethods::DBConnect() || !DatabaseMethods::openProject(project))
        return 3;
    ArdvelsWindow* w = DatabaseMethods::w;
    w->show();
    if (fw::TreeView* tree = w->TaskTreeView(); tree->RootCount() > 0)
        w->TaskTreeView_NodeMouseDown(tree->Root(0), 0, 0);
    QCoreApplication::processEvents();
    std::printf("%lld\n", static_cast<long long>(peakResident()));
    return 0;
}

// Every column of the project's rows, as the file holds them.
qint64 rowsSize(const QString& project) {
    qint64 bytes = 0;
    auto rs = DatabaseMethods::DB->SQLSelect(QStringLiteral("SELECT * FROM Ardvel WHERE projectID = ?"), {project});
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        for (int i = 1; i <= rs->FieldCount(); ++i)
            bytes += rs->IdxField(i).StringValue().toUtf8().size();
    return bytes;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == QLatin1String("--open"))
        return openAndMeasure(args[2], args[3]);

    BenchStore store(appDir());
    if (!store.IsReady()) {
        std::fprintf(stderr, "store not ready: %s\n", qPrintable(store.Error()));
        return 1;
    }
    for (int tasks : kSizes)
        if (!ProjectGenerator::WriteProject(projectOf(tasks), tasks, kTextBytes)) {
            std::fprintf(stderr, "project not written\n");
            return 1;
        }
    std::printf("peak resident memory with the project open, 8 styled texts of about %d bytes per task\n",
                kTextBytes);
    std::printf("%8s %12s %12s %14s %10s %16s\n", "tasks", "rows MB", "peak MB", "above empty MB", "peak/rows",
                "per task KB");
    qint64 empty = 0;
    for (int tasks : kSizes) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--open"), store.Folder(), projectOf(tasks)});
        if (!child.waitForFinished(600000) || child.exitCode() != 0) {
            std::fprintf(stderr, "opening %d tasks failed (%d)\n", tasks, child.exitCode());
            return 1;
        }
        const qint64 peak = child.readAllStandardOutput().trimmed().toLongLong();
        if (tasks == 0) {
            empty = peak;
            std::printf("%8d %12s %12.1f\n", 0, "-", peak / 1e6);
            continue;
        }
        const qint64 rows = rowsSize(projectOf(tasks));
        std::printf("%8d %12.1f %12.1f %14.1f %10.2f %16.2f\n", tasks, rows / 1e6, peak / 1e6, (peak - empty) / 1e6,
                    double(peak) / double(rows), (peak - empty) / 1024.0 / tasks);
    }
    return 0;
}
