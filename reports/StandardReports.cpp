#include "reports/StandardReports.h"

#include "app/store/AVMethods.h"
#include "app/store/ProtectedText.h"
#include "framework/Heartbeat.h"
#include "framework/Text.h"
#include "framework/database/Database.h"
#include "reports/PlainReports.h"
#include "reports/ReportPreview.h"

#include <array>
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

struct TaskTexts {
    std::array<QString, 4> text;
    std::array<QString, 4> style;
};

std::vector<TaskTexts> collect(const StyledReportDesc& desc, fw::RecordSet* tasks) {
    std::vector<TaskTexts> out;
    if (!tasks || tasks->RecordCount() <= 0)
        return out;
    tasks->MoveFirst();
    for (int i = 0; i < tasks->RecordCount(); ++i) {
        fw::Heartbeat();
        TaskTexts t;
        for (std::size_t s = 0; s < 4; ++s) {
            const QString stored = tasks->Field(QLatin1String(desc.sections[s].textColumn)).StringValue();
            t.text[s] = stored.isEmpty() ? QString() : ProtectedText::Read(stored);
            t.style[s] = tasks->Field(QLatin1String(desc.sections[s].styleColumn)).StringValue();
        }
        out.push_back(t);
        tasks->MoveNext();
    }
    return out;
}

void labelStyle(ReportPreview& preview) {
    const int n = preview.Length();
    preview.ApplyStyle(n - 1, 2, [](StyleRun& r) { r.Bold = false; });
    preview.ApplyStyle(n - 1, 2, [](StyleRun& r) { r.Font = QStringLiteral("Arial"); });
    preview.ApplyStyle(n - 1, 2, [](StyleRun& r) { r.Italic = false; });
    preview.ApplyStyle(n - 1, 2, [](StyleRun& r) { r.Size = 13; });
    preview.ApplyStyle(n - 1, 2, [](StyleRun& r) { r.TextColor = RunColor{}; });
    preview.ApplyStyle(n - 1, 2, [](StyleRun& r) { r.Underline = false; });
}

void buildStyledReport(const StyledReportDesc& desc, fw::RecordSet* tasks, const QString& projectID,
                       ReportPreview& preview) {
    const std::vector<TaskTexts> rows = collect(desc, tasks);
    preview.SetText(QLatin1String(desc.title) + projectID + kCR + kCR);
    preview.ApplyStyle(0, 65, [](StyleRun& r) { r.Size = 18; });
    preview.ApplyStyle(0, 65, [](StyleRun& r) { r.Underline = true; });
    preview.ApplyStyle(0, 65, [](StyleRun& r) { r.Bold = true; });
    for (const TaskTexts& task : rows) {
        fw::Heartbeat();
        for (std::size_t s = 0; s < 4; ++s) {
            labelStyle(preview);
            preview.AppendText(kCR + QLatin1String(desc.sections[s].label) + kCR);
            const QString& text = task.text[s];
            if (!text.isEmpty()) {
                const std::optional<StyledText> styled = AVMethods::IsStyledTextXML(text)
                                                             ? AVMethods::LoadStyledText(text)
                                                             : TransferStyledText(text, task.style[s]);
                if (styled)
                    for (const StyleRun& run : styled->Runs())
                        preview.AppendRun(run);
            }
            // The fourth section ends without a blank when it is empty.
            if (s < 3 || !text.isEmpty())
                preview.AppendText(QStringLiteral(" "));
        }
        preview.AppendText(QString(kCR) + kCR);
    }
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
    bool shown = false;
    auto tasks = db.SQLSelect(QStringLiteral("SELECT * FROM Ardvel WHERE projectID = ?"), {projectID});
    if (is(kTaskDetails.name)) {
        buildStyledReport(kTaskDetails, tasks.get(), projectID, preview);
        shown = true;
    }
    if (is(kResults.name)) {
        buildStyledReport(kResults, tasks.get(), projectID, preview);
        shown = true;
    }
    if (is("Notes")) {
        if (const auto text = PlainReports::NotesText(db, projectID)) {
            PlainReports::Show(*text, preview);
            shown = true;
        }
    }
    if (is("Findings")) {
        PlainReports::Show(PlainReports::FindingsText(db, projectID), preview);
        shown = true;
    }
    if (tasks)
        tasks->Close();
    if (is("Work Status")) {
        // A failed select leaves the preview as it was, like an interrupted report.
        if (const auto text = PlainReports::WorkStatusText(db, projectID)) {
            PlainReports::Show(*text, preview);
            shown = true;
        }
    }
    return shown;
}

} // namespace StandardReports
