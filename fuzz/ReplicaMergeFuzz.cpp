// A replica file ("avr"): the fuzz input is the database file, merged into the small working
// database it was made from. A replica that is refused, or a merge that fails, leaves the working
// database as it was, byte for byte.
#include "app/store/DatabaseMethods.h"
#include "framework/Clock.h"
#include "framework/database/Database.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzWorkingRows.h"
#include "replica/ReplicaCreation.h"
#include "replica/ReplicaMerge.h"
#include "replica/ReplicaProgress.h"

namespace {

fuzz::WorkingDatabase working;
fw::FixedClock* fixedClock = nullptr;

void makeWorkingDatabase() {
    working.Make([] {
        fw::Database& db = *DatabaseMethods::DB;
        fuzz::AddProject(db, QStringLiteral("P1"), QStringLiteral("First"));
        const QString plan =
            fuzz::AddTask(QStringLiteral("P1"), QStringLiteral("1"), QStringLiteral("Plan"), QStringLiteral("step"));
        const QString done =
            fuzz::AddTask(QStringLiteral("P1"), QStringLiteral("1.1"), QStringLiteral("Do"), QStringLiteral("step"));
        fuzz::AddChildRows(db, QStringLiteral("P1"), plan, QStringLiteral("a"));
        fixedClock->advanceSeconds(10);
        const QString seed = fuzz::ScratchPath(QStringLiteral("seed.avr"));
        ReplicaProgress progress;
        const StoreResult made = ReplicaCreation::Create(db, QStringLiteral("P1"), seed, progress);
        if (!made.ok())
            fuzz::Fail("cannot make the seed replica:", made.message);
        // The auditor saves both tasks in the replica; the master saves the second one later, so
        // the first comes back and the second is a conflict.
        fixedClock->advanceSeconds(60);
        fw::Database replica(seed);
        if (!replica.Connect())
            fuzz::Fail("cannot open the seed replica");
        fuzz::SaveTask(replica, plan, QStringLiteral("step done in the field"));
        fuzz::SaveTask(replica, done, QStringLiteral("also done in the field"));
        replica.Close();
        fixedClock->advanceSeconds(30);
        fuzz::SaveTask(db, done, QStringLiteral("changed at the office"));
        fuzz::OfferSeed(fuzz::ReadFile(seed));
    });
    // Saves in the replica come later than its making, so its rows win or meet a conflict.
    fixedClock->advanceSeconds(600);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::StartApplication(argc, argv);
    fuzz::LoadPlugins();
    fixedClock = new fw::FixedClock(QDateTime(QDate(2024, 3, 5), QTime(9, 30, 0)));
    makeWorkingDatabase();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QString file = fuzz::ScratchPath(QStringLiteral("input.avr"));
    if (!fuzz::WriteFile(file, fuzz::Bytes(data, size)))
        fuzz::Fail("cannot write", file);
    working.Restore();
    bool mayChange = false;
    {
        ReplicaMerge merge(file);
        const auto opened = merge.Open(*DatabaseMethods::DB);
        fuzz::Note(QStringLiteral("open %1").arg(int(opened)));
        if (opened == ReplicaMerge::OpenStatus::Opened) {
            ReplicaProgress progress;
            ReplicaMerge::Hooks hooks;
            // Conflicts answered from the input, so both answers are tried.
            hooks.askConflict = [choice = size % 3](const fw::MessageDialogSpec&) {
                return choice == 0   ? ReplicaMerge::Choice::Merge
                       : choice == 1 ? ReplicaMerge::Choice::Skip
                                     : ReplicaMerge::Choice::Cancel;
            };
            const auto result = merge.Run(*DatabaseMethods::DB, progress, hooks);
            fuzz::Note(QStringLiteral("merge %1, %2 tasks: %3")
                           .arg(int(result.status))
                           .arg(result.tasksMerged)
                           .arg(result.message));
            if (result.status == ReplicaMerge::RunStatus::Failed && result.message.isEmpty())
                fuzz::Fail("a failed merge ends without a message");
            mayChange = result.status != ReplicaMerge::RunStatus::Failed;
        }
    }
    if (!working.EndUnchanged() && !mayChange)
        fuzz::Fail("a refused replica or a failed merge changed the working database");
    return 0;
}
