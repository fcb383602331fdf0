#pragma once
#include "mainwindow/SignOffDisplay.h"

namespace fw {
class Database;
}

// The sign-off state of a task read afresh from its row: the user columns live only there.
class TaskSignOff {
public:
    // A task without a row, or a failed select, shows no sign-off.
    static SignOffDisplay Read(fw::Database* db, const QString& avTaskID);
};
