#include "reports/PlainReports.h"

#include "app/store/ProtectedText.h"
#include "app/store/StyledText.h"
#include "framework/Heartbeat.h"
#include "framework/database/Database.h"
#include "reports/ReportPreview.h"

#include <array>

namespace PlainReports {
namespace {

const QChar kCR(13);
const QString kTabs = QStringLiteral("\t\t");

QString value(fw::RecordSet& rs, const char* column) {
    return rs.Field(QLatin1String(column)).StringValue();
}

struct StatusList {
    const char* before;
    const char* title;
};

constexpr std::array<StatusList, 4> kStatusLists{{
    {"", "The following work steps are awaiting preparation: "},
    {"\r", "The following work steps are prepared and awaiting review: "},
    {"\r", "The following work steps are prepared, reviewed and awaiting completion: "},
    {"\r", "The following work steps are prepared, reviewed, and completed: "},
}};

// The lists a task belongs to, from whether its sign-offs are NULL. The conditions look at NULL only:
// an empty sign-off text counts as signed. They are not exclusive: a review signed without a
// preparation puts the task in the first and the third list.
std::array<bool, 4> statusListsOf(bool unprepared, bool unreviewed, bool uncompleted) {
    return {unprepared, !unprepared && unreviewed, !unreviewed && uncompleted, !uncompleted};
}

} // namespace

void Show(const QString& reportText, ReportPreview& preview) {
    preview.ApplyStyle(0, 65, [](StyleRun& r) { r.Size = 13; });
    preview.ApplyStyle(0, 65, [](StyleRun& r) { r.Underline = false; });
    preview.ApplyStyle(0, 65, [](StyleRun& r) { r.Bold = false; });
    preview.SetText(reportText);
}

std::optional<QString> NotesText(fw::Database& db, const QString& projectID) {
    auto rs = db.SQLSelect(QStringLiteral("SELECT * FROM Note WHERE projectID = ?"), {projectID});
    if (!rs || rs->RecordCount() <= 0)
        return std::nullopt;
    QString text = QStringLiteral("Notes For ") + projectID + kCR + kCR;
    fw::HeartbeatExpect(rs->RecordCount());
    rs->MoveFirst();
    for (int i = 0; i < rs->RecordCount(); ++i) {
        fw::Heartbeat();
        text += value(*rs, "avName") + kCR;
        text += QStringLiteral("Date ") + value(*rs, "noteDate") + kCR;
        text += QStringLiteral("Author:  ") + value(*rs, "noteCreator") + kCR;
        text += QStringLiteral("Note: ") + kCR;
        text += value(*rs, "note") + kCR + kCR;
        rs->MoveNext();
    }
    return text;
}

std::optional<QString> FindingsText(fw::Database& db, const QString& projectID) {
    auto rs = db.SQLSelect(QStringLiteral("SELECT * FROM Finding WHERE projectID = ?"), {projectID});
    if (!rs)
        return std::nullopt;
    if (rs->RecordCount() <= 0)
        return QString();
    QString text = QStringLiteral("Finding Report For ") + projectID + kCR + kCR;
    fw::HeartbeatExpect(rs->RecordCount());
    rs->MoveFirst();
    for (int i = 0; i < rs->RecordCount(); ++i) {
        fw::Heartbeat();
        text += value(*rs, "findingTitle") + kCR;
        text += QStringLiteral("Date: ") + value(*rs, "findingDate") + kCR;
        text += QStringLiteral("Category: ") + value(*rs, "findingCategory") + kCR;
        text += QStringLiteral("Reference: ") + value(*rs, "findingReference") + kCR;
        text += QStringLiteral("Title: ") + value(*rs, "findingTitle") + kCR;
        text += QStringLiteral("Detail: ") + value(*rs, "findingDetail") + kCR;
        text += QStringLiteral("Recommendation: ") + value(*rs, "recommendation") + kCR;
        text += QStringLiteral("Remediation Target Date: ") + value(*rs, "targetDate") + kCR;
        text += QStringLiteral("Owner: ") + value(*rs, "owner") + kCR + kCR;
        rs->MoveNext();
    }
    return text;
}

std::optional<int> WorkStatusTaskCount(fw::Database& db, const QString& projectID) {
    // The project's index counts the tasks without reading a row.
    const auto counted = db.SQLSelect(QStringLiteral("SELECT count(*) FROM Ardvel WHERE projectID = ?"), {projectID});
    if (!counted || counted->RecordCount() <= 0)
        return std::nullopt;
    counted->MoveFirst();
    return int(counted->IdxField(1).IntegerValue());
}

bool WorkStatusPieces(fw::Database& db, const QString& projectID, const std::function<void(const QString&)>& piece,
                      const std::function<void()>& eachTask) {
    // One pass over the tasks: their sign-offs stand after the long texts in the row, so every further
    // select of them reads all their pages again. Each list keeps the order a select of its own gives.
    // A task's first assignment counts; ifnull tells an assignment without a login from none.
    piece(QStringLiteral("Work Status Report For ") + projectID + kCR + kCR);
    bool firstListBegun = false;
    std::array<QString, 3> later; // lists 2 to 4 follow the whole first list
    const bool read = db.SQLSelectEach(
        QStringLiteral("SELECT avReference, avName, prepareUser IS NULL, reviewUser IS NULL, completeUser IS NULL, "
                       "(SELECT ifnull(loginName, '') FROM Assignments WHERE Assignments.avTaskID = Ardvel.avTaskID "
                       "ORDER BY Assignments.rowid LIMIT 1) FROM Ardvel WHERE projectID = ?"),
        {projectID}, [&](fw::RecordSet& task) {
            eachTask();
            const std::array<bool, 4> in =
                statusListsOf(task.IdxField(3).IntegerValue() != 0, task.IdxField(4).IntegerValue() != 0,
                              task.IdxField(5).IntegerValue() != 0);
            QString line = QStringLiteral("Reference: ") + task.IdxField(1).StringValue() + kTabs +
                           QStringLiteral("Task Name: ") + ProtectedText::Read(task.IdxField(2).StringValue()) + kTabs;
            const fw::DatabaseField assigned = task.IdxField(6);
            if (!assigned.IsNull())
                line += QStringLiteral("Assigned to: ") + assigned.StringValue();
            else
                line += QStringLiteral("Assigned to: No Assignment ");
            line += kCR;
            if (in[0]) {
                if (!firstListBegun)
                    piece(QLatin1String(kStatusLists[0].before) + QLatin1String(kStatusLists[0].title) + kCR);
                firstListBegun = true;
                piece(line);
            }
            for (std::size_t i = 1; i < in.size(); ++i)
                if (in[i])
                    later[i - 1] += line;
            return true;
        });
    if (!read)
        return false;
    for (std::size_t i = 0; i < later.size(); ++i) {
        if (later[i].isEmpty())
            continue;
        piece(QLatin1String(kStatusLists[i + 1].before) + QLatin1String(kStatusLists[i + 1].title) + kCR + later[i]);
        later[i] = QString();
    }
    return true;
}

std::optional<QString> WorkStatusText(fw::Database& db, const QString& projectID) {
    const std::optional<int> tasks = WorkStatusTaskCount(db, projectID);
    if (!tasks)
        return std::nullopt;
    fw::HeartbeatExpect(*tasks);
    QString text;
    if (!WorkStatusPieces(
            db, projectID, [&text](const QString& piece) { text += piece; }, [] { fw::Heartbeat(); }))
        return std::nullopt;
    return text;
}

} // namespace PlainReports
