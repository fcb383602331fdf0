#include "mainwindow/tasks/FindingLookup.h"

#include "framework/database/Database.h"

std::optional<FindingLookup::Finding> FindingLookup::FindingOfTask(fw::Database& db, const QString& avTaskID,
                                                                   const QString& findingReference) {
    auto rs = db.SQLSelect(QStringLiteral("SELECT findingCategory, avTaskID, projectID, findingDetail, "
                                          "findingReference, owner, recommendation, targetDate, findingDate, "
                                          "findingTitle, avName FROM Finding WHERE avTaskID = ? AND "
                                          "findingReference = ?"),
                           {avTaskID, findingReference});
    if (!rs || rs->RecordCount() == 0)
        return std::nullopt;
    rs->MoveFirst();
    auto text = [&rs](int position) { return rs->IdxField(position).StringValue(); };
    // The stamp covers the columns in FindingStore's order, so its save can compare them.
    Finding f{text(1), text(2), text(3), text(4),  text(5),  text(6),
              text(7), text(8), text(9), text(10), text(11), fw::StampOf(*rs)};
    rs->Close();
    return f;
}
