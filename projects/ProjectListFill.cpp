/*
 * Reads the table Projects with the query that belongs to a fill and turns each record into a row
 * of the chooser's list.
 */
#include "projects/ProjectListFill.h"

#include "framework/database/Database.h"

QString ProjectListFill::QueryOf(Fill fill) {
    switch (fill) {
    case Fill::Open:
        return QStringLiteral("Select *  FROM Projects");
    case Fill::MouseEnter:
        return QStringLiteral("Select * FROM Projects");
    case Fill::Refresh:
    case Fill::HeaderPressed:
        break;
    }
    return QStringLiteral("Select projectID, projectName FROM Projects");
}

std::optional<QList<ProjectListFill::Row>> ProjectListFill::Rows(fw::Database& db, Fill fill) {
    auto rs = db.SQLSelect(QueryOf(fill));
    // A failed query gives nothing, while an empty table gives an empty list.
    if (!rs)
        return std::nullopt;
    QList<Row> rows;
    // Must agree with QueryOf: Refresh and HeaderPressed select no date columns, so the dates are
    // not asked for and stay empty.
    const bool dates = WritesDates(fill);
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        Row row;
        row.projectID = rs->Field(QStringLiteral("projectID")).StringValue();
        row.projectName = rs->Field(QStringLiteral("projectName")).StringValue();
        if (dates) {
            row.startDate = rs->Field(QStringLiteral("projectStartDate")).StringValue();
            row.endDate = rs->Field(QStringLiteral("projectEndDate")).StringValue();
        }
        rows.append(row);
    }
    return rows;
}
