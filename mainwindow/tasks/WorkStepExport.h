#pragma once
#include "app/store/StoreResult.h"

#include <QString>

namespace fw {
class Database;
}

// The export file of a project's work steps: a plain database file (no key, whatever the working
// database has) with the tables Ardvel and Projects, the project's row and every task row of the
// project, the task names and texts deciphered. The project chooser's ExportFileImport reads it.
class WorkStepExport {
public:
    static QString SuggestedFileName(const QString& projectID); // "<ID> - TasksExport.avx"
    static QString DialogTitle();
    // Said once a file was written: it holds protected texts in plain form.
    static QString PlainTextNotice();

    // Writes the file at targetFile, replacing a file that stands there. The file is made beside it
    // under a private name and only renamed into place once complete; it is readable by its owner
    // only. The working database is only read. tasks tells how many task rows a written file holds.
    static StoreResult Export(fw::Database& working, const QString& projectID, const QString& targetFile,
                              int* tasks = nullptr);
    // Said once a file was written.
    static QString ExportedMsg(int tasks, const QString& targetFile);
};
