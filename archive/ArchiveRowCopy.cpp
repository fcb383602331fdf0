#include "archive/ArchiveRowCopy.h"

#include "framework/database/Database.h"

#include <QStringList>

namespace {

struct KindColumns {
    const char* table;
    QStringList columns; // in the order the records are built
    const char* blob;    // the one column copied as bytes; null for none
};

const KindColumns& columnsOf(ArchiveRowCopy::Kind kind) {
    static const KindColumns attachments{
        "Attachments", {"projectID", "Description", "Name", "avTaskID", "Attachment"}, "Attachment"};
    static const KindColumns findings{"Finding",
                                      {"findingCategory", "avTaskID", "projectID", "findingDetail", "findingReference",
                                       "owner", "recommendation", "targetDate", "findingDate", "findingTitle",
                                       "avName"},
                                      nullptr};
    // clearNote and reviewNote of the working table have no place in the archive's.
    static const KindColumns notes{
        "Note", {"avTaskID", "projectID", "noteCreator", "avName", "noteDate", "note"}, nullptr};
    switch (kind) {
    case ArchiveRowCopy::Kind::Attachments:
        return attachments;
    case ArchiveRowCopy::Kind::Finding:
        return findings;
    case ArchiveRowCopy::Kind::Note:
        break;
    }
    return notes;
}

} // namespace

QString ArchiveRowCopy::TableOf(Kind kind) {
    return QLatin1String(columnsOf(kind).table);
}

bool ArchiveRowCopy::Copy(fw::Database& from, fw::Database& to, Kind kind, const QString& fromTaskID,
                          const QString& fromProjectID, const QString& toTaskID, const QString& toProjectID) {
    const KindColumns& k = columnsOf(kind);
    const QString table = QLatin1String(k.table);
    QString sql = QStringLiteral("SELECT * FROM %1 WHERE avTaskID = ?").arg(table);
    QVariantList params{fromTaskID};
    if (!fromProjectID.isEmpty()) {
        sql = QStringLiteral("SELECT * FROM %1 WHERE projectID = ? AND avTaskID = ?").arg(table);
        params = {fromProjectID, fromTaskID};
    }
    // Streamed: the rows are never edited, and a select that need not find its table and row ids
    // costs a third of one that must, once for every task of an archived project.
    bool inserted = true;
    const bool read = from.SQLSelectEach(sql, params, [&](fw::RecordSet& rs) {
        fw::DatabaseRecord row;
        for (const QString& column : k.columns) {
            if (column == QLatin1String("avTaskID")) {
                row.Column(column, toTaskID);
                continue;
            }
            if (column == QLatin1String("projectID") && !toProjectID.isEmpty()) {
                row.Column(column, toProjectID);
                continue;
            }
            const fw::DatabaseField f = rs.Field(column);
            if (f.IsNull())
                row.NullColumn(column);
            else if (k.blob && column == QLatin1String(k.blob))
                row.BlobColumn(column, f.BlobValue());
            else
                row.Column(column, f.StringValue());
        }
        inserted = to.InsertRecord(table, row);
        return inserted;
    });
    return read && inserted;
}
