#pragma once
#include "app/store/Ardvel.h"
#include "app/store/StoreResult.h"
#include "archive/ArchiveChoice.h"

#include <QDateTime>
#include <optional>

namespace fw {
class Database;
class RecordSet;
} // namespace fw

// The Archive command's writes: from the working database into the archive, never the other way.
// Each operation is one transaction on the archive: it commits when whole, and rolls back and
// reports the engine's message at the first failure, so a broken run leaves the archive as it was.
class ArchiveWriter {
public:
    ArchiveWriter(fw::Database& archive, fw::Database& working) : m_archive(archive), m_working(working) {}

    // The project's row in the archive's Projects, added the first time only (name and ID).
    StoreResult RecordProject(const QString& projectID);

    // Whether the archive holds a task row with the parent's project, reference and depth;
    // nullopt when the archive cannot be read.
    std::optional<bool> ParentArchived(const Ardvel& parent);

    // Every task of the project with its attachments, findings and notes, the stored ciphertext
    // moved unchanged. All first clears the project's archived rows. choice comes back settled.
    StoreResult ArchiveAllTasks(const QString& projectID, ArchiveChoice& choice, const QDateTime& now);

    // One task, enciphered anew from the plain texts it carries, replacing its archived row (by
    // project and reference), then the kinds of records ticked. choice comes back settled.
    StoreResult ArchiveTask(const Ardvel& task, ArchiveChoice& choice, const QDateTime& now);

    // The ID under which the last ArchiveTask stored the task.
    QString LastTaskID() const { return m_lastTaskID; }
    // The tasks the last ArchiveAllTasks archived.
    int ArchivedCount() const { return m_archivedCount; }

private:
    StoreResult failed(const QString& what);
    bool archiveRow(fw::RecordSet& working, const QString& newTaskID);

    fw::Database& m_archive;
    fw::Database& m_working;
    QString m_lastTaskID;
    int m_archivedCount = 0;
};
