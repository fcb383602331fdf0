/*
 * Drives the reports window as a user does, by clicking its buttons and answering its dialogs from
 * a script, and compares the preview, the printed PDF and the exported files with each other. The
 * ReportsWindow fixture adds the scripted dialogs and the open window to the small project, and
 * its helpers generate, printsTo and exported are the steps from which most tests are built. Tests
 * without the fixture check PreviewDocument and the window registration directly. The print
 * runner, the preview's height limit and the default locale are global, so whatever changes them
 * has to put them back for the tests that follow.
 */
#include "tests/reports/ReportsFixture.h"

#include "framework/UiFont.h"
#include "framework/testing/ScriptedUiServices.h"
#include "mainwindow/FeatureWindows.h"
#include "reports/PreviewDocument.h"
#include "reports/RegisterReportWindows.h"
#include "reports/ReportPrintDialog.h"
#include "reports/StandardReportsOutputWindow.h"
#include "tests/support/PrintedText.h"

#include <QAbstractTextDocumentLayout>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <algorithm>
#include <set>
#include <utility>

namespace {

// Opens the window on the small project with scripted dialogs in place of real ones.
class ReportsWindow : public ReportsFixture {
protected:
    // The project is written first and the scripted dialogs are installed before the window opens,
    // so nothing the window does can wait for a person.
    void SetUp() override {
        ReportsFixture::SetUp();
        makeSmallProject();
        m_ui.emplace();
        m_window = StandardReportsOutputWindow::Shared();
        m_window->show();
    }
    // Undoes SetUp backwards: the windows go first, while the scripted dialogs and the database
    // they may use are still there, then the dialogs, then the database.
    void TearDown() override {
        ReportPrintDialog::SetRunner({});
        for (QWidget* w : QApplication::topLevelWidgets())
            w->close();
        // Deferred deletions wait for an event loop, and no test runs one. Without this the closed
        // window could live on into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_ui.reset();
        ReportsFixture::TearDown();
    }
    QComboBox* combo(const char* name) { return m_window->Control<QComboBox>(QLatin1String(name)); }
    // The tests rely on these buttons by name: BevelButton8 generates, BevelButton7 exports,
    // BevelButton6 prints, BevelButton1 holds the sizes, BevelButton2 sets bold and BevelButton4
    // underlines.
    void click(const char* button) {
        QTest::mouseClick(m_window->Control<QPushButton>(QLatin1String(button)), Qt::LeftButton);
    }
    // The name has to be the text of an entry in the box. The real click makes messages and
    // progress arrive in m_ui as they would for a user.
    void generate(const QString& report) {
        combo("ReportComboBox")->setCurrentText(report);
        click("BevelButton8");
    }
    // Paragraphs end in a carriage return here, not a line feed, which is why the expected texts
    // are written with \r.
    QString previewText() { return PreviewDocument::PlainText(*m_window->Preview()->document()); }
    // The print dialog, from now on, answers with the PDF file at the path.
    static void printsTo(const QString& pdf) {
        // The path is captured by value because the runner is kept and called later, after this
        // function has returned. Returning true stands for an accepted dialog, false for a
        // cancelled one.
        ReportPrintDialog::SetRunner([pdf](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        });
    }
    // A file that is missing or cannot be opened gives an empty array, the same as an empty file.
    // A test that must tell these apart also asks whether the file exists.
    static QByteArray bytesOf(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The sizes the preview shows its text at, as points of a 96-dpi screen.
    std::set<int> shownPoints() {
        std::set<int> out;
        const QTextDocument* doc = m_window->Preview()->document();
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                // A fragment carries only what was set on it. Resolving against the document's
                // default font fills in the size of text that has none of its own.
                QFont font = it.fragment().charFormat().font().resolve(doc->defaultFont());
                const QFontInfo shown(font);
                // Blank fragments are left out, since their size cannot be seen. The factor 0.75
                // is 72 points over 96 pixels, so 12 pixels count as 9 points and 24 as 18.
                if (!it.fragment().text().trimmed().isEmpty())
                    out.insert(qRound(shown.pixelSize() * 0.75));
            }
        return out;
    }

    // The preview exported in the format through the window's Export, as the file's bytes.
    QByteArray exported(const QString& name, const char* format) {
        combo("FormatComboBox")->setCurrentText(QLatin1String(format));
        // The first letter of the format ends the file name, so "headed" becomes headedR for Rich
        // Text and headedP for Plain Text and the two exports do not overwrite each other.
        const QString path = m_dir.filePath(name + QLatin1String(format).left(1));
        (*m_ui)->answerFile(path);
        click("BevelButton7");
        return bytesOf(path);
    }
    // The sizes of a rich text's runs that hold more than blanks and line ends, in points.
    static std::set<int> richTextPoints(const QByteArray& rtf) {
        std::set<int> out;
        // Matches a group that opens with a font and a size, as in {\f0\fs26\b Done\par}: the
        // first capture is 26, the other control words are passed over up to the blank, and the
        // second capture is "Done\par".
        static const QRegularExpression run(QStringLiteral("\\{\\\\f\\d+\\\\fs(\\d+)[^ ]* ([^}]*)\\}"));
        for (const QRegularExpressionMatch& m : run.globalMatch(QString::fromLatin1(rtf))) {
            QString text = m.captured(2);
            // Line ends and tabs are control words in rich text. With them removed, a run that
            // holds nothing else counts as blank.
            text.remove(QStringLiteral("\\par")).remove(QStringLiteral("\\tab"));
            if (!text.trimmed().isEmpty())
                out.insert(m.captured(1).toInt() / 2);
        }
        return out;
    }

