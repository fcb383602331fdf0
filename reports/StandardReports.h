#pragma once
#include "app/store/StyledText.h"

#include <QString>
#include <QStringList>

namespace fw {
class Database;
}
class QTextDocument;
class ReportPreview;

// The five standard reports of a project, built into the reports window's preview.
namespace StandardReports {

// The report choice in its order: "Findings", "Notes", "Task Details", "Results", "Work Status".
QStringList ReportNames();
// The export formats in their order: "Rich Text", "Plain Text".
QStringList FormatNames();

// Builds the named report of the project into the preview (names compare ignoring case). False
// when the preview was left as it was: no report of that name, Notes without notes, a failed
// Work Status select.
bool Generate(fw::Database& db, const QString& projectID, const QString& reportName, ReportPreview& preview);

// A report as the reports window's preview came to show it.
struct Shown {
    enum class Status {
        Shown,
        TooTall,      // past the layout's reach (see PreviewDocument): unshown holds it for Print and Export
        NotGenerated, // the document holds what it held (see Generate)
    };
    Status status = Status::NotGenerated;
    qreal height = 0; // about how tall it is at the width
    StyledText unshown;
};

// Builds the named report into the preview's document, laid out at the width in the document's
// default font, as the reports window shows it. A TooTall report leaves the document empty. The Work
// Status report of a large project is read on a connection of its own and goes into the document
// while the rest is read, when the working database has no writes waiting for Commit.
Shown ShowInPreview(fw::Database& db, const QString& projectID, const QString& reportName, QTextDocument& document,
                    qreal width);
// From how many tasks the Work Status report is read alongside its layout (0 sets it back); the
// thread and the second connection cost more than they save on a small project.
void SetReadAlongsideFrom(int tasks);

// A plain text with the style data of its style column, as the hidden transfer field turns it into
// runs. Only the XML form carries styles this program can read, so the text comes as one run of
// the field's default style.
StyledText TransferStyledText(const QString& text, const QString& styleData);

} // namespace StandardReports
