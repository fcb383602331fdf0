#pragma once
#include "projects/ExportFileContents.h"

#include <optional>

// Reads an export file written by the main window's export. The file is opened without a key and
// only read.
class ExportFileReader {
public:
    // Nothing when the file is not an export file: it does not open as a database, it holds other
    // tables than Ardvel and Projects, its Projects has other columns than the export's (a working
    // database's or a replica's), or it has no first Projects row. Only the task rows of the file's first project are
    // taken; rows naming another project are left out.
    static std::optional<ExportFileContents> Read(const QString& path);
};
