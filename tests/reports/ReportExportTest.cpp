#include "tests/reports/ReportsFixture.h"

#include "framework/Heartbeat.h"
#include "framework/PaperFonts.h"
#include "reports/PreviewDocument.h"
#include "reports/ReportFiles.h"
#include "reports/ReportPreview.h"
#include "reports/ReportPrinting.h"
#include "reports/RtfWriter.h"
#include "reports/StandardReports.h"
#include "tests/support/PrintedText.h"
#include "ui/texts/TextConstant.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QPrinter>
#include <QRawFont>
#include <QSet>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Reads the RTF back: checks the groups balance and gives the text of the document body, with
// "\par" as a carriage return, the escapes undone, and "\u" escapes as their characters.
struct RtfReadBack {
    bool balanced = true;
    QString text;
    QStringList controls;
};

RtfReadBack readRtf(const QByteArray& rtf) {
    RtfReadBack out;
    int depth = 0;
    int skipDepth = -1; // inside the font and colour tables
    for (int i = 0; i < rtf.size(); ++i) {
        const char c = rtf.at(i);
        if (c == '{') {
            ++depth;
            continue;
        }
        if (c == '}') {
            if (depth == skipDepth)
                skipDepth = -1;
            if (--depth < 0)
                out.balanced = false;
            continue;
        }
        if (c == '\\') {
            const char n = rtf.at(i + 1);
            if (n == '\\' || n == '{' || n == '}') {
                if (skipDepth < 0)
                    out.text += QLatin1Char(n);
                ++i;
                continue;
            }
            int j = i + 1;
            while (j < rtf.size() && std::isalpha(uchar(rtf.at(j))))
                ++j;
            const QByteArray word = rtf.mid(i + 1, j - i - 1);
            int k = j;
            while (k < rtf.size() && (rtf.at(k) == '-' || std::isdigit(uchar(rtf.at(k)))))
                ++k;
            const int number = rtf.mid(j, k - j).toInt();
            out.controls << QString::fromLatin1(word);
            if (k < rtf.size() && rtf.at(k) == ' ')
                ++k;
            if (word == "fonttbl" || word == "colortbl")
                skipDepth = depth;
            if (skipDepth < 0) {
                if (word == "par")
                    out.text += QChar(13);
                else if (word == "tab")
                    out.text += QLatin1Char('\t');
                else if (word == "u") {
                    out.text += QChar(char16_t(qint16(number)));
                    ++k; // the "?" fallback
                }
            }
            i = k - 1;
            continue;
        }
        if (c == '\n' || skipDepth >= 0)
            continue;
        out.text += QLatin1Char(c);
    }
    out.balanced = out.balanced && depth == 0;
    return out;
}

TEST(RtfWriter, EscapesAndOpensBack) {
    const struct {
        const char* name;
        QString text;
    } cases[] = {
        {"backslash and braces", QStringLiteral("a\\b {c} }{")},
        {"non-ASCII", QStringLiteral("\u00fc\u00e9 \u20ac \u65e5\u672c")},
        {"line ends and tabs", QStringLiteral("one\rtwo\r\r\tthree")},
        {"outside the basic plane", QStringLiteral("x \U0001F600 y")},
    };
    for (const auto& c : cases) {
        StyledText t;
        StyleRun r;
        r.Text = c.text;
        r.Font = QStringLiteral("Times {New}");
        r.Bold = true;
        t.AppendStyleRun(r);
        const QByteArray rtf = RtfWriter::Write(t, 9);
        EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi")) << c.name;
        for (const char b : rtf)
            EXPECT_LT(uchar(b), 0x80) << c.name;
        const RtfReadBack back = readRtf(rtf);
        EXPECT_TRUE(back.balanced) << c.name;
        EXPECT_EQ(back.text, c.text) << c.name;
        EXPECT_TRUE(back.controls.contains(QStringLiteral("b"))) << c.name;
    }
}

