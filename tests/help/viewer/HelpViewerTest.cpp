/*
 * Drives the whole help viewer the way a user does, through links, buttons, lists and printing,
 * and reads back the history, the selected row and the messages. Before each test HelpViewerTest
 * points the application folder at a fresh HelpFixture and registers the help windows; openHelp
 * then opens the viewer by the same route as the program. Print tests install a service that
 * writes a PDF and read the file back, and media tests set a hook that sees the player window. The
 * application folder, print service, media hook and menu bar are shared by the process, so tests
 * put them back when done.
 */
#include "HelpFixture.h"
#include "framework/AppFolder.h"
#include "framework/controls/TreeView.h"
#include "framework/testing/ScriptedUiServices.h"
#include "help/render/qmCanvas.h"
#include "help/render/qmItemText.h"
#include "help/render/qmLinkTarget.h"
#include "help/viewer/HelpPictureButton.h"
#include "help/viewer/HelpPictures.h"
#include "help/viewer/HelpPrintService.h"
#include "help/viewer/HelpViewerHost.h"
#include "help/viewer/HelpWindows.h"
#include "help/viewer/QuillmapEngine.h"
#include "help/viewer/QuillmapGlobals.h"
#include "help/viewer/QuillmapMedia.h"
#include "help/viewer/QuillmapViewer.h"
#include "mainwindow/FeatureWindows.h"
#include "tests/support/PrintedText.h"
#include "ui/menus/MenuBar1.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QStackedWidget>
#include <QTest>
#include <QtEndian>
#include <algorithm>
#include <gtest/gtest.h>
#include <set>

namespace {

// Answers both print dialogs and sends the job to a PDF file.
class PdfPrintService : public HelpPrintService {
public:
    explicit PdfPrintService(QString file) : m_file(std::move(file)) {}
    bool PageSetup(QPrinter&) override {
        ++setups;
        return true;
    }
    // Sends the viewer's own printer object to the file and answers yes, so the job that follows
    // ends up in the PDF.
    bool PrintDialog(QPrinter& printer) override {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_file);
        return true;
    }
    // Counts the page setup dialogs, so that a test can tell whether a later print asked again.
    int setups = 0;

private:
    QString m_file;
};

// Little-endian pieces of RIFF files (WAV and AVI).
void put32(QByteArray& b, quint32 v) {
    char d[4];
    qToLittleEndian(v, d);
    b.append(d, 4);
}
void put16(QByteArray& b, quint16 v) {
    char d[2];
    qToLittleEndian(v, d);
    b.append(d, 2);
}
QByteArray chunk(const char* id, const QByteArray& body) {
    // Takes exactly four characters of the id, so shorter ids need padding, as in "fmt ".
    QByteArray b(id, 4);
    put32(b, quint32(body.size()));
    b += body;
    // RIFF chunks start at even offsets. A body of 5 bytes gets a fill byte and takes 4 + 4 + 5 +
    // 1 = 14 bytes, while the size field still says 5.
    if (body.size() % 2)
        b += '\0';
    return b;
}
QByteArray list(const char* type, const QByteArray& body) {
    // The type word is part of the body, so the size of the list includes its four bytes.
    return chunk("LIST", QByteArray(type, 4) + body);
}

// Two seconds of a tone, 8 kHz mono 16-bit.
QByteArray wavFile() {
    // The fields must agree with each other: 8000 samples a second of 2 bytes each make the 16000
    // bytes a second given after the rate.
    QByteArray fmt;
    put16(fmt, 1);
    put16(fmt, 1);
    put32(fmt, 8000);
    put32(fmt, 16000);
    put16(fmt, 2);
    put16(fmt, 16);
    QByteArray samples;
    // 16000 samples at 8000 a second last two seconds. Ten high and ten low samples make a square
    // wave with a period of 20 samples, which is 400 Hz.
    for (int i = 0; i < 16000; ++i)
        put16(samples, quint16(qint16((i % 20 < 10) ? 8000 : -8000)));
    return chunk("RIFF", QByteArray("WAVE") + chunk("fmt ", fmt) + chunk("data", samples));
}

