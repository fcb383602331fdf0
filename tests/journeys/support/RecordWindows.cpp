#include "tests/journeys/support/RecordWindows.h"

#include "tests/journeys/support/AppWindows.h"

#include <QFileInfo>

namespace journey {

void SaveAndLeaveListing(Session& s, const XWindow& main, const XWindow& form, QPoint save, const XWindow& listing,
                         QPoint close) {
    s.Click(form, save.x(), save.y());
    s.WaitGone(form);
    if (s.Viewable(listing)) {
        s.Activate(listing);
        s.Click(listing, close.x(), close.y());
        s.WaitGone(listing);
    }
    s.WaitWindow(main.title);
}

void AddNote(Session& s, const XWindow& main, const XWindow& notes, const QString& text) {
    s.Click(notes, 49, 166); // Insert New Note
    const XWindow note = s.WaitWindow(QStringLiteral("Note Input"), 300);
    s.Click(note, 240, 130);
    s.Type(text);
    SaveAndLeaveListing(s, main, note, {432, 277}, notes, {363, 167});
}

void AddFinding(Session& s, const XWindow& main, const QString& title, const QString& reference, const QString& date,
                const QString& detail) {
    ClickToolbar(s, main, MainToolbar::Findings);
    const XWindow findings = s.WaitWindow(QStringLiteral("Finding Listing"), 253);
    s.Click(findings, 48, 235); // Insert Finding
    const XWindow finding = s.WaitWindow(QStringLiteral("Finding Input"), 557);
    s.TypeInto(finding, 200, 74, title);
    s.TypeInto(finding, 520, 74, reference);
    TypeDate(s, finding, 130, 113, date);
    s.Click(finding, 300, 220);
    s.Type(detail);
    SaveAndLeaveListing(s, main, finding, {546, 531}, findings, {562, 235});
}

namespace {
constexpr int kAttachmentsHeight = 245;
} // namespace

void AttachFile(Session& s, const XWindow& main, const QString& file) {
    s.Step(QStringLiteral("open the attachments of the selected task from the toolbar"));
    ClickToolbar(s, main, MainToolbar::Attachments);
    const XWindow attachments = s.WaitWindow(RecordTitles::Attachments, kAttachmentsHeight);
    s.Step(QStringLiteral("insert the attachment %1 through the file dialog").arg(file));
    s.Click(attachments, 49, 227); // Insert Attachment
    s.AcceptPath(s.WaitWindow(RecordTitles::AttachFile), file);
    s.WaitWindow(attachments.title);
    s.Click(attachments, 446, 227); // Close
    s.WaitGone(attachments);
    s.WaitWindow(main.title);
}

void ChooseInCombo(Session& s, const XWindow& w, int x, int y, int row) {
    s.OpenPopupMenu(w, x, y, 1);
    QString keys = QStringLiteral("Home ");
    for (int i = 0; i < row; ++i)
        keys += QStringLiteral("Down ");
    s.Key(keys + QStringLiteral("Return"));
}

void GenerateReport(Session& s, const XWindow& reports, int row) {
    ChooseInCombo(s, reports, 185, 37, row); // the arrow: the field itself is editable
    s.Click(reports, 500, 30);               // Generate
}

void PrintReportToPdf(Session& s, const XWindow& reports, const QString& file) {
    s.Click(reports, 439, 656); // Print
    const XWindow dialog = s.WaitWindow(RecordTitles::Print);
    // "Print to File (PDF)" is the last of the printers offered (the only one where none is set up);
    // Alt+N is the printer's name, Alt+F the output file field.
    s.Key(QStringLiteral("alt+n End alt+f"));
    s.AcceptPath(dialog, file); // Return: Print, the default button
    // The print ends by saying on how many pages it went; the file is in place before that.
    DismissMessage(s);
    s.WaitUntil([&] { return QFileInfo(file).size() > 0; }, QStringLiteral("the PDF file was not written"));
    s.WaitWindow(reports.title);
}

} // namespace journey