TEST(RtfWriter, KeepsEachRunsStyle) {
    StyledText t;
    StyleRun a;
    a.Text = QStringLiteral("Head");
    a.Size = 18;
    a.Underline = true;
    StyleRun b;
    b.Text = QStringLiteral("body");
    b.Font = QStringLiteral("Arial");
    b.Italic = true;
    b.TextColor = {10, 20, 30};
    t.AppendStyleRun(a);
    t.AppendStyleRun(b);
    const QByteArray rtf = RtfWriter::Write(t, 9);
    EXPECT_TRUE(rtf.contains("{\\f0\\fs36\\cf1\\ul Head}"));
    EXPECT_TRUE(rtf.contains("{\\f1\\fnil Arial;}"));
    EXPECT_TRUE(rtf.contains("\\red10\\green20\\blue30;"));
    // A run without a size of its own at the size it is shown at.
    EXPECT_TRUE(rtf.contains("{\\f1\\fs18\\cf2\\i body}"));
}

TEST(ReportFiles, TheProposedNameIsTheProjectIdAFileNameCanHold) {
    const struct {
        QString id;
        const char* name;
    } cases[] = {
        {QStringLiteral("ACME/2026"), "ACME-2026.rtf"},
        {QStringLiteral("a\\b:c*d?e\"f<g>h|i"), "a-b-c-d-e-f-g-h-i.rtf"},
        {QStringLiteral("tab\there\nnew"), "tab-here-new.rtf"},
        {QStringLiteral("P'1 \u65e5\u672c"), "P'1 \u65e5\u672c.rtf"},
        {QStringLiteral(".."), "Report.rtf"},
        {QString(), "Report.rtf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReportFiles::SuggestedName(c.id, QStringLiteral("rtf")), QString::fromUtf8(c.name))
            << c.id.toStdString();
}

class ReportFilesTest : public ReportsFixture {};

TEST_F(ReportFilesTest, PlainTextHasThePlatformsLineEndsAndIsOwnerOnly) {
    makeSmallProject();
    ReportPreview p;
    ASSERT_TRUE(StandardReports::Generate(db(), kProject, QStringLiteral("Notes"), p));
    // Through the preview's document and back, as the window exports it.
    QTextDocument doc;
    PreviewDocument::ToDocument(p.Content(), doc);
    const QString path = m_dir.filePath(QStringLiteral("report.txt"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older, longer file that is replaced whole");
    old.close();
    const auto given = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(path, given));
    ASSERT_EQ(ReportFiles::WritePlainText(path, PreviewDocument::PlainText(doc)), QString());
    EXPECT_EQ(bytesOf(path), QString(p.Text()).replace(QLatin1Char('\r'), QLatin1Char('\n')).toUtf8());
    // The file it replaced keeps the permissions its owner had given it.
    EXPECT_EQ((QFile::permissions(path) & 0x7077), given);
}

TEST_F(ReportFilesTest, PlainTextLineEndsOfEveryKindBecomeThePlatforms) {
    // A note's text may bring line feeds, or both, along with the report's carriage returns.
    const struct {
        const char* text;
        const char* file;
    } cases[] = {{"a\rb\r", "a\nb\n"}, {"a\r\nb", "a\nb"}, {"a\nb\r\r", "a\nb\n\n"}, {"no end", "no end"}};
    const QString path = m_dir.filePath(QStringLiteral("ends.txt"));
    for (const auto& c : cases) {
        ASSERT_EQ(ReportFiles::WritePlainText(path, QLatin1String(c.text)), QString());
        EXPECT_EQ(bytesOf(path), QByteArray(c.file)) << c.file;
    }
}

TEST_F(ReportFilesTest, RichTextOfAStyledReportOpensBack) {
    makeSmallProject();
    ReportPreview p;
    ASSERT_TRUE(StandardReports::Generate(db(), kProject, QStringLiteral("Task Details"), p));
    QTextDocument doc;
    PreviewDocument::ToDocument(p.Content(), doc);
    const QString path = m_dir.filePath(QStringLiteral("report.rtf"));
    ASSERT_EQ(ReportFiles::WriteRichText(path, PreviewDocument::FromDocument(doc), 9), QString());
    const RtfReadBack back = readRtf(bytesOf(path));
    EXPECT_TRUE(back.balanced);
    EXPECT_EQ(back.text, p.Text());
    EXPECT_TRUE(bytesOf(path).contains("\\fs36"));   // the heading's size 18
    EXPECT_TRUE(bytesOf(path).contains("Times;"));   // a body's own font
    EXPECT_TRUE(bytesOf(path).contains("\\red200")); // and colour
    EXPECT_FALSE(QFile::permissions(path) & (QFile::ReadOther | QFile::ReadGroup));
}

TEST_F(ReportFilesTest, AFileThatCannotBeMadeIsReported) {
    EXPECT_NE(ReportFiles::WritePlainText(m_dir.filePath(QStringLiteral("missing/dir/r.txt")), QStringLiteral("x")),
              QString());
}

// The preview holding the text as one run of the size and font.
void fillPreview(QTextDocument& doc, const QString& text, int size, const QString& font = {}) {
    StyleRun r;
    r.Text = text;
    r.Size = size;
    r.Font = font;
    StyledText t;
    t.AppendStyleRun(r);
    PreviewDocument::ToDocument(t, doc);
}

// The printer writes Letter pages to the PDF file, from the page's corner as the window prints.
void printToPdf(QPrinter& printer, const QString& pdf) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setFullPage(true);
    printer.setOutputFileName(pdf);
}

// The lines of the document printed to a PDF file of at least minPages pages, its text layer mended
// as the window mends it; empty when the print falls short.
QStringList printedLines(const QTextDocument& doc, int minPages) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printToPdf(printer, pdf);
    if (ReportPrinting::Print(doc, printer) < minPages || !ReportPrinting::MendPdfText(pdf, doc).isEmpty())
        return {};
    return PrintedText::Lines(pdf);
}

// The text of the document printed to a PDF file, mended as the window mends it, in the order it was
// written; empty when nothing was printed.
QString printedText(const QTextDocument& doc) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printToPdf(printer, pdf);
    if (ReportPrinting::Print(doc, printer) < 1 || !ReportPrinting::MendPdfText(pdf, doc).isEmpty())
        return {};
    return PrintedText::Raw(pdf);
}

