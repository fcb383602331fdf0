#pragma once
#include "projects/ExportFileContents.h"

#include <optional>

// Reads an export file written by the main window's export. The file is opened without a key and
// only read.
class ExportFileReader {
public:
    // What a database file is, told apart by its tables.
    enum class FileKind { Export, WorkingDatabase, Replica, Archive, NotArdvels };
    static FileKind Identify(const QString& path);

    // Why the file is refused, for the person: what it is instead, or which task columns it lacks.
    static QString RefusalMessage(const QString& path);

    // Nothing when the file is not an export file: it does not open as a database, it holds other
    // tables than Ardvel and Projects, its Projects has other columns than the export's (a working
    // database's or a replica's), it has no first Projects row, or its task table lacks a column
    // the task tree needs. Only the task rows of the file's first project that the tree can show
    // are taken; the rows left out, those naming another project among them, are listed in leftOut,
    // and those with a name or text over AVMethods::kTextLimit in tooLong.
    static std::optional<ExportFileContents> Read(const QString& path);
};
