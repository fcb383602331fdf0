#include "reports/StandardReports.h"

#include "app/store/AVMethods.h"
#include "app/store/ProtectedText.h"
#include "app/store/StyledTextDocument.h"
#include "framework/Heartbeat.h"
#include "framework/Text.h"
#include "framework/database/Database.h"
#include "reports/PlainReports.h"
#include "reports/PreviewDocument.h"
#include "reports/ReportPreview.h"
#include "reports/WorkStatusReader.h"

#include <QTextCursor>
#include <QTextDocument>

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
    const std::optional<std::vector<PlainReports::TaskRow>> tasks = PlainReports::TasksInTreeOrder(db, projectID);
    if (!tasks)
        return false;
    fw::HeartbeatExpect(int(tasks->size()));
    QStringList columns{QStringLiteral("avReference"), QStringLiteral("avName")};
    for (const Section& section : desc.sections)
        columns << QLatin1String(section.textColumn) << QLatin1String(section.styleColumn);
    const QString select =
        QStringLiteral("SELECT %1 FROM Ardvel WHERE av_ID = ?").arg(columns.join(QStringLiteral(", ")));
    for (const PlainReports::TaskRow& row : *tasks) {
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

constexpr int kReadAlongsideFrom = 5'000;
int g_readAlongsideFrom = 0;

bool readsAlongside(const fw::Database& db, int tasks) {
    return !db.InTransaction() && tasks >= (g_readAlongsideFrom > 0 ? g_readAlongsideFrom : kReadAlongsideFrom);
}

StyledText oneRun(StyleRun style, const QString& text) {
    StyledText out;
    style.Text = text;
    out.AppendStyleRun(style);
    return out;
}

// The Work Status report while it is read: the layout of what came in runs beside the reading of the
// rest, where one after the other took about four times as long as the reading alone. The pieces end
// in whole lines, so each one's estimate adds up to about the whole report's.
Shown showWorkStatusWhileRead(fw::Database& db, const QString& projectID, int tasks, QTextDocument& document,
                              qreal width) {
    // The style the plain-report assembly would give the whole text.
    ReportPreview model(PreviewDocument::Leading(document));
    PlainReports::Show(QStringLiteral(" "), model);
    const StyleRun style = model.Content().Runs().first();
    const QTextCharFormat format = StyledTextDocument::FormatOf(style);
    const StyledText before = document.isEmpty() ? StyledText() : PreviewDocument::FromDocument(document);
    const qreal limit = PreviewDocument::LayoutHeightLimit();
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.clear();
    QTextCursor end(&document);
    QString text;
    qreal estimated = 0;
    bool inDocument = true;
    bool succeeded = false;
    fw::HeartbeatExpect(tasks);
    {
        WorkStatusReader reader(db, projectID);
        QString piece;
        int read = 0;
        while (reader.Take(50, &piece, &read)) {
            for (int i = 0; i < read; ++i)
                fw::Heartbeat();
            if (piece.isEmpty())
                continue;
            text += piece;
            if (!inDocument)
                continue;
            estimated += PreviewDocument::EstimatedHeight(oneRun(style, piece), width, document.defaultFont());
            if (estimated > limit) {
                inDocument = false;
                document.clear();
                continue;
            }
            end.insertText(piece, format);
        }
        succeeded = reader.Succeeded();
    }
    Shown out;
    if (!succeeded) {
        // The caller reads the report in turn on its own connection, from the document as it was.
        if (before.Runs().isEmpty())
            document.clear();
        else
            PreviewDocument::ToDocument(before, document);
        document.setUndoRedoEnabled(undo);
        return out;
    }
    out.unshown = oneRun(style, text);
    out.height = PreviewDocument::EstimatedHeight(out.unshown, width, document.defaultFont());
    if (out.height > limit) {
        document.clear();
        out.status = Shown::Status::TooTall;
    } else {
        // Refused on the way by the estimate of the pieces, which the whole one does not confirm.
        if (!inDocument)
            PreviewDocument::ToDocument(out.unshown, document);
        out.unshown = StyledText();
        out.status = Shown::Status::Shown;
    }
    document.setUndoRedoEnabled(undo);
    return out;
}

} // namespace

Shown ShowInPreview(fw::Database& db, const QString& projectID, const QString& reportName, QTextDocument& document,
                    qreal width) {
    if (fw::TextEquals(reportName, QStringLiteral("Work Status"))) {
        const std::optional<int> tasks = PlainReports::WorkStatusTaskCount(db, projectID);
        if (!tasks)
            return {};
        if (readsAlongside(db, *tasks)) {
            Shown shown = showWorkStatusWhileRead(db, projectID, *tasks, document, width);
            if (shown.status != Shown::Status::NotGenerated)
                return shown;
        }
    }
    Shown out;
    ReportPreview model(PreviewDocument::Leading(document));
    if (!Generate(db, projectID, reportName, model))
        return out;
    out.unshown = model.Content();
    out.height = PreviewDocument::EstimatedHeight(out.unshown, width, document.defaultFont());
    if (out.height > PreviewDocument::LayoutHeightLimit()) {
        // Past the layout's range Qt never finishes laying the text out; the files need no layout.
        document.clear();
        out.status = Shown::Status::TooTall;
        return out;
    }
    PreviewDocument::ToDocument(out.unshown, document);
    out.unshown = StyledText();
    out.status = Shown::Status::Shown;
    return out;
}

void SetReadAlongsideFrom(int tasks) {
    g_readAlongsideFrom = tasks;
}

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
