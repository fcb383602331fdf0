#include "archive/ArchiveWriter.h"

#include "app/store/ArdvelRows.h"
#include "app/store/ProtectedText.h"
#include "app/store/ScopedProgKey.h"
#include "archive/ArchiveRowCopy.h"
#include "framework/Heartbeat.h"
#include "framework/Text.h"
#include "framework/database/Database.h"

#include <QDir>
#include <QSet>
#include <iterator>

namespace {

// The stored columns an archived task row takes over, in the order they are written.
const char* const kStoredColumns[] = {
    "avName",         "workStep",  "workStepStyle",  "workStep1", "workStep1Style", "workStep2",
    "workStep2Style", "workStep3", "workStep3Style", "results",   "resultsStyle",   "results1",
    "results1Style",  "results2",  "results2Style",  "results3",  "results3Style"};

const ArchiveRowCopy::Kind kAllTasksOrder[] = {ArchiveRowCopy::Kind::Attachments, ArchiveRowCopy::Kind::Finding,
                                               ArchiveRowCopy::Kind::Note};

// TaskIdentity::UniqueTaskID's rule without a look-up for every try. An ID tried for a task ends
// in "-<project>-" and a moment from `at` on, in a form of fixed length, so only the archive's IDs
// that do so could stand in the way (few: the project's own rows were cleared, older runs' IDs end
// earlier), and an ID the run gives can only be tried again for a task of the same reference. Both
// are read once; the first run of a project holds next to nothing.
class ArchiveTaskIDs {
public:
    // False with the error set on the database that failed.
    bool Read(fw::Database& archive, fw::Database& working, const QString& projectID, const QDateTime& at) {
        const QString part = QLatin1Char('-') + projectID + QLatin1Char('-');
        const QString from = fw::SQLDateTime(at);
        // A table an older file lacks names no task.
        for (const char* table : {"Ardvel", "Note", "Finding", "Attachments", "Assignments"}) {
            if (!archive.ColumnNames(QLatin1String(table)).contains(QStringLiteral("avTaskID"), Qt::CaseInsensitive))
                continue;
            const bool read = archive.SQLSelectEach(
                QStringLiteral("SELECT avTaskID FROM %1 WHERE typeof(avTaskID) = 'text' AND instr(avTaskID, ?1) > 0 "
                               "AND substr(avTaskID, -?2) >= ?3")
                    .arg(QLatin1String(table)),
                {part, qint64(from.size()), from}, [this](fw::RecordSet& row) {
                    m_taken.insert(row.IdxField(1).StringValue());
                    return true;
                });
            if (!read)
                return false;
        }
        // The references as the task rows give them.
        return working.SQLSelectEach(QStringLiteral("SELECT ifnull(CAST(avReference AS TEXT), '') FROM Ardvel WHERE "
                                                    "projectID = ? GROUP BY 1 HAVING count(*) > 1"),
                                     {projectID}, [this](fw::RecordSet& row) {
                                         m_repeated.insert(row.IdxField(1).StringValue());
                                         return true;
                                     });
    }

    QString Give(const QString& avReference, const QString& projectID, const QDateTime& at) {
        QDateTime moment = at;
        QString id = NewTaskID(avReference, projectID, moment);
        for (int i = 1; i < kMaxTries && m_taken.contains(id); ++i) {
            moment = moment.addSecs(1);
            id = NewTaskID(avReference, projectID, moment);
        }
        if (m_taken.contains(id))
            id = NewTaskID(avReference, projectID, moment.addSecs(1));
        if (m_repeated.contains(avReference))
            m_taken.insert(id);
        return id;
    }

private:
    // As many tries as TaskIdentity makes.
    static constexpr int kMaxTries = 86400;

    QSet<QString> m_taken;
    QSet<QString> m_repeated; // references more than one task of the project has
};

// Beside each task row, whether it has rows of each kind (in kAllTasksOrder), as the copy looks
// them up: under the task's ID as text. Most tasks have none of some kind.
QString tasksWithTheirKindsSQL() {
    QString sql = QStringLiteral("SELECT *");
    for (ArchiveRowCopy::Kind kind : kAllTasksOrder)
        sql += QStringLiteral(", EXISTS (SELECT 1 FROM %1 WHERE avTaskID = ifnull(CAST(Ardvel.avTaskID AS TEXT), ''))")
                   .arg(ArchiveRowCopy::TableOf(kind));
    return sql + QStringLiteral(" FROM Ardvel WHERE projectID = ?");
}

} // namespace

