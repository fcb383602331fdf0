#pragma once
#include "framework/database/RowStamp.h"
#include "mainwindow/SignOffDisplay.h"

namespace fw {
class Database;
class RecordSet;
} // namespace fw

// The sign-off state of a task read afresh from its row: the user columns live only there.
class TaskSignOff {
public:
    // A task without a row, or a failed select, shows no sign-off.
    // stamp, when given, gets the sign-off columns as read (empty when none were).
    static SignOffDisplay Read(fw::Database* db, const QString& avTaskID, fw::RowStamp* stamp = nullptr);
    // The six sign-off columns of the current row of a select of every column of Ardvel.
    static fw::RowStamp Stamp(fw::RecordSet& row);
};
