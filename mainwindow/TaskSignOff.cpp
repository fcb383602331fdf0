#include "mainwindow/TaskSignOff.h"

#include "framework/database/Database.h"

SignOffDisplay TaskSignOff::Read(fw::Database* db, const QString& avTaskID) {
    if (!db)
        return {};
    auto rs = db->SQLSelect(QStringLiteral("SELECT * FROM Ardvel WHERE avTaskID = ?"), {avTaskID});
    if (!rs || rs->RecordCount() == 0)
        return {};
    rs->MoveFirst();
    auto text = [&rs](const char* column) { return rs->Field(QLatin1String(column)).StringValue(); };
    return SignOffDisplay::FromColumns(text("prepareDate"), text("prepareUser"), text("reviewDate"), text("reviewUser"),
                                       text("completeDate"), text("completeUser"));
}
