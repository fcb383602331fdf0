#include "reports/StandardReports.h"

#include "app/store/AVMethods.h"
#include "app/store/ProtectedText.h"
#include "framework/Heartbeat.h"
#include "framework/Text.h"
#include "framework/database/Database.h"
#include "reports/PlainReports.h"
#include "reports/ReportPreview.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace StandardReports {
namespace {

const QChar kCR(13);

struct Section {
    const char* label;
    const char* textColumn;
    const char* styleColumn;
};

struct StyledReportDesc {
    const char* name;
    const char* title;
    std::array<Section, 4> sections;
};

const StyledReportDesc kTaskDetails{"Task Details",
                                    "Task Detail Listing For ",
                                    {{{"Work Step Details: ", "workStep", "workStepStyle"},
                                      {"Policy: ", "workStep1", "workStep1Style"},
                                      {"Best Practice: ", "workStep2", "workStep2Style"},
                                      {"Guidance: ", "workStep3", "workStep3Style"}}}};

const StyledReportDesc kResults{"Results",
                                "Results Detail Listing For ",
                                {{{"Response Details: ", "results", "resultsStyle"},
                                  {"Conclusion: ", "results1", "results1Style"},
                                  {"References: ", "results2", "results2Style"},
                                  {"Other: ", "results3", "results3Style"}}}};

// The label style; a task's heading stands in it in bold.
void labelStyle(ReportPreview& preview, bool bold = false) {
    const int n = preview.Length();
    preview.ApplyStyle(n - 1, 2, [bold](StyleRun& r) { r.Bold = bold; });
    preview.ApplyStyle(n - 1, 2, [](StyleRun& r) { r.Font = QStringLiteral("Arial"); });
    preview.ApplyStyle(n - 1, 2, [](StyleRun& r) { r.Italic = false; });
    preview.ApplyStyle(n - 1, 2, [](StyleRun& r) { r.Size = 13; });
    preview.ApplyStyle(n - 1, 2, [](StyleRun& r) { r.TextColor = RunColor{}; });
    preview.ApplyStyle(n - 1, 2, [](StyleRun& r) { r.Underline = false; });
}

// Laid out whole, a text over the editors' limit held the program for minutes; the report names it
// in a note instead, as the editors do.
QString withheldNote(const Section& section, const QString& task, qsizetype size) {
    const QString field = QLatin1String(section.label).chopped(2);
    return QStringLiteral("Not shown: the %1 of task \"%2\" holds %3 characters, more than the %4 the editors show. "
                          "It is kept as stored.")
        .arg(field, task, AVMethods::CharacterCount(size), AVMethods::CharacterCount(AVMethods::kTextLimit));
}

void appendSection(const Section& section, const QString& task, const QString& stored, const QString& style, bool last,
                   ReportPreview& preview) {
    labelStyle(preview);
    preview.AppendText(kCR + QLatin1String(section.label) + kCR);
    const QString text = stored.isEmpty() ? QString() : ProtectedText::Read(stored);
    if (AVMethods::OverTextLimit(text)) {
        preview.AppendText(withheldNote(section, task, AVMethods::VisibleLength(text)));
    } else if (!text.isEmpty()) {
        const std::optional<StyledText> styled =
            AVMethods::IsStyledTextXML(text) ? AVMethods::LoadStyledText(text) : TransferStyledText(text, style);
        if (styled)
            for (const StyleRun& run : styled->Runs())
                preview.AppendRun(run);
    }
    // The fourth section ends without a blank when it is empty.
    if (!last || !text.isEmpty())
        preview.AppendText(QStringLiteral(" "));
}

struct TaskRow {
    qint64 id;
    QString reference;
};

// The project's tasks in the task tree's order: by reference as text, so that children follow their
// parent, and tasks of one reference in the rows' order.
std::optional<std::vector<TaskRow>> tasksInTreeOrder(fw::Database& db, const QString& projectID) {
    std::vector<TaskRow> tasks;
    if (!db.SQLSelectEach(QStringLiteral("SELECT av_ID, avReference FROM Ardvel WHERE projectID = ?"), {projectID},
                          [&](fw::RecordSet& task) {
                              tasks.push_back({task.IdxField(1).IntegerValue(), task.IdxField(2).StringValue()});
                              return true;
                          }))
        return std::nullopt;
    std::stable_sort(tasks.begin(), tasks.end(),
                     [](const TaskRow& a, const TaskRow& b) { return fw::TextLess(a.reference, b.reference); });
    return tasks;
}

// A reader must be able to tell whose texts a block holds: each task is headed by its caption in the
// tree, its reference and name, and the tasks come in the tree's order. Only the references are read
// ahead; each task's texts stream into the preview in its turn, so a project's texts are never held
// twice. False when the tasks cannot be read; the caller then keeps the preview it had.
bool buildStyledReport(const StyledReportDesc& desc, fw::Database& db, const QString& projectID, ReportPreview& shown) {
    ReportPreview preview = shown;
    preview.SetText(QLatin1String(desc.title) + projectID + kCR + kCR);
    preview.ApplyStyle(0, 65, [](StyleRun& r) { r.Size = 18; });
    preview.ApplyStyle(0, 65, [](StyleRun& r) { r.Underline = true; });
    preview.ApplyStyle(0, 65, [](StyleRun& r) { r.Bold = true; });
    const std::optional<std::vector<TaskRow>> tasks = tasksInTreeOrder(db, projectID);
    if (!tasks)
        return false;
    fw::HeartbeatExpect(int(tasks->size()));
    QStringList columns{QStringLiteral("avReference"), QStringLiteral("avName")};
    for (const Section& section : desc.sections)
        columns << QLatin1String(section.textColumn) << QLatin1String(section.styleColumn);
    const QString select =
        QStringLiteral("SELECT %1 FROM Ardvel WHERE av_ID = ?").arg(columns.join(QStringLiteral(", ")));
    for (const TaskRow& row : *tasks) {
        fw::Heartbeat();
        const bool read = db.SQLSelectEach(select, {row.id}, [&](fw::RecordSet& task) {
            const QString caption =
                task.IdxField(1).StringValue() + QLatin1Char(' ') + ProtectedText::Read(task.IdxField(2).StringValue());
            labelStyle(preview, true);
            preview.AppendText(caption + kCR);
            for (int s = 0; s < 4; ++s)
                appendSection(desc.sections[std::size_t(s)], caption, task.IdxField(2 * s + 3).StringValue(),
                              task.IdxField(2 * s + 4).StringValue(), s == 3, preview);
            preview.AppendText(QString(kCR) + kCR);
            return true;
        });
        if (!read)
            return false;
    }
    shown = std::move(preview);
    return true;
}

} // namespace

