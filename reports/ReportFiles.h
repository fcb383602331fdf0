#pragma once
#include "app/store/StyledText.h"

#include <QString>

// Report files hold the deciphered texts of a project: a new one is made readable by the owner only,
// an existing one keeps its permissions and is replaced only once the new one is complete.
namespace ReportFiles {
// The file name an export proposes: the project ID with every character a file name cannot hold
// (/ \ : * ? " < > | and control characters) as "-", shortened to what the file system takes (see
// fw::ProposedFileName), then the extension ("rtf").
QString SuggestedName(const QString& projectID, const QString& extension);
// Empty on success, else why the file could not be written. Plain text is written with the platform's
// line ends.
QString WritePlainText(const QString& path, const QString& text);
// Runs without a size of their own are written at defaultPoints.
QString WriteRichText(const QString& path, const StyledText& text, double defaultPoints);
} // namespace ReportFiles
