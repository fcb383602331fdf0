#include "projects/ExportFileReader.h"

#include "app/store/AVMethods.h"
#include "app/store/Ardvel.h"
#include "app/store/DatabaseSchema.h"
#include "framework/database/Database.h"
#include "ui/texts/DialogStrings.h"
#include "ui/texts/Strings.h"

#include <QDir>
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

QStringList tableNames(fw::Database& file) {
    auto tables = file.SQLSelect(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type IN ('table', 'view') AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"));
    QStringList names;
    if (!tables)
        return names;
    for (tables->MoveFirst(); !tables->Eof(); tables->MoveNext())
        names << tables->IdxField(1).StringValue();
    return folded(names);
}

// A working database or a replica also has Projects and Ardvel, but its texts are enciphered
// already; only the export's shape (those two tables, Projects without the working database's
// replica columns) says the texts are plain.
ExportFileReader::FileKind identify(fw::Database& file) {
    using Kind = ExportFileReader::FileKind;
    const QStringList names = tableNames(file);
    const QStringList projects = folded(file.ColumnNames(QStringLiteral("Projects")));
    static const QStringList exportTables = folded({QStringLiteral("Ardvel"), QStringLiteral("Projects")});
    static const QStringList exportProjects =
        folded({QStringLiteral("project_ID"), QStringLiteral("replicaStatus"), QStringLiteral("projectColor"),
                QStringLiteral("projectEndDate"), QStringLiteral("projectStartDate"), QStringLiteral("projectID"),
                QStringLiteral("projectName")});
    if (names == exportTables && projects == exportProjects)
        return Kind::Export;
    if (!DatabaseSchema::HasWorkingTables(file))
        return Kind::NotArdvels;
    if (names.contains(QStringLiteral("dbpreferences")) || names.contains(QStringLiteral("merge")) ||
        projects.contains(QStringLiteral("replicacount")))
        return Kind::WorkingDatabase;
    if (projects.contains(QStringLiteral("replicanumber")))
        return Kind::Replica;
    return Kind::Archive;
}

// The columns without which an imported task would not show in the tree.
QStringList missingTaskColumns(fw::Database& file) {
    static const char* const needed[] = {"avDepth",   "avName",    "avReference", "workStep",
                                         "workStep1", "workStep2", "workStep3"};
    const QStringList present = folded(file.ColumnNames(QStringLiteral("Ardvel")));
    QStringList missing;
    for (const char* column : needed)
        if (!present.contains(QString::fromLatin1(column).toLower()))
            missing << QString::fromLatin1(column);
    return missing;
}

// The tree shows depths 1 to 6; a row with another depth would be imported and never seen.
bool showableDepth(const QString& depth) {
    bool number = false;
    const int value = depth.trimmed().toInt(&number);
    return number && value >= 1 && value <= 6;
}

// The fields of a task over the limit, by the tab captions a new project starts with (the file
// carries none), each with its length; empty when every field is within it.
QStringList fieldsTooLong(const ExportTask& task) {
    const std::array<QString, 8> captions{Strings::WorkStepStr(),   Strings::PolicyStr(),   Strings::BestPracticeStr(),
                                          Strings::GuidanceStr(),   Strings::ResponseStr(), Strings::ConclusionStr(),
                                          Strings::ReferencesStr(), Strings::OtherStr()};
    QStringList fields;
    const auto check = [&fields](const QString& field, const QString& value) {
        if (value.size() > AVMethods::kTextLimit)
            fields << QStringLiteral("%1: %2 characters").arg(field, AVMethods::CharacterCount(value.size()));
    };
    check(QStringLiteral("name"), task.avName);
    for (size_t i = 0; i < captions.size(); ++i)
        check(captions[i], task.texts[i]);
    return fields;
}

} // namespace

std::optional<ExportFileContents> ExportFileReader::Read(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return std::nullopt;
    fw::Database file(path);
    if (!file.Connect() || identify(file) != FileKind::Export || !missingTaskColumns(file).isEmpty())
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
        task.avDepth = text(*tasks, "avDepth");
        task.avReference = text(*tasks, "avReference");
        // The project's key enciphers the texts, so a row of another project could never be read.
        if (task.projectID != contents.project.projectID) {
            contents.leftOut << QStringLiteral("%1 (of project \"%2\")").arg(task.avReference, task.projectID);
            continue;
        }
        if (!showableDepth(task.avDepth)) {
            contents.leftOut << QStringLiteral("%1 (depth \"%2\")").arg(task.avReference, task.avDepth);
            continue;
        }
        task.avName = text(*tasks, "avName");
        task.avDate = text(*tasks, "avDate");
        task.avDate1 = text(*tasks, "avDate1");
        for (size_t i = 0; i < kArdvelTexts.size(); ++i) {
            task.texts[i] = text(*tasks, kArdvelTexts[i].column);
            task.styles[i] = tasks->Field(QLatin1String(kArdvelTexts[i].styleColumn)).Value();
        }
        // The editors would not show such a text; stored, it would only weigh on every save,
        // export and replica of the project.
        if (const QStringList fields = fieldsTooLong(task); !fields.isEmpty()) {
            const QString who = task.avName.size() > AVMethods::kTextLimit
                                    ? task.avReference
                                    : QStringLiteral("%1 \"%2\"").arg(task.avReference, task.avName);
            contents.tooLong << QStringLiteral("%1 (%2)").arg(who, fields.join(QStringLiteral("; ")));
            continue;
        }
        contents.tasks.append(task);
    }
    file.Close();
    return contents;
}

ExportFileReader::FileKind ExportFileReader::Identify(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return FileKind::NotArdvels;
    fw::Database file(path);
    return file.Connect() ? identify(file) : FileKind::NotArdvels;
}

QString ExportFileReader::RefusalMessage(const QString& path) {
    const QString name = QDir::toNativeSeparators(path);
    const QString nothing = QStringLiteral(" Nothing was imported.");
    switch (Identify(path)) {
    case FileKind::WorkingDatabase:
        return QStringLiteral("The file %1 is an Ardvels working database, not an export file: its texts are "
                              "enciphered already.")
                   .arg(name) +
               nothing;
    case FileKind::Replica:
        return QStringLiteral("The file %1 is an Ardvels replica, not an export file: a replica is merged, not "
                              "imported.")
                   .arg(name) +
               nothing;
    case FileKind::Archive:
        return QStringLiteral("The file %1 is an Ardvels archive, not an export file.").arg(name) + nothing;
    case FileKind::Export: {
        fw::Database file(path);
        const QStringList missing = file.Connect() ? missingTaskColumns(file) : QStringList();
        if (!missing.isEmpty())
            return QStringLiteral("The export file %1 cannot be imported: its task table lacks the column%2 %3.")
                       .arg(name, missing.size() == 1 ? QString() : QStringLiteral("s"),
                            missing.join(QStringLiteral(", "))) +
                   nothing;
        break;
    }
    case FileKind::NotArdvels:
        break;
    }
    // The message names the file a person chose, and what would do.
    return DialogStrings::NotAVFileStr() +
           QStringLiteral(" The file %1 holds no work steps exported from Ardvels; File > Export Program in a "
                          "project's window makes such a file.")
               .arg(name) +
           nothing;
}
