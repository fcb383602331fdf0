/*
 * Writes one task row into the working database, then copies the ticked kinds of record from the
 * archive under the new task and project IDs, and commits last. Two keys take turns: the archived
 * project's for reading texts, the open project's for storing them.
 */
#include "archive/ArchiveImport.h"

#include "app/store/ArdvelRows.h"
#include "app/store/ScopedProgKey.h"
#include "archive/ArchiveRowCopy.h"
#include "framework/database/Database.h"

#include <QDir>
#include <QFileInfo>
#include <optional>

StoreResult ArchiveImport::Import(fw::Database& archive, fw::Database& working, const Ardvel& task,
                                  const QString& archivedTaskID, const QString& archivedProjectID,
                                  const ArchiveChoice& choice, const QDateTime& now) {
    // One transaction on the working database: a failure leaves it as it was, and the archive is only read.
    const auto notImported = [&task, &working](const QString& why) {
        return StoreResult::Failed(
            QStringLiteral("The task \"%1\" could not be imported from the archive into the database \"%2\": %3. "
                           "Nothing was imported, and the archive is unchanged.")
                .arg(task.avName, QDir::toNativeSeparators(QFileInfo(working.DatabaseFile()).absoluteFilePath()), why));
    };
    if (!working.Connect())
        return notImported(working.FailureReason());
    auto fail = [&working, &archive, &notImported]() {
        // Copy's false does not say which side failed, so the working database's error is asked
        // for first and the archive's reason stands in when there is none.
        const QString why = working.Error() ? working.FailureReason() : archive.FailureReason();
        working.Rollback();
        return notImported(why);
    };
    // A paper of the window's tree holds only what the tree shows: its texts come from the archive.
    std::optional<Ardvel> withTexts;
    // ArchiveTaskList::Load fills textsInRow with the row's av_ID; zero means the texts are
    // already in task.
    if (task.textsInRow) {
        withTexts.emplace(task);
        const ScopedProgKey key(archivedProjectID);
        // Nothing has been written yet, so this return needs no rollback.
        if (StoreResult r = DatabaseMethods::LoadArdvelTexts(archive, *withTexts); !r)
            return r;
    }
    {
        ScopedProgKey key(task.projectID);
        if (!working.InsertRecord(QStringLiteral("Ardvel"),
                                  DatabaseMethods::ArdvelInsertRecord(withTexts ? *withTexts : task, now)))
            return fail();
    }
    // Only these three ticks are read: the task row goes in whatever details says, and all counts
    // for nothing unless Settle has already spread it.
    const std::pair<bool, ArchiveRowCopy::Kind> kinds[] = {{choice.attachments, ArchiveRowCopy::Kind::Attachments},
                                                           {choice.findings, ArchiveRowCopy::Kind::Finding},
                                                           {choice.notes, ArchiveRowCopy::Kind::Note}};
    for (const auto& [ticked, kind] : kinds)
        if (ticked && !ArchiveRowCopy::Copy(archive, working, kind, archivedTaskID, archivedProjectID, task.avTaskID,
                                            task.projectID))
            return fail();
    if (!working.Commit())
        return fail();
    return StoreResult::Done();
}
