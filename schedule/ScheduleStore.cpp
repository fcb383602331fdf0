/*
 * Reads projects, tasks and assignments into plain values and writes the edits of the two update
 * buttons. Reads turn a failed query into an empty result, while writes report it through
 * ScheduleWrite. Both writes follow one path: select the rows, edit the fields, update, commit
 * once, and on a failing step leave through failed(). Dates and the colour are converted by
 * ScheduleDates and ScheduleColor, task names by ProtectedText.
 */
#include "schedule/ScheduleStore.h"

#include "app/store/ProtectedText.h"
#include "framework/ReferenceOrder.h"
#include "framework/database/Database.h"
#include "schedule/ScheduleColor.h"
#include "schedule/ScheduleDates.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

QString text(fw::RecordSet& rs, const char* column) {
    return rs.Field(QLatin1String(column)).StringValue();
}

// Serves both assignment queries; sql must hold exactly one placeholder, which key fills. The
// stable sort keeps the database's order among rows with equal references.
QList<ScheduleAssignment> assignments(fw::Database& db, const QString& sql, const QString& key) {
    QList<ScheduleAssignment> out;
    auto rs = db.SQLSelect(sql, {key});
    if (!rs)
        return out;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        out.append({text(*rs, "loginName"), text(*rs, "avName"), text(*rs, "avReference"), text(*rs, "startDate"),
                    text(*rs, "endDate"), text(*rs, "avTaskID")});
    std::stable_sort(out.begin(), out.end(), [](const ScheduleAssignment& a, const ScheduleAssignment& b) {
        return fw::ReferenceLess(a.avReference, b.avReference);
    });
    return out;
}

ScheduleWrite failed(fw::Database& db) {
    // The message is taken before the rollback, so that nothing the rollback reports can take its
    // place.
    ScheduleWrite w{ScheduleWrite::Outcome::Failed, db.ErrorMessage()};
    db.Rollback();
    return w;
}

} // namespace

std::optional<ScheduleProject> ScheduleStore::Project(fw::Database& db, const QString& projectID) {
    auto rs = db.SQLSelect(QStringLiteral("SELECT * FROM Projects WHERE projectID = ?"), {projectID});
    if (!rs || rs->RecordCount() == 0)
        return std::nullopt;
    // The colour stays a variant because its stored type varies; ScheduleColor::FromStored needs
    // that type to read it.
    return ScheduleProject{text(*rs, "projectID"), text(*rs, "projectName"), text(*rs, "projectStartDate"),
                           text(*rs, "projectEndDate"), rs->Field(QStringLiteral("projectColor")).Value()};
}

QList<ScheduleTask> ScheduleStore::Tasks(fw::Database& db, const QString& projectID) {
    QList<ScheduleTask> out;
    if (projectID.isEmpty())
        return out;
    auto rs = db.SQLSelect(QStringLiteral("SELECT * FROM Ardvel WHERE projectID = ?"), {projectID});
    if (!rs)
        return out;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        out.append({ProtectedText::Read(text(*rs, "avName")), text(*rs, "avReference"), text(*rs, "startDate"),
                    text(*rs, "endDate"), text(*rs, "avTaskID")});
    // In the tree's order, so task 10 follows task 9.
    std::stable_sort(out.begin(), out.end(), [](const ScheduleTask& a, const ScheduleTask& b) {
        return fw::ReferenceLess(a.reference, b.reference);
    });
    return out;
}

QList<ScheduleAssignment> ScheduleStore::ProjectAssignments(fw::Database& db, const QString& projectID) {
    return assignments(db, QStringLiteral("SELECT * FROM Assignments WHERE projectID = ?"), projectID);
}

QList<ScheduleAssignment> ScheduleStore::TaskAssignments(fw::Database& db, const QString& taskID) {
    return assignments(db, QStringLiteral("SELECT * FROM Assignments WHERE avTaskID = ?"), taskID);
}

std::optional<ScheduleTaskValues> ScheduleStore::TaskValues(fw::Database& db, const QString& taskID) {
    auto rs =
        db.SQLSelect(QStringLiteral("SELECT startDate, endDate, priority FROM Ardvel WHERE avTaskID = ?"), {taskID});
    if (!rs || rs->RecordCount() == 0)
        return std::nullopt;
    return ScheduleTaskValues{text(*rs, "startDate"), text(*rs, "endDate"),
                              rs->Field(QStringLiteral("priority")).Value()};
}