// The archive's transaction holds everything of the run, so a failure leaves it as it was; the
// working database is only read.
StoreResult ArchiveWriter::failed(const QString& what) {
    const QString why = m_archive.Error() ? m_archive.FailureReason() : m_working.FailureReason();
    m_archive.Rollback();
    return StoreResult::Failed(QStringLiteral("%1 could not be archived in the archive database \"%2\": %3. Nothing "
                                              "was archived, and the working database is unchanged.")
                                   .arg(what, QDir::toNativeSeparators(m_archive.DatabaseFile()), why));
}

StoreResult ArchiveWriter::RecordProject(const QString& projectID) {
    const QString what = QStringLiteral("The project %1").arg(projectID);
    auto archived =
        m_archive.SQLSelect(QStringLiteral("SELECT projectID FROM Projects WHERE projectID = ?"), {projectID});
    if (!archived)
        return failed(what);
    // The name stays the one of the first archiving.
    if (archived->RecordCount() > 0)
        return StoreResult::Done();
    auto working = m_working.SQLSelect(
        QStringLiteral("SELECT projectName, projectID FROM Projects WHERE projectID = ?"), {projectID});
    if (!working)
        return failed(what);
    fw::DatabaseRecord row;
    if (working->RecordCount() > 0) {
        working->MoveFirst();
        row.Column(QStringLiteral("projectName"), working->Field(QStringLiteral("projectName")).StringValue());
        row.Column(QStringLiteral("projectID"), working->Field(QStringLiteral("projectID")).StringValue());
    } else {
        row.Column(QStringLiteral("projectName"), QString());
        row.Column(QStringLiteral("projectID"), projectID);
    }
    if (!m_archive.InsertRecord(QStringLiteral("Projects"), row) || !m_archive.Commit())
        return failed(what);
    return StoreResult::Done();
}

std::optional<bool> ArchiveWriter::ParentArchived(const Ardvel& parent) {
    auto rs = m_archive.SQLSelect(
        QStringLiteral("SELECT av_ID FROM Ardvel WHERE projectID = ? AND avReference = ? AND avDepth = ?"),
        {parent.projectID, parent.avReference, qint64(parent.avDepth)});
    if (!rs)
        return std::nullopt;
    return rs->RecordCount() > 0;
}

bool ArchiveWriter::archiveRow(fw::RecordSet& working, const QString& newTaskID) {
    fw::DatabaseRecord row;
    row.Column(QStringLiteral("avDepth"), working.Field(QStringLiteral("avDepth")).StringValue());
    row.Column(QStringLiteral("avTaskID"), newTaskID);
    row.Column(QStringLiteral("projectID"), working.Field(QStringLiteral("projectID")).StringValue());
    row.Column(QStringLiteral("avReference"), working.Field(QStringLiteral("avReference")).StringValue());
    for (const char* column : kStoredColumns) {
        const fw::DatabaseField f = working.Field(QLatin1String(column));
        if (f.IsNull())
            row.NullColumn(QLatin1String(column));
        else
            row.BlobColumn(QLatin1String(column), f.BlobValue());
    }
    return m_archive.InsertRecord(QStringLiteral("Ardvel"), row);
}