    // Reached as (*m_ui)->, once through the optional and once through the scope object to the
    // scripted services.
    std::optional<fw::ScopedScriptedUi> m_ui;
    // Not owned. It is dead once the window was closed and the deferred deletions were sent, and
    // then has to be fetched again with Shared.
    StandardReportsOutputWindow* m_window = nullptr;
};

TEST_F(ReportsWindow, OpensWithItsChoicesAndAnEmptyPreview) {
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("Reports"));
    EXPECT_EQ(combo("ReportComboBox")->currentText(), QStringLiteral("Findings"));
    EXPECT_EQ(combo("ReportComboBox")->count(), 5);
    EXPECT_EQ(combo("FormatComboBox")->currentText(), QStringLiteral("Rich Text"));
    EXPECT_EQ(previewText(), QString());
    EXPECT_EQ(m_window->Control<QPushButton>(QStringLiteral("BevelButton1"))->menu()->actions().size(), 10);
    EXPECT_FALSE(m_window->Control(QStringLiteral("TransferEditField"))->isVisible());
}

TEST_F(ReportsWindow, GenerateFillsThisWindowsPreviewAndAReopenStartsAfresh) {
    generate(QStringLiteral("Work Status"));
    EXPECT_TRUE(previewText().startsWith(QStringLiteral("Work Status Report For P'1\r\r")));
    EXPECT_EQ(StandardReportsOutputWindow::Shared(), m_window);
    m_window->close();
    // Closing only posts the deletion. It is carried out here so that Shared has to make a new
    // window instead of handing back the old one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_window = StandardReportsOutputWindow::Shared();
    EXPECT_EQ(previewText(), QString());
}

// Undo takes back what was typed into the report, never the report itself.
TEST_F(ReportsWindow, UndoInThePreviewKeepsTheGeneratedReport) {
    generate(QStringLiteral("Work Status"));
    const QString report = previewText();
    ASSERT_FALSE(report.isEmpty());
    QTextEdit* preview = m_window->Preview();
    preview->setFocus();
    preview->moveCursor(QTextCursor::End);
    QTest::keyClicks(preview, QStringLiteral("ok"));
    EXPECT_EQ(previewText(), report + QStringLiteral("ok"));
    // Three undos are more than the two typed letters can need, so at least one of them reaches
    // past the typing, where it must find nothing to take back.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(preview, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(previewText(), report);
}

TEST_F(ReportsWindow, GenerateAndPrintShowTheirProgressAndAPrintEndsSayingWhatWasDone) {
    const struct {
        const char* report;
        // The project "Other" has a task, a note and a finding too. Reading them by mistake would
        // give 3 for the findings and 4 for the tasks.
        int rows; // the measure of the progress: the rows the report reads
    } cases[] = {{"Findings", 2}, {"Notes", 2}, {"Task Details", 3}, {"Results", 3}, {"Work Status", 3}};
    for (const auto& c : cases) {
        const QString report = QLatin1String(c.report);
        (*m_ui)->clear();
        // The counts are taken before the click and compared as differences, so the check does not
        // depend on what clear resets.
        const int ends = (*m_ui)->progressEnds();
        const qsizetype reports = (*m_ui)->progress().size();
        generate(report);
        // The preview shows what was done.
        EXPECT_TRUE((*m_ui)->messages().isEmpty()) << c.report;
        EXPECT_EQ((*m_ui)->progressEnds(), ends + 1) << c.report;
        const QList<fw::ScriptedUiServices::ProgressReport> progress = (*m_ui)->progress().mid(reports);
        ASSERT_FALSE(progress.isEmpty()) << c.report;
        EXPECT_EQ(progress.last().caption, QStringLiteral("Generating the %1 report of project P'1…").arg(report));
        EXPECT_EQ(progress.last().value, c.rows) << c.report;
        EXPECT_EQ(progress.last().maximum, c.rows) << c.report;
    }
    // Printing it too.
    const QString pdf = m_dir.filePath(QStringLiteral("long.pdf"));
    // The preview still holds Work Status, the last report of the loop, and that is what gets
    // printed.
    printsTo(pdf);
    (*m_ui)->clear();
    const int ends = (*m_ui)->progressEnds();
    click("BevelButton6");
    EXPECT_EQ((*m_ui)->messages(), QStringList{QStringLiteral("The report was printed on 1 page.")});
    EXPECT_EQ((*m_ui)->progressEnds(), ends + 1);
    ASSERT_FALSE((*m_ui)->progress().isEmpty());
    EXPECT_EQ((*m_ui)->progress().last().caption, QStringLiteral("Printing page 1 of 1…"));
    EXPECT_EQ((*m_ui)->progress().last().value, 1);
    EXPECT_EQ((*m_ui)->progress().last().maximum, 1);
}

