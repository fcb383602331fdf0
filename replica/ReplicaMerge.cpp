#include "replica/ReplicaMerge.h"

#include "app/store/DatabaseMethods.h"

#include "app/store/ProtectedText.h"
#include "app/store/ScopedProgKey.h"
#include "framework/Clock.h"
#include "framework/ReferenceOrder.h"
#include "framework/Text.h"
#include "replica/AddedTaskPlacement.h"
#include "replica/ChildRowsReplacement.h"
#include "replica/ReplicaBaseline.h"
#include "replica/ReplicaFile.h"
#include "replica/ReplicaProgress.h"
#include "replica/ReplicaThreeWay.h"
#include "replica/TaskPairing.h"
#include "replica/TaskRowTransfer.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <limits>
#include <vector>

namespace {

// Tasks whose child rows are read together: few selects, and a bounded share of the attachments held.
constexpr size_t kFetchedTasks = 200;

// What the pairing reads of a replica's task rows.
const char* const kPairingColumns[] = {"avTaskID", "projectID", "avDate1", "replicaDate"};

// A list of tasks for the account, kept short enough for a message box.
QString named(const QString& heading, const QStringList& tasks, int shown) {
    if (tasks.isEmpty())
        return QString();
    QString text = QStringLiteral("\n") + heading;
    for (qsizetype i = 0; i < std::min<qsizetype>(tasks.size(), shown); ++i)
        text += QStringLiteral("\n    ") + tasks.at(i);
    if (tasks.size() > shown)
        text += QStringLiteral("\n    and %1 more").arg(tasks.size() - shown);
    return text;
}

// Lines a message box holds on a screen of 768 pixels with its button in view.
constexpr int kAccountLines = 30;

} // namespace

// A failure reported by either database, or a replica row that could not be read back: the person
// is always told, and nothing of the merge is kept.
ReplicaMerge::RunResult ReplicaMerge::failed(fw::Database& working, const fw::Database& replica) {
    RunResult result;
    result.status = RunStatus::Failed;
    QString why = working.Error() ? working.ErrorMessage() : QString();
    if (why.isEmpty() && replica.Error())
        why = replica.ErrorMessage();
    if (why.isEmpty())
        why = QStringLiteral("one of its task rows cannot be read");
    result.message = QStringLiteral("The replica \"%1\" could not be merged: %2. Nothing was changed, and the "
                                    "replica is not marked merged.")
                         .arg(QDir::toNativeSeparators(replica.DatabaseFile()), why);
    working.Rollback();
    return result;
}

ReplicaMerge::ReplicaMerge(const QString& replicaFile) : m_replica(replicaFile) {}

fw::FileDialogSpec ReplicaMerge::OpenDialog() {
    fw::FileDialogSpec desc;
    desc.title = QStringLiteral("Select a Ardvels Replica File");
    const QString documents = QDir::rootPath() + QStringLiteral("Documents");
    if (QFileInfo(documents).isDir())
        desc.directory = documents;
    return desc;
}

fw::MessageDialogSpec ReplicaMerge::AlreadyMergedQuestion() {
    fw::MessageDialogSpec desc;
    desc.icon = fw::MessageDialogSpec::Icon::Note;
    desc.title = QStringLiteral("This replica is not listed in the outstanding replica table.");
    desc.message = QStringLiteral("This replica may have already been merged. Do you want to continue? Please select "
                                  "'Continue' to proceed with replica merge.");
    desc.actionCaption = QStringLiteral("Continue");
    desc.cancelCaption = QStringLiteral("Cancel");
    return desc;
}

fw::MessageDialogSpec ReplicaMerge::NotRecordedQuestion(const QString& projectID) {
    fw::MessageDialogSpec desc = AlreadyMergedQuestion();
    desc.message = QStringLiteral("No replica of this number was made of project %1 from this database, or its record "
                                  "was reset. Its tasks would be written over the project's. Do you want to continue? "
                                  "Please select 'Continue' to proceed with replica merge.")
                       .arg(projectID);
    return desc;
}

QString ReplicaMerge::AbortedMsg() {
    return QStringLiteral("Merge Aborted!");
}