StoreResult ArchiveWriter::ArchiveAllTasks(const QString& projectID, ArchiveChoice& choice, const QDateTime& now) {
    const QString what = QStringLiteral("The tasks of project %1").arg(projectID);
    m_archivedCount = 0;
    if (choice.all) {
        for (const char* table : {"Ardvel", "Note", "Finding", "Attachments"})
            if (!m_archive.SQLExecute(QStringLiteral("DELETE FROM %1 WHERE projectID = ?").arg(QLatin1String(table)),
                                      {projectID}))
                return failed(what);
        choice.attachments = choice.details = choice.findings = choice.notes = true;
    }
    if (!choice.details)
        return StoreResult::Done();
    if (!m_archive.SQLExecute(QStringLiteral("DELETE FROM Ardvel WHERE projectID = ?"), {projectID}))
        return failed(what);
    // Counted first so that the progress has its measure; the tasks then stream, as a project's
    // texts are never held in memory whole.
    auto count = m_working.SQLSelect(QStringLiteral("SELECT COUNT(*) FROM Ardvel WHERE projectID = ?"), {projectID});
    if (!count)
        return failed(what);
    count->MoveFirst();
    fw::HeartbeatExpect(int(count->Eof() ? 0 : count->IdxField(1).IntegerValue()));
    ArchiveTaskIDs ids;
    if (!ids.Read(m_archive, m_working, projectID, now))
        return failed(what);
    bool copied = true;
    int archived = 0;
    const bool read = m_working.SQLSelectEach(tasksWithTheirKindsSQL(), {projectID}, [&](fw::RecordSet& task) {
        fw::Heartbeat();
        const QString reference = task.Field(QStringLiteral("avReference")).StringValue();
        const QString workingID = task.Field(QStringLiteral("avTaskID")).StringValue();
        // Two tasks under one reference must not share an archived ID, or their records would mix.
        const QString newTaskID = ids.Give(reference, task.Field(QStringLiteral("projectID")).StringValue(), now);
        copied = archiveRow(task, newTaskID);
        const int kinds = task.FieldCount() - int(std::size(kAllTasksOrder));
        for (size_t k = 0; k < std::size(kAllTasksOrder); ++k)
            copied = copied && (task.IdxField(kinds + int(k) + 1).IntegerValue() == 0 ||
                                ArchiveRowCopy::Copy(m_working, m_archive, kAllTasksOrder[k], workingID, QString(),
                                                     newTaskID, QString()));
        archived += copied ? 1 : 0;
        return copied;
    });
    if (!read || !copied)
        return failed(what);
    if (!m_archive.Commit())
        return failed(what);
    m_archivedCount = archived;
    return StoreResult::Done();
}

StoreResult ArchiveWriter::ArchiveTask(const Ardvel& task, ArchiveChoice& choice, const QDateTime& now) {
    const QString what = QStringLiteral("The task \"%1 %2\"").arg(task.avReference, task.avName);
    choice.Settle();
    m_lastTaskID = NewTaskID(task.avReference, task.projectID, now);
    if (!choice.details)
        return StoreResult::Done();
    // A paper of the window's tree holds only what the tree shows: its texts are read now.
    std::optional<Ardvel> withTexts;
    if (task.textsInRow) {
        withTexts.emplace(task);
        const ScopedProgKey key(task.projectID);
        if (StoreResult r = DatabaseMethods::LoadArdvelTexts(m_working, *withTexts); !r)
            return r;
    }
    const Ardvel& paper = withTexts ? *withTexts : task;
    if (!m_archive.SQLExecute(QStringLiteral("DELETE FROM Ardvel WHERE projectID = ? AND avReference = ?"),
                              {task.projectID, task.avReference}))
        return failed(what);
    fw::DatabaseRecord row;
    row.Column(QStringLiteral("avDepth"), QString::number(task.avDepth));
    row.Column(QStringLiteral("avTaskID"), m_lastTaskID);
    row.Column(QStringLiteral("projectID"), task.projectID);
    row.Column(QStringLiteral("avReference"), task.avReference);
    {
        // An archived row is enciphered under its own project's key, whatever tree it came from.
        ScopedProgKey key(task.projectID);
        row.BlobColumn(QStringLiteral("avName"), ProtectedText::Store(paper.avName).toLatin1());
        for (const ArdvelTextField& f : kArdvelTexts) {
            row.BlobColumn(QLatin1String(f.column), ProtectedText::Store(paper.*f.text).toLatin1());
            row.Column(QLatin1String(f.styleColumn), paper.*f.style);
        }
    }
    if (!m_archive.InsertRecord(QStringLiteral("Ardvel"), row))
        return failed(what);
    const std::pair<bool, ArchiveRowCopy::Kind> kinds[] = {{choice.notes, ArchiveRowCopy::Kind::Note},
                                                           {choice.attachments, ArchiveRowCopy::Kind::Attachments},
                                                           {choice.findings, ArchiveRowCopy::Kind::Finding}};
    for (const auto& [ticked, kind] : kinds) {
        if (!ticked)
            continue;
        // A repeat within the same second makes the same ID: its earlier copies give way.
        if (!m_archive.SQLExecute(
                QStringLiteral("DELETE FROM %1 WHERE avTaskID = ?").arg(ArchiveRowCopy::TableOf(kind)), {m_lastTaskID}))
            return failed(what);
        if (!ArchiveRowCopy::Copy(m_working, m_archive, kind, task.avTaskID, QString(), m_lastTaskID, QString()))
            return failed(what);
    }
    if (!m_archive.Commit())
        return failed(what);
    return StoreResult::Done();
}
