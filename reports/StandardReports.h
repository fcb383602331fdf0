#pragma once
#include "app/store/StyledText.h"

#include <QString>
#include <QStringList>

namespace fw {
class Database;
}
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

// A plain text with the style data of its style column, as the hidden transfer field turns it into
// runs. Only the XML form carries styles this program can read, so the text comes as one run of
// the field's default style.
StyledText TransferStyledText(const QString& text, const QString& styleData);

} // namespace StandardReports
