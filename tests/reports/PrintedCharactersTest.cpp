#include "app/store/StyledText.h"
#include "framework/GlyphOccurrences.h"
#include "framework/PaperFonts.h"
#include "framework/PdfGlyphText.h"
#include "reports/PreviewDocument.h"
#include "reports/ReportPrinting.h"
#include "tests/support/PrintedText.h"

#include <QFile>
#include <QGlyphRun>
#include <QPrinter>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <iostream>
#include <map>

namespace {

// The document of one run of text in the family, printed to a PDF file as the window prints it.
struct Printed {
    QTemporaryDir dir;
    QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
    QTextDocument doc;

    explicit Printed(const QString& text, const QString& family = {}) {
        StyleRun r;
        r.Text = text;
        r.Size = 12;
        r.Font = family;
        StyledText t;
        t.AppendStyleRun(r);
        PreviewDocument::ToDocument(t, doc);
    }
    explicit Printed(const StyledText& t) { PreviewDocument::ToDocument(t, doc); }
    // Empty when printed and mended, else what went wrong.
    QString Print() {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::Letter));
        printer.setFullPage(true);
        printer.setOutputFileName(pdf);
        if (ReportPrinting::Print(doc, printer) < 1)
            return QStringLiteral("nothing printed");
        return ReportPrinting::MendPdfText(pdf, doc);
    }
};

// Which font drew each character of the line, as the print draws it: "𠮷 Noto Sans CJK JP, 田 IPAexGothic".
QString drawnBy(const QString& line, const QFont& font) {
    QTextLayout layout(line, fw::WithPaperFallbacks(font));
    layout.beginLayout();
    while (layout.createLine().isValid()) {
    }
    layout.endLayout();
    QStringList out;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const int length = line.at(i).isHighSurrogate() ? 2 : 1;
        if (!line.at(i).isSpace()) {
            QString family = QStringLiteral("no font");
            for (const QGlyphRun& run : layout.glyphRuns(int(i), length))
                if (!run.glyphIndexes().isEmpty())
                    family =
                        run.glyphIndexes().first() ? run.rawFont().familyName() : QStringLiteral("no font (a box)");
            out << line.mid(i, length) + QLatin1Char(' ') + family;
        }
        i += length - 1;
    }
    return out.join(QStringLiteral(", "));
}

// Pairs of characters from first on that the program's Japanese font draws with one glyph (radicals
// beside their ideographs, compatibility ideographs beside theirs): beside the program on every machine.
QString sharedInTheProgramsFont(char32_t first, int pairs) {
    const QRawFont font = QRawFont::fromFont(QFont(QStringLiteral("IPAexGothic")));
    std::map<quint32, QString> byGlyph;
    for (char32_t c = first; c < 0x10000; ++c) {
        if (QChar::isSurrogate(c))
            continue;
        const QString s{QChar(char16_t(c))};
        const QVector<quint32> g = font.glyphIndexesForString(s);
        if (!g.isEmpty() && g[0] != 0)
            byGlyph[g[0]] += s;
    }
    QString found;
    for (const auto& [glyph, chars] : byGlyph)
        if (chars.size() >= 2 && found.size() < pairs * 2)
            found += chars.right(2);
    return found;
}

