// An export file ("avx"): the fuzz input is the database file, read and imported into a working
// database. A file that is refused leaves the working database as it was, byte for byte.
#include "app/store/Ardvel.h"
#include "app/store/DatabaseMethods.h"
#include "app/store/ScopedProgKey.h"
#include "framework/Clock.h"
#include "framework/database/Database.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzWorkingRows.h"
#include "mainwindow/tasks/WorkStepExport.h"
#include "projects/ExportFileImport.h"

namespace {

fuzz::WorkingDatabase working;

// The working database holds the open project; the seed is an export of another one, made by the
// main window's export and then taken out again.
void makeWorkingDatabase() {
    working.Make([] {
        fw::Database& db = *DatabaseMethods::DB;
        fuzz::AddProject(db, QStringLiteral("EXP1"), QStringLiteral("Exported"));
        fuzz::AddTask(QStringLiteral("EXP1"), QStringLiteral("1"), QStringLiteral("Cash"), QStringLiteral("Count"));
        fuzz::AddTask(QStringLiteral("EXP1"), QStringLiteral("1.1"), QStringLiteral("Petty cash"), QString());
        const QString seed = fuzz::ScratchPath(QStringLiteral("seed.avx"));
        if (!WorkStepExport::Export(db, QStringLiteral("EXP1"), seed).ok())
            fuzz::Fail("cannot export the seed project");
        fuzz::OfferSeed(QStringLiteral("seed.avx"), fuzz::ReadFile(seed));
        for (const char* table : {"Ardvel", "Projects"})
            db.SQLExecute(QStringLiteral("DELETE FROM ") + QLatin1String(table) +
                          QStringLiteral(" WHERE projectID = 'EXP1'"));
        db.Commit();
        fuzz::AddProject(db, QStringLiteral("OPEN"), QStringLiteral("Open project"));
        fuzz::AddTask(QStringLiteral("OPEN"), QStringLiteral("1"), QStringLiteral("Plan"), QStringLiteral("Step"));
    });
    DatabaseMethods::projectID = QStringLiteral("OPEN");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::StartApplication(argc, argv);
    fuzz::LoadPlugins();
    static fw::FixedClock clock(QDateTime(QDate(2024, 3, 5), QTime(9, 30, 0)));
    makeWorkingDatabase();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QString file = fuzz::ScratchPath(QStringLiteral("input.avx"));
    const QByteArray input = fuzz::Bytes(data, size);
    if (!fuzz::WriteFile(file, input))
        fuzz::Fail("cannot write", file);
    working.Restore();
    const auto outcome = ExportFileImport::ImportFile(file);
    fuzz::Note(QStringLiteral("import %1: %2").arg(int(outcome.status)).arg(outcome.message));
    if (outcome.message.isEmpty())
        fuzz::Fail("an import ends without a message");
    const bool imported = outcome.status == ExportFileImport::Outcome::Status::Imported;
    if (!working.EndUnchanged() && !imported)
        fuzz::Fail("a refused export file changed the working database:", outcome.message);
    if (fuzz::ReadFile(file) != input)
        fuzz::Fail("reading an export file changed it");
    return 0;
}
