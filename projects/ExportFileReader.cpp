#include "projects/ExportFileReader.h"

#include "app/store/Ardvel.h"
#include "framework/database/Database.h"

#include <QFileInfo>

namespace {

QString text(fw::RecordSet& rs, const char* column) {
    return rs.Field(QLatin1String(column)).StringValue();
}

QStringList folded(QStringList names) {
    for (QString& name : names)
        name = name.toLower();
    names.sort();
    return names;
}

// A working database or a replica also has Projects and Ardvel, but its texts are enciphered
// already; only the export's shape (those two tables, Projects without the working database's
// replica columns) says the texts are plain.
bool hasExportShape(fw::Database& file) {
    auto tables = file.SQLSelect(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type IN ('table', 'view') AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"));
    if (!tables)
        return false;
    QStringList names;
    for (tables->MoveFirst(); !tables->Eof(); tables->MoveNext())
        names << tables->IdxField(1).StringValue();
    static const QStringList exportTables = folded({QStringLiteral("Ardvel"), QStringLiteral("Projects")});
    static const QStringList exportProjects =
        folded({QStringLiteral("project_ID"), QStringLiteral("replicaStatus"), QStringLiteral("projectColor"),
                QStringLiteral("projectEndDate"), QStringLiteral("projectStartDate"), QStringLiteral("projectID"),
                QStringLiteral("projectName")});
    return folded(names) == exportTables && folded(file.ColumnNames(QStringLiteral("Projects"))) == exportProjects;
}

} // namespace

std::optional<ExportFileContents> ExportFileReader::Read(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return std::nullopt;
    fw::Database file(path);
    if (!file.Connect() || !hasExportShape(file))
        return std::nullopt;
    auto projects = file.SQLSelect(QStringLiteral("Select * FROM Projects"));
    auto tasks = file.SQLSelect(QStringLiteral("Select * FROM Ardvel"));
    if (!projects || !tasks || projects->RecordCount() == 0)
        return std::nullopt;

    ExportFileContents contents;
    projects->MoveFirst();
    contents.project = {text(*projects, "projectID"), text(*projects, "projectName"), text(*projects, "projectColor")};
    for (tasks->MoveFirst(); !tasks->Eof(); tasks->MoveNext()) {
        ExportTask task;
        task.projectID = text(*tasks, "projectID");
        // The project's key enciphers the texts, so a row of another project could never be read.
        if (task.projectID != contents.project.projectID)
            continue;
        task.avDepth = text(*tasks, "avDepth");
        task.avReference = text(*tasks, "avReference");
        task.avName = text(*tasks, "avName");
        task.avDate = text(*tasks, "avDate");
        task.avDate1 = text(*tasks, "avDate1");
        for (size_t i = 0; i < kArdvelTexts.size(); ++i) {
            task.texts[i] = text(*tasks, kArdvelTexts[i].column);
            task.styles[i] = tasks->Field(QLatin1String(kArdvelTexts[i].styleColumn)).Value();
        }
        contents.tasks.append(task);
    }
    file.Close();
    return contents;
}
