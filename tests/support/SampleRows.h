#pragma once
// The rows the tests and fuzz targets of replicas and exports put into their working databases.
#include "app/store/Ardvel.h"

#include <QString>
#include <QVariant>

namespace fw {
class Database;
}

// A project row as the program writes it (its colour as bytes), committed; returns what failed, or an empty text.
QString InsertSampleProject(fw::Database& db, const QString& id, const QString& name,
                            const QVariant& replicaCount = QVariant(qint64(0)));

// One note, finding, attachment, assignment, finding category and tab row for the task, committed; returns what failed, or an empty text.
QString InsertSampleChildRows(fw::Database& db, const QString& projectID, const QString& taskID, const QString& tag);

// A task of the project, with its depth from the reference and an ID made now; not yet stored.
Ardvel SampleTask(const QString& projectID, const QString& reference, const QString& name, const QString& workStep);
