#pragma once
// The rows the tests and fuzz targets of replicas and exports put into their working databases.
#include "app/store/Ardvel.h"

#include <QString>

namespace fw {
class Database;
}

// One note, finding, attachment, assignment, finding category and tab row for the task, committed; returns what failed, or an empty text.
QString InsertSampleChildRows(fw::Database& db, const QString& projectID, const QString& taskID, const QString& tag);

// A task of the project, with its depth from the reference and an ID made now; not yet stored.
Ardvel SampleTask(const QString& projectID, const QString& reference, const QString& name, const QString& workStep);