// Every report in each of its four outputs names the tasks its entries belong to, once each, in
// the tree's order, whatever the order the rows were written in.
TEST_F(ReportFilesTest, EveryEntryCarriesItsTasksReferenceAndNameOnceInTreeOrder) {
    makeSmallProject();
    const QString tenth = addTask(kProject, QStringLiteral("1.10"), QStringLiteral("Tenth"));
    const QString second = addTask(kProject, QStringLiteral("1.2"), QStringLiteral("Cash count"));
    addNote(kProject, QStringLiteral("Cash count"), QStringLiteral("2024-03-04 09:00:00"), QStringLiteral("ann"),
            QStringLiteral("Third till"), second);
    addFinding(kProject, QStringLiteral("Count sheet missing"), QVariant(), QVariant(), QVariant(), tenth);
    assign(tenth, QStringLiteral("erin"));
    assign(tenth, QStringLiteral("bob"));
    const struct {
        const char* report;
        QStringList entries; // in their order, white space as one blank
    } cases[] = {
        {"Task Details", {"1 Planning", "1.1 Cash count", "1.2 Cash count", "1.10 Tenth", "2 Wrap-up"}},
        {"Results", {"1 Planning", "1.1 Cash count", "1.2 Cash count", "1.10 Tenth", "2 Wrap-up"}},
        {"Notes",
         {"Task: 1 Planning Date 2024-03-01 17:45:30", "Task: 1.1 Cash count Date 2024-03-03 08:15:00",
          "Task: 1.2 Cash count Date 2024-03-04 09:00:00"}},
        {"Findings",
         {"Task: 1 Planning Late review", "Task: 1.1 Cash count Till gap", "Task: 1.10 Tenth Count sheet missing"}},
        {"Work Status",
         {"Reference: 1.1 Task Name: Cash count Assigned to: bob, carl",
          "Reference: 1.2 Task Name: Cash count Assigned to: No Assignment",
          "Reference: 1.10 Task Name: Tenth Assigned to: erin, bob",
          "Reference: 1 Task Name: Planning Assigned to: No Assignment",
          "Reference: 2 Task Name: Wrap-up Assigned to: No Assignment"}},
    };
    const QString plainPath = m_dir.filePath(QStringLiteral("report.txt"));
    for (const auto& c : cases) {
        QTextDocument doc;
        ASSERT_EQ(StandardReports::ShowInPreview(db(), kProject, QLatin1String(c.report), doc, 400).status,
                  StandardReports::Shown::Status::Shown);
        ASSERT_EQ(ReportFiles::WritePlainText(plainPath, PreviewDocument::PlainText(doc)), QString());
        const std::pair<const char*, QString> outputs[] = {
            {"preview", doc.toPlainText()},
            {"print", printedText(doc)},
            {"rich text", readRtf(RtfWriter::Write(PreviewDocument::FromDocument(doc), 9)).text},
            {"plain text", QString::fromUtf8(bytesOf(plainPath))},
        };
        for (const auto& [output, text] : outputs) {
            const QString read = text.simplified();
            qsizetype at = -1;
            for (const QString& entry : c.entries) {
                EXPECT_EQ(read.count(entry), 1) << c.report << ", " << output << ": " << entry.toStdString();
                const qsizetype found = read.indexOf(entry);
                EXPECT_GT(found, at) << c.report << ", " << output << ": " << entry.toStdString();
                at = std::max(at, found);
            }
        }
    }
}

