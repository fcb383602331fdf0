/*
 * Opens a database file, tells from its table and column names what kind it is, and hands out the
 * task rows of its first project one by one. The constructor does the deciding and leaves the
 * result in m_kind, m_missing and m_project. m_project is set only when the checks have passed,
 * and the reading methods take it as the sign that they may go on. EachTask sends a row to the
 * visitor or notes it in one of two lists; Read is EachTask with a visitor that collects. Refusal
 * words the same state as a message.
 */
#include "projects/ExportFileReader.h"

#include "app/store/AVMethods.h"
#include "app/store/Ardvel.h"
#include "app/store/DatabaseSchema.h"
#include "framework/Heartbeat.h"
#include "framework/database/Database.h"
#include "ui/texts/DialogStrings.h"
#include "ui/texts/Strings.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString text(fw::RecordSet& rs, const char* column) {
    return rs.Field(QLatin1String(column)).StringValue();
}

// Lower case and sorted, so that lists compare equal whatever their order and case: {"Projects",
// "Ardvel"} becomes {"ardvel", "projects"}.
QStringList folded(QStringList names) {
    for (QString& name : names)
        name = name.toLower();
    names.sort();
    return names;
}

// Views count as tables, so one more view is enough to keep a file from matching the export's
// shape. A failed query gives an empty list, which matches no export either. The underscore is
// escaped because LIKE would take it for any character.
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
    // Both lists must match in full: a column or table too many rules out an export just as a
    // missing one does.
    if (names == exportTables && projects == exportProjects)
        return Kind::Export;
    if (!DatabaseSchema::HasWorkingTables(file))
        return Kind::NotArdvels;
    // The lists are folded, so the names looked for must be in lower case. This test comes before
    // the replica's: a file with the marks of both is a working database.
    if (names.contains(QStringLiteral("dbpreferences")) || names.contains(QStringLiteral("merge")) ||
        projects.contains(QStringLiteral("replicacount")))
        return Kind::WorkingDatabase;
    if (projects.contains(QStringLiteral("replicanumber")))
        return Kind::Replica;
    // What has the working tables but none of the marks above.
    return Kind::Archive;
}

// The columns without which an imported task would not show in the tree.
QStringList missingTaskColumns(fw::Database& file) {
    static const char* const needed[] = {"avDepth",   "avName",    "avReference", "workStep",
                                         "workStep1", "workStep2", "workStep3"};
    // Compared in lower case, but reported in the spelling of the list above, which Refusal shows
    // to the person.
    const QStringList present = folded(file.ColumnNames(QStringLiteral("Ardvel")));
    QStringList missing;
    for (const char* column : needed)
        if (!present.contains(QString::fromLatin1(column).toLower()))
            missing << QString::fromLatin1(column);
    return missing;
}

// The tree shows depths 1 to 6; a row with another depth would be imported and never seen.
bool showableDepth(const QString& depth) {
    // Zero is also what toInt gives for text that is no number, so the flag decides first: " 3 "
    // passes, while "", "2.5", "0" and "7" do not.
    bool number = false;
    const int value = depth.trimmed().toInt(&number);
    return number && value >= 1 && value <= 6;
}

// The fields of a task over the limit, by the tab captions a new project starts with (the file
// carries none), each with its length; empty when every field is within it.
QStringList fieldsTooLong(const ExportTask& task) {
    // In the order of kArdvelTexts, as captions[i] names the field held in task.texts[i].
    const std::array<QString, 8> captions{Strings::WorkStepStr(),   Strings::PolicyStr(),   Strings::BestPracticeStr(),
                                          Strings::GuidanceStr(),   Strings::ResponseStr(), Strings::ConclusionStr(),
                                          Strings::ReferencesStr(), Strings::OtherStr()};
    QStringList fields;
    // A length equal to the limit still passes. The 0 handed in below for a text within the limit
    // adds no entry.
    const auto check = [&fields](const QString& field, qsizetype length) {
        if (length > AVMethods::kTextLimit)
            fields << QStringLiteral("%1: %2 characters").arg(field, AVMethods::CharacterCount(length));
    };
    check(QStringLiteral("name"), task.avName.size());
    // A text counts as the editors count it: the characters shown, not its markup.
    for (size_t i = 0; i < captions.size(); ++i)
        check(captions[i], AVMethods::OverTextLimit(task.texts[i]) ? AVMethods::VisibleLength(task.texts[i]) : 0);
    return fields;
}

} // namespace

// Each early return leaves m_project empty, so IsReadable is false, while m_kind and m_missing
// keep how far the look came, for Refusal to explain. A path that is no file, or does not open,
// stays NotArdvels.
ExportFileReader::ExportFileReader(const QString& path) : m_path(path) {
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    m_file = std::make_unique<fw::Database>(path);
    if (!m_file->Connect())
        return;
    m_kind = identify(*m_file);
    if (m_kind != FileKind::Export)
        return;
    // m_kind stays Export when columns are missing; Refusal relies on that to name them.
    m_missing = missingTaskColumns(*m_file);
    if (!m_missing.isEmpty())
        return;
    ExportProject project;
    bool found = false;
    // Answering false ends the walk after the first row. The flag found tells an empty Projects
    // table from one whose first row has empty fields.
    const bool read = m_file->SQLSelectEach(QStringLiteral("Select * FROM Projects"), {}, [&](fw::RecordSet& rs) {
        project = {text(rs, "projectID"), text(rs, "projectName"), text(rs, "projectColor")};
        found = true;
        return false;
    });
    if (read && found)
        m_project = project;
}

