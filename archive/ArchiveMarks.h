#pragma once
#include <QString>
#include <optional>

namespace fw {
class Database;
}

// What the archive holds for one archived task, as the Import tab's boxes show it.
class ArchiveMarks {
public:
    bool details = false;
    bool findings = false;
    bool notes = false;
    bool attachments = false;

    bool AllFour() const { return details && findings && notes && attachments; }

    // nullopt when the archive cannot be read.
    static std::optional<ArchiveMarks> Lookup(fw::Database& archive, const QString& projectID, const QString& avTaskID);
};
