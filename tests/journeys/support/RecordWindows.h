#pragma once
#include "tests/journeys/support/Journey.h"

// The attachments window and the reports window's printing, in their layout coordinates.
namespace journey {

namespace RecordTitles {
inline const QString Attachments = QStringLiteral("Attachments");
inline const QString AttachFile = QStringLiteral("Select A File To Attach");
inline const QString Reports = QStringLiteral("Reports");
inline const QString Print = QStringLiteral("Print");
} // namespace RecordTitles

// The toolbar's Attachments for the selected task, Insert Attachment with the file's full path typed
// into the file dialog, and Close once the file is listed.
void AttachFile(Session& s, const XWindow& main, const QString& file);

// Picks the combo box's row (from 0) with the keyboard after opening it at its arrow.
void ChooseInCombo(Session& s, const XWindow& w, int x, int y, int row);
// In the reports window: chooses the report (its row in the chooser, from 0) and generates it.
void GenerateReport(Session& s, const XWindow& reports, int row);
// In the reports window: Print, and in the print dialog the report printed into a PDF file.
void PrintReportToPdf(Session& s, const XWindow& reports, const QString& file);

} // namespace journey