// Two uncompressed frames of w x h at two frames a second.
QByteArray aviFile(int w, int h) {
    const int frames = 2;
    // Three bytes a pixel and no row padding. Bitmap rows must fill whole groups of four bytes, so
    // w * 3 has to be a multiple of four: 240 gives 720, which fits, and the frame takes 129600
    // bytes.
    const quint32 frameSize = quint32(w * h * 3);
    QByteArray avih;
    // The first value is the time per frame in microseconds: 500000 is half a second. It has to
    // match the rate of 2 over a scale of 1 in the stream header below.
    for (quint32 v : {500000u, frameSize * 2, 0u, 0x10u, quint32(frames), 0u, 1u, frameSize, quint32(w), quint32(h), 0u,
                      0u, 0u, 0u})
        put32(avih, v);
    QByteArray strh("vidsDIB ");
    for (quint32 v : {0u, 0u, 0u, 1u, 2u, 0u, quint32(frames), frameSize, 0xFFFFFFFFu, 0u})
        put32(strh, v);
    for (int v : {0, 0, w, h})
        put16(strh, quint16(v));
    QByteArray strf;
    for (quint32 v : {40u, quint32(w), quint32(h)})
        put32(strf, v);
    put16(strf, 1);
    put16(strf, 24);
    for (quint32 v : {0u, frameSize, 0u, 0u, 0u, 0u})
        put32(strf, v);
    QByteArray movi, idx;
    // Each index entry is written before its frame is appended, because movi.size() is then where
    // the frame starts. Offsets count from the "movi" word, hence the 4. With frames of 129600
    // bytes the first is at 4 and the second at 4 + 8 + 129600 = 129612.
    for (int f = 0; f < frames; ++f) {
        idx += "00db";
        put32(idx, 0x10);
        put32(idx, quint32(4 + movi.size()));
        put32(idx, frameSize);
        movi += chunk("00db", QByteArray(int(frameSize), char(f ? 200 : 40)));
    }
    const QByteArray hdrl = list("hdrl", chunk("avih", avih) + list("strl", chunk("strh", strh) + chunk("strf", strf)));
    return chunk("RIFF", QByteArray("AVI ") + hdrl + list("movi", movi) + chunk("idx1", idx));
}

class HelpViewerTest : public ::testing::Test {
protected:
    // The folder must be set before a viewer is opened, since the viewer reads its lists from
    // there.
    void SetUp() override {
        fw::SetApplicationFolder(fx.dir.path());
        RegisterHelpWindows();
    }
    void TearDown() override {
        // No event loop runs between tests, so any deletion that close() puts off is carried out
        // here before the next look for an open viewer.
        while (QuillmapViewer* v = HelpViewerHost::OpenViewer()) {
            v->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        // The folder belongs to the fixture, which is destroyed after this, so the application
        // must not go on pointing at it.
        fw::SetApplicationFolder(QString());
    }
    // Returns null when the viewer closed itself while opening, which is why tests assert the
    // result before using it.
    QuillmapViewer* openHelp() {
        FeatureWindows::Open(QStringLiteral("Help"));
        return HelpViewerHost::OpenViewer();
    }
    // Gives an empty string, not a crash, when the history number lies outside the list.
    QString current(QuillmapViewer* v) const { return v->History.HistoryFile.value(v->History.HistoryNum); }
    // Calls the viewer's link handler directly with a target made by hand, so the link need not
    // stand on the current page and no mouse position matters.
    void click(QuillmapViewer* v, const QString& url) {
        auto target = std::make_shared<qmLinkTarget>();
        target->URL = url;
        v->HelpView_LinkClicked(target);
    }

    HelpFixture fx;
    fw::ScopedScriptedUi ui;
};

} // namespace

TEST_F(HelpViewerTest, HelpOpenerShowsTheIntroduction) {
    QuillmapViewer* v = openHelp();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(v->windowTitle(), "Ardvels User Guide");
    // This is the first page of the contents list. The fixture's introduction.html is a different
    // file, which the Home button opens.
    EXPECT_EQ(current(v), fx.help() + "/001-Introduction.html");
    EXPECT_EQ(v->currentkind, "HTML");
    EXPECT_EQ(v->HelpTabs()->currentIndex(), 0);
    EXPECT_TRUE(v->BtnContents()->isChecked());
    EXPECT_FALSE(v->StatusWheel()->isVisible());
    ASSERT_NE(v->HelpList()->SelectedNode(), nullptr);
    EXPECT_EQ(v->HelpList()->SelectedNode()->Caption(), "Intro");
    EXPECT_EQ(v->IndexList()->count(), 3);
    EXPECT_TRUE(ui->messages().isEmpty());
    // A second request reuses the viewer.
    EXPECT_EQ(openHelp(), v);
    EXPECT_EQ(v->History.Upper(), 2);
}