TEST(ReportPrintingTest, LongReportPrintsToPdfPageByPage) {
    QTemporaryDir dir;
    const struct {
        int lines;
        int minPages;
        int maxPages;
    } cases[] = {{3, 1, 1}, {200, 3, 8}};
    for (const auto& c : cases) {
        QString text;
        for (int i = 0; i < c.lines; ++i)
            text += QStringLiteral("Line %1 of the report\r").arg(i);
        QTextDocument doc;
        fillPreview(doc, text, 12);
        QPrinter printer(QPrinter::HighResolution);
        const QString pdf = dir.filePath(QStringLiteral("r%1.pdf").arg(c.lines));
        printToPdf(printer, pdf);
        const int pages = ReportPrinting::Print(doc, printer);
        EXPECT_GE(pages, c.minPages);
        EXPECT_LE(pages, c.maxPages);
        const QByteArray bytes = bytesOf(pdf);
        EXPECT_TRUE(bytes.startsWith("%PDF"));
        // One page object per block, no empty page after the last.
        EXPECT_EQ(bytes.count("/Type /Page") - bytes.count("/Type /Pages"), pages) << c.lines;
    }
}

// The ideographs of the basic plane, in lines of 40, that the font draws (or, with drawn false, that
// it does not but another font of the system does, as paper finds it after the program's own).
QStringList ideographsIn(const QString& family, bool drawn) {
    const QRawFont font = QRawFont::fromFont(QFont(family));
    QString chars;
    for (char16_t c = 0x4E00; c <= 0x9FFF; ++c)
        if (font.supportsCharacter(QChar(c)) == drawn)
            chars.append(QChar(c));
    if (!drawn) {
        // Kept: what a font other than the program's draws with a glyph of its own.
        QTextLayout layout(chars, fw::WithPaperFallbacks(QFont(QStringLiteral("DejaVu Sans"))));
        layout.beginLayout();
        while (layout.createLine().isValid()) {
        }
        layout.endLayout();
        QSet<char16_t> kept;
        for (const QGlyphRun& run : layout.glyphRuns()) {
            if (fw::PaperFallbackFamilies().contains(run.rawFont().familyName()))
                continue;
            for (const QChar c : std::as_const(chars))
                if (run.rawFont().supportsCharacter(c))
                    kept.insert(c.unicode());
        }
        QString others;
        for (const QChar c : std::as_const(chars))
            if (kept.contains(c.unicode()))
                others.append(c);
        chars = others;
    }
    QStringList lines;
    for (qsizetype i = 0; i < chars.size(); i += 40)
        lines << chars.mid(i, 40);
    return lines;
}

