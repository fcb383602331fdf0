/*
 * Finds what the archive holds for one task with a query on its row and one probe for each kind of
 * record. A failed query gives nullopt, never half-filled marks.
 */
#include "archive/ArchiveMarks.h"

#include "framework/database/Database.h"

std::optional<ArchiveMarks> ArchiveMarks::Lookup(fw::Database& archive, const QString& projectID,
                                                 const QString& avTaskID) {
    // Bound by position, so the project ID must stay first in both statements.
    const QVariantList ids{projectID, avTaskID};
    ArchiveMarks marks;
    auto task = archive.SQLSelect(
        QStringLiteral("SELECT workStep, results FROM Ardvel WHERE projectID = ? AND avTaskID = ?"), ids);
    if (!task)
        return std::nullopt;
    // Stored texts are never empty, even for an empty plain text; NULL means none was archived.
    if (task->RecordCount() > 0) {
        task->MoveFirst();
        // One text is enough: workStep NULL with results stored still gives true, and a task
        // without a row keeps false.
        marks.details =
            !task->Field(QStringLiteral("workStep")).IsNull() || !task->Field(QStringLiteral("results")).IsNull();
    }
    const std::pair<const char*, bool ArchiveMarks::*> kinds[] = {{"Finding", &ArchiveMarks::findings},
                                                                  {"Note", &ArchiveMarks::notes},
                                                                  {"Attachments", &ArchiveMarks::attachments}};
    for (const auto& [table, mark] : kinds) {
        // Only existence matters, so one row will do.
        auto rs =
            archive.SQLSelect(QStringLiteral("SELECT avTaskID FROM %1 WHERE projectID = ? AND avTaskID = ? LIMIT 1")
                                  .arg(QLatin1String(table)),
                              ids);
        if (!rs)
            return std::nullopt;
        marks.*mark = rs->RecordCount() > 0;
    }
    return marks;
}