TEST_F(HelpViewerTest, HelpAgainPutsTheMovedViewerBack) {
    QuillmapViewer* v = openHelp();
    ASSERT_NE(v, nullptr);
    // Moved somewhere still wholly on the screen: a window is kept from opening past its edges.
    v->resize(520, 330);
    v->move(210, 120);
    v->BtnIndex_Action();
    // Shows that the move has reached the shared globals. Without this the position checked below
    // could be right just because nothing had changed.
    ASSERT_EQ(QuillmapGlobals::QMHelpLeft, 210);
    ASSERT_EQ(openHelp(), v);
    EXPECT_EQ(v->pos(), QPoint(50, 80));
    EXPECT_EQ(v->size(), QSize(700, 400));
    EXPECT_EQ(v->HelpTabs()->currentIndex(), 0);
    EXPECT_TRUE(v->BtnContents()->isChecked());
    EXPECT_FALSE(v->BtnIndex()->isChecked());
}

// A missing file and an unreadable one get different messages, and in both cases no viewer is left
// open.
TEST_F(HelpViewerTest, BrokenHelpFolderClosesTheViewer) {
    const struct {
        const char* file;
        const char* text; // null: remove the file
        const char* message;
    } cases[] = {
        {"Help/qmtoc.xml", nullptr, "Quillmap cannot read the qmtoc.xml file. Please make sure that it is located"},
        {"Help/qmtoc.xml", "<helpbook>",
         "Quillmap cannot read the qmtoc.xml file. Please make sure that it is a valid"},
        {"Help/qmindex.xml", "<<", "Quillmap cannot read the qmindex.xml file. Please make sure that it is a valid"}};
    for (const auto& c : cases) {
        // Each case damages a folder of its own, so the damage of one case does not carry over
        // into the next.
        HelpFixture broken;
        fw::SetApplicationFolder(broken.dir.path());
        if (c.text)
            broken.write(c.file, c.text);
        else
            QFile::remove(broken.path(c.file));
        // Drops the message of the previous case, so the one checked below belongs to this
        // opening.
        ui->clear();
        EXPECT_EQ(openHelp(), nullptr) << c.file;
        EXPECT_TRUE(ui->lastMessage().startsWith(c.message)) << ui->lastMessage().toStdString();
    }
}

TEST_F(HelpViewerTest, LinksLoadPagesAndHistoryWalks) {
    QuillmapViewer* v = openHelp();
    ASSERT_NE(v, nullptr);
    const QString intro = fx.help() + "/001-Introduction.html";
    click(v, "guide/b.html");
    EXPECT_EQ(current(v), fx.help() + "/guide/b.html");
    // The contents list follows the page however it was reached, opening the chapter around it as
    // needed.
    EXPECT_EQ(v->HelpList()->SelectedNode()->Caption(), "Page B");
    // The button's picture tells whether there is a page to go back to: "navbackcr" when there is,
    // "navback" once the oldest page is shown.
    EXPECT_TRUE(HelpPictures::IsSame(v->BtnBack()->Picture(), HelpPictures::Picture("navbackcr")));
    // Resolved against guide, the folder of the page now shown, so it leads to a.html in the help
    // folder.
    click(v, "../a.html");
    EXPECT_EQ(current(v), fx.help() + "/a.html");
    // Refused or ignored links leave the page as it was.
    for (const char* link : {"../secret.html", "../../secret.html", "#top", "missing.html"}) {
        click(v, link);
        EXPECT_EQ(current(v), fx.help() + "/a.html") << link;
    }
    // An outside address is handed on as a request to open it and does not enter the history.
    click(v, "http://example.org/x");
    EXPECT_EQ(ui->requests().last().kind, "OpenUrl");
    v->BtnBack_MouseDown();
    EXPECT_EQ(current(v), fx.help() + "/guide/b.html");
    v->BtnBack_MouseDown();
    EXPECT_EQ(current(v), intro);
    EXPECT_TRUE(HelpPictures::IsSame(v->BtnBack()->Picture(), HelpPictures::Picture("navback")));
    v->BtnNext_MouseDown();
    EXPECT_EQ(current(v), fx.help() + "/guide/b.html");
    v->BtnHome_MouseDown();
    EXPECT_EQ(current(v), fx.help() + "/introduction.html");
    // Four pages were loaded: the introduction, b.html, a.html and the home page. The fifth entry
    // is the empty one at the end. Steps back and forward, refused links and the outside address
    // added nothing.
    EXPECT_EQ(v->History.HistoryFile.size(), 5);
}

