/*
 * Selects a task's findings by reference in rowid order, steps to the requested occurrence and
 * turns that row into a Finding. FromRow reads columns by position, so the select list and the
 * order of the Finding's fields must agree.
 */
#include "mainwindow/tasks/FindingLookup.h"

#include "framework/database/Database.h"

std::optional<FindingLookup::Finding> FindingLookup::FindingOfTask(fw::Database& db, const QString& avTaskID,
                                                                   const QString& findingReference, int occurrence) {
    auto rs = db.SQLSelect(QStringLiteral("SELECT findingCategory, avTaskID, projectID, findingDetail, "
                                          "findingReference, owner, recommendation, targetDate, findingDate, "
                                          "findingTitle, avName, rowid FROM Finding WHERE avTaskID = ? AND "
                                          "findingReference = ? ORDER BY rowid"),
                           {avTaskID, findingReference});
    // occurrence counts from 0: with two matching rows, 1 takes one MoveNext and gives the second,
    // while 2 gives nothing.
    if (!rs || occurrence < 0 || rs->RecordCount() <= occurrence)
        return std::nullopt;
    rs->MoveFirst();
    for (int i = 0; i < occurrence; ++i)
        rs->MoveNext();
    Finding f = FromRow(*rs);
    rs->Close();
    return f;
}

FindingLookup::Finding FindingLookup::FromRow(fw::RecordSet& rs) {
    auto text = [&rs](int position) { return rs.IdxField(position).StringValue(); };
    QStringList columns;
    for (int i = 1; i <= 11; ++i)
        columns << text(i);
    // IdxField counts from 1, so the rowid is read at 12, and only when the select has that many
    // columns.
    return {text(1),
            text(2),
            text(3),
            text(4),
            text(5),
            text(6),
            text(7),
            text(8),
            text(9),
            text(10),
            text(11),
            fw::StampOf(columns),
            rs.FieldCount() > 11 ? rs.IdxField(12).IntegerValue() : 0};
}