fw::MessageDialogSpec ReplicaMerge::ConflictQuestion(const QString& avReference, const QString& plainName,
                                                     const QStringList& differences, const QStringList& captions,
                                                     const QStringList& versions) {
    fw::MessageDialogSpec desc;
    desc.icon = fw::MessageDialogSpec::Icon::Caution;
    desc.message =
        QStringLiteral("Replication Conflict - A Ardvel document was changed on both the replica and master.  ") +
        avReference + QStringLiteral(" -- ") + plainName;
    desc.explanation = QStringLiteral(
        "Select 'Cancel' to stop the merge, 'Skip' to skip this item only, or 'Merge' to merge item anyway. ");
    if (!differences.isEmpty()) {
        // Where each part differs; a long list would push the buttons off the screen, and the view
        // holds every part whole.
        constexpr int kShown = 4;
        QString list = QStringLiteral("Changed on both sides:");
        for (qsizetype i = 0; i < std::min<qsizetype>(differences.size(), kShown); ++i)
            list += QStringLiteral("\n- ") + differences.at(i);
        if (differences.size() > kShown)
            list += QStringLiteral("\n- and %1 more").arg(differences.size() - kShown);
        desc.explanation = list + QStringLiteral("\n\n") + desc.explanation;
    }
    if (!versions.isEmpty()) {
        desc.explanation += QStringLiteral("Select 'Show Both' to read both versions whole first.");
        desc.details = versions.join(QStringLiteral("\n\n\n"));
        desc.detailsCaption = QStringLiteral("Show Both");
        desc.detailsTitle =
            avReference + QStringLiteral(" -- ") + plainName + QStringLiteral(": ") +
            (captions.isEmpty() ? QStringLiteral("both versions") : captions.join(QStringLiteral(", ")));
    }
    desc.actionCaption = QStringLiteral("Merge");
    desc.cancelCaption = QStringLiteral("Cancel");
    desc.alternateCaption = QStringLiteral("Skip");
    // Return must not drop either side's work: Skip keeps both as they are and asks again next time.
    desc.alternateIsDefault = true;
    return desc;
}

QString ReplicaMerge::ConflictVersions(const QString& caption, const std::optional<QString>& here,
                                       const std::optional<QString>& there) {
    const auto whole = [](const std::optional<QString>& v) {
        return !v ? QStringLiteral("(deleted)") : v->isEmpty() ? QStringLiteral("(empty)") : *v;
    };
    return caption + QStringLiteral("\n\nHere:\n") + whole(here) + QStringLiteral("\n\nIn the replica:\n") +
           whole(there);
}

QString ReplicaMerge::InBrief(const QStringList& items, const QString& counts) {
    constexpr qsizetype kNamed = 5;
    if (items.size() <= kNamed)
        return items.join(QStringLiteral(", "));
    QStringList named = items.mid(0, kNamed - 2);
    named << QStringLiteral("and %1 more").arg(items.size() - named.size());
    return (counts.isEmpty() ? QString() : counts + QStringLiteral(": ")) + named.join(QStringLiteral(", "));
}

fw::MessageDialogSpec ReplicaMerge::DeletedHereQuestion(const QString& avReference, const QString& plainName,
                                                        const QStringList& work, const QString& brief) {
    fw::MessageDialogSpec desc = ConflictQuestion(avReference, plainName);
    desc.message = QStringLiteral("Replication Conflict - A Ardvel document deleted here was worked on in the "
                                  "replica.  ") +
                   avReference + QStringLiteral(" -- ") + plainName;
    desc.explanation = QStringLiteral("In the replica: %1. Select 'Cancel' to stop the merge, 'Skip' to leave it "
                                      "deleted here (its work stays in the replica), or 'Merge' to bring it back "
                                      "with that work. ")
                           .arg(InBrief(work, brief));
    if (InBrief(work, brief) != work.join(QStringLiteral(", "))) {
        desc.explanation += QStringLiteral("Select 'Show All' to read all of it first.");
        desc.details = work.join(QLatin1Char('\n'));
        desc.detailsCaption = QStringLiteral("Show All");
        desc.detailsTitle = QStringLiteral("Done in the replica to %1 -- %2").arg(avReference, plainName);
    }
    return desc;
}

QString ReplicaMerge::Account(const RunResult& r, int shown) {
    QString text = QStringLiteral("Merge complete.\nTasks brought back: %1\nTasks skipped: %2\nTasks added: %3")
                       .arg(r.tasksMerged)
                       .arg(r.tasksSkipped)
                       .arg(r.tasksAdded);
    text += named(QStringLiteral("Left out, as their parent task is no longer in the project (the replica stays "
                                 "unmerged):"),
                  r.leftOut, shown);
    text += named(QStringLiteral("Deleted in the replica, kept here:"), r.keptDeleted, shown);
    text += named(QStringLiteral("Skipped at the conflict question, kept as they are here (asked again at the next "
                                 "merge):"),
                  r.skipped, shown);
    text += named(QStringLiteral("Replaced by the replica's version at the conflict question:"), r.replaced, shown);
    text += named(QStringLiteral("Not merged, as the replica's table cannot be read (the replica stays unmerged):"),
                  r.unmergedTables, shown);
    text += named(QStringLiteral("Deleted here and brought back with the replica's work on them:"), r.restored, shown);
    text += named(QStringLiteral("Deleted here and left deleted; their work in the replica stays there:"),
                  r.leftInReplica, shown);
    text += named(QStringLiteral("Given another number:"), r.renumbered, shown);
    if (!r.baselineNote.isEmpty())
        text += QStringLiteral("\n") + r.baselineNote;
    else if (!r.baseline)
        text += QStringLiteral("\nThis replica carries no baseline, as it was made before replicas kept one: its tasks "
                               "were decided by their dates, and its assignments, finding categories and tab "
                               "captions were not brought back.");
    return text;
}