TEST_F(HelpViewerTest, ListsOpenTheirRows) {
    QuillmapViewer* v = openHelp();
    ASSERT_NE(v, nullptr);
    v->BtnIndex_Action();
    EXPECT_EQ(v->HelpTabs()->currentIndex(), 1);
    // Choosing a row is enough to load its page; no double click or key is needed.
    v->IndexList()->setCurrentRow(1);
    EXPECT_EQ(current(v), fx.help() + "/guide/b.html");
    EXPECT_EQ(v->HelpList()->SelectedNode()->Caption(), "Page B");
    // A topic pointing outside the help folder opens nothing.
    v->IndexList()->setCurrentRow(2);
    EXPECT_EQ(current(v), fx.help() + "/guide/b.html");
    v->BtnSearch_Action();
    v->SearchField()->setText("page");
    QTest::keyClick(v->SearchField(), Qt::Key_Return); // as Find does
    ASSERT_EQ(v->SearchList()->count(), 2);
    v->SearchList()->setCurrentRow(0);
    EXPECT_EQ(current(v), fx.help() + "/a.html");
    v->SearchField()->setText("zzz");
    v->SearchBtn_Action();
    EXPECT_EQ(v->StatusLabel()->text(), "Sorry, No Matches Were Found.");
    // A blank search text is refused with a message, while a search without hits is reported in
    // the status label.
    v->SearchField()->setText(" ");
    v->SearchBtn_Action();
    EXPECT_EQ(ui->lastMessage(), "Please enter a keyword or phrase that you wish to search for.");
    // The contents list: a chapter opens to its rows, a page row loads.
    v->BtnContents_Action();
    fw::TreeViewNode* guide = v->HelpList()->NodeAt(1);
    ASSERT_NE(guide, nullptr);
    // Collapsing first makes the expansion a real change, whatever state the earlier page loads
    // left the chapter in.
    guide->SetExpanded(false);
    guide->SetExpanded(true);
    // Guide has three rows: Page A, Inner and Page B. Intro is node 0 and Guide node 1, so the new
    // rows are nodes 2 to 4 and Page B is the last of them.
    EXPECT_EQ(v->RowsAdded, 3);
    EXPECT_EQ(v->HelpList()->NodeAt(4)->Caption(), "Page B");
}

TEST_F(HelpViewerTest, TextPagesAndScriptLinks) {
    QuillmapViewer* v = openHelp();
    ASSERT_NE(v, nullptr);
    click(v, "notes.txt");
    EXPECT_EQ(v->currentkind, "TEXT");
    // Decodes to "var x = ;", which cannot be compiled. The viewer shows the script's error as a
    // message.
    click(v, "QMScript:var%20x%20=%20;");
    EXPECT_TRUE(ui->lastMessage().startsWith("JavaScript Compile Error: "));
    // The compile error is still in the list, and the next check needs an empty one: silence there
    // means the script did not throw.
    ui->clear();
    click(v, "QMScript:if%20(typeof%20XMLHttpRequest%20!==%20'undefined')%20throw%20new%20Error('net');");
    EXPECT_TRUE(ui->messages().isEmpty());
}

