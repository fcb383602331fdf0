#include "reports/PlainReports.h"

#include "app/store/ProtectedText.h"
#include "app/store/StyledText.h"
#include "framework/Heartbeat.h"
#include "framework/ReferenceOrder.h"
#include "framework/database/Database.h"
#include "reports/ReportPreview.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <vector>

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

// A note's or finding's entry, headed by the task it belongs to.
struct Entry {
    bool placed = false; // its task is in the project's tree
    QString reference;
    QString text;
};

// The project's tasks by their key: reference and stored name. Read in one pass: a task's reference
// stands after its long texts in the row, so a lookup per note read the whole row again every time.
class TaskNames {
public:
    bool Read(fw::Database& db, const QString& projectID) {
        return db.SQLSelectEach(QStringLiteral("SELECT avTaskID, avReference, avName FROM Ardvel WHERE projectID = ?"),
                                {projectID}, [this](fw::RecordSet& task) {
                                    m_tasks.insert(task.IdxField(1).StringValue(),
                                                   {task.IdxField(2).StringValue(), task.IdxField(3).StringValue()});
                                    return true;
                                });
    }
    // "Task: " with the task's reference and name; an entry whose task is gone says so after the name
    // stored with it (a bare "Task:" or a name without a reference read as a fault), and comes after
    // the tree's.
    Entry EntryOf(const QString& taskID, const QString& storedName) {
        Entry entry;
        const auto task = m_tasks.find(taskID);
        entry.placed = task != m_tasks.end();
        if (entry.placed) {
            entry.reference = task->reference;
            // Deciphered once, when a first entry needs it.
            if (!task->deciphered) {
                task->name = ProtectedText::Read(task->name);
                task->deciphered = true;
            }
        }
        entry.text = QStringLiteral("Task: ") +
                     (entry.placed ? entry.reference + QLatin1Char(' ') + task->name : DeletedTaskName(storedName)) +
                     kCR;
        return entry;
    }

private:
    struct Task {
        QString reference, name;
        bool deciphered = false;
    };
    QHash<QString, Task> m_tasks;
};

// The entries by their tasks' order in the tree; a task's own in the order they were written.
QString inTreeOrder(std::vector<Entry>& entries) {
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.placed != b.placed)
            return a.placed;
        return a.placed && fw::ReferenceLess(a.reference, b.reference);
    });
    QString text;
    for (const Entry& e : entries)
        text += e.text;
    return text;
}

} // namespace

QString DeletedTaskName(const QString& storedName) {
    const QString name = storedName.trimmed();
    return name.isEmpty() ? QStringLiteral("(Task deleted)") : name + QStringLiteral(" (Task deleted)");
}

void Show(const QString& reportText, ReportPreview& preview) {
    preview.ApplyStyle(0, 65, [](StyleRun& r) { r.Size = 13; });
    preview.ApplyStyle(0, 65, [](StyleRun& r) { r.Underline = false; });
    preview.ApplyStyle(0, 65, [](StyleRun& r) { r.Bold = false; });
    preview.SetText(reportText);
}

std::optional<QString> NotesText(fw::Database& db, const QString& projectID) {
    // Each note is placed by its task's reference and current name: the name stored with the note is
    // a copy from when it was written, and two tasks may share one.
    auto rs = db.SQLSelect(QStringLiteral("SELECT * FROM Note WHERE projectID = ? ORDER BY rowid"), {projectID});
    if (!rs || rs->RecordCount() <= 0)
        return std::nullopt;
    TaskNames tasks;
    if (!tasks.Read(db, projectID))
        return std::nullopt;
    std::vector<Entry> entries;
    fw::HeartbeatExpect(rs->RecordCount());
    rs->MoveFirst();
    for (int i = 0; i < rs->RecordCount(); ++i) {
        fw::Heartbeat();
        Entry entry = tasks.EntryOf(value(*rs, "avTaskID"), value(*rs, "avName"));
        entry.text += QStringLiteral("Date ") + value(*rs, "noteDate") + kCR;
        entry.text += QStringLiteral("Author:  ") + value(*rs, "noteCreator") + kCR;
        entry.text += QStringLiteral("Note: ") + kCR;
        entry.text += value(*rs, "note") + kCR + kCR;
        entries.push_back(std::move(entry));
        rs->MoveNext();
    }
    return QStringLiteral("Notes For ") + projectID + kCR + kCR + inTreeOrder(entries);
}

