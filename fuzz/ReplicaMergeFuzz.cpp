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

#include <QFile>
#include <functional>

namespace {

fuzz::WorkingDatabase working;
fw::FixedClock* fixedClock = nullptr;

// A copy of the replica as it was made, changed as the field would change it, offered as a seed.
void fieldVariant(const QString& made, const QString& name, const std::function<void(fw::Database&)>& change) {
    const QString file = fuzz::ScratchPath(name);
    QFile::remove(file);
    if (!QFile::copy(made, file))
        fuzz::Fail("cannot copy the replica to", file);
    {
        fw::Database replica(file);
        if (!replica.Connect())
            fuzz::Fail("cannot open the replica", file);
        change(replica);
        if (!replica.Commit())
            fuzz::Fail("cannot change the replica", replica.ErrorMessage());
    }
    fuzz::OfferSeed(name, fuzz::ReadFile(file));
}

void execute(fw::Database& db, const QString& sql, const QVariantList& params = {}) {
    if (!db.SQLExecute(sql, params))
        fuzz::Fail("cannot change the replica:", db.ErrorMessage());
}

void makeWorkingDatabase() {
    working.Make([] {
        fw::Database& db = *DatabaseMethods::DB;
        const QString p1 = QStringLiteral("P1");
        fuzz::AddProject(db, p1, QStringLiteral("First"));
        const QString plan = fuzz::AddTask(p1, QStringLiteral("1"), QStringLiteral("Plan"), QStringLiteral("step"));
        const QString done = fuzz::AddTask(p1, QStringLiteral("1.1"), QStringLiteral("Do"), QStringLiteral("step"));
        const QString close = fuzz::AddTask(p1, QStringLiteral("2"), QStringLiteral("Close"), QStringLiteral("step"));
        fuzz::AddChildRows(db, p1, plan, QStringLiteral("a"));
        fixedClock->advanceSeconds(10);
        const QString made = fuzz::ScratchPath(QStringLiteral("made.avr"));
        ReplicaProgress progress;
        const StoreResult created = ReplicaCreation::Create(db, p1, made, progress);
        if (!created.ok())
            fuzz::Fail("cannot make the seed replica:", created.message);
        // The field's work since, each kind in a replica of its own; every one carries the baseline
        // the making stored.
        fixedClock->advanceSeconds(60);
        fieldVariant(made, QStringLiteral("seed.avr"), [&](fw::Database& r) {
            fuzz::SaveTask(r, plan, QStringLiteral("step done in the field"));
            fuzz::SaveTask(r, done, QStringLiteral("also done in the field"));
        });
        fieldVariant(made, QStringLiteral("changed-on-both-sides.avr"),
                     [&](fw::Database& r) { fuzz::SaveTask(r, done, QStringLiteral("done in the field")); });
        fieldVariant(made, QStringLiteral("added-task.avr"), [&](fw::Database& r) {
            const QString added = fuzz::AddTaskTo(r, p1, QStringLiteral("1.2"), QStringLiteral("Count"),
                                                  QStringLiteral("counted in the field"));
            fuzz::AddChildRows(r, p1, added, QStringLiteral("b"));
        });
        fieldVariant(made, QStringLiteral("deleted-task.avr"), [&](fw::Database& r) {
            execute(r, QStringLiteral("DELETE FROM Ardvel WHERE avTaskID = ?"), {close});
        });
        fieldVariant(made, QStringLiteral("child-rows.avr"), [&](fw::Database& r) {
            execute(r, QStringLiteral("UPDATE Note SET note = 'note changed in the field'"));
            execute(r, QStringLiteral("DELETE FROM Attachments"));
            execute(r, QStringLiteral("UPDATE Tabs SET toptab1 = 'Field'"));
            fuzz::AddChildRows(r, p1, done, QStringLiteral("c"));
        });
        // The office saves the second task after the replica went out: where the field saved it as
        // well, a conflict.
        fixedClock->advanceSeconds(30);
        fuzz::SaveTask(db, done, QStringLiteral("changed at the office"));
    });
    // Saves in the replica come later than its making, so its rows win or meet a conflict.
    fixedClock->advanceSeconds(600);
}

// The answers to the conflict questions come from the input's bytes, a different one for each
// question: one input tries one set of answers, and a change of any byte (one the database does not
// read, say) another.
class Answers {
public:
    Answers(const uint8_t* data, size_t size) {
        for (size_t i = 0; i < size; ++i)
            m_state = (m_state ^ data[i]) * 0x100000001b3ull;
    }
    ReplicaMerge::Choice Next() {
        m_state += 0x9e3779b97f4a7c15ull;
        quint64 z = m_state;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        z ^= z >> 31;
        switch (z % 3) {
        case 0:
            return ReplicaMerge::Choice::Merge;
        case 1:
            return ReplicaMerge::Choice::Skip;
        default:
            return ReplicaMerge::Choice::Cancel;
        }
    }

private:
    quint64 m_state = 0xcbf29ce484222325ull;
};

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
            Answers answers(data, size);
            hooks.askConflict = [&answers](const fw::MessageDialogSpec&) {
                const ReplicaMerge::Choice choice = answers.Next();
                fuzz::Note(QStringLiteral("asked, answered %1").arg(int(choice)));
                return choice;
            };
            const auto result = merge.Run(*DatabaseMethods::DB, progress, hooks);
            fuzz::Note(QStringLiteral("merge %1, %2 tasks, baseline %3: %4")
                           .arg(int(result.status))
                           .arg(result.tasksMerged)
                           .arg(result.baseline)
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
