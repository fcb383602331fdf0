#pragma once

#include <QString>

// Adds an export file's project and tasks to the working database (DatabaseMethods::DB) as a new
// project: every task gets a new task ID, and its name and eight texts are stored protected under
// the imported project's field key. Shows nothing; the caller shows the outcome's message.
class ExportFileImport {
public:
    struct Outcome {
        enum class Status { Imported, NotExportFile, ProjectExists, Failed };
        Status status = Status::Imported;
        QString message; // what to tell the person, for every status
    };

    // All rows or none: one transaction, rolled back on the first failure. The file is read once,
    // its tasks one at a time as they are written. Security::progKey is left at the key of
    // DatabaseMethods::projectID.
    static Outcome ImportFile(const QString& path);
    // What the progress of an import says while the tasks are written.
    static QString ProgressCaption();
};