std::optional<fw::MessageDialogSpec> ReplicaMerge::LongAccount(const RunResult& result) {
    const QString whole = Account(result, std::numeric_limits<int>::max());
    if (Account(result).count(QLatin1Char('\n')) < kAccountLines)
        return std::nullopt;
    fw::MessageDialogSpec desc;
    const QString brief = Account(result, 3);
    desc.message = brief.section(QLatin1Char('\n'), 0, 0);
    desc.explanation = brief.section(QLatin1Char('\n'), 1);
    desc.details = whole;
    desc.detailsCaption = QStringLiteral("Show All");
    desc.detailsTitle = QStringLiteral("The merge's account");
    desc.actionCaption = QStringLiteral("OK");
    return desc;
}

QString ReplicaMerge::CancelledMsg() {
    return QStringLiteral("The merge was cancelled at a conflict. Nothing was changed, and the replica is not marked "
                          "merged.");
}

ReplicaMerge::Rule ReplicaMerge::Decide(const QDateTime& replicaDate, const QDateTime& replicaSaved,
                                        const QDateTime& masterSaved, const ChildRowsReplacement::Comparison& c) {
    // Without the replica's date nothing shows which side changed.
    if (!replicaDate.isValid())
        return Rule::KeepMaster;
    bool replicaChanged = (replicaSaved.isValid() && replicaDate < replicaSaved) || c.replicaAdded;
    const bool masterChanged = (masterSaved.isValid() && replicaDate < masterSaved) || c.masterAdded;
    // Child rows that differ while neither task row moved: a save of a child row moves its task's
    // date at home, but not in replicas made before it did, so the difference is the replica's.
    if (!replicaChanged && !masterChanged && (c.replicaOther || c.masterOther))
        replicaChanged = true;
    if (!replicaChanged)
        return Rule::KeepMaster;
    // Which change came later says nothing of which one the team wants: either way one would be lost.
    return masterChanged ? Rule::Conflict : Rule::ReplicaWins;
}

bool ReplicaMerge::markMerged(fw::Database& working) {
    auto merge = selectMergeRow(working);
    if (!merge)
        return false;
    // Without a row there is nothing to mark; the merge goes on.
    if (merge->RecordCount() == 0)
        return true;
    merge->MoveFirst();
    if (merge->Field(QStringLiteral("merged")).BooleanValue())
        return true;
    return merge->Edit() && merge->Field(QStringLiteral("merged")).SetStringValue(QStringLiteral("TRUE")) &&
           merge->Field(QStringLiteral("mergeDate")).SetStringValue(fw::SQLDateTime(fw::Now())) && merge->Update();
}

std::optional<ReplicaMerge::Named> ReplicaMerge::taskName(fw::Database& db, qint64 rowid) const {
    auto row = db.SQLSelect(QStringLiteral("SELECT avReference, avName FROM Ardvel WHERE rowid = ?"), {rowid});
    if (!row || row->RecordCount() == 0)
        return std::nullopt;
    row->MoveFirst();
    // The name is enciphered under the merged project's key, whichever project was opened last.
    const ScopedProgKey key(m_identity.projectID);
    return Named{row->IdxField(1).StringValue(), ProtectedText::Read(row->IdxField(2).StringValue())};
}

std::unique_ptr<fw::RecordSet> ReplicaMerge::selectMergeRow(fw::Database& working) {
    return working.SQLSelect(QStringLiteral("Select * FROM Merge WHERE projectID = ? AND mergeNumber = ?"),
                             {m_identity.projectID, m_identity.replicaNumber});
}

ReplicaMerge::OpenStatus ReplicaMerge::Open(fw::Database& working) {
    const OpenStatus status = OpenReplica();
    if (status == OpenStatus::Opened)
        FindMergeRow(working);
    return status;
}

