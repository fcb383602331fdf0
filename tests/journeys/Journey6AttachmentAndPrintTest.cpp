// A file attached to a task through the attachments window and its file dialog, and the standard
// reports opened from File > Print and each printed into a PDF file through the print dialog, at the
// preview's sizes and readable by its owner only.
#include "tests/journeys/support/AppWindows.h"
#include "tests/journeys/support/Journey.h"
#include "tests/journeys/support/RecordWindows.h"
#include "tests/journeys/support/StoredData.h"
#include "tests/support/PrintedText.h"

#include <QFile>
#include <gtest/gtest.h>
#include <set>

using namespace journey;

namespace {
// The reports in the order of the chooser.
const QStringList kReports{QStringLiteral("Findings"), QStringLiteral("Notes"), QStringLiteral("Task Details"),
                           QStringLiteral("Results"), QStringLiteral("Work Status")};
// The project has no findings and no notes: the reports before this one print an empty page.
constexpr int kFirstFilledReport = 2;
constexpr int kTaskDetails = 2;
// A new task's texts, in the editors' default 12 pixels: 9 points on paper.
const QString kNewTaskText = QStringLiteral("Type here.");

QString pdfOf(Session& s, int report) {
    return s.TempDir() + QStringLiteral("/report%1.pdf").arg(report);
}
} // namespace

TEST(Journeys, AttachmentAndReportsPrintedToPdf) {
    Session s(QStringLiteral("journey6_attach_print"));
    XWindow chooser = RunWizard(s, QStringLiteral("AUD6"), QStringLiteral("Audit Six"), {QStringLiteral("Payroll")});
    XWindow main = OpenProject(s, chooser, 1, QStringLiteral("AUD6"));

    const QString attached = s.TempDir() + QStringLiteral("/bank-letter.txt");
    {
        QFile f(attached);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Confirmation of balances\n");
    }
    s.Step(QStringLiteral("select the first task"));
    ClickTreeRow(s, main, 1);
    AttachFile(s, main, attached);

    s.Step(QStringLiteral("open the standard reports from File > Print"));
    s.WaitWindow(main.title);
    OpenMenuItem(s, main, MainMenu::File, 2);
    const XWindow reports = s.WaitWindow(RecordTitles::Reports, 672);
    for (int r = 0; r < kReports.size(); ++r) {
        s.Step(QStringLiteral("generate the report \"%1\" and print it to %2").arg(kReports[r], pdfOf(s, r)));
        GenerateReport(s, reports, r);
        PrintReportToPdf(s, reports, pdfOf(s, r));
    }
    s.Click(reports, 537, 656); // Close
    s.WaitGone(reports);
    QuitFromChooser(s, main, chooser);

    s.Step(QStringLiteral("check the stored attachment and the PDF files"));
    for (int r = 0; r < kReports.size(); ++r) {
        QFile pdf(pdfOf(s, r));
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << pdf.fileName().toStdString();
        const QByteArray bytes = pdf.readAll();
        EXPECT_TRUE(bytes.startsWith("%PDF")) << kReports[r].toStdString();
        // The project's tasks fill the reports from Task Details on: text was drawn, so a font is in.
        if (r >= kFirstFilledReport) {
            EXPECT_TRUE(bytes.contains("/FontDescriptor")) << kReports[r].toStdString() << " printed blank";
        }
    }
    s.Step(QStringLiteral("check the sizes and the mode of the printed Task Details"));
    const std::optional<QList<PrintedText::Piece>> printed = PrintedText::Read(pdfOf(s, kTaskDetails));
    ASSERT_TRUE(printed) << "the Task Details PDF could not be read back";
    EXPECT_GE(PrintedText::Smallest(*printed), 9);
    std::set<int> defaultText;
    for (const PrintedText::Piece& p : *printed)
        if (p.text.trimmed() == kNewTaskText)
            defaultText.insert(p.points);
    EXPECT_EQ(defaultText, std::set<int>{9});
    EXPECT_EQ(QFile::permissions(pdfOf(s, kTaskDetails)) & 0x7077, QFile::ReadOwner | QFile::WriteOwner);
    StoredData db(s.DatabaseFile());
    ASSERT_TRUE(db.IsOpen()) << db.Error().toStdString();
    QString taskID;
    for (const ArdvelPtr& av : db.WorkPapers(QStringLiteral("AUD6")))
        if (av->avReference == QLatin1String("1"))
            taskID = av->avTaskID;
    ASSERT_FALSE(taskID.isEmpty()) << "no task 1 stored";
    const auto rows = db.Rows(QStringLiteral("SELECT Name, avTaskID, projectID, Attachment FROM Attachments"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].value(QStringLiteral("Name")).toString(), QStringLiteral("bank-letter.txt"));
    EXPECT_EQ(rows[0].value(QStringLiteral("avTaskID")).toString(), taskID);
    EXPECT_EQ(rows[0].value(QStringLiteral("projectID")).toString(), QStringLiteral("AUD6"));
    EXPECT_EQ(rows[0].value(QStringLiteral("Attachment")).toByteArray(), QByteArray("Confirmation of balances\n"));
}
