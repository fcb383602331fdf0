#include "reports/PlainReports.h"

#include "app/store/ProtectedText.h"
#include "app/store/StyledText.h"
#include "framework/Heartbeat.h"
#include "framework/database/Database.h"
#include "reports/ReportPreview.h"

#include <QHash>
#include <array>

namespace PlainReports {
namespace {

const QChar kCR(13);
const QString kTabs = QStringLiteral("\t\t");

QString value(fw::RecordSet& rs, const char* column) {
    return rs.Field(QLatin1String(column)).StringValue();
}

struct StatusList {
    const char* condition;
    const char* before;
    const char* title;
};

// The conditions look at NULL only: an empty sign-off text counts as signed.
constexpr std::array<StatusList, 4> kStatusLists{{
    {"prepareUser IS NULL", "", "The following work steps are awaiting preparation: "},
    {"prepareUser IS NOT NULL AND reviewUser IS NULL", "\r",
     "The following work steps are prepared and awaiting review: "},
    {"reviewUser IS NOT NULL AND completeUser IS NULL", "\r",
     "The following work steps are prepared, reviewed and awaiting completion: "},
    {"completeUser IS NOT NULL", "\r", "The following work steps are prepared, reviewed, and completed: "},
}};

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

std::optional<QString> WorkStatusText(fw::Database& db, const QString& projectID) {
    // Who each task is assigned to, read once: the first assignment of a task counts.
    auto assignments = db.SQLSelect(QStringLiteral("SELECT avTaskID, loginName FROM Assignments WHERE avTaskID IN "
                                                   "(SELECT avTaskID FROM Ardvel WHERE projectID = ?) ORDER BY rowid"),
                                    {projectID});
    if (!assignments)
        return std::nullopt;
    QHash<QString, QString> assignedTo;
    for (assignments->MoveFirst(); !assignments->Eof(); assignments->MoveNext()) {
        const QString task = assignments->IdxField(1).StringValue();
        if (!assignedTo.contains(task))
            assignedTo.insert(task, assignments->IdxField(2).StringValue());
    }
    assignments->Close();
    QString text = QStringLiteral("Work Status Report For ") + projectID + kCR + kCR;
    for (const StatusList& list : kStatusLists) {
        auto tasks = db.SQLSelect(QStringLiteral("SELECT avTaskID, avReference, avName FROM Ardvel WHERE projectID = ? "
                                                 "AND ") +
                                      QLatin1String(list.condition),
                                  {projectID});
        if (!tasks)
            return std::nullopt;
        if (tasks->RecordCount() <= 0)
            continue;
        text += QLatin1String(list.before) + QLatin1String(list.title) + kCR;
        for (tasks->MoveFirst(); !tasks->Eof(); tasks->MoveNext()) {
            fw::Heartbeat();
            text += QStringLiteral("Reference: ") + value(*tasks, "avReference") + kTabs;
            text += QStringLiteral("Task Name: ") + ProtectedText::Read(value(*tasks, "avName")) + kTabs;
            const auto assigned = assignedTo.constFind(value(*tasks, "avTaskID"));
            if (assigned != assignedTo.cend())
                text += QStringLiteral("Assigned to: ") + *assigned;
            else
                text += QStringLiteral("Assigned to: No Assignment ");
            text += kCR;
        }
    }
    return text;
}

} // namespace PlainReports