QStringList ReportNames() {
    return {QStringLiteral("Findings"), QStringLiteral("Notes"), QStringLiteral("Task Details"),
            QStringLiteral("Results"), QStringLiteral("Work Status")};
}

QStringList FormatNames() {
    return {QStringLiteral("Rich Text"), QStringLiteral("Plain Text")};
}

StyledText TransferStyledText(const QString& text, const QString& styleData) {
    Q_UNUSED(styleData);
    StyledText out;
    if (!text.isEmpty()) {
        StyleRun run;
        run.Text = text;
        out.AppendStyleRun(run);
    }
    return out;
}

bool Generate(fw::Database& db, const QString& projectID, const QString& reportName, ReportPreview& preview) {
    const auto is = [&](const char* name) {
        return !reportName.isEmpty() && fw::TextEquals(reportName, QLatin1String(name));
    };
    if (is(kTaskDetails.name))
        return buildStyledReport(kTaskDetails, db, projectID, preview);
    if (is(kResults.name))
        return buildStyledReport(kResults, db, projectID, preview);
    // A failed select leaves the preview as it was, like an interrupted report.
    std::optional<QString> text;
    if (is("Notes"))
        text = PlainReports::NotesText(db, projectID);
    else if (is("Findings"))
        text = PlainReports::FindingsText(db, projectID);
    else if (is("Work Status"))
        text = PlainReports::WorkStatusText(db, projectID);
    if (!text)
        return false;
    PlainReports::Show(*text, preview);
    return true;
}

} // namespace StandardReports