ReplicaMerge::OpenStatus ReplicaMerge::OpenReplica() {
    // A file this user may not read is no damaged file and no file of another kind: it is named as such.
    const QFileInfo info(m_replica.DatabaseFile());
    const QFileInfo folder(info.absolutePath());
    const bool folderShut = folder.exists() && !(folder.isReadable() && folder.isExecutable());
    if ((info.exists() && !info.isReadable()) || (!info.exists() && folderShut)) {
        const bool fileShut = info.exists();
        m_damage = QStringLiteral("The replica \"%1\" cannot be merged: you may not read %2 (%3). Ask its owner to "
                                  "let you read it, or copy it where you may. Nothing was changed.")
                       .arg(QDir::toNativeSeparators(info.absoluteFilePath()),
                            fileShut ? QStringLiteral("the file") : QStringLiteral("its folder"),
                            QStringLiteral("it belongs to %1").arg((fileShut ? info : folder).owner()));
        return OpenStatus::Unreadable;
    }
    // An encrypted replica opens under the working database's key, else under the password asked.
    const DatabaseMethods::OtherFileOpen open = DatabaseMethods::ConnectOtherFile(m_replica);
    if (open.result == DatabaseMethods::OtherFileOpen::PasswordRefused) {
        m_damage = open.message;
        return OpenStatus::Locked;
    }
    if (open.result != DatabaseMethods::OtherFileOpen::Connected)
        return OpenStatus::ConnectFailed;
    // A damaged page reads as missing rows, which the merge would take for deletions.
    if (!m_replica.QuickCheck()) {
        m_damage = QStringLiteral("The replica \"%1\" is damaged and cannot be merged: %2. Nothing was changed.")
                       .arg(QDir::toNativeSeparators(m_replica.DatabaseFile()), m_replica.ErrorMessage());
        return OpenStatus::Damaged;
    }
    const ReplicaFile::Identity id = ReplicaFile::Identify(m_replica);
    if (!id.isReplica)
        return OpenStatus::NotReplica;
    // A file without the task columns the pairing reads would merge nothing and still be marked merged.
    const QStringList columns = m_replica.ColumnNames(QStringLiteral("Ardvel"));
    for (const char* c : kPairingColumns)
        if (!columns.contains(QLatin1String(c), Qt::CaseInsensitive))
            return OpenStatus::NotReplica;
    m_identity.projectID = id.projectID;
    m_identity.replicaNumber = id.replicaNumber;
    const QString why = unmergeable();
    if (!why.isEmpty()) {
        m_damage = QStringLiteral("The replica \"%1\" cannot be merged: %2. Nothing was changed.")
                       .arg(QDir::toNativeSeparators(m_replica.DatabaseFile()), why);
        return OpenStatus::Damaged;
    }
    return OpenStatus::Opened;
}

QString ReplicaMerge::unmergeable() {
    // A column the merge compares or writes that the file lacks would read as emptied on every row:
    // a false change of each one, or a value lost at home. The note marks are added only once the
    // file is opened as the open database, so they may be missing.
    QStringList needed = ReplicaBaseline::TaskColumns();
    needed << QStringLiteral("avTaskID") << QStringLiteral("projectID") << QStringLiteral("avDate1")
           << QStringLiteral("replicaDate");
    std::vector<std::pair<QString, QStringList>> tables{{QStringLiteral("Ardvel"), needed}};
    for (const ReplicaBaseline::RowTable& t : ReplicaBaseline::RowTables()) {
        QStringList columns{QStringLiteral("projectID")};
        for (const QString& c : t.columns)
            if (c != QLatin1String("clearNote") && c != QLatin1String("reviewNote"))
                columns << c;
        tables.push_back({QLatin1String(t.name), columns});
    }
    for (const auto& [table, columns] : tables) {
        const QStringList present = m_replica.ColumnNames(table);
        // A table that is missing altogether is named by the merge, which leaves it as it is here.
        if (present.isEmpty())
            continue;
        for (const QString& c : columns)
            if (!present.contains(c, Qt::CaseInsensitive))
                return QStringLiteral("its table %1 has no column %2").arg(table, c);
    }
    // Two rows of one task: either would be taken for the other.
    auto twice =
        m_replica.SQLSelect(QStringLiteral("SELECT avTaskID, group_concat(avReference, ', ') FROM Ardvel WHERE "
                                           "projectID = ? GROUP BY avTaskID COLLATE NOCASE HAVING count(*) "
                                           "> 1 LIMIT 1"),
                            {m_identity.projectID});
    if (!twice)
        return m_replica.ErrorMessage();
    if (twice->RecordCount() > 0) {
        twice->MoveFirst();
        return QStringLiteral("its table Ardvel holds task %1 more than once (references %2)")
            .arg(twice->IdxField(1).StringValue(), twice->IdxField(2).StringValue());
    }
    return QString();
}

bool ReplicaMerge::FindMergeRow(fw::Database& working) {
    auto merge = selectMergeRow(working);
    m_recorded = merge && merge->RecordCount() > 0;
    m_alreadyMerged = false;
    if (m_recorded) {
        merge->MoveFirst();
        m_alreadyMerged = merge->Field(QStringLiteral("merged")).BooleanValue();
    }
    return merge && chooseBaseline(working);
}