TEST(ReportPrintingTest, APrintReadsBackEveryLineOnceAsItWasPrinted) {
    // The program's Japanese texts, task names in kanji and every kanji of the Japanese font, over many
    // pages: a line at a page break was written on both pages; 日 and 金 read back as the Kangxi
    // radicals U+2F47 and U+2FA6, 戸 and 黒 as U+2F3E and U+2FCA (whose own forms are 戶 and 黑), 長 and
    // 西 as the supplement's U+2ED1 and U+2EC4; in a font with ligatures "fi" read back as U+FB01.
    QStringList japanese{QStringLiteral("1.2 現金の実査"),         QStringLiteral("日本語の監査調書 目次"),
                         QStringLiteral("3.1 戸籍の確認"),         QStringLiteral("4.2 黒字の検証"),
                         QStringLiteral("関西支店の長期青色申告"), QStringLiteral("the office file flow")};
    for (const TextConstant& c : AllTextConstants()) {
        const QString text = c.Text();
        if (std::any_of(text.begin(), text.end(), [](QChar ch) { return ch.unicode() >= 0x3000; }))
            japanese << text;
    }
    ASSERT_GE(japanese.size(), 8);
    const QStringList kanji = ideographsIn(QStringLiteral("IPAexGothic"), true);
    ASSERT_GT(kanji.size(), 100);
    QStringList lines;
    for (int i = 0; i < 150; ++i)
        lines << QStringLiteral("%1 %2").arg(i).arg(japanese.at(i % japanese.size()));
    lines << kanji;
    QTextDocument doc;
    fillPreview(doc, lines.join(QChar(13)), 12, QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(PrintedText::Differences(printedLines(doc, 3), lines), QString());
}

TEST(ReportPrintingTest, IdeographsOutsideTheProgramsFontsReadBackAsPrinted) {
    // Drawn by a font of the system's (Droid Sans Fallback, where installed), scattered over its
    // glyphs: Qt's text layer of a font of more than 100 glyph ranges lost every range after the 100th.
    const QStringList others = ideographsIn(QStringLiteral("IPAexGothic"), false);
    if (others.isEmpty())
        GTEST_SKIP() << "no font of this system draws an ideograph the program's fonts lack";
    QTextDocument doc;
    fillPreview(doc, others.join(QChar(13)), 12);
    EXPECT_EQ(PrintedText::Differences(printedLines(doc, 1), others), QString());
}

TEST(ReportPrintingTest, ARunPrintsInTheFontItsFamilyIsDrawnWith) {
    // The program's fonts follow a run's own family: "Times", which the system draws with another
    // family, still prints in that one and not in the program's.
    for (const char* family : {"Times", "Courier", "DejaVu Sans"}) {
        QTextDocument doc;
        fillPreview(doc, QStringLiteral("In its own type"), 12, QLatin1String(family));
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("font.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printToPdf(printer, pdf);
        ASSERT_EQ(ReportPrinting::Print(doc, printer), 1);
        const std::optional<QList<PrintedText::Piece>> pieces = PrintedText::Read(pdf);
        ASSERT_TRUE(pieces && !pieces->isEmpty()) << family;
        const QString drawnWith =
            QRawFont::fromFont(QFont(QLatin1String(family))).familyName().remove(QLatin1Char(' '));
        EXPECT_TRUE(pieces->first().font.startsWith(drawnWith)) << family << ": " << pieces->first().font.toStdString();
    }
}

TEST(ReportPrintingTest, AReportPastTheLayoutsRangePrintsEveryPage) {
    // Qt's layout positions end at 33,554,432 device units, about 3,350 pages at 1200 dpi; printed whole,
    // the pages past them came out wrong or not at all. 45,000 lines at least 48 points tall need 3,600.
    // Printed a slice at a time, the progress still runs once from start to end: through the lines
    // while the pages are counted, then through the pages.
    const int lines = 45'000;
    QTextDocument doc;
    fillPreview(doc, QStringLiteral("x\r").repeated(lines - 1) + QStringLiteral("last"), 48);
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printToPdf(printer, dir.filePath(QStringLiteral("long.pdf")));
    std::vector<std::pair<int, int>> progress; // done, expected at every beat
    const fw::HeartbeatHandler previous = fw::SetHeartbeatHandler(
        [&progress] { progress.emplace_back(fw::HeartbeatCount(), fw::HeartbeatExpected()); }, 0);
    const int pages = ReportPrinting::Print(doc, printer);
    fw::SetHeartbeatHandler(previous);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front().second, lines);
    int phases = 1;
    for (size_t i = 1; i < progress.size(); ++i) {
        if (progress[i].second != progress[i - 1].second) {
            ++phases;
            continue;
        }
        ASSERT_GE(progress[i].first, progress[i - 1].first) << "beat " << i;
    }
    EXPECT_EQ(phases, 2);
    EXPECT_EQ(progress.back().second, pages);
    EXPECT_EQ(progress.back().first, progress.back().second);
    EXPECT_GE(pages, lines * 48 / 600);
    EXPECT_LE(pages, lines / 8);
    const QByteArray bytes = bytesOf(dir.filePath(QStringLiteral("long.pdf")));
    EXPECT_EQ(bytes.count("/Type /Page") - bytes.count("/Type /Pages"), pages);
}

} // namespace