std::optional<QString> FindingsText(fw::Database& db, const QString& projectID) {
    auto rs = db.SQLSelect(QStringLiteral("SELECT * FROM Finding WHERE projectID = ? ORDER BY rowid"), {projectID});
    if (!rs)
        return std::nullopt;
    if (rs->RecordCount() <= 0)
        return QString();
    TaskNames tasks;
    if (!tasks.Read(db, projectID))
        return std::nullopt;
    std::vector<Entry> entries;
    fw::HeartbeatExpect(rs->RecordCount());
    rs->MoveFirst();
    for (int i = 0; i < rs->RecordCount(); ++i) {
        fw::Heartbeat();
        Entry entry = tasks.EntryOf(value(*rs, "avTaskID"), value(*rs, "avName"));
        entry.text += value(*rs, "findingTitle") + kCR;
        entry.text += QStringLiteral("Date: ") + value(*rs, "findingDate") + kCR;
        entry.text += QStringLiteral("Category: ") + value(*rs, "findingCategory") + kCR;
        entry.text += QStringLiteral("Reference: ") + value(*rs, "findingReference") + kCR;
        entry.text += QStringLiteral("Title: ") + value(*rs, "findingTitle") + kCR;
        entry.text += QStringLiteral("Detail: ") + value(*rs, "findingDetail") + kCR;
        entry.text += QStringLiteral("Recommendation: ") + value(*rs, "recommendation") + kCR;
        entry.text += QStringLiteral("Remediation Target Date: ") + value(*rs, "targetDate") + kCR;
        entry.text += QStringLiteral("Owner: ") + value(*rs, "owner") + kCR + kCR;
        entries.push_back(std::move(entry));
        rs->MoveNext();
    }
    return QStringLiteral("Finding Report For ") + projectID + kCR + kCR + inTreeOrder(entries);
}

std::optional<int> WorkStatusTaskCount(fw::Database& db, const QString& projectID) {
    // The project's index counts the tasks without reading a row.
    const auto counted = db.SQLSelect(QStringLiteral("SELECT count(*) FROM Ardvel WHERE projectID = ?"), {projectID});
    if (!counted || counted->RecordCount() <= 0)
        return std::nullopt;
    counted->MoveFirst();
    return int(counted->IdxField(1).IntegerValue());
}

std::optional<std::vector<TaskRow>> TasksInTreeOrder(fw::Database& db, const QString& projectID) {
    std::vector<TaskRow> tasks;
    if (!db.SQLSelectEach(QStringLiteral("SELECT av_ID, avReference FROM Ardvel WHERE projectID = ?"), {projectID},
                          [&](fw::RecordSet& task) {
                              tasks.push_back({task.IdxField(1).IntegerValue(), task.IdxField(2).StringValue()});
                              return true;
                          }))
        return std::nullopt;
    std::stable_sort(tasks.begin(), tasks.end(),
                     [](const TaskRow& a, const TaskRow& b) { return fw::ReferenceLess(a.reference, b.reference); });
    return tasks;
}

bool WorkStatusPieces(fw::Database& db, const QString& projectID, const std::function<void(const QString&)>& piece,
                      const std::function<void()>& eachTask) {
    // The lists follow the tree's order: the references are read ahead, then each task's row in its
    // turn. Its sign-offs stand after the long texts in the row, so it is read once, for all four
    // lists. Every assignee of a task is named, in the order of assignment; ifnull tells an
    // assignment without a login from none.
    piece(QStringLiteral("Work Status Report For ") + projectID + kCR + kCR);
    const std::optional<std::vector<TaskRow>> tasks = TasksInTreeOrder(db, projectID);
    if (!tasks)
        return false;
    const QString select = QStringLiteral(
        "SELECT avReference, avName, prepareUser IS NULL, reviewUser IS NULL, completeUser IS NULL, "
        "(SELECT group_concat(ifnull(loginName, ''), char(10)) FROM (SELECT loginName FROM Assignments "
        "WHERE Assignments.avTaskID = Ardvel.avTaskID ORDER BY Assignments.rowid)) FROM Ardvel WHERE av_ID = ?");
    bool firstListBegun = false;
    std::array<QString, 3> later; // lists 2 to 4 follow the whole first list
    for (const TaskRow& row : *tasks) {
        const bool read = db.SQLSelectEach(select, {row.id}, [&](fw::RecordSet& task) {
            eachTask();
            const std::array<bool, 4> in =
                statusListsOf(task.IdxField(3).IntegerValue() != 0, task.IdxField(4).IntegerValue() != 0,
                              task.IdxField(5).IntegerValue() != 0);
            QString line = QStringLiteral("Reference: ") + task.IdxField(1).StringValue() + kTabs +
                           QStringLiteral("Task Name: ") + ProtectedText::Read(task.IdxField(2).StringValue()) + kTabs;
            const fw::DatabaseField assigned = task.IdxField(6);
            if (!assigned.IsNull())
                line += QStringLiteral("Assigned to: ") +
                        assigned.StringValue().split(QLatin1Char('\n'), Qt::SkipEmptyParts).join(QStringLiteral(", "));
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
    }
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