bool ReplicaMerge::chooseBaseline(fw::Database& working) {
    using State = ReplicaBaseline::Stored::State;
    m_baseline.reset();
    m_baselineMatches = false;
    m_baselineNote.clear();
    m_refusal.clear();
    const QString& project = m_identity.projectID;
    const QString& number = m_identity.replicaNumber;
    ReplicaBaseline::Stored field = ReplicaBaseline::Read(m_replica, project, number);
    ReplicaBaseline::Stored home = ReplicaBaseline::Read(working, project, number);
    if (home.state == State::Failed)
        return false;
    const QString file = QDir::toNativeSeparators(m_replica.DatabaseFile());
    const auto refuse = [&](const QString& why) {
        m_refusal = QStringLiteral("The replica \"%1\" cannot be merged: %2 Nothing was changed.").arg(file, why);
        return true;
    };
    const QString notOutstanding =
        QStringLiteral("this database has no outstanding replica %1 of project %2. Its replicas were reset after "
                       "this file was made, or the file was made from another database.")
            .arg(number, project);
    const QString another = QStringLiteral("this database's replica %1 of project %2 is another file, made after its "
                                           "replicas were reset, or this file was made from another database.")
                                .arg(number, project);
    if (field.state == State::Read) {
        // The file names itself: only the replica recorded here under its number merges.
        if (!m_recorded)
            return refuse(notOutstanding);
        if (home.state == State::Read && home.baseline->replica != field.baseline->replica)
            return refuse(another);
        // Both kept the state of the last merge: the file is the one merged then, still in use.
        m_baselineMatches = home.state == State::Read && home.baseline->SameAs(*field.baseline);
        if (home.state == State::Damaged)
            m_baselineNote = QStringLiteral("This database's baseline for the replica cannot be read (%1); the "
                                            "replica's own was used.")
                                 .arg(home.why);
        else if (home.state == State::None)
            m_baselineNote = QStringLiteral("This database keeps no baseline for the replica; the replica's own was "
                                            "used.");
        m_baseline = home.state == State::Read ? std::move(home.baseline) : std::move(field.baseline);
        return true;
    }
    if (home.state == State::Read) {
        // The file's own is lost: the one kept here serves when the moment on the file's task rows
        // is the one it was kept for.
        bool names = m_recorded;
        if (!home.baseline->made.isEmpty()) {
            // Every task copied into the file carries that moment; one is enough, whichever the field kept.
            auto rs = m_replica.SQLSelect(QStringLiteral("SELECT count(*) FROM Ardvel WHERE projectID = ? AND "
                                                         "replicaDate = ?"),
                                          {project, home.baseline->made});
            names = false;
            if (rs && rs->RecordCount() == 1) {
                rs->MoveFirst();
                names = rs->IdxField(1).IntegerValue() > 0;
            }
        }
        if (!m_recorded)
            return refuse(notOutstanding);
        if (!names)
            return refuse(another);
        m_baselineNote = field.state == State::None
                             ? QStringLiteral("The replica holds no baseline of its own; the one this database keeps "
                                              "for it was used.")
                             : QStringLiteral("The replica's baseline cannot be read (%1); the one this database keeps "
                                              "for it was used.")
                                   .arg(field.why);
        m_baseline = std::move(home.baseline);
        return true;
    }
    // Neither side has one: the dates decide.
    if (field.state != State::None || home.state != State::None)
        m_baselineNote = QStringLiteral("Neither the replica's baseline (%1) nor this database's (%2) can be read: its "
                                        "tasks were decided by their dates, and its assignments, finding categories "
                                        "and tab captions were not brought back.")
                             .arg(field.state == State::None ? QStringLiteral("none kept") : field.why,
                                  home.state == State::None ? QStringLiteral("none kept") : home.why);
    return true;
}

// One run of the merge over the task rows of both sides.
class ReplicaMerge::Pass {
public:
    Pass(ReplicaMerge& merge, fw::Database& working, ReplicaProgress& progress, const Hooks& hooks)
        : m_merge(merge), m_working(working), m_progress(progress), m_hooks(hooks),
          m_children(working, merge.m_replica) {}

    RunResult Run();

private:
    struct MasterRow {
        qint64 rowid;
        QString taskID;
        QDateTime saved, created;
        QString reference;
    };
    struct ReplicaRow {
        qint64 rowid;
        QString taskID;
        QDateTime made, saved, created;
        QString reference;
    };

    bool readKeys();
    // A stored date; many rows hold the same few, and reading one costs a look at the time zone.
    QDateTime dateOf(const fw::DatabaseField& field);
    // Reads the child rows of the tasks paired with the replica's rows from this one on, for a
    // stretch of them.
    bool fetchChildRows(const TaskPairing& pairing, size_t from);
    // How far the pairing has come, on a scale of 100.
    void showProgress(int done);
    std::unique_ptr<fw::RecordSet> wholeRow(fw::Database& db, qint64 rowid) {
        return db.SQLSelect(QStringLiteral("SELECT * FROM Ardvel WHERE rowid = ?"), {rowid});
    }
    // Nothing would change: the task row and its child rows are the replica's already (a replica
    // merged before, continued after a stop). Nothing when a row cannot be read.
    std::optional<bool> alreadyAlike(const MasterRow& master, const ReplicaRow& replica, bool childRowsAlike);
    // The replica row over its master row, then the task's child rows. Nothing is committed.
    bool mergeArdvel(const MasterRow& master, const ReplicaRow& replica);
    // A task of the replica alone that was made or saved there: under its parent, with its child rows.
    bool addTasks(const std::vector<size_t>& unpaired);
    bool addTask(const ReplicaRow& row, const QString& reference);
    bool nameKeptTasks(const std::vector<bool>& paired);