TEST_F(ReportsWindow, ExportWritesTheChosenFormat) {
    generate(QStringLiteral("Findings"));
    const QString expected = previewText();
    const struct {
        const char* format;
        const char* file;
        bool rich;
    } cases[] = {{"Plain Text", "f.txt", false}, {"Rich Text", "f.rtf", true}};
    for (const auto& c : cases) {
        combo("FormatComboBox")->setCurrentText(QLatin1String(c.format));
        const QString path = m_dir.filePath(QLatin1String(c.file));
        (*m_ui)->answerFile(path);
        click("BevelButton7");
        const QByteArray bytes = bytesOf(path);
        if (c.rich) {
            EXPECT_TRUE(bytes.startsWith("{\\rtf1")) << c.format;
            EXPECT_TRUE(bytes.contains("Finding Report For P'1\\par")) << c.format;
        } else {
            // The plain text file is the preview's text with line feeds for carriage returns, in
            // UTF-8 and with no byte-order mark. The copy is needed because replace changes the
            // string it is called on.
            EXPECT_EQ(bytes, QString(expected).replace(QLatin1Char('\r'), QLatin1Char('\n')).toUtf8()) << c.format;
        }
    }
    EXPECT_TRUE((*m_ui)->messages().isEmpty());
}

TEST_F(ReportsWindow, AReportTooTallForThePreviewIsRefusedAndStillExports) {
    // Past about 33.5 million pixels Qt's layout never ends. Five tasks of four texts just under the
    // editors' limit, one short line each character pair, reach about 40 million.
    QString lines;
    // Each pass adds two characters, so the check looks two ahead and the text never goes over the
    // limit.
    while (lines.size() + 2 <= AVMethods::kTextLimit)
        lines += QStringLiteral("x\r");
    Ardvel texts;
    texts.workStep = texts.workStep1 = texts.workStep2 = texts.workStep3 = lines;
    for (int i = 0; i < 5; ++i)
        addTask(kProject, QStringLiteral("9.%1").arg(i), QStringLiteral("Tall"), texts);
    generate(QStringLiteral("Task Details"));
    const QStringList messages = (*m_ui)->messages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("The Task Details report is too long for the preview: it would "
                                                      "be about ")))
        << messages[0].toStdString();
    // Only the start and the end of the message are compared, since the height between them is an
    // estimate.
    EXPECT_TRUE(messages[0].endsWith(QStringLiteral(" pixels tall, more than the 25,000,000 the preview can lay out. "
                                                    "It is not shown; Print prints it and Export writes it whole as "
                                                    "Rich Text or Plain Text.")))
        << messages[0].toStdString();
    EXPECT_TRUE(previewText().isEmpty());

    combo("FormatComboBox")->setCurrentText(QStringLiteral("Plain Text"));
    const QString path = m_dir.filePath(QStringLiteral("tall.txt"));
    (*m_ui)->answerFile(path);
    click("BevelButton7");
    // The preview is empty now, so this content can only come from the refused report that the
    // window still holds.
    const QByteArray bytes = bytesOf(path);
    EXPECT_TRUE(bytes.startsWith("Task Detail Listing For P'1\n\n"));
    // Five tasks times four texts, each x on its own line. The equality also needs the headings,
    // labels and other tasks of the report to contain no x.
    EXPECT_EQ(bytes.count('x'), 5 * 4 * lines.count(QLatin1Char('x')));

    // A report the preview can show is shown, and Export writes that one again.
    generate(QStringLiteral("Findings"));
    // A report that fits has to replace the refused one for the export as well, or the file would
    // still hold the tall listing.
    EXPECT_FALSE(previewText().isEmpty());
    (*m_ui)->answerFile(path);
    click("BevelButton7");
    EXPECT_TRUE(bytesOf(path).startsWith("Finding Report For"));
}

// The preview's limit set low makes an ordinary report "too tall"; its print must be the report,
// not the empty preview's blank page.
TEST_F(ReportsWindow, AReportTooTallForThePreviewPrintsWhole) {
    generate(QStringLiteral("Task Details"));
    const QString shown = previewText();
    ASSERT_FALSE(shown.isEmpty());
    const QString pdf = m_dir.filePath(QStringLiteral("tall.pdf"));
    printsTo(pdf);
    click("BevelButton6");
    const std::optional<QList<PrintedText::Piece>> printedShown = PrintedText::Read(pdf);
    ASSERT_TRUE(printedShown && !printedShown->isEmpty());
    // The message names the number of pages, so comparing it later also compares the page counts
    // of the two prints.
    const QString pages = (*m_ui)->lastMessage();

    PreviewDocument::SetLayoutHeightLimit(10);
    generate(QStringLiteral("Task Details"));
    // The limit is global and is set back as soon as the report was refused, ahead of the next
    // ASSERT, so a failure there cannot leave later tests with a limit of 10.
    PreviewDocument::SetLayoutHeightLimit(0);
    ASSERT_TRUE(previewText().isEmpty());
    (*m_ui)->clear();
    click("BevelButton6");
    const std::optional<QList<PrintedText::Piece>> printed = PrintedText::Read(pdf);
    ASSERT_TRUE(printed);
    // Joins the pieces with nothing between them, so two prints that cut the same text into
    // different pieces still compare as equal.
    const auto textOf = [](const QList<PrintedText::Piece>& pieces) {
        QString out;
        for (const PrintedText::Piece& p : pieces)
            out += p.text;
        return out;
    };
    EXPECT_EQ(textOf(*printed), textOf(*printedShown));
    EXPECT_EQ((*m_ui)->lastMessage(), pages);
}

