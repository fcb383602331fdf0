/*
 * Gives the fuzz targets their surroundings: application, plug-ins, scratch files, reporting and a
 * resettable database. WorkingDatabase keeps a finished database file as bytes in memory; Restore
 * connects to a file equal to them before an input, and EndUnchanged compares afterwards. Both
 * share m_connected, which is true only while the connection is open on a file known to match, so
 * that unchanged inputs skip the rewrite and reconnect.
 */
#include "fuzz/FuzzSupport.h"

#include "app/store/DatabaseMethods.h"
#include "framework/AppFolder.h"
#include "framework/database/Database.h"
#include "framework/plugin/PluginEntryTable.h"
#include "framework/plugin/PluginHost.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

void StartApplication(int* argc, char*** argv) {
    if (QCoreApplication::instance())
        return;
    // Has to be set before the QApplication is made, which picks its platform then. A value from
    // the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(*argc, *argv);
}

void LoadPlugins() {
    const QString dir = qEnvironmentVariable("ARDVELS_APP_DIR", QStringLiteral(ARDVELS_FUZZ_APP_DIR));
    // The libraries' records live in their static data: the host stays for the whole run.
    auto* host = new fw::PluginHost();
    if (!host->LoadStandardLibraries(dir))
        Fail("cannot load the plug-in libraries from", dir);
    fw::PluginEntries().Bind(*host);
    if (!fw::PluginEntries().IsComplete())
        Fail("the plug-in libraries lack members");
}

QString ScratchFolder() {
    static QTemporaryDir* dir = [] {
        const QString shm = QStringLiteral("/dev/shm");
        const QString base = QFileInfo(shm).isWritable() ? shm : QDir::tempPath();
        auto* d = new QTemporaryDir(base + QStringLiteral("/ardvels-fuzz-XXXXXX"));
        if (!d->isValid())
            Fail("cannot make a scratch folder under", base);
        // Deleting the QTemporaryDir removes the folder on a normal exit. Fail ends in abort,
        // which skips atexit handlers, so the folder is left behind after a finding.
        std::atexit([] { delete dir; });
        return d;
    }();
    return dir->path();
}

QString ScratchPath(const QString& name) {
    return ScratchFolder() + QLatin1Char('/') + name;
}

QByteArray Bytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// A file that can't be opened reads as empty, the same as an empty file; keep() counts on this to
// catch both.
QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void OfferSeed(const QString& name, const QByteArray& bytes) {
    const QString folder = qEnvironmentVariable("ARDVELS_FUZZ_SEED_OUT");
    if (folder.isEmpty())
        return;
    const QString out = folder + QLatin1Char('/') + name;
    if (!QDir().mkpath(folder) || !WriteFile(out, bytes))
        Fail("cannot write the seed", out);
}

void Note(const QString& what) {
    static const bool verbose = !qEnvironmentVariableIsEmpty("ARDVELS_FUZZ_VERBOSE");
    if (verbose)
        std::fprintf(stderr, "%s\n", qPrintable(what));
}

void Fail(const char* what, const QString& detail) {
    std::fprintf(stderr, "FUZZ FINDING: %s %s\n", what, qPrintable(detail));
    std::abort();
}

void WorkingDatabase::create() {
    fw::SetApplicationFolder(ScratchFolder());
    // A file from an earlier Make in this process would otherwise be in the way of CreateDatabase.
    QFile::remove(ScratchPath(DatabaseMethods::kDatabaseFileName));
    const auto made = DatabaseMethods::CreateDatabase();
    if (made.result != DatabaseMethods::CreateResult::Created)
        Fail("cannot make the working database:", made.engineError);
}

// Closes before reading, so that the bytes are those of a finished file without an open
// connection.
void WorkingDatabase::keep() {
    DatabaseMethods::DBClose();
    m_connected = false;
    DatabaseMethods::DB.reset();
    m_bytes = ReadFile(ScratchPath(DatabaseMethods::kDatabaseFileName));
    if (m_bytes.isEmpty())
        Fail("the working database is empty");
}

void WorkingDatabase::Restore() {
    // Nothing to do when the last EndUnchanged found the file equal and left it connected.
    if (m_connected && DatabaseMethods::DB && DatabaseMethods::DB->IsConnected())
        return;
    DatabaseMethods::DBClose();
    if (!WriteFile(ScratchPath(DatabaseMethods::kDatabaseFileName), m_bytes))
        Fail("cannot restore the working database");
    // A rollback journal left by an interrupted write could be played back into the restored file
    // on opening, changing the bytes just written.
    QFile::remove(ScratchPath(DatabaseMethods::kDatabaseFileName + QStringLiteral("-journal")));
    if (!DatabaseMethods::DBConnect())
        Fail("cannot connect the working database:", DatabaseMethods::LastConnectError());
    m_connected = true;
}

// A refused input normally rolls back, compares equal and stays connected. An input that committed
// a change compares unequal, is closed here and makes the next Restore write the file again. When
// the rollback fails, the database is closed before comparing, and the next Restore reconnects
// even if the bytes match.
bool WorkingDatabase::EndUnchanged() {
    fw::Database* db = DatabaseMethods::DB.get();
    // A rollback drops the writes not committed, as closing would.
    const bool open = db && db->IsConnected() && db->Rollback();
    if (!open)
        DatabaseMethods::DBClose();
    const bool unchanged = ReadFile(ScratchPath(DatabaseMethods::kDatabaseFileName)) == m_bytes;
    if (open && !unchanged)
        DatabaseMethods::DBClose();
    m_connected = open && unchanged;
    return unchanged;
}

} // namespace fuzz