// Defined here because the header only declares fw::Database, and the unique_ptr needs the whole
// type to delete it.
ExportFileReader::~ExportFileReader() = default;

int ExportFileReader::TaskRowCount() {
    if (!m_project)
        return -1;
    // Rows that EachTask will leave out are counted too, which fits a heartbeat that beats for
    // every row read.
    auto count = m_file->SQLSelect(QStringLiteral("SELECT COUNT(*) FROM Ardvel"));
    if (!count)
        return -1;
    count->MoveFirst();
    return count->Eof() ? 0 : int(count->IdxField(1).IntegerValue());
}

// Both lists must be given, as they are written to without a test; entries are added to what they
// already hold.
bool ExportFileReader::EachTask(const TaskVisitor& visit, QStringList* leftOut, QStringList* tooLong) {
    if (!m_project)
        return false;
    const QString projectID = m_project->projectID;
    // Remembers that the visitor stopped the walk. The result is false for that as for a failed
    // read, so a caller that must tell them apart keeps a flag of its own, as the import does with
    // its inserted.
    bool visited = true;
    const bool read = m_file->SQLSelectEach(QStringLiteral("Select * FROM Ardvel"), {}, [&](fw::RecordSet& rs) {
        fw::Heartbeat();
        ExportTask task;
        task.projectID = text(rs, "projectID");
        task.avDepth = text(rs, "avDepth");
        task.avReference = text(rs, "avReference");
        // The project's key enciphers the texts, so a row of another project could never be read.
        if (task.projectID != projectID) {
            *leftOut << QStringLiteral("%1 (of project \"%2\")").arg(task.avReference, task.projectID);
            // A row left out is no failure: true moves on to the next one.
            return true;
        }
        if (!showableDepth(task.avDepth)) {
            *leftOut << QStringLiteral("%1 (depth \"%2\")").arg(task.avReference, task.avDepth);
            return true;
        }
        // Name and texts are fetched only for a row that has passed the tests of project and
        // depth.
        task.avName = text(rs, "avName");
        task.avDate = text(rs, "avDate");
        task.avDate1 = text(rs, "avDate1");
        for (size_t i = 0; i < kArdvelTexts.size(); ++i) {
            task.texts[i] = text(rs, kArdvelTexts[i].column);
            // Taken with Value, not as a string, so that NULL, text and blob stay distinct for the
            // code that stores the style.
            task.styles[i] = rs.Field(QLatin1String(kArdvelTexts[i].styleColumn)).Value();
        }
        // The editors would not show such a text; stored, it would only weigh on every save,
        // export and replica of the project.
        if (const QStringList fields = fieldsTooLong(task); !fields.isEmpty()) {
            // A name that is itself too long is not repeated in the list: the entry reads 1.2
            // (name: ...), while a long text under a short name reads 1.2 "Plan" (...).
            const QString who = task.avName.size() > AVMethods::kTextLimit
                                    ? task.avReference
                                    : QStringLiteral("%1 \"%2\"").arg(task.avReference, task.avName);
            *tooLong << QStringLiteral("%1 (%2)").arg(who, fields.join(QStringLiteral("; ")));
            return true;
        }
        visited = visit(task);
        return visited;
    });
    return read && visited;
}

// Holds all tasks in memory at once. A read that breaks off gives nothing, not the tasks gathered
// so far; a file whose rows were all left out still gives contents, with an empty task list.
std::optional<ExportFileContents> ExportFileReader::Read(const QString& path) {
    ExportFileReader reader(path);
    if (!reader.IsReadable())
        return std::nullopt;
    ExportFileContents contents;
    contents.project = reader.Project();
    if (!reader.EachTask(
            [&contents](const ExportTask& task) {
                contents.tasks.append(task);
                return true;
            },
            &contents.leftOut, &contents.tooLong))
        return std::nullopt;
    return contents;
}

// Looks at the shape alone: Export here does not promise that the reader accepts the file, since
// the task columns and the first project row are not tested.
ExportFileReader::FileKind ExportFileReader::Identify(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return FileKind::NotArdvels;
    fw::Database file(path);
    return file.Connect() ? identify(file) : FileKind::NotArdvels;
}

QString ExportFileReader::RefusalMessage(const QString& path) {
    return ExportFileReader(path).Refusal();
}

QString ExportFileReader::Refusal() const {
    const QString name = QDir::toNativeSeparators(m_path);
    const QString nothing = QStringLiteral(" Nothing was imported.");
    switch (m_kind) {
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
    case FileKind::Export:
        // One missing column gives "the column avName", two give "the columns avDepth, avName".
        // The three values go in with a single arg call, so a path that contains "%2" is not taken
        // for a place to fill.
        if (!m_missing.isEmpty())
            return QStringLiteral("The export file %1 cannot be imported: its task table lacks the column%2 %3.")
                       .arg(name, m_missing.size() == 1 ? QString() : QStringLiteral("s"),
                            m_missing.join(QStringLiteral(", "))) +
                   nothing;
        // An export with all its columns gets the general message below: its Projects table gave
        // no row, or its task rows could not be read to the end.
        break;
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