// A refused report prints from its runs, a slice at a time: its progress shows from the click, not
// only from the first page, and counts the whole report.
TEST_F(ReportsWindow, APrintOfARefusedReportShowsItsProgressFromTheClick) {
    PreviewDocument::SetLayoutHeightLimit(10);
    generate(QStringLiteral("Task Details"));
    PreviewDocument::SetLayoutHeightLimit(0);
    ASSERT_TRUE(previewText().isEmpty());
    printsTo(m_dir.filePath(QStringLiteral("refused.pdf")));
    const qsizetype before = (*m_ui)->progress().size();
    const int ends = (*m_ui)->progressEnds();
    click("BevelButton6");
    // Drops the progress of generating the report, so the first entry left is the first one after
    // the print click.
    const QList<fw::ScriptedUiServices::ProgressReport> progress = (*m_ui)->progress().mid(before);
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.first().caption, QStringLiteral("Counting the pages…"));
    for (const fw::ScriptedUiServices::ProgressReport& p : progress)
        EXPECT_TRUE(p.caption == QStringLiteral("Counting the pages…") ||
                    p.caption.startsWith(QStringLiteral("Printing page ")))
            << p.caption.toStdString();
    EXPECT_GT(progress.first().maximum, 0);
    EXPECT_EQ(progress.last().value, progress.last().maximum);
    EXPECT_EQ((*m_ui)->progressEnds(), ends + 1);
    // As many pages were printed as were counted.
    const int counted = progress.last().maximum;
    // %L1 groups digits by the default locale, so the expected text follows whatever locale the
    // test runs in.
    EXPECT_EQ((*m_ui)->lastMessage(), counted == 1
                                          ? QStringLiteral("The report was printed on 1 page.")
                                          : QStringLiteral("The report was printed on %L1 pages.").arg(counted));
}