    ReplicaMerge& m_merge;
    fw::Database& m_working;
    ReplicaProgress& m_progress;
    const Hooks& m_hooks;
    ChildRowsReplacement m_children;
    std::vector<MasterRow> m_masterRows;
    std::vector<ReplicaRow> m_replicaRows;
    QHash<QString, qint64> m_firstRowOf; // by avTaskID, as the engine compares it, over all projects
    QHash<QString, QDateTime> m_dates;
    QDateTime m_made; // when the replica was made: the same on all its rows
    RunResult m_result;
};

QDateTime ReplicaMerge::Pass::dateOf(const fw::DatabaseField& field) {
    if (field.IsNull())
        return QDateTime();
    const QString text = field.StringValue();
    auto found = m_dates.constFind(text);
    if (found == m_dates.cend())
        found = m_dates.insert(text, fw::DateTimeFromSQL(text));
    return *found;
}

bool ReplicaMerge::Pass::readKeys() {
    const QVariantList project{m_merge.m_identity.projectID};
    // Every task row, to know the first row of each avTaskID that a transfer writes over, as a
    // select of that ID would find it; the project's rows besides.
    auto master = m_working.SQLSelect(QStringLiteral("SELECT rowid, avTaskID, avDate1, avDate, avReference, "
                                                     "projectID = ?, typeof(avTaskID) = 'text' FROM Ardvel ORDER BY "
                                                     "rowid"),
                                      project);
    if (!master)
        return false;
    m_masterRows.reserve(size_t(master->RecordCount()));
    for (master->MoveFirst(); !master->Eof(); master->MoveNext()) {
        const qint64 rowid = master->IdxField(1).IntegerValue();
        const QString taskID = master->IdxField(2).StringValue();
        if (master->IdxField(7).IntegerValue() == 1 && !m_firstRowOf.contains(taskID))
            m_firstRowOf.insert(taskID, rowid);
        if (master->IdxField(6).IntegerValue() != 1)
            continue;
        m_masterRows.push_back({rowid, taskID, dateOf(master->IdxField(3)), dateOf(master->IdxField(4)),
                                master->IdxField(5).StringValue()});
    }
    master.reset();
    auto replica = m_merge.m_replica.SQLSelect(QStringLiteral("SELECT rowid, avTaskID, replicaDate, avDate1, avDate, "
                                                              "avReference FROM Ardvel WHERE projectID = ? ORDER BY "
                                                              "rowid"),
                                               project);
    if (!replica)
        return false;
    m_replicaRows.reserve(size_t(replica->RecordCount()));
    for (replica->MoveFirst(); !replica->Eof(); replica->MoveNext()) {
        m_replicaRows.push_back({replica->IdxField(1).IntegerValue(), replica->IdxField(2).StringValue(),
                                 dateOf(replica->IdxField(3)), dateOf(replica->IdxField(4)),
                                 dateOf(replica->IdxField(5)), replica->IdxField(6).StringValue()});
        if (!m_made.isValid())
            m_made = m_replicaRows.back().made;
    }
    return true;
}

void ReplicaMerge::Pass::showProgress(int done) {
    const int value = int(qint64(done) * 100 / qint64(std::max<size_t>(m_replicaRows.size(), 1)));
    if (value == m_progress.Value() && done != 0)
        return;
    m_progress.SetValue(value);
    if (m_hooks.step)
        m_hooks.step();
}

std::optional<bool> ReplicaMerge::Pass::alreadyAlike(const MasterRow& master, const ReplicaRow& replica,
                                                     bool childRowsAlike) {
    if (!childRowsAlike)
        return false;
    auto masterRow = wholeRow(m_working, master.rowid);
    auto replicaRow = wholeRow(m_merge.m_replica, replica.rowid);
    if (!masterRow || !replicaRow)
        return std::nullopt;
    return masterRow->RecordCount() == 1 && replicaRow->RecordCount() == 1 &&
           TaskRowTransfer::Unchanged(*masterRow, *replicaRow);
}

bool ReplicaMerge::Pass::mergeArdvel(const MasterRow& master, const ReplicaRow& replica) {
    auto replicaRow = wholeRow(m_merge.m_replica, replica.rowid);
    if (!replicaRow || replicaRow->RecordCount() == 0)
        return false;
    replicaRow->MoveFirst();
    // Written over the first row of the replica's very ID; with none, the task row stays.
    const auto target = m_firstRowOf.constFind(replica.taskID);
    if (target != m_firstRowOf.cend() && !TaskRowTransfer::Transfer(m_working, *target, *replicaRow))
        return false;
    return m_children.replaceChildRows(master.taskID);
}