TEST_F(HelpViewerTest, ScriptLinksSeeTheHelpMenuItem) {
    const MenuBar1 bar;
    // The bar is set before the viewer opens, so that the help menu item can be found and become
    // the object scripts run against.
    MenuBar::SetApplicationBar(&bar);
    QuillmapViewer* v = openHelp();
    ASSERT_NE(v, nullptr);
    ASSERT_NE(QuillmapGlobals::Quillmap->ScriptObject, nullptr);
    // The script throws unless Name, Text and Count() are those of the help menu item, so the
    // absence of a message is the proof.
    click(v, "QMScript:if%20(Name%20!==%20'HelpOnlineHelp'%20||%20Text%20===%20''%20||%20Count()%20!==%200)%20"
             "throw%20new%20Error(Name);");
    EXPECT_TRUE(ui->messages().isEmpty()) << ui->lastMessage().toStdString();
    // Text is a string and has no x, so reading y from the undefined result throws while the
    // script runs. The error must come out as a message.
    click(v, "QMScript:Lookup('HelpOnlineHelp').Text.x.y");
    EXPECT_TRUE(ui->lastMessage().startsWith("JavaScript Runtime Error: ")) << ui->lastMessage().toStdString();
    // The bar is local to this test, so the application must let go of it before it is destroyed.
    MenuBar::SetApplicationBar(nullptr);
}

TEST_F(HelpViewerTest, MediaWindowFitsTheMediaAndRefusesWhatCannotPlay) {
    QuillmapViewer* v = openHelp();
    ASSERT_NE(v, nullptr);
    fx.write("Help/tone.wav", wavFile());
    fx.write("Help/clip.avi", aviFile(240, 180));
    fx.write("Help/broken.wav", "RIFF, but nothing a player can read");
    // The defaults are values the checks below reject, so a hook that never ran shows up as a
    // failure. A closeTop of -1 means that no window got as far as being shown.
    struct Seen {
        QSize window, player;
        int playerTop = -1, closeTop = -1, sliderMax = -1;
        QString title, playText, pausedText;
        bool visibleBeforeShow = true;
    } seen;
    // The hook receives the window fully laid out but not yet visible. It writes to a local
    // variable, so it has to be removed before the test ends.
    QuillmapMedia::ShowHook = [&seen](QuillmapMedia& m) {
        seen = {m.size(),
                m.AVPlayer()->size(),
                m.AVPlayer()->y(),
                m.Control("CloseBtn")->y(),
                m.PositionSlider()->maximum(),
                m.windowTitle(),
                m.PlayBtn()->text(),
                QString(),
                m.isVisible()};
        // Let it play for a moment, as a person would: a machine without sound output must not fail.
        QTest::qWait(400);
        // Playback has begun on its own, so this click pauses it and the button then offers Play.
        m.PlayBtn()->click();
        seen.pausedText = m.PlayBtn()->text();
    };
    // The window grows with the media: the 240 x 180 film gives 264 x 245, which is 24 wider and
    // 65 higher. A sound has no picture and gets a fixed small window. The Close button sits 22
    // above the lower edge, at 93 - 22 = 71 and 245 - 22 = 223.
    const struct {
        const char* file;
        QSize window;
        int playerTop;
    } cases[] = {{"tone.wav", {344, 93}, 28}, {"clip.avi", {264, 245}, 14}};
    for (const auto& c : cases) {
        seen = {};
        click(v, c.file);
        EXPECT_TRUE(ui->messages().isEmpty()) << c.file << ": " << ui->lastMessage().toStdString();
        EXPECT_EQ(seen.window, c.window) << c.file;
        EXPECT_EQ(seen.playerTop, c.playerTop) << c.file;
        EXPECT_EQ(seen.closeTop, c.window.height() - 22) << c.file;
        // The slider's range comes from the length of the media, so the length must be known
        // before the window appears.
        EXPECT_GT(seen.sliderMax, 0) << c.file;
        EXPECT_FALSE(seen.visibleBeforeShow) << c.file;
        EXPECT_EQ(seen.title, "Ardvels User Guide");
        EXPECT_EQ(seen.playText, "Pause");
        EXPECT_EQ(seen.pausedText, "Play");
    }
    EXPECT_EQ(v->currentkind, "VIDEO");
    seen = {};
    click(v, "broken.wav");
    // The file was refused before a window was shown, and the wait wheel must be gone after a
    // refusal too.
    EXPECT_EQ(seen.closeTop, -1);
    EXPECT_TRUE(ui->lastMessage().startsWith("The file \"broken.wav\" cannot be played"))
        << ui->lastMessage().toStdString();
    EXPECT_FALSE(v->StatusWheel()->isVisible());
    QuillmapMedia::ShowHook = nullptr;
}