TEST_F(ReportsWindow, APrintOfThousandsOfPagesSaysTheirNumberAsTheOtherCommandsSayTheirs) {
    // 13,000 lines of 48 points fill more than a thousand pages.
    StyleRun r;
    r.Text = QStringLiteral("x\r").repeated(13'000);
    r.Size = 48;
    StyledText t;
    t.AppendStyleRun(r);
    // Fills the preview's document directly, without a report. The text the print command then
    // takes is this one.
    PreviewDocument::ToDocument(t, *m_window->Preview()->document());
    const QString pdf = m_dir.filePath(QStringLiteral("thousands.pdf"));
    printsTo(pdf);
    // A default-constructed QLocale is a copy of the current default, kept here to be put back
    // after the click.
    const QLocale before;
    // The expected message has a comma between the thousands, so the locale is fixed for the print
    // instead of being taken from the machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    click("BevelButton6");
    QLocale::setDefault(before);
    const QByteArray bytes = bytesOf(pdf);
    // The search for "/Type /Page" also finds "/Type /Pages", the nodes of the page tree, so these
    // are taken off again.
    const qsizetype pages = bytes.count("/Type /Page") - bytes.count("/Type /Pages");
    ASSERT_GE(pages, 1000);
    // Built by hand so that the check does not lean on the locale code it tests. 1083 pages give 1
    // and 83, and the padding to three digits makes that "1,083".
    EXPECT_EQ((*m_ui)->lastMessage(), QStringLiteral("The report was printed on %1,%2 pages.")
                                          .arg(pages / 1000)
                                          .arg(pages % 1000, 3, 10, QLatin1Char('0')));
}

// A print of some thousand pages, stopped once it is under way: the file is as it was before (or there
// is none), nothing is asked, and the window prints again at once, as many pages as it said.
TEST_F(ReportsWindow, AStoppedPrintLeavesNoPartOfItsFileAndTheWindowPrintsAgainAtOnce) {
    StyleRun r;
    r.Text = QStringLiteral("x\r").repeated(13'000);
    r.Size = 48;
    StyledText t;
    t.AppendStyleRun(r);
    PreviewDocument::ToDocument(t, *m_window->Preview()->document());
    const QLocale locale;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QRegularExpression printing(QStringLiteral("^Printing page ([0-9,]+) of ([0-9,]+)…$"));
    const struct {
        const char* what;
        QByteArray before; // empty: no file
    } cases[] = {{"a new file", {}}, {"a file printed before", QByteArrayLiteral("%PDF-1.4 the earlier print")}};
    for (const auto& c : cases) {
        const QString pdf = m_dir.filePath(QStringLiteral("stopped.pdf"));
        // Both cases use the same path, and the first ends with a finished print there, so the
        // file is removed before each case sets up its own start.
        QFile::remove(pdf);
        if (!c.before.isEmpty()) {
            QFile f(pdf);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(c.before) == c.before.size());
        }
        printsTo(pdf);
        (*m_ui)->clear();
        const qsizetype before = (*m_ui)->progress().size();
        (*m_ui)->stopProgressWhen([&](const fw::ScriptedUiServices::ProgressReport& p) {
            // Stops only once a page caption has been reported with a value of at least 1.
            // Counting the pages reports progress too, and a stop there would come before anything
            // was printed.
            return p.stoppable && printing.match(p.caption).hasMatch() && p.value >= 1;
        });
        click("BevelButton6");
        const QList<fw::ScriptedUiServices::ProgressReport> progress = (*m_ui)->progress().mid(before);
        ASSERT_FALSE(progress.isEmpty()) << c.what;
        // The pages were counted before the first printed, and stayed what was said.
        EXPECT_EQ(progress.first().caption, QStringLiteral("Counting the pages…")) << c.what;
        const auto firstPrinting = std::find_if(progress.begin(), progress.end(),
                                                [&](const auto& p) { return printing.match(p.caption).hasMatch(); });
        ASSERT_NE(firstPrinting, progress.end()) << c.what;
        const int said = firstPrinting->maximum;
        EXPECT_GE(said, 1000) << c.what;
        // The last progress lies below the total, which shows that the stop took effect during the
        // print and not after its last page.
        EXPECT_LT(progress.last().value, said) << c.what << ": stopped only at the end";
        for (auto p = firstPrinting; p != progress.end(); ++p) {
            EXPECT_EQ(p->maximum, said) << c.what;
            // The number in the caption is grouped, as in "1,083", so it is compared with the
            // value as the current locale writes it.
            EXPECT_EQ(printing.match(p->caption).captured(1), QLocale().toString(p->value)) << c.what;
        }
        // Existence is checked apart from the content, because bytesOf gives the same empty result
        // for a missing file and an empty one.
        EXPECT_EQ(QFile::exists(pdf), !c.before.isEmpty()) << c.what;
        EXPECT_EQ(bytesOf(pdf), c.before) << c.what;
        // The person asked for the stop: nothing to confirm, nothing left in the way.
        EXPECT_TRUE((*m_ui)->requests().isEmpty()) << c.what;
        // No override cursor may be left over from the stopped print, or the whole application
        // would keep showing it.
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << c.what;
        EXPECT_TRUE(m_window->isVisible() && m_window->isEnabled()) << c.what;

        (*m_ui)->stopProgressWhen({});
        click("BevelButton6");
        const QByteArray bytes = bytesOf(pdf);
        // With the stop condition removed, the same text prints to its end, and the pages in the
        // file must match the total announced by the stopped print.
        EXPECT_EQ(bytes.count("/Type /Page") - bytes.count("/Type /Pages"), said) << c.what;
        EXPECT_EQ((*m_ui)->lastMessage(), QStringLiteral("The report was printed on %L1 pages.").arg(said)) << c.what;
    }
    QLocale::setDefault(locale);
}

TEST(PreviewLeading, IsTheFirstCharacterOfTheWholeReadBack) {
    // A new report starts from the style of the old one's first character: reading only that must
    // give what reading the whole document gives.
    const auto styled = [](const QString& text, int size, bool bold, RunColor color) {
        StyleRun r;
        r.Text = text;
        r.Font = QStringLiteral("Times");
        r.Size = size;
        r.Bold = bold;
        r.TextColor = color;
        return r;
    };
    // The cases vary what stands first: nothing, a long run, a run of a single character followed
    // by another style, and a line end in place of a letter.
    const struct {
        const char* name;
        QList<StyleRun> runs;
    } cases[] = {
        {"empty", {}},
        {"one run", {styled(QStringLiteral("Heading\rbody"), 18, true, {200, 0, 0})}},
        {"short first run",
         {styled(QStringLiteral("A"), 24, false, {0, 0, 255}), styled(QStringLiteral("bc"), 9, true, {})}},
        {"empty first line",
         {styled(QStringLiteral("\r"), 13, false, {}), styled(QStringLiteral("next"), 10, true, {})}},
    };
    for (const auto& c : cases) {
        StyledText text;
        for (const StyleRun& r : c.runs)
            text.AppendStyleRun(r);
        QTextDocument doc;
        PreviewDocument::ToDocument(text, doc);
        const StyledText whole = PreviewDocument::FromDocument(doc);
        const StyledText leading = PreviewDocument::Leading(doc);
        // An empty document has no first run to compare, so both results must be empty and the
        // case ends before first() is called.
        if (whole.Runs().isEmpty()) {
            EXPECT_TRUE(leading.Runs().isEmpty()) << c.name;
            continue;
        }
        ASSERT_EQ(leading.Runs().size(), 1) << c.name;
        // For "Heading\rbody" the leading part is "H" alone, in the style of the run it was cut
        // from.
        EXPECT_EQ(leading.Runs().first().Text, whole.Text().left(1)) << c.name;
        EXPECT_TRUE(leading.Runs().first().SameStyle(whole.Runs().first())) << c.name;
    }
}

TEST(PreviewHeight, TheEstimateFollowsTheLayout) {
    // The refusal bound is only as good as the estimate: short lines, wrapped paragraphs, mixed sizes.
    const auto words = [](int n) {
        QString out;
        // The remainder makes the words differ a little in length, from "word0" to "word96", so
        // the lines do not all break at the same place.
        for (int i = 0; i < n; ++i)
            out += QStringLiteral("word%1 ").arg(i % 97);
        return out;
    };
    const auto plain = [](const QString& text) {
        StyleRun r;
        r.Text = text;
        return r;
    };
    StyleRun large;
    large.Size = 24;
    large.Bold = true;
    large.Text = words(40) + QStringLiteral("\r");
    StyleRun small;
    small.Size = 9;
    small.Font = QStringLiteral("Arial");
    // The second line end adds an empty paragraph, whose height the estimate has to count as well.
    small.Text = words(300) + QStringLiteral("\r\r");
    const struct {
        const char* name;
        std::vector<StyleRun> runs;
        int repeat;
    } cases[] = {
        {"short lines", {plain(QStringLiteral("x\r"))}, 3000},
        {"wrapped paragraphs", {plain(words(400) + QStringLiteral("\r"))}, 100},
        {"mixed sizes", {large, small}, 100},
    };
    QTextEdit edit;
    edit.resize(575, 547);
    for (const auto& c : cases) {
        StyledText text;
        for (int i = 0; i < c.repeat; ++i)
            for (const StyleRun& r : c.runs)
                text.AppendStyleRun(r);
        PreviewDocument::ToDocument(text, *edit.document());
        // The editor is never shown, so the width is set by hand. Layout and estimate must use the
        // same one, because it decides where the paragraphs wrap.
        edit.document()->setTextWidth(edit.viewport()->width());
        const qreal laidOut = edit.document()->documentLayout()->documentSize().height();
        const qreal estimate =
            PreviewDocument::EstimatedHeight(text, edit.viewport()->width(), edit.document()->defaultFont());
        // The lower bound matters most, since too small an estimate would let an endless layout
        // through. A report estimated at the limit of 25,000,000 pixels is then really below
        // 25,000,000 / 0.8 = 31,250,000, still under the 33.5 million where the layout fails.
        EXPECT_GT(estimate, laidOut * 0.8) << c.name;
        EXPECT_LT(estimate, laidOut * 1.25) << c.name;
    }
}

TEST_F(ReportsWindow, ExportDoesNothingWithoutTextFormatOrFile) {
    const struct {
        const char* name;
        bool report;
        const char* format;
        // Whether the file dialog is reached. Without text or a known format the export ends
        // before it asks.
        bool asks;
    } cases[] = {
        {"empty preview", false, "Plain Text", false},
        {"empty format", true, "", false},
        {"typed format", true, "Word", false},
        {"cancelled dialog", true, "Plain Text", true},
    };
    for (const auto& c : cases) {
        (*m_ui)->clear();
        // Empties the preview of the case before, so that only the cases with a report have text
        // to export.
        m_window->Preview()->clear();
        if (c.report)
            generate(QStringLiteral("Notes"));
        combo("FormatComboBox")->setCurrentText(QLatin1String(c.format));
        click("BevelButton7");
        // No file answer was scripted, so the dialog of the last case counts as cancelled but is
        // still recorded as a request.
        EXPECT_EQ((*m_ui)->requests().size(), c.asks ? 1 : 0) << c.name;
    }
    EXPECT_TRUE(QDir(m_dir.path()).entryList({QStringLiteral("*.txt"), QStringLiteral("*.rtf")}).isEmpty());
}

TEST_F(ReportsWindow, AFailedExportIsReported) {
    generate(QStringLiteral("Notes"));
    // The folder in the path below does not exist, so the file cannot be opened for writing.
    combo("FormatComboBox")->setCurrentText(QStringLiteral("Plain Text"));
    (*m_ui)->answerFile(m_dir.filePath(QStringLiteral("no/such/folder/r.txt")));
    click("BevelButton7");
    ASSERT_EQ((*m_ui)->messages().size(), 1);
    EXPECT_TRUE((*m_ui)->lastMessage().startsWith(QStringLiteral("The report could not be written")));
}

TEST_F(ReportsWindow, PrintAsksThePrinterDialogEvenForAnEmptyPreview) {
    int asked = 0;
    // The runner holds a reference to the local counter. printsTo replaces it further down, and
    // TearDown clears whatever runner is left.
    ReportPrintDialog::SetRunner([&](QPrinter&) {
        ++asked;
        return false;
    });
    click("BevelButton6");
    EXPECT_EQ(asked, 1);

    generate(QStringLiteral("Task Details"));
    const QString pdf = m_dir.filePath(QStringLiteral("printed.pdf"));
    printsTo(pdf);
    click("BevelButton6");
    EXPECT_TRUE(bytesOf(pdf).startsWith("%PDF"));
}

TEST_F(ReportsWindow, EveryReportPrintsAndExportsAtThePreviewsSizes) {
    // The preview's default text is 12 screen pixels, 9 points on paper and in rich text. The first
    // report on an empty preview is all default text; the later plain ones are 13 points; the styled
    // ones add their runs.
    const struct {
        const char* report;
        // The 24 comes from the work step of task 1 and the 10 from its results text, both set in
        // makeSmallProject. The 18 is the size of the headings in the styled reports.
        std::set<int> points;
    } cases[] = {{"Findings", {9}},
                 {"Notes", {13}},
                 {"Task Details", {9, 13, 18, 24}},
                 {"Results", {10, 13, 18}},
                 {"Work Status", {13}}};
    // The order of the cases counts: a new report takes over the style of the old one's first
    // character, so moving a row changes the sizes to expect.
    for (const auto& c : cases) {
        const QString report = QLatin1String(c.report);
        generate(report);
        ASSERT_EQ(shownPoints(), c.points) << c.report;
        const QString pdf = m_dir.filePath(report + QStringLiteral(".pdf"));
        printsTo(pdf);
        click("BevelButton6");
        const std::optional<QList<PrintedText::Piece>> printed = PrintedText::Read(pdf);
        ASSERT_TRUE(printed && !printed->isEmpty()) << c.report << ": no text read back";
        std::set<int> sizes;
        for (const PrintedText::Piece& p : *printed)
            sizes.insert(p.points);
        EXPECT_EQ(sizes, c.points) << c.report;
        // The same set of sizes is expected a third time, now read from the rich text file, so
        // preview, paper and export have to agree.
        EXPECT_EQ(richTextPoints(exported(report, "Rich Text")), c.points) << c.report;
    }
}

// A reader tells the tasks apart by their headings: each task's reference and name, in the tree's
// order, once, in the preview, on paper and in both files.
TEST_F(ReportsWindow, TaskNamesInKanjiReadBackFromThePrintAsTheyWerePrinted) {
    // 戸 and 黒 read back as the radicals U+2F3E and U+2FCA, 長 and 西 as U+2ED1 and U+2EC4.
    const QStringList names{QStringLiteral("戸籍の確認"), QStringLiteral("黒字の検証"),
                            QStringLiteral("関西支店の長期青色申告")};
    for (int i = 0; i < names.size(); ++i)
        addTask(kProject, QString::number(3 + i), names[i]);
    generate(QStringLiteral("Work Status"));
    const QString pdf = m_dir.filePath(QStringLiteral("kanji.pdf"));
    printsTo(pdf);
    click("BevelButton6");
    // The names are searched for in the characters they were entered with, so PrintedText::Lines
    // has to give those back where the PDF yields radicals.
    const QString printed = PrintedText::Lines(pdf).join(QLatin1Char('\n'));
    ASSERT_FALSE(printed.isEmpty());
    for (const QString& name : names)
        EXPECT_TRUE(printed.contains(name)) << name.toStdString() << " in\n" << printed.toStdString();
}

TEST_F(ReportsWindow, StyledReportsHeadEachTaskInTreeOrderInEveryOutput) {
    addTask(kProject, QStringLiteral("1.2"), QStringLiteral("Bank letters")); // a row after task 2's
    const QStringList headings{QStringLiteral("1 Planning"), QStringLiteral("1.1 Cash count"),
                               QStringLiteral("1.2 Bank letters"), QStringLiteral("2 Wrap-up")};
    const struct {
        const char* report;
        const char* firstLabel;
    } reports[] = {{"Task Details", "Work Step Details: "}, {"Results", "Response Details: "}};
    for (const auto& r : reports) {
        generate(QLatin1String(r.report));
        const QString pdf = m_dir.filePath(QStringLiteral("headed.pdf"));
        printsTo(pdf);
        click("BevelButton6");
        QString printed;
        for (const PrintedText::Piece& p : PrintedText::Read(pdf).value_or(QList<PrintedText::Piece>{}))
            printed += p.text + QLatin1Char('\n');
        const struct {
            const char* name;
            QString text;
        } outputs[] = {{"preview", previewText()},
                       {"print", printed},
                       {"plain text", QString::fromUtf8(exported(QStringLiteral("headed"), "Plain Text"))},
                       {"rich text", QString::fromLatin1(exported(QStringLiteral("headed"), "Rich Text"))}};
        for (const auto& o : outputs) {
            // Where the last heading was found. Each heading has to come at or after it, which
            // checks the order of the tree.
            qsizetype at = 0;
            for (qsizetype i = 0; i < headings.size(); ++i) {
                EXPECT_EQ(o.text.count(headings[i]), 1)
                    << r.report << ", " << o.name << ": " << headings[i].toStdString();
                const qsizetype found = o.text.indexOf(headings[i]);
                EXPECT_GE(found, at) << r.report << ", " << o.name << ": " << headings[i].toStdString();
                // Its sections follow it, before the next task's heading.
                const qsizetype next = i + 1 < headings.size() ? o.text.indexOf(headings[i + 1]) : o.text.size();
                // The label is trimmed because the blank at its end need not survive in each
                // output. Exactly one per section shows that no task lost its texts or took those
                // of another.
                EXPECT_EQ(o.text.mid(found, next - found).count(QLatin1String(r.firstLabel).trimmed()), 1)
                    << r.report << ", " << o.name << ": " << headings[i].toStdString();
                at = std::max(at, found);
            }
        }
    }
}

TEST_F(ReportsWindow, APrintedFileIsOwnerOnlyUnlessItReplacesOne) {
    generate(QStringLiteral("Task Details"));
    // Reading by the group sets these apart from the owner-only permissions of a new file, so the
    // second case shows that the old ones were kept.
    const auto given = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    const struct {
        const char* name;
        std::optional<QFile::Permissions> before;
        std::optional<QFile::Permissions> after; // none: not written, and said so
    } cases[] = {{"new.pdf", std::nullopt, QFile::ReadOwner | QFile::WriteOwner},
                 {"old.pdf", given, given},
                 {"no/such/folder/r.pdf", std::nullopt, std::nullopt}};
    for (const auto& c : cases) {
        const QString pdf = m_dir.filePath(QLatin1String(c.name));
        if (c.before) {
            QFile old(pdf);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("earlier");
            old.close();
            ASSERT_TRUE(QFile::setPermissions(pdf, *c.before));
        }
        printsTo(pdf);
        const qsizetype messages = (*m_ui)->messages().size();
        click("BevelButton6");
        if (c.after) {
            EXPECT_TRUE(bytesOf(pdf).startsWith("%PDF")) << c.name;
            // The mask keeps the bits of owner, group and others. Qt also reports what the current
            // user may do, in the bits 0x0700, and these would spoil the comparison.
            EXPECT_EQ(QFile::permissions(pdf) & 0x7077, *c.after) << c.name;
            EXPECT_EQ((*m_ui)->messages().mid(messages),
                      QStringList{QStringLiteral("The report was printed on 1 page.")})
                << c.name;
        } else {
            EXPECT_FALSE(QFile::exists(pdf));
            ASSERT_EQ((*m_ui)->messages().size(), messages + 1) << c.name;
            EXPECT_TRUE((*m_ui)->lastMessage().startsWith(
                QStringLiteral("The report could not be printed to \"%1\"").arg(pdf)));
        }
    }
}

TEST_F(ReportsWindow, StyleCommandsActOnlyWhileThePreviewIsActive) {
    generate(QStringLiteral("Notes"));
    QTextEdit* preview = m_window->Preview();
    QTextCursor all(preview->document());
    all.select(QTextCursor::Document);
    preview->setTextCursor(all);
    // Moves the focus to a button, so the preview is no longer active although its whole text
    // stays selected.
    m_window->Control(QStringLiteral("BevelButton8"))->setFocus();
    ASSERT_FALSE(m_window->PreviewActive());
    m_window->BevelButton1_Action(QStringLiteral("36"));
    // The button takes over the chosen size even now. Only the text must stay as it was.
    EXPECT_EQ(m_window->Control<QPushButton>(QStringLiteral("BevelButton1"))->text(), QStringLiteral("36"));
    click("BevelButton2");
    EXPECT_NE(preview->currentCharFormat().fontPointSize(), 36);
    EXPECT_NE(preview->currentCharFormat().fontWeight(), QFont::Bold);

    preview->setFocus();
    ASSERT_TRUE(m_window->PreviewActive());
    m_window->BevelButton1_Action(QStringLiteral("24"));
    click("BevelButton2");
    click("BevelButton4");
    // The selection covers the whole document, so each run read back must have the new style, not
    // just the first.
    const StyledText runs = PreviewDocument::FromDocument(*preview->document());
    for (const StyleRun& r : runs.Runs()) {
        EXPECT_EQ(r.Size, 24);
        EXPECT_TRUE(r.Bold && r.Underline && !r.Italic);
    }
    // The colour dialog: cancelled changes nothing, a chosen colour colours the selection.
    (*m_ui)->answerColor(std::nullopt);
    (*m_ui)->answerColor(QColor(0, 0, 255));
    // The first click gets the cancelled answer and the second gets blue, so two requests must be
    // on record.
    for (int i = 0; i < 2; ++i)
        QTest::mouseClick(m_window->Control(QStringLiteral("Canvas1")), Qt::LeftButton);
    ASSERT_EQ((*m_ui)->requests().size(), 2);
    EXPECT_EQ((*m_ui)->requests().at(0).text, QStringLiteral("Select a Text Color"));
    EXPECT_EQ(PreviewDocument::FromDocument(*preview->document()).StyleRunAt(0).TextColor, (RunColor{0, 0, 255}));
}

TEST(ReportWindowsRegistration, BothNamesOpenTheirWindows) {
    RegisterReportWindows();
    EXPECT_TRUE(FeatureWindows::IsRegistered(QStringLiteral("StatusWindow")));
    EXPECT_TRUE(FeatureWindows::IsRegistered(QStringLiteral("StandardReportsOutputWindow")));
}

} // namespace

