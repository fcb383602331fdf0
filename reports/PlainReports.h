#pragma once
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace fw {
class Database;
}
class ReportPreview;

// The three plain reports: their texts, every line ended by a carriage return alone, and the one
// way they reach the preview.
namespace PlainReports {

// Resets size, underline and bold of the preview's first 65 characters (a styled report's heading),
// then replaces the whole text by the report text.
void Show(const QString& reportText, ReportPreview& preview);

// A task of the project: its row and reference.
struct TaskRow {
    qint64 id;
    QString reference;
};
// The project's tasks in the task tree's order: by reference number, so that children follow their
// parent, and tasks of one reference in the rows' order. Nothing when the select fails.
std::optional<std::vector<TaskRow>> TasksInTreeOrder(fw::Database& db, const QString& projectID);

// How an entry names the task it was written on once that task is gone: the name it had, stored with
// the entry, and "(Task deleted)".
QString DeletedTaskName(const QString& storedName);

// Nothing when the project has no notes (or the select fails): the preview is then left alone.
std::optional<QString> NotesText(fw::Database& db, const QString& projectID);
// Empty when the project has no findings: the preview is then emptied. Nothing when the select fails.
std::optional<QString> FindingsText(fw::Database& db, const QString& projectID);
// Nothing when a select fails, which leaves the preview as it was.
std::optional<QString> WorkStatusText(fw::Database& db, const QString& projectID);
// The tasks the Work Status pass reads (nothing when the count fails): the measure of its progress.
std::optional<int> WorkStatusTaskCount(fw::Database& db, const QString& projectID);
// The Work Status text in pieces, in its order, as the pass comes to them: the heading, the first
// list line by line, then the other lists. eachTask runs once per task read. False when the select
// fails; the pieces given until then are no report.
bool WorkStatusPieces(fw::Database& db, const QString& projectID, const std::function<void(const QString&)>& piece,
                      const std::function<void()>& eachTask);

} // namespace PlainReports