TEST(PdfTextLayer, EveryPrintedCharacterReadsBackAsTyped) {
    // Whatever fonts the machine has: what no font draws reads back too, as the plain text has it.
    const QString radicals = sharedInTheProgramsFont(0x2E80, 4), ideographs = sharedInTheProgramsFont(0x3400, 3);
    ASSERT_EQ(radicals.size(), 8);
    ASSERT_GE(ideographs.size(), 4);
    const struct {
        const char* what;
        QString line;
        const char* family;
    } cases[] = {
        {"beyond the basic plane", QStringLiteral("𠮷田 𠮷野家 𩸽 end"), nullptr},
        {"emoji", QStringLiteral("Typed 😀 end 🙂😀"), nullptr},
        {"emoji in DejaVu", QStringLiteral("Typed 😀 end"), "DejaVu Sans"},
        {"a glyph-sharing pair", QStringLiteral("肦朌 朌肦 肦"), nullptr},
        {"radicals sharing the program's font's glyphs", radicals, nullptr},
        {"ideographs sharing the program's font's glyphs", ideographs, nullptr},
        {"Kangxi look-alikes beside their own", QStringLiteral("日⽇ 戸⼾ 長⻑ 日本"), nullptr},
        {"Latin ligatures", QStringLiteral("office file flow ffle"), "DejaVu Sans"},
        {"Korean", QStringLiteral("감사 보고서 한국어"), nullptr},
    };
    for (const auto& c : cases) {
        const QString family = c.family ? QLatin1String(c.family) : QString();
        Printed p(c.line, family);
        ASSERT_EQ(p.Print(), QString()) << c.what;
        const QStringList read = PrintedText::Lines(p.pdf);
        EXPECT_EQ(read, QStringList{c.line}) << c.what << ": reads \"" << read.join(QLatin1Char('|')).toStdString()
                                             << "\", drawn by " << drawnBy(c.line, QFont(family)).toStdString();
        std::cout << c.what << ": " << drawnBy(c.line, QFont(family)).toStdString() << "\n";
    }
}

TEST(PdfTextLayer, AllTheCasesInOneReportReadBackInOrder) {
    // One glyph's characters in many places over pages, amid the others; printed from the preview and
    // from the report's runs, as a report too long for the preview prints.
    QStringList lines;
    for (int i = 0; i < 120; ++i)
        lines << QStringLiteral("%1 肦朌𠮷 😀 日⽇ %2").arg(i).arg(i % 2 ? QStringLiteral("朌") : QStringLiteral("肦"));
    for (const bool fromRuns : {false, true}) {
        Printed p(lines.join(QChar(13)));
        if (fromRuns) {
            StyleRun r;
            r.Text = lines.join(QChar(13));
            r.Size = 12;
            StyledText report;
            report.AppendStyleRun(r);
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setFullPage(true);
            printer.setOutputFileName(p.pdf);
            ASSERT_GT(ReportPrinting::Print(report, p.doc, printer), 1);
            ASSERT_EQ(ReportPrinting::MendPdfText(p.pdf, report, p.doc), QString());
        } else {
            ASSERT_EQ(p.Print(), QString());
        }
        EXPECT_EQ(PrintedText::Differences(PrintedText::Lines(p.pdf), lines).toStdString(), "") << fromRuns;
    }
}

TEST(PdfTextLayer, BoldAndItalicRunsReadBackAsTyped) {
    // A font without a bold or italic face of its own draws them from its one face, made bolder or
    // slanted: the same glyphs in the file's one font, in runs of each style.
    StyledText report;
    QStringList lines;
    for (int i = 0; i < 8; ++i) {
        StyleRun r;
        r.Size = 12;
        r.Bold = i & 1;
        r.Italic = i & 2;
        r.Text = QStringLiteral("%1 肦朌 𠮷 😀 溺\uF9EC %2\r")
                     .arg(i)
                     .arg(i % 3 ? QStringLiteral("朌") : QStringLiteral("肦"));
        lines << r.Text.trimmed();
        report.AppendStyleRun(r);
    }
    Printed p(report);
    ASSERT_EQ(p.Print(), QString());
    EXPECT_EQ(PrintedText::Differences(PrintedText::Lines(p.pdf), lines).toStdString(), "");
}

TEST(PdfTextLayer, AFileNotAsQtWritesItIsLeftAlone) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("other.pdf"));
    const QByteArray bytes = "%PDF-1.4\n1 0 obj\n<< /Type /Catalog >>\nendobj\ntrailer\n<< /Root 1 0 R >>\n%%EOF\n";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    fw::PrintedGlyphs printed;
    printed["DejaVuSans"].append({26, QStringLiteral("😀"), QString()});
    EXPECT_EQ(fw::MendPdfGlyphText(path, printed), QString());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);
    EXPECT_NE(fw::MendPdfGlyphText(dir.filePath(QStringLiteral("missing.pdf")), printed), QString());
}

} // namespace