TEST_F(ReportsWindow, TheSizeButtonSaysTheSizeOfTheTextAtTheCursor) {
    // A plain report's text in a new preview is at the preview's size; a styled report's heading has a
    // size of its own, and a plain report after it takes the 13 points its heading is reset to.
    const QString paper =
        QString::number(qRound(fw::FontForPaper(m_window->Preview()->document()->defaultFont()).pointSizeF()));
    const struct {
        const char* report;
        QString size;
    } cases[] = {{"Work Status", paper}, {"Task Details", QStringLiteral("18")}, {"Work Status", QStringLiteral("13")}};
    for (const auto& c : cases) {
        generate(QLatin1String(c.report));
        QTextEdit* preview = m_window->Preview();
        preview->setFocus();
        ASSERT_TRUE(m_window->PreviewActive());
        QTextCursor cursor(preview->document());
        // A cursor takes its format from the character before it, so position 1 gives the style of
        // the report's first character.
        cursor.setPosition(1);
        preview->setTextCursor(cursor);
        EXPECT_EQ(m_window->Control<QPushButton>(QStringLiteral("BevelButton1"))->text(), c.size) << c.report;
        // Takes the focus out of the preview again, so the next case has to activate it anew.
        m_window->Control(QStringLiteral("BevelButton8"))->setFocus();
    }
}
TEST_F(ReportsWindow, AParagraphAtTheEditorsLimitPrintsEachOfItsWordsOnce) {
    // One paragraph of the editors' limit with no blank to break at, laid out whole for the printer,
    // held the program for minutes; 160,000 characters took half a minute.
    QString text;
    int words = 0;
    // Twelve characters are the most that one more word can add: the w, up to ten digits of an int
    // and the comma. The text therefore stays under the limit whatever the last number is.
    while (text.size() < AVMethods::kTextLimit - 12)
        text += QStringLiteral("w%1,").arg(words++);
    Ardvel texts;
    texts.workStep = text;
    addTask(kProject, QStringLiteral("3"), QStringLiteral("Long"), texts);
    generate(QStringLiteral("Task Details"));
    const QString pdf = m_dir.filePath(QStringLiteral("long.pdf"));
    printsTo(pdf);
    click("BevelButton6");
    ASSERT_EQ((*m_ui)->messages().size(), 1);
    EXPECT_TRUE((*m_ui)->messages()[0].startsWith(QStringLiteral("The report was printed on ")))
        << (*m_ui)->messages()[0].toStdString();
    // Lines broken inside a word join up again without a blank.
    const QString read = PrintedText::Lines(pdf).join(QString());
    QStringList found;
    static const QRegularExpression word(QStringLiteral("w(\\d+)"));
    for (auto it = word.globalMatch(read); it.hasNext();)
        found << it.next().captured(0);
    // A smaller count would mean lost words and a larger one words printed twice, for example
    // where the text was cut into parts. The loop below then checks their order.
    ASSERT_EQ(found.size(), words);
    for (int w = 0; w < words; ++w)
        ASSERT_EQ(found[w], QStringLiteral("w%1").arg(w));
}
