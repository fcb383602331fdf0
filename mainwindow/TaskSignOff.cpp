/*
 * Reads one task's row and uses its sign-off columns twice: as a stamp of the raw texts, and
 * through SignOffDisplay::FromColumns as the state to show.
 */
#include "mainwindow/TaskSignOff.h"

#include "framework/database/Database.h"

namespace {
// The order is part of the stamp, so stamps are comparable only when built from this same list.
const char* const kColumns[] = {"prepareDate", "prepareUser",  "reviewDate",
                                "reviewUser",  "completeDate", "completeUser"};
}

fw::RowStamp TaskSignOff::Stamp(fw::RecordSet& row) {
    QStringList values;
    for (const char* column : kColumns)
        values << row.Field(QLatin1String(column)).StringValue();
    return fw::StampOf(values);
}

SignOffDisplay TaskSignOff::Read(fw::Database* db, const QString& avTaskID, fw::RowStamp* stamp) {
    // Cleared first, so no early return leaves an old stamp behind.
    if (stamp)
        stamp->clear();
    if (!db)
        return {};
    auto rs = db->SQLSelect(QStringLiteral("SELECT * FROM Ardvel WHERE avTaskID = ?"), {avTaskID});
    if (!rs || rs->RecordCount() == 0)
        return {};
    rs->MoveFirst();
    if (stamp)
        *stamp = Stamp(*rs);
    // Reads from the current record, which is why MoveFirst has to come before.
    auto text = [&rs](const char* column) { return rs->Field(QLatin1String(column)).StringValue(); };
    return SignOffDisplay::FromColumns(text("prepareDate"), text("prepareUser"), text("reviewDate"), text("reviewUser"),
                                       text("completeDate"), text("completeUser"));
}
