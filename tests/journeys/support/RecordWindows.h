#pragma once
#include "tests/journeys/support/Journey.h"

#include <QPoint>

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

// Saves the form, and closes the listing it was opened from when that is still open; waits for the
// project window.
void SaveAndLeaveListing(Session& s, const XWindow& main, const XWindow& form, QPoint save, const XWindow& listing,
                         QPoint close);
// In the notes listing of the selected task: Insert New Note, the text typed, Save.
void AddNote(Session& s, const XWindow& main, const XWindow& notes, const QString& text);
// The toolbar's Findings for the selected task, Insert Finding, its title, reference, typed date and
// detail, Save.
void AddFinding(Session& s, const XWindow& main, const QString& title, const QString& reference, const QString& date,
                const QString& detail);

// Picks the combo box's row (from 0) with the keyboard after opening it at its arrow.
void ChooseInCombo(Session& s, const XWindow& w, int x, int y, int row);
// In the reports window: chooses the report (its row in the chooser, from 0) and generates it.
void GenerateReport(Session& s, const XWindow& reports, int row);
// In the reports window: Print, and in the print dialog the report printed into a PDF file.
void PrintReportToPdf(Session& s, const XWindow& reports, const QString& file);

} // namespace journey
