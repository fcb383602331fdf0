/*
 * Runs one select for each list and flattens its record set into rows of text through a shared
 * helper, which takes the wanted columns in order and can leave out rows by status.
 */
#include "replica/ReplicaLists.h"

#include "framework/database/Database.h"

namespace {

QList<QStringList> rowsOf(fw::RecordSet* rs, const QStringList& columns, bool skipReplicaRows) {
    QList<QStringList> rows;
    // A failed select arrives here as null and gives an empty list, so callers cannot tell it from
    // a table without rows.
    if (!rs)
        return rows;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        const fw::DatabaseField status = rs->Field(QStringLiteral("replicaStatus"));
        // Status 2 is dropped only when asked; 1 and NULL stay listed.
        if (skipReplicaRows && !status.IsNull() && status.IntegerValue() == 2)
            continue;
        QStringList cells;
        // Cell positions follow the order of columns, so reordering a caller's list moves its
        // cells.
        for (const QString& column : columns)
            cells << rs->Field(column).StringValue();
        rows << cells;
    }
    rs->Close();
    return rows;
}

} // namespace

QList<QStringList> ReplicaLists::Projects(fw::Database& db) {
    auto rs = db.SQLSelect(QStringLiteral("Select * FROM Projects"));
    return rowsOf(rs.get(),
                  {QStringLiteral("projectID"), QStringLiteral("projectName"), QStringLiteral("replicaCount")}, true);
}

QList<QStringList> ReplicaLists::Merges(fw::Database& db, const QString& projectID) {
    auto rs = db.SQLSelect(QStringLiteral("Select * FROM Merge WHERE projectID = ?"), {projectID});
    return rowsOf(rs.get(),
                  {QStringLiteral("projectID"), QStringLiteral("mergeNumber"), QStringLiteral("merged"),
                   QStringLiteral("mergeDate")},
                  false);
}