bool ReplicaMerge::Pass::addTask(const ReplicaRow& row, const QString& reference) {
    auto replicaRow = wholeRow(m_merge.m_replica, row.rowid);
    if (!replicaRow || replicaRow->RecordCount() == 0)
        return false;
    replicaRow->MoveFirst();
    return TaskRowTransfer::Insert(m_working, *replicaRow, reference) && m_children.replaceChildRows(row.taskID);
}

bool ReplicaMerge::Pass::addTasks(const std::vector<size_t>& unpaired) {
    // Where each replica task sits in the master, by its replica reference.
    QHash<QString, QString> placed;
    QStringList masterReferences;
    for (const MasterRow& m : m_masterRows)
        masterReferences << m.reference;
    {
        QHash<QString, QString> masterReferenceOf;
        for (const MasterRow& m : m_masterRows)
            masterReferenceOf.insert(m.taskID.toCaseFolded(), m.reference);
        for (const ReplicaRow& r : m_replicaRows)
            if (const auto found = masterReferenceOf.constFind(r.taskID.toCaseFolded());
                found != masterReferenceOf.cend())
                placed.insert(r.reference, *found);
    }
    std::vector<size_t> added;
    for (size_t i : unpaired) {
        const ReplicaRow& r = m_replicaRows[i];
        // One that is older than the replica and untouched there was deleted at home since.
        if (m_made.isValid() &&
            ((r.created.isValid() && m_made < r.created) || (r.saved.isValid() && m_made < r.saved))) {
            added.push_back(i);
            continue;
        }
        // Without a baseline nothing tells its rows in the replica from the ones it had: they are
        // not brought back, but named, so that nobody takes the replica for empty of them.
        auto held = m_merge.m_replica.SQLSelect(
            QStringLiteral("SELECT (SELECT count(*) FROM Note WHERE avTaskID = ?1) + (SELECT count(*) FROM Finding "
                           "WHERE avTaskID = ?1) + (SELECT count(*) FROM Attachments WHERE avTaskID = ?1)"),
            {r.taskID});
        if (!held || held->RecordCount() != 1)
            return false;
        held->MoveFirst();
        if (held->IdxField(1).IntegerValue() == 0)
            continue;
        const std::optional<Named> name = m_merge.taskName(m_merge.m_replica, r.rowid);
        if (!name)
            return false;
        m_result.leftInReplica << name->text() +
                                      QStringLiteral(": its notes, findings and attachments in the replica stay there");
    }
    // Parents before their children.
    std::stable_sort(added.begin(), added.end(), [this](size_t a, size_t b) {
        const QString& ra = m_replicaRows[a].reference;
        const QString& rb = m_replicaRows[b].reference;
        const int depthA = AddedTaskPlacement::Depth(ra), depthB = AddedTaskPlacement::Depth(rb);
        return depthA != depthB ? depthA < depthB : fw::ReferenceLess(ra, rb);
    });
    AddedTaskPlacement placement(masterReferences);
    for (size_t i : added) {
        const ReplicaRow& r = m_replicaRows[i];
        const QString parent = AddedTaskPlacement::ParentReference(r.reference);
        const auto masterParent = placed.constFind(parent);
        const QString reference = parent.isEmpty()                ? placement.Place(QString(), r.reference)
                                  : masterParent != placed.cend() ? placement.Place(*masterParent, r.reference)
                                                                  : QString();
        if (reference.isEmpty()) {
            const std::optional<Named> name = m_merge.taskName(m_merge.m_replica, r.rowid);
            if (!name)
                return false;
            m_result.leftOut << name->text();
            continue;
        }
        if (!addTask(r, reference))
            return false;
        placed.insert(r.reference, reference);
        ++m_result.tasksAdded;
    }
    return true;
}

bool ReplicaMerge::Pass::nameKeptTasks(const std::vector<bool>& paired) {
    if (!m_made.isValid())
        return true;
    for (size_t i = 0; i < m_masterRows.size(); ++i) {
        const MasterRow& m = m_masterRows[i];
        // One made at home after the replica was never in it.
        if (paired[i] || (m.created.isValid() && m_made < m.created))
            continue;
        const std::optional<Named> name = m_merge.taskName(m_working, m.rowid);
        if (!name)
            return false;
        m_result.keptDeleted << name->text();
    }
    return true;
}

bool ReplicaMerge::Pass::fetchChildRows(const TaskPairing& pairing, size_t from) {
    QStringList taskIDs;
    for (size_t i = from; i < std::min(m_replicaRows.size(), from + kFetchedTasks); ++i)
        for (int index : pairing.Partners(m_replicaRows[i].taskID))
            taskIDs << m_masterRows[size_t(index)].taskID;
    return m_children.Fetch(taskIDs);
}