QList<ScheduleBar> ScheduleStore::Bars(fw::Database& db, const QString& projectID) {
    QList<ScheduleBar> out;
    if (projectID.isEmpty())
        return out;
    auto rs = db.SQLSelect(QStringLiteral("SELECT * FROM Ardvel WHERE projectID = ?"), {projectID});
    const auto project = Project(db, projectID);
    // The bars share one colour, so it is read once before the loop. Without a project row the
    // null variant gives black.
    const QColor color = ScheduleColor::FromStored(project ? project->color : QVariant());
    if (!rs)
        return out;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        const QDateTime start = ScheduleDates::ParseDateTime(text(*rs, "startDate"));
        const QDateTime end = ScheduleDates::ParseDateTime(text(*rs, "endDate"));
        // A bar needs both ends, so a task with an empty or unreadable date is left out.
        if (!start.isValid() || !end.isValid())
            continue;
        // The bar is widened to whole days: hours and minutes are replaced and only the stored
        // seconds remain, so a start at 09:30:42 becomes 00:00:42 and an end on that time
        // 23:59:42.
        out.append({QDateTime(start.date(), QTime(0, 0, start.time().second())),
                    QDateTime(end.date(), QTime(23, 59, end.time().second())), ProtectedText::Read(text(*rs, "avName")),
                    color});
    }
    return out;
}

ScheduleWrite ScheduleStore::StoreTask(fw::Database& db, const QString& taskID, const QDate& start, const QDate& end,
                                       qint64 priority) {
    auto rs = db.SQLSelect(QStringLiteral("SELECT * FROM Ardvel WHERE avTaskID = ?"), {taskID});
    if (!rs)
        return failed(db);
    // A missing row is an outcome of its own: nothing was changed, so there is nothing to roll
    // back and no engine message to pass on.
    if (rs->RecordCount() == 0)
        return {ScheduleWrite::Outcome::NoRow, {}};
    rs->MoveFirst();
    // The chain stops at the first step that returns false, so failed() reads the message of that
    // step. The commit comes last, so the row is stored with all three values or not at all.
    if (!rs->Edit() || !rs->Field(QStringLiteral("startDate")).SetStringValue(ScheduleDates::TaskDateText(start)) ||
        !rs->Field(QStringLiteral("endDate")).SetStringValue(ScheduleDates::TaskDateText(end)) ||
        !rs->Field(QStringLiteral("priority")).SetIntegerValue(priority) || !rs->Update() || !db.Commit())
        return failed(db);
    return {};
}

ScheduleWrite ScheduleStore::StoreProject(fw::Database& db, const QString& projectID, const QDate& start,
                                          const QDate& end, const QColor& color) {
    auto rs = db.SQLSelect(QStringLiteral("SELECT * FROM Projects WHERE projectID = ?"), {projectID});
    if (!rs)
        return failed(db);
    if (rs->RecordCount() == 0)
        return {ScheduleWrite::Outcome::NoRow, {}};
    // The rows are committed together after the loop, so a failure on a later row also undoes the
    // earlier ones.
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        if (!rs->Edit() ||
            !rs->Field(QStringLiteral("projectStartDate")).SetStringValue(ScheduleDates::ProjectDateText(start)) ||
            !rs->Field(QStringLiteral("projectEndDate")).SetStringValue(ScheduleDates::ProjectDateText(end)) ||
            !rs->Field(QStringLiteral("projectColor")).SetValue(ScheduleColor::ToStored(color)) || !rs->Update())
            return failed(db);
    }
    if (!db.Commit())
        return failed(db);
    return {};
}

qint64 ScheduleStore::PriorityFromText(const QString& text) {
    // Takes a leading number and ignores what follows: "3.7 high" gives 3, "1e2" gives 100, "-2.5"
    // gives -2, and "high" or an empty text gives 0.
    static const QRegularExpression number(QStringLiteral("^\\s*([-+]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][-+]?\\d+)?)"));
    const auto m = number.match(text);
    if (!m.hasMatch())
        return 0;
    const double v = m.captured(1).toDouble();
    // Converting a double outside the range of qint64 is undefined, so values near its limit of
    // about 9.22e18 and beyond count as 0.
    if (v >= 9.2e18 || v <= -9.2e18)
        return 0;
    return qint64(v);
}
