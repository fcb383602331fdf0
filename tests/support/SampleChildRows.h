#pragma once
// One note, finding, attachment, assignment, finding category and tab row for a task, as the tests
// and fuzz targets of replicas and exports set up their working databases.
#include <QString>

namespace fw {
class Database;
}

// Inserts and commits the rows; returns what failed, or an empty text.
QString InsertSampleChildRows(fw::Database& db, const QString& projectID, const QString& taskID, const QString& tag);
