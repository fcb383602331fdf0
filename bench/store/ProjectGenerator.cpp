/*
 * Generates projects of any size and writes them through DatabaseMethods::DB. Wording and sizes
 * follow from a seed or the task's index, so they repeat from run to run, while dates come from
 * the clock. One walk over the task references feeds two paths: MakeProject collects tasks of a
 * fixed text size in memory for WriteProject to insert, and WriteRealisticProject inserts each
 * task as it is reached, with varied sizes, notes, findings and attachments. Both writers need a
 * connected database, hold a ScopedProgKey while they build rows, and finish with a single commit
 * or a rollback.
 */
#include "ProjectGenerator.h"

#include "app/store/AVMethods.h"
#include "app/store/ArdvelRows.h"
#include "app/store/DatabaseMethods.h"
#include "app/store/ScopedProgKey.h"
#include "framework/Clock.h"
#include "framework/Text.h"
#include "framework/database/Database.h"

#include <QDir>
#include <QFile>
#include <functional>

namespace ProjectGenerator {
namespace {

const QString kWords = QStringLiteral(
    "Review the control environment, confirm the segregation of duties and sample the approvals of the period. "
    "Note every exception with its reference, owner and remedy. ");

QString filler(int seed, int length) {
    QString out;
    out.reserve(length);
    int i = seed % int(kWords.size());
    while (out.size() < length) {
        out += kWords.at(i);
        i = (i + 1) % int(kWords.size());
        if (out.size() % 160 == 0)
            out += QStringLiteral("\r\n");
    }
    return out.left(length);
}

} // namespace

// The heading and the note get an eighth of the text each and the body gets the rest, so rounding
// loses nothing: 1024 bytes leave 744 characters, split 93, 558 and 93. Very small requests still
// get 16 characters, split 2, 12 and 2, so the result can be longer than asked for.
QString StyledTextXml(int seed, int bytes) {
    // About a fifth of the length goes to the markup of the three runs.
    const int textLength = std::max(16, bytes - 280);
    StyleRun heading;
    heading.Text = filler(seed, textLength / 8);
    heading.Bold = true;
    heading.Size = 14;
    heading.Font = QStringLiteral("Helvetica");
    StyleRun body;
    body.Text = filler(seed + 7, textLength - 2 * (textLength / 8));
    body.Size = 12;
    body.Font = QStringLiteral("Times");
    // Copied after the body's size and font are set, so the note shares them.
    StyleRun note = body;
    note.Text = filler(seed + 13, textLength / 8);
    note.Italic = true;
    note.TextColor = {200, 0, 0};
    StyledText t;
    t.AppendStyleRun(heading);
    t.AppendStyleRun(body);
    t.AppendStyleRun(note);
    return AVMethods::SaveStyledText(t);
}

namespace {

// Walks the references of a project of `tasks` tasks in tree order: 1, 1.1, 1.1.1 ... with nine
// children per task on the first two levels. visit answers false to stop early.
void eachReference(int tasks, const std::function<bool(const QString&, int depth)>& visit) {
    int made = 0;
    // Visits first and counts afterwards, so the last task is visited before the walk stops. A
    // full top-level branch holds 1 + 9 + 81 = 91 tasks; with 100 tasks the walk goes on through 2
    // and 2.1 and ends at 2.1.7.
    auto add = [&](const QString& reference, int depth) { return visit(reference, depth) && ++made < tasks; };
    // Needed because add visits before it counts: without this check, zero tasks would still
    // produce one.
    if (tasks <= 0)
        return;
    // The loop has no bound of its own; it ends when add answers false.
    for (int top = 1;; ++top) {
        const QString r1 = QString::number(top);
        if (!add(r1, 1))
            return;
        for (int child = 1; child <= 9; ++child) {
            const QString r2 = r1 + QLatin1Char('.') + QString::number(child);
            if (!add(r2, 2))
                return;
            for (int grand = 1; grand <= 9; ++grand)
                if (!add(r2 + QLatin1Char('.') + QString::number(grand), 3))
                    return;
        }
    }
}

Ardvel makeTask(const QString& projectID, const QString& reference, int depth, int index, const QDateTime& now,
                const std::function<int(int seed)>& bytesOf) {
    Ardvel av;
    av.avReference = reference;
    av.avDepth = depth;
    av.projectID = projectID;
    av.avName = QStringLiteral("Task ") + reference;
    av.avDate = fw::SQLDateTime(now);
    // All tasks of a project share the same now, so only the reference tells these calls apart.
    av.avTaskID = NewTaskID(reference, projectID, now);
    int k = 0;
    for (const ArdvelTextField& f : kArdvelTexts) {
        // Eight seeds are set aside for each task (task 3 starts at 24), so tasks share none as
        // long as kArdvelTexts has at most eight entries.
        const int seed = index * 8 + k++;
        av.*f.text = StyledTextXml(seed, bytesOf(seed));
    }
    return av;
}

} // namespace

std::vector<Ardvel> MakeProject(const QString& projectID, int tasks, int textBytes) {
    std::vector<Ardvel> out;
    // The conversion to size_t means tasks must not be negative here, although eachReference
    // accepts that.
    out.reserve(size_t(tasks));
    const QDateTime now = fw::Now();
    eachReference(tasks, [&](const QString& reference, int depth) {
        out.push_back(makeTask(projectID, reference, depth, int(out.size()), now, [=](int) { return textBytes; }));
        return true;
    });
    return out;
}

bool WriteProject(const QString& projectID, int tasks, int textBytes) {
    fw::Database* db = DatabaseMethods::DB.get();
    if (!db || !db->IsConnected())
        return false;
    // Not used by name: its lifetime matters, and it covers every ArdvelInsertRecord call below.
    const ScopedProgKey key(projectID);
    fw::DatabaseRecord project;
    project.Column(QStringLiteral("projectID"), projectID);
    project.Column(QStringLiteral("projectName"), QStringLiteral("Generated ") + projectID);
    project.IntegerColumn(QStringLiteral("replicaStatus"), 1);
    project.IntegerColumn(QStringLiteral("replicaCount"), 0);
    bool ok = db->InsertRecord(QStringLiteral("Projects"), project);
    const QDateTime now = fw::Now();
    // The rows createAV writes, without a commit per task.
    for (const Ardvel& av : MakeProject(projectID, tasks, textBytes)) {
        if (!ok)
            break;
        ok = db->InsertRecord(QStringLiteral("Ardvel"), DatabaseMethods::ArdvelInsertRecord(av, now));
    }
    // A failed commit also falls through to the rollback.
    if (ok && db->Commit())
        return true;
    db->Rollback();
    return false;
}

namespace {

bool insertProjectRow(fw::Database& db, const QString& projectID) {
    fw::DatabaseRecord project;
    project.Column(QStringLiteral("projectID"), projectID);
    project.Column(QStringLiteral("projectName"), QStringLiteral("Generated ") + projectID);
    project.IntegerColumn(QStringLiteral("replicaStatus"), 1);
    project.IntegerColumn(QStringLiteral("replicaCount"), 0);
    return db.InsertRecord(QStringLiteral("Projects"), project);
}

// A note of a few sentences, as people write them under a task.
bool insertNote(fw::Database& db, const Ardvel& av, int index, const QDateTime& now) {
    fw::DatabaseRecord row;
    row.Column(QStringLiteral("avTaskID"), av.avTaskID);
    row.Column(QStringLiteral("projectID"), av.projectID);
    row.Column(QStringLiteral("noteCreator"), QStringLiteral("ann"));
    row.Column(QStringLiteral("avName"), av.avName);
    row.Column(QStringLiteral("noteDate"), fw::SQLDateTime(now));
    // Lengths run from 240 characters at index 0 to 439 at index 199, then start over.
    row.Column(QStringLiteral("note"), filler(index * 3 + 1, 240 + index % 200));
    // This column and the next may be missing from the table until WriteRealisticProject has added
    // them, so that step comes before any note.
    row.Column(QStringLiteral("clearNote"), QStringLiteral("FALSE"));
    row.Column(QStringLiteral("reviewNote"), QStringLiteral("FALSE"));
    return db.InsertRecord(QStringLiteral("Note"), row);
}

bool insertFinding(fw::Database& db, const Ardvel& av, int index, const QDateTime& now) {
    fw::DatabaseRecord row;
    row.Column(QStringLiteral("findingTitle"), QStringLiteral("Exception in ") + av.avReference);
    row.Column(QStringLiteral("findingReference"), QStringLiteral("F-") + QString::number(index));
    row.Column(QStringLiteral("avName"), av.avName);
    row.Column(QStringLiteral("findingDate"), fw::SQLDate(now.date()));
    row.Column(QStringLiteral("findingCategory"), QStringLiteral("Control"));
    row.Column(QStringLiteral("findingDetail"), filler(index * 5 + 2, 600));
    row.Column(QStringLiteral("recommendation"), filler(index * 5 + 3, 300));
    row.Column(QStringLiteral("owner"), QStringLiteral("Controller"));
    row.Column(QStringLiteral("targetDate"), fw::SQLDate(now.date().addDays(90)));
    row.Column(QStringLiteral("avTaskID"), av.avTaskID);
    row.Column(QStringLiteral("projectID"), av.projectID);
    return db.InsertRecord(QStringLiteral("Finding"), row);
}

bool insertAttachment(fw::Database& db, const Ardvel& av, int index) {
    QByteArray file(50 * 1024, Qt::Uninitialized);
    // The content is noise computed from index, not a real PDF, so the same index gives the same
    // 51,200 bytes. The unsigned arithmetic is meant to wrap, and the top byte is taken because
    // the low bits of such a generator repeat after short cycles.
    quint32 x = quint32(index) * 2654435761u + 1;
    for (char& c : file) {
        x = x * 1664525u + 1013904223u;
        c = char(x >> 24);
    }
    fw::DatabaseRecord row;
    row.Column(QStringLiteral("projectID"), av.projectID);
    row.Column(QStringLiteral("Description"), QStringLiteral("Scanned evidence"));
    row.Column(QStringLiteral("Name"), QStringLiteral("evidence-%1.pdf").arg(index));
    row.Column(QStringLiteral("avTaskID"), av.avTaskID);
    row.BlobColumn(QStringLiteral("Attachment"), file);
    return db.InsertRecord(QStringLiteral("Attachments"), row);
}

} // namespace

int RealisticTextBytes(int seed) {
    // The product wraps at 32 bits and the remainder is 0 to 1024, so sizes lie between 1024 and
    // 2048 inclusive: seed 0 gives 1024, seed 1 gives 1460.
    return 1024 + int((quint32(seed) * 2654435761u) % 1025u);
}

bool WriteRealisticProject(const QString& projectID, int tasks) {
    fw::Database* db = DatabaseMethods::DB.get();
    if (!db || !db->IsConnected())
        return false;
    const ScopedProgKey key(projectID);
    bool ok = true;
    // The two marks of a note, as the main window adds them the first time it opens.
    const QStringList noteColumns = db->ColumnNames(QStringLiteral("Note"));
    for (const QString& column : {QStringLiteral("clearNote"), QStringLiteral("reviewNote")})
        if (!noteColumns.contains(column, Qt::CaseInsensitive))
            ok = ok && db->SQLExecute(QStringLiteral("ALTER TABLE Note ADD COLUMN %1 Boolean").arg(column));
    ok = ok && insertProjectRow(*db, projectID);
    const QDateTime now = fw::Now();
    int index = 0;
    eachReference(tasks, [&](const QString& reference, int depth) {
        // Only one task is held at a time, so memory use does not grow with the project as it does
        // in MakeProject.
        const Ardvel av = makeTask(projectID, reference, depth, index, now, RealisticTextBytes);
        ok = ok && db->InsertRecord(QStringLiteral("Ardvel"), DatabaseMethods::ArdvelInsertRecord(av, now)) &&
             insertNote(*db, av, index, now);
        // Every fifth task gets a finding and every twentieth an attachment as well: 1000 tasks
        // make 200 findings and 50 attachments, while fewer than five tasks make neither.
        if (ok && index % 5 == 4)
            ok = insertFinding(*db, av, index, now);
        if (ok && index % 20 == 19)
            ok = insertAttachment(*db, av, index);
        ++index;
        // Once ok is false, the walk stops and the rollback below discards the inserted rows.
        return ok;
    });
    if (ok && db->Commit())
        return true;
    db->Rollback();
    return false;
}

} // namespace ProjectGenerator