TEST_F(HelpViewerTest, LinkToAMediaFileItCannotPlaySaysSo) {
    QuillmapViewer* v = openHelp();
    ASSERT_NE(v, nullptr);
    int shown = 0;
    // Counts the windows that get as far as being shown; for these files it must stay at zero.
    QuillmapMedia::ShowHook = [&shown](QuillmapMedia&) { ++shown; };
    // Kinds outside the viewer's own lists of movies and sounds, and nothing a player can read.
    for (const char* file : {"clip.mp4", "tone.ogg"}) {
        fx.write(qPrintable(QString("Help/") + file), "not a movie at all");
        ui->clear();
        click(v, file);
        EXPECT_EQ(ui->lastMessage(), QString("The file \"%1\" cannot be played: it is damaged or in a format this "
                                             "computer cannot play.")
                                         .arg(file));
        EXPECT_FALSE(v->StatusWheel()->isVisible()) << file;
    }
    EXPECT_EQ(shown, 0);
    QuillmapMedia::ShowHook = nullptr;
}

TEST_F(HelpViewerTest, SmallTypePrintsAtEightPointsAtLeastAndStaysSmallOnScreen) {
    // The guide's "See also:" footers are small type: 9 screen pixels, under 7 points on paper.
    fx.write("Help/small.html", "<html><body><p>The office file</p><hr><p><small>See also: <a href=\"a.html\">A</a>"
                                "</small> <font size=\"1\">tiny</font></p></body></html>");
    QuillmapViewer* v = openHelp();
    ASSERT_NE(v, nullptr);
    v->LoadHelpFile(fx.help() + "/small.html");
    // Returns the size of the first text run on the page that contains the text, or -1 if there is
    // none. The text has to lie within one run.
    const auto sizeOf = [v](const QString& text) {
        for (const auto& item : v->HelpView()->mPageItems)
            if (auto* run = dynamic_cast<qmItemText*>(item.get()); run && run->Text().contains(text))
                return run->textSize;
        return -1;
    };
    ASSERT_EQ(sizeOf("See also"), 9);
    const QString pdf = fx.path("small.pdf");
    // Install takes ownership of the new service and returns the one in use before, which goes
    // back as soon as the page is printed.
    auto previous = HelpPrintService::Install(std::make_unique<PdfPrintService>(pdf));
    v->BtnPrint_MouseUp();
    HelpPrintService::Install(std::move(previous));
    const std::optional<QList<PrintedText::Piece>> printed = PrintedText::Read(pdf);
    ASSERT_TRUE(printed && !printed->isEmpty());
    // 9 screen pixels at 96 to the inch are 9 * 72 / 96 = 6.75 points, which printing raises to 8.
    EXPECT_EQ(PrintedText::Smallest(*printed), 8);
    // Printed without ligatures, whose one character for "fi" a search would not find.
    EXPECT_TRUE(std::any_of(printed->begin(), printed->end(),
                            [](const PrintedText::Piece& p) { return p.text.contains("The office file"); }));
    // Read again after printing, since the larger size is meant for the paper and must not stay on
    // the page shown.
    EXPECT_EQ(sizeOf("See also"), 9);
    EXPECT_EQ(sizeOf("tiny"), 9);
}

TEST_F(HelpViewerTest, ALongPagePrintsEachLineOnceAsItWasWritten) {
    // Sheets broke at multiples of the printable height, through a line: it printed at the foot of one
    // sheet and again at the head of the next. 戸 and 黒 read back as the radicals U+2F3E and U+2FCA.
    QStringList lines;
    QString body;
    for (int i = 0; i < 160; ++i) {
        lines << QStringLiteral("Line %1 戸籍と黒字の日本語、長期の西").arg(i);
        // A larger run on some lines, so that lines differ in height.
        body += i % 9 == 4 ? QStringLiteral("<font size=\"5\">%1</font><br>").arg(lines.last())
                           : lines.last() + QStringLiteral("<br>");
    }
    // The body is written as UTF-8 and the page has to say so. Without the tag it would be read as
    // ISO-8859-1 and no line would match.
    fx.write("Help/long.html", "<html><head><meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\">"
                               "</head><body><p>" +
                                   body.toUtf8() + "</p></body></html>");
    QuillmapViewer* v = openHelp();
    ASSERT_NE(v, nullptr);
    v->LoadHelpFile(fx.help() + "/long.html");
    const QString pdf = fx.path("long.pdf");
    auto previous = HelpPrintService::Install(std::make_unique<PdfPrintService>(pdf));
    v->BtnPrint_MouseUp();
    HelpPrintService::Install(std::move(previous));
    EXPECT_TRUE(ui->messages().isEmpty());
    const std::optional<QList<PrintedText::Piece>> printed = PrintedText::Read(pdf);
    ASSERT_TRUE(printed && !printed->isEmpty());
    // Makes sure the text runs over at least two sheet breaks; on a single sheet the comparison
    // below would prove little.
    EXPECT_GE(printed->last().page, 3);
    // An empty string means no difference. A line that was split, lost or printed on two sheets
    // would be named here.
    EXPECT_EQ(PrintedText::Differences(PrintedText::Lines(pdf), lines), QString());
}

