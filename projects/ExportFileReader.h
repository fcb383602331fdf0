#pragma once
#include "projects/ExportFileContents.h"

#include <functional>
#include <memory>
#include <optional>

namespace fw {
class Database;
}

// Reads an export file written by the main window's export. The file is opened without a key and
// only read; it is opened and told apart once, when the reader is made.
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

    explicit ExportFileReader(const QString& path);
    ~ExportFileReader();
    ExportFileReader(const ExportFileReader&) = delete;
    ExportFileReader& operator=(const ExportFileReader&) = delete;

    // The file is one that Read takes; its first project row is Project().
    bool IsReadable() const { return m_project.has_value(); }
    // RefusalMessage of the file, from the look taken when the reader was made.
    QString Refusal() const;
    const ExportProject& Project() const { return *m_project; }
    // The file's task rows, all of them, or -1 when they cannot be counted.
    int TaskRowCount();
    // The tasks Read would take, one at a time and in the file's order, so that a project's texts
    // are never held whole; the rows left out go to leftOut and tooLong as Read lists them. Each row
    // read, taken or not, beats the heartbeat. visit answers false to stop. False when the rows
    // cannot be read to the end.
    using TaskVisitor = std::function<bool(const ExportTask& task)>;
    bool EachTask(const TaskVisitor& visit, QStringList* leftOut, QStringList* tooLong);

private:
    QString m_path;
    std::unique_ptr<fw::Database> m_file;
    FileKind m_kind = FileKind::NotArdvels;
    QStringList m_missing; // task columns an export file lacks
    std::optional<ExportProject> m_project;
};