TEST(ReportPrintingTest, AParagraphBrokenOverPagesPrintsEachOfItsLinesOnce) {
    // Long paragraphs of words found once each: whichever falls at a sheet break, every word reads back once.
    QString text = QStringLiteral("Task Details\r\r");
    for (int p = 0; p < 12; ++p) {
        for (int w = 0; w < 120; ++w)
            text += QStringLiteral("p%1w%2 ").arg(p).arg(w);
        text += QLatin1Char('\r');
    }
    QTextDocument doc;
    fillPreview(doc, text, 13);
    const QStringList words = printedLines(doc, 2).join(QLatin1Char(' ')).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int p = 0; p < 12; ++p)
        for (int w = 0; w < 120; ++w)
            ASSERT_EQ(words.count(QStringLiteral("p%1w%2").arg(p).arg(w)), 1) << p << " " << w;
}

TEST(ReportPrintingTest, AReportPrintedFromItsRunsPrintsAsItsDocumentWould) {
    // Over several slices of some 100 pages: runs of two sizes, lines and one long paragraph.
    StyledText report;
    QStringList expected;
    for (int part = 0; part < 40; ++part) {
        StyleRun run;
        run.Size = part % 2 ? 24 : 11;
        for (int line = 0; line < 100; ++line) {
            const QString text = QStringLiteral("part %1 line %2").arg(part).arg(line);
            run.Text += text + QLatin1Char('\r');
            expected << text;
        }
        report.AppendStyleRun(run);
    }
    QTextDocument doc;
    PreviewDocument::ToDocument(report, doc);
    QTemporaryDir dir;
    QStringList read[2];
    int pages[2] = {};
    for (int fromRuns = 0; fromRuns < 2; ++fromRuns) {
        const QString pdf = dir.filePath(QStringLiteral("p%1.pdf").arg(fromRuns));
        QPrinter printer(QPrinter::HighResolution);
        printToPdf(printer, pdf);
        pages[fromRuns] = fromRuns ? ReportPrinting::Print(report, doc, printer) : ReportPrinting::Print(doc, printer);
        ASSERT_EQ(fromRuns ? ReportPrinting::MendPdfText(pdf, report, doc) : ReportPrinting::MendPdfText(pdf, doc),
                  QString());
        read[fromRuns] = PrintedText::Lines(pdf);
    }
    EXPECT_GT(pages[0], 120);
    EXPECT_EQ(pages[1], pages[0]);
    EXPECT_EQ(PrintedText::Differences(read[0], expected), QString());
    EXPECT_EQ(PrintedText::Differences(read[1], expected), QString());
}

TEST(PaperFonts, TheProgramsFontsGoBesideIt) {
    // Loaded at start from there, so that a machine without them still prints in them.
    const QDir fonts(QStringLiteral(ARDVELS_TEST_APP_DIR "/fonts"));
    QStringList families;
    for (const QString& file : fonts.entryList(QDir::Files))
        families << QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFont(fonts.filePath(file)));
    for (const QString& family : fw::PaperFallbackFamilies())
        EXPECT_TRUE(families.contains(family)) << family.toStdString();
}