TEST_F(HelpViewerTest, APrintedPageReadsBackEveryCharacterAsTyped) {
    // Beyond the basic plane, one glyph for two characters (in Noto Sans CJK, and a compatibility
    // ideograph beside its own in the program's font), drawn by no font: each as typed, on any machine.
    const QStringList lines{QStringLiteral("𠮷田さんの調書 😀"), QStringLiteral("肦朌 朌肦"),
                            QStringLiteral("溺\uF9EC 日⽇"), QStringLiteral("감사 보고서")};
    QString body;
    // Each string ends in a break and so becomes a printed line of its own, which lets the lines
    // read back be compared one by one.
    for (const QString& line : lines)
        body += line + QStringLiteral("<br>");
    fx.write("Help/chars.html", "<html><head><meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\">"
                                "</head><body><p>" +
                                    body.toUtf8() + "</p></body></html>");
    QuillmapViewer* v = openHelp();
    ASSERT_NE(v, nullptr);
    v->LoadHelpFile(fx.help() + "/chars.html");
    const QString pdf = fx.path("chars.pdf");
    auto previous = HelpPrintService::Install(std::make_unique<PdfPrintService>(pdf));
    v->BtnPrint_MouseUp();
    HelpPrintService::Install(std::move(previous));
    // Characters that no font can draw must not raise a message either.
    EXPECT_TRUE(ui->messages().isEmpty());
    EXPECT_EQ(PrintedText::Differences(PrintedText::Lines(pdf), lines), QString());
}

TEST_F(HelpViewerTest, PrintsThePageToPdf) {
    QuillmapViewer* v = openHelp();
    ASSERT_NE(v, nullptr);
    const QString pdf = fx.path("page.pdf");
    // The plain pointer is kept to read the counter later. The installed service is owned
    // elsewhere and is destroyed once the previous one is put back, so the counter has to be read
    // before that.
    auto* service = new PdfPrintService(pdf);
    auto previous = HelpPrintService::Install(std::unique_ptr<HelpPrintService>(service));
    v->BtnPrint_MouseUp();
    // The second print finds the settings kept in PrintSettings and goes straight to the print
    // dialog, so page setup is asked once for two prints.
    v->BtnPrint_MouseUp();
    EXPECT_EQ(service->setups, 1);
    EXPECT_FALSE(v->PrintSettings.isEmpty());
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5).startsWith("%PDF"));
    // The page prints at the sizes the view shows: the heading's 24 and the link's 12 screen pixels.
    const std::optional<QList<PrintedText::Piece>> printed = PrintedText::Read(pdf);
    ASSERT_TRUE(printed);
    std::set<int> sizes;
    for (const PrintedText::Piece& p : *printed)
        sizes.insert(p.points);
    // Screen pixels become points by 72 / 96: 24 gives 18 and 12 gives 9.
    EXPECT_EQ(sizes, (std::set<int>{9, 18}));
    // The mask keeps the bits for owner, group and others and leaves out Qt's separate bits for
    // the current user. The file must be readable and writable by its owner and closed to everyone
    // else.
    EXPECT_EQ(f.permissions() & 0x7077, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(v->ScrollView()->value(), 0);
    EXPECT_TRUE(ui->messages().isEmpty());
    HelpPrintService::Install(std::move(previous));
}