ReplicaMerge::RunResult ReplicaMerge::Pass::Run() {
    if (!readKeys() || !m_children.Load())
        return ReplicaMerge::failed(m_working, m_merge.m_replica);
    QStringList masterIDs;
    masterIDs.reserve(qsizetype(m_masterRows.size()));
    for (const MasterRow& m : m_masterRows)
        masterIDs << m.taskID;
    const TaskPairing pairing(masterIDs);
    std::vector<bool> paired(m_masterRows.size(), false);
    std::vector<size_t> unpaired;
    for (size_t i = 0; i < m_replicaRows.size(); ++i) {
        showProgress(int(i));
        if (i % kFetchedTasks == 0 && !fetchChildRows(pairing, i))
            return ReplicaMerge::failed(m_working, m_merge.m_replica);
        const ReplicaRow& replica = m_replicaRows[i];
        const QList<int> partners = pairing.Partners(replica.taskID);
        if (partners.isEmpty())
            unpaired.push_back(i);
        // Several master rows with one ID are each decided on their own, in their order.
        for (int index : partners) {
            paired[size_t(index)] = true;
            const MasterRow& master = m_masterRows[size_t(index)];
            const std::optional<ChildRowsReplacement::Comparison> children = m_children.Compare(master.taskID, m_made);
            if (!children)
                return ReplicaMerge::failed(m_working, m_merge.m_replica);
            const Rule rule = Decide(replica.made, replica.saved, master.saved, *children);
            if (rule == Rule::KeepMaster)
                continue;
            if (rule == Rule::ReplicaWins) {
                if (m_hooks.replicaWins)
                    m_hooks.replicaWins();
            } else {
                const std::optional<bool> alike = alreadyAlike(master, replica, children->identical);
                if (!alike)
                    return ReplicaMerge::failed(m_working, m_merge.m_replica);
                if (*alike)
                    continue;
                const std::optional<Named> name = m_merge.taskName(m_working, master.rowid);
                if (!name)
                    return ReplicaMerge::failed(m_working, m_merge.m_replica);
                const Choice choice = m_hooks.askConflict
                                          ? m_hooks.askConflict(ConflictQuestion(name->reference, name->name))
                                          : Choice::Skip;
                if (choice == Choice::Skip) {
                    ++m_result.tasksSkipped;
                    m_result.skipped << name->text();
                    continue;
                }
                if (choice == Choice::Merge)
                    m_result.replaced << name->text() + QStringLiteral(": the whole task, with its notes, "
                                                                       "findings and attachments");
                if (choice == Choice::Cancel) {
                    // Nothing of the merge is kept, and the replica stays unmarked: its file is still
                    // to come back whole.
                    m_working.Rollback();
                    m_progress.SetValue(0);
                    m_result.status = RunStatus::Stopped;
                    return m_result;
                }
            }
            if (!mergeArdvel(master, replica))
                return ReplicaMerge::failed(m_working, m_merge.m_replica);
            ++m_result.tasksMerged;
        }
    }
    if (!addTasks(unpaired) || !nameKeptTasks(paired))
        return ReplicaMerge::failed(m_working, m_merge.m_replica);
    m_progress.SetValue(100);
    if (m_hooks.step)
        m_hooks.step();
    // A task left out is still to come back: a later merge of the file must not ask as if it had.
    if ((m_result.leftOut.isEmpty() && !m_merge.markMerged(m_working)) || !m_working.Commit())
        return ReplicaMerge::failed(m_working, m_merge.m_replica);
    return m_result;
}

ReplicaMerge::RunResult ReplicaMerge::Run(fw::Database& working, ReplicaProgress& progress, const Hooks& hooks) {
    // The replica is read in one transaction: one look at its file for the whole merge rather than
    // one for every select, and the rows of one moment.
    m_replica.SQLExecute(QStringLiteral("BEGIN"));
    std::optional<ReplicaBaseline> baseline = m_baseline;
    if (!baseline) {
        Pass pass(*this, working, progress, hooks);
        RunResult result = pass.Run();
        result.baseline = false;
        result.baselineNote = m_baselineNote;
        m_replica.Rollback();
        return result;
    }
    ThreeWay merge(*this, working, std::move(*baseline), progress, hooks);
    RunResult result = merge.Run();
    result.baselineNote = m_baselineNote;
    m_replica.Rollback();
    // The replica keeps the baseline too. The working database's comes first, so a replica that
    // cannot be written (a read-only copy) merges as well next time.
    if (result.status == RunStatus::Merged) {
        if (!merge.Merged().Store(m_replica, m_identity.projectID, m_identity.replicaNumber) || !m_replica.Commit())
            m_replica.Rollback();
    }
    return result;
}
