#include "archive/ArchiveImport.h"

#include "app/store/ArdvelRows.h"
#include "app/store/ScopedProgKey.h"
#include "archive/ArchiveRowCopy.h"
#include "framework/database/Database.h"

#include <optional>

StoreResult ArchiveImport::Import(fw::Database& archive, fw::Database& working, const Ardvel& task,
                                  const QString& archivedTaskID, const QString& archivedProjectID,
                                  const ArchiveChoice& choice, const QDateTime& now) {
    if (!working.Connect())
        return StoreResult::Failed(working.ErrorMessage());
    auto fail = [&working, &archive]() {
        const QString message = working.Error() ? working.ErrorMessage() : archive.ErrorMessage();
        working.Rollback();
        return StoreResult::Failed(message);
    };
    // A paper of the window's tree holds only what the tree shows: its texts come from the archive.
    std::optional<Ardvel> withTexts;
    if (task.textsInRow) {
        withTexts.emplace(task);
        const ScopedProgKey key(archivedProjectID);
        if (StoreResult r = DatabaseMethods::LoadArdvelTexts(archive, *withTexts); !r)
            return r;
    }
    {
        ScopedProgKey key(task.projectID);
        if (!working.InsertRecord(QStringLiteral("Ardvel"),
                                  DatabaseMethods::ArdvelInsertRecord(withTexts ? *withTexts : task, now)))
            return fail();
    }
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
