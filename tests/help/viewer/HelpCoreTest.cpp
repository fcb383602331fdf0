/*
 * Checks the parts of the help viewer that work without a window: the XML lists, link rules, page
 * text, script runner, history, print sheets and pane layout. Many tests are tables: a loop walks
 * an array of cases and streams the input into the failure message, so a new case is one more row.
 * Tests that need files build a HelpFixture, which gives them a private folder on disk. The script
 * limits and the viewer globals are static, so a test that changes them affects whatever runs
 * later in the same process.
 */
#include "HelpFixture.h"
#include "help/viewer/HelpContents.h"
#include "help/viewer/HelpHistory.h"
#include "help/viewer/HelpIndex.h"
#include "help/viewer/HelpLinks.h"
#include "help/viewer/HelpPageText.h"
#include "help/viewer/HelpPaneLayout.h"
#include "help/viewer/HelpPrintPlan.h"
#include "help/viewer/QMScripter.h"
#include "help/viewer/QuillmapEngine.h"
#include "help/viewer/QuillmapGlobals.h"

#include <QFile>
#include <QObject>
#include <gtest/gtest.h>

// A row's path counts elements of the same tag from 1, not rows. The children of Guide are Page A,
// Inner and Page B, so Page B is the third row but has the path page[2].
TEST(HelpContents, ReadsTopLevelAndChapters) {
    HelpFixture fx;
    HelpContents toc;
    ASSERT_EQ(toc.Load(fx.help() + "/qmtoc.xml"), HelpXmlFile::Status::Ok);
    const QList<HelpRow> top = toc.TopLevel();
    ASSERT_EQ(top.size(), 2);
    EXPECT_EQ(top[0], (HelpRow{"Intro", "helpbook/page[1]", "page", "001-Introduction.html"}));
    EXPECT_EQ(top[1], (HelpRow{"Guide", "helpbook/chapter[1]", "chapter", ""}));
    const auto kids = toc.Children("helpbook/chapter[1]");
    ASSERT_TRUE(kids.has_value());
    ASSERT_EQ(kids->size(), 3);
    EXPECT_EQ((*kids)[1].path, "helpbook/chapter[1]/chapter[1]");
    EXPECT_EQ((*kids)[2].path, "helpbook/chapter[1]/page[2]");
    // A chapter without rows gives an empty list, while a path that leads nowhere gives no value
    // at all. Callers can tell the two apart.
    EXPECT_TRUE(toc.Children("helpbook/chapter[1]/chapter[1]")->isEmpty());
    EXPECT_FALSE(toc.Children("helpbook/chapter[9]").has_value());
    // The chain holds the captions from the outermost chapter down to the page itself, found by
    // the page's source.
    EXPECT_EQ(toc.ChainFor("guide/b.html"), (QStringList{"Guide", "Page B"}));
    EXPECT_TRUE(toc.ChainFor("missing.html").isEmpty());
}

struct BadFile {
    const char* text;
    HelpXmlFile::Status status;
};

// Load reports trouble through its status and the object stays usable, so each case also queries
// the contents after a failed load.
TEST(HelpContents, MalformedFilesAreReportedNotFatal) {
    // The last case is well-formed XML under another root element. Load does not judge the root's
    // name, so the status is Ok.
    const BadFile cases[] = {{"<helpbook><page name=\"x\"></helpbook>", HelpXmlFile::Status::Malformed},
                             {"", HelpXmlFile::Status::Malformed},
                             {"not xml at all <<<", HelpXmlFile::Status::Malformed},
                             {"<other><page name=\"x\" source=\"a.html\"/></other>", HelpXmlFile::Status::Ok}};
    for (const BadFile& c : cases) {
        HelpFixture fx;
        fx.write("Help/qmtoc.xml", c.text);
        HelpContents toc;
        EXPECT_EQ(toc.Load(fx.help() + "/qmtoc.xml"), c.status) << c.text;
        EXPECT_FALSE(toc.Children("helpbook/page[1]/x").has_value());
        // The result does not matter here; the call has to return even when nothing was loaded.
        toc.Search("x");
    }
    HelpContents none;
    EXPECT_EQ(none.Load("/nonexistent/qmtoc.xml"), HelpXmlFile::Status::Missing);
    EXPECT_TRUE(none.TopLevel().isEmpty());
}

// Search ignores case and looks at three attributes: "WELCOME" finds Intro by its key and "first"
// finds Page A by its description. "page" matches both the name and the description of Page A,
// which is still listed once, and the hits keep the order of the file.
TEST(HelpContents, SearchMatchesNameKeyAndDescription) {
    HelpFixture fx;
    HelpContents toc;
    toc.Load(fx.help() + "/qmtoc.xml");
    const struct {
        const char* text;
        QStringList names;
    } cases[] = {{"WELCOME", {"Intro"}}, {"first", {"Page A"}}, {"page", {"Page A", "Page B"}}, {"zzz", {}}};
    for (const auto& c : cases) {
        QStringList names;
        for (const HelpRow& r : toc.Search(c.text))
            names.append(r.text);
        EXPECT_EQ(names, c.names) << c.text;
    }
}

// Elements other than topic are passed over without being counted, so Printing is topic[3]
// although an unrelated element stands before it. The source comes back exactly as written, even
// when it points out of the help folder; the index does not check paths.
TEST(HelpIndex, TopicsAndTypeAhead) {
    HelpFixture fx;
    HelpIndex index;
    ASSERT_EQ(index.Load(fx.help() + "/qmindex.xml"), HelpXmlFile::Status::Ok);
    const QList<HelpRow> topics = index.Topics();
    ASSERT_EQ(topics.size(), 3);
    EXPECT_EQ(topics[2], (HelpRow{"Printing", "helpindex/topic[3]", "topic", "../secret.html"}));
    // The first caption that begins with the typed text wins, whatever the case: "back" fits rows
    // 0 and 1 and gives 0. "files" stands inside a caption and not at its start, so it gives -1,
    // as does text longer than the caption. Empty text gives row 0.
    const QStringList captions{"Backup", "Backup files", "Printing"};
    const struct {
        const char* text;
        int row;
    } cases[] = {{"back", 0}, {"print", 2}, {"files", -1}, {"", 0}, {"Backup files and more", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(HelpIndex::FirstPrefixRow(captions, c.text), c.row) << c.text;
    // Loading a broken file into an index that already holds topics must drop the old ones, not
    // leave them beside the failure.
    fx.write("Help/qmindex.xml", "<helpindex><topic");
    EXPECT_EQ(index.Load(fx.help() + "/qmindex.xml"), HelpXmlFile::Status::Malformed);
    EXPECT_TRUE(index.Topics().isEmpty());
}

TEST(HelpLinks, Classify) {
    // A scheme counts only at the very start of the link and in any case of letters. A mail
    // address with a space in it falls back to File, and a script link stays Script even when its
    // text contains slashes.
    const struct {
        const char* link;
        HelpLinks::Kind kind;
    } cases[] = {{"#top", HelpLinks::Kind::Fragment},          {"http://x.org", HelpLinks::Kind::Outside},
                 {"MAILTO:someone", HelpLinks::Kind::Outside}, {"mailto:a b", HelpLinks::Kind::File},
                 {"see-mailto:y", HelpLinks::Kind::File},      {"QMScript:a() //x", HelpLinks::Kind::Script},
                 {"page.htm", HelpLinks::Kind::File}};
    for (const auto& c : cases)
        EXPECT_EQ(HelpLinks::Classify(c.link), c.kind) << c.link;
    // The script prefix is cut off, percent codes are decoded and single quotes become double
    // ones.
    EXPECT_EQ(HelpLinks::ScriptText("QMScript:Show%20'a%26b'"), "Show \"a&b\"");
    // The hover text swaps the mail prefix wherever it stands, even in a link that Classify takes
    // for a file.
    EXPECT_EQ(HelpLinks::HoverText("see-mailto:y"), "see-E-mail: y");
    EXPECT_EQ(HelpLinks::HoverText("NIL"), "");
}

// Page links are resolved against the folder of the page they stand on and list links against the
// help folder. Neither may end outside the help folder. secret.html does exist beside that folder,
// so its refusal comes from the boundary and not from a missing file.
TEST(HelpLinks, PathsNeverLeaveTheHelpFolder) {
    HelpFixture fx;
    const QString help = fx.help();
    const QString guide = help + "/guide";
    // Going up is allowed as long as the result stays inside: "../a.html" from guide works, the
    // same step from the help folder itself gives an empty string. A link to a file that does not
    // exist gives an empty string too.
    const struct {
        const char* link;
        QString base;
        QString expected;
    } pageCases[] = {{"../a.html", guide, help + "/a.html"},
                     {"b.html", guide, guide + "/b.html"},
                     {"../../secret.html", guide, ""},
                     {"../secret.html", help, ""},
                     {"guide/../../secret.html", help, ""},
                     {"..", help, ""},
                     {"missing.html", help, ""}};
    for (const auto& c : pageCases)
        EXPECT_EQ(HelpLinks::ResolvePageLink(c.link, c.base, help), c.expected) << c.link;

    // NotFound covers a missing file, a path that leaves the folder, and a missing folder directly
    // above the file. MissingStep is reported when a missing folder has a further folder below it,
    // as nofolder does in "nofolder/sub/page.htm".
    const struct {
        const char* link;
        HelpLinks::Walk walk;
    } listCases[] = {{"a.html", HelpLinks::Walk::Found},
                     {"guide/b.html", HelpLinks::Walk::Found},
                     {"../secret.html", HelpLinks::Walk::NotFound},
                     {"guide/missing.htm", HelpLinks::Walk::NotFound},
                     {"nofolder/page.htm", HelpLinks::Walk::NotFound},
                     {"nofolder/sub/page.htm", HelpLinks::Walk::MissingStep}};
    for (const auto& c : listCases)
        EXPECT_EQ(HelpLinks::ResolveListLink(c.link, help).walk, c.walk) << c.link;
}

// Pictures are written relative to their page but are needed relative to the help folder. On
// guide/b.html "x/my pic.png" becomes "guide/x/my%20pic.png": the page's folder is put in front
// and the space encoded. The picture files need not exist.
TEST(HelpLinks, ConvertImgRewritesRelativeToTheHelpFolder) {
    HelpFixture fx;
    const QString help = fx.help();
    // A source in single quotes and a tag that is never closed stay as they were. In the third
    // case "b%26c.png" is decoded to "b&c.png", since an ampersand is not encoded again.
    const struct {
        const char* html;
        QString page;
        const char* expected;
    } cases[] = {
        {"<img src=\"../pic.png\">", help + "/guide/b.html", "<img src=\"pic.png\">"},
        {"<IMG SRC=\"x/my pic.png\">", help + "/guide/b.html", "<IMG SRC=\"guide/x/my%20pic.png\">"},
        {"<img src='a.png'> <img src=\"b%26c.png\">", help + "/a.html", "<img src='a.png'> <img src=\"b&c.png\">"},
        {"no pictures", help + "/a.html", "no pictures"},
        {"<img src=\"x.png\"", help + "/a.html", "<img src=\"x.png\""}};
    for (const auto& c : cases) {
        // Starts as true so that the check below proves the call cleared it. The last case of the
        // test starts from false for the same reason.
        bool failed = true;
        EXPECT_EQ(HelpLinks::ConvertIMG(c.html, c.page, help, &failed), c.expected) << c.html;
        EXPECT_FALSE(failed);
    }
    bool failed = false;
    // Without a page path there is no folder to resolve against, and the call reports that through
    // the flag.
    HelpLinks::ConvertIMG("<img src=\"a.png\">", QString(), help, &failed);
    EXPECT_TRUE(failed);
}

// An extension in front of .htm or .html decides the kind, so "notes.txt.htm" is text and
// "diagram.gif.html" a picture. An extension is returned for pictures, sounds and movies and is
// empty for the other kinds. It keeps its case, as ".MPEG" shows, but ".aiff" is shortened to
// ".aif".
TEST(HelpPageText, KindsByName) {
    const struct {
        const char* name;
        HelpPageText::Kind kind;
        const char* ext;
    } cases[] = {
        {"notes.txt.htm", HelpPageText::Kind::Text, ""},   {"diagram.gif.html", HelpPageText::Kind::Picture, ".gif"},
        {"Guide.HTML", HelpPageText::Kind::Markup, ""},    {"sound.aiff", HelpPageText::Kind::Audio, ".aif"},
        {"clip.MPEG", HelpPageText::Kind::Video, ".MPEG"}, {"readme", HelpPageText::Kind::None, ""},
        {"clip.mp4", HelpPageText::Kind::Video, ".mp4"},   {"tone.ogg", HelpPageText::Kind::Audio, ".ogg"},
        {"notes.pdf", HelpPageText::Kind::None, ""}};
    for (const auto& c : cases) {
        const auto k = HelpPageText::KindOf(c.name);
        EXPECT_EQ(k.kind, c.kind) << c.name;
        EXPECT_EQ(k.extension, c.ext) << c.name;
    }
    // A page that names no character set, or an empty one, counts as ISO-8859-1. The tag is
    // recognised in capitals as well as in small letters.
    const struct {
        const char* page;
        const char* charset;
    } sets[] = {{"<html>", "ISO-8859-1"},
                {"<META HTTP-EQUIV=\"Content-Type\" content=\"text/html; charset=utf-8\">", "utf-8"},
                {"<meta http-equiv=\"content-type\" content=\"text/html; charset=\">", "ISO-8859-1"}};
    for (const auto& s : sets)
        EXPECT_EQ(HelpPageText::Charset(HelpPageText::FoldWhiteSpace(s.page)), s.charset) << s.page;
    // Each run of white space, line ends included, shrinks to one space. Plain text turns "<" into
    // an entity and a line end into a break, and leaves "&" as it is.
    EXPECT_EQ(HelpPageText::FoldWhiteSpace("a  b\r\nc\td e"), "a b c d e");
    EXPECT_EQ(HelpPageText::PlainToMarkup("1 < 2 & 3\nx"), "1 &lt; 2 & 3<br>x");
}

TEST(QuillmapEngine, DefaultsAndEncoding) {
    // A wrong width is set first, so that 700 afterwards can only come from the engine's
    // constructor, which resets the shared globals.
    QuillmapGlobals::QMHelpWidth = 1;
    QuillmapEngine engine;
    EXPECT_EQ(QuillmapGlobals::QMHelpWidth, 700);
    EXPECT_EQ(QuillmapGlobals::QMHelpHeight, 400);
    EXPECT_EQ(QuillmapGlobals::QMHelpTop, 80);
    EXPECT_EQ(QuillmapGlobals::QMHelpLeft, 50);
    EXPECT_TRUE(engine.HelpFolder.endsWith("/Help"));
    EXPECT_EQ(engine.HomePage, "introduction.html");
    EXPECT_EQ(engine.HelpTitle, "Ardvels User Guide");
    // The same word arrives in different bytes: E9 is the accented letter in ISO-8859-1, C3 A9 in
    // UTF-8. Byte 80 is the euro sign in windows-1252. An unknown character set is read as UTF-8.
    EXPECT_EQ(engine.PageEncoding("caf\xe9", "ISO-8859-1"), QString::fromUtf8("caf\xc3\xa9"));
    EXPECT_EQ(engine.PageEncoding("\x80", "windows-1252"), QString(QChar(0x20AC)));
    EXPECT_EQ(engine.PageEncoding("caf\xc3\xa9", "no-such-set"), QString::fromUtf8("caf\xc3\xa9"));
    // Equal addresses show that each call hands out the same object, not a fresh one.
    EXPECT_EQ(&engine.TempGraphics(), &engine.TempGraphics());
}

// Plays the menu item that scripts run against. A script sees what is declared to Qt as a property
// or an invokable, here Text and Count. Q_OBJECT in a source file is why the moc output is
// included at the end.
class MenuItemStandIn : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text CONSTANT)
public:
    QString Text() const { return QStringLiteral("Ardvels Help"); }
    Q_INVOKABLE int Count() const { return 3; }
};

// The scripts test themselves by throwing when something is wrong, so an empty error means the
// condition held. Text and Count of the context are reachable by bare name, while network, file
// and console objects and what the item inherits from QObject are not.
TEST(QMScripter, RunsInASandbox) {
    MenuItemStandIn item;
    const struct {
        const char* source;
        const char* error; // start of the message; empty: runs
    } cases[] = {
        {"var a = Text + '!'; if (a !== 'Ardvels Help!') throw new Error('no context');", ""},
        {"if (typeof XMLHttpRequest !== 'undefined') throw new Error('net');", ""},
        {"if (typeof Qt !== 'undefined' || typeof require !== 'undefined') throw new Error('io');", ""},
        {"if (typeof console !== 'undefined' || typeof import_ !== 'undefined') throw new Error('ext');", ""},
        {"if (Count() !== 3) throw new Error('no operations');", ""},
        {"if (typeof deleteLater !== 'undefined' || typeof objectName !== 'undefined') throw new Error('qobject');",
         ""},
        {"var x = ;", "JavaScript Compile Error: "},
        {"\nundefinedFunction();", "JavaScript Runtime Error: "}};
    for (const auto& c : cases) {
        QMScripter s;
        s.Context = &item;
        s.Source = c.source;
        const QString error = s.Run();
        if (*c.error)
            EXPECT_TRUE(error.startsWith(c.error)) << c.source << " -> " << error.toStdString();
        else
            EXPECT_TRUE(error.isEmpty()) << c.source << " -> " << error.toStdString();
    }
    QMScripter s;
    s.Source = "\nnope();";
    EXPECT_TRUE(s.Run().endsWith(" at Line 2"));
}

namespace {

// Returns the highest resident memory this process has reached, or 0 where the status file cannot
// be read. The kernel gives the figure in kB: "VmHWM: 51200 kB" becomes 51200 * 1024 = 52428800
// bytes.
qint64 peakResidentBytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}

} // namespace

// Each case makes one limit tight and the other roomy, so it is clear which one stopped the
// script: 50 ms beside 1 GiB for the endless loop, 48 MiB beside 20 seconds for the greedy ones.
TEST(QMScripter, EndlessOrGreedyScriptIsStopped) {
    const int timeLimit = QMScripter::TimeLimitMs;
    const qint64 memoryLimit = QMScripter::MemoryLimitBytes;
    const struct {
        const char* source;
        int ms;
        qint64 bytes;
        const char* reason;
    } cases[] = {
        {"for (;;) {}", 50, qint64(1) << 30, "ran too long"},
        {"var a = []; for (;;) a.push(new Array(10000).fill(1.5));", 20000, qint64(48) << 20, "too much memory"},
        {"var s = 'x'.repeat(1 << 30); s.length;", 20000, qint64(48) << 20, "too much memory"}};
    // The peak never falls again, so the difference to the later reading is what the scripts added
    // to this process.
    const qint64 peakBefore = peakResidentBytes();
    for (const auto& c : cases) {
        if (c.bytes < (qint64(1) << 30) && !QMScripter::CapsAddressSpace)
            continue; // sanitized builds bound scripts by time alone
        QMScripter::TimeLimitMs = c.ms;
        QMScripter::MemoryLimitBytes = c.bytes;
        QMScripter s;
        s.Source = c.source;
        const QString error = s.Run();
        EXPECT_TRUE(error.startsWith("JavaScript Runtime Error: ") && error.contains(c.reason)) << error.toStdString();
    }
    // The program itself never held what the scripts asked for.
    EXPECT_LT(peakResidentBytes() - peakBefore, qint64(64) << 20);
    // The limits are static and would otherwise stay in force for later scripts. A failed EXPECT
    // goes on to these lines; an ASSERT added above would leave the test before them.
    QMScripter::TimeLimitMs = timeLimit;
    QMScripter::MemoryLimitBytes = memoryLimit;
}

// The list runs from the newest page to the oldest and ends with an empty entry. Going back moves
// towards the end, going on towards the front, and a step past either end stays on the same page.
TEST(HelpHistory, BackNextAndInsert) {
    HelpHistory h;
    EXPECT_FALSE(h.BackStep().has_value());
    for (const char* p : {"A", "B", "C"})
        h.Insert(p);
    EXPECT_EQ(h.HistoryFile, (QStringList{"C", "B", "A", ""}));
    EXPECT_EQ(h.BackStep(), "B");
    EXPECT_EQ(h.BackLook(), HelpHistory::Look::Enabled);
    // Inserting after a step back puts the page at the current place, not at the front: with B
    // current, D lands before B. C is kept and is still reached by going forward.
    h.Insert("D");
    EXPECT_EQ(h.HistoryFile, (QStringList{"C", "D", "B", "A", ""}));
    EXPECT_EQ(h.BackStep(), "B");
    EXPECT_EQ(h.BackStep(), "A");
    EXPECT_EQ(h.BackLook(), HelpHistory::Look::Disabled);
    EXPECT_EQ(h.BackStep(), "A");
    EXPECT_EQ(h.NextStep(), "B");
    EXPECT_EQ(h.NextStep(), "D");
    EXPECT_EQ(h.NextStep(), "C");
    EXPECT_EQ(h.NextStep(), "C");
    EXPECT_EQ(h.NextLook(), HelpHistory::Look::Disabled);
}

TEST(HelpPrintPlan, Sheets) {
    using S = HelpPrintPlan::Span;
    const struct {
        int height, printable;
        QList<S> lines, sheets;
    } cases[] = {
        {0, 100, {}, {{0, 100}}},
        {100, 100, {}, {{0, 100}}},
        {101, 100, {}, {{0, 100}, {100, 200}}},
        {250, 100, {}, {{0, 100}, {100, 200}, {200, 300}}},
        {50, 0, {}, {}},
        // A line across the break starts the next sheet; one that ends on it stays.
        {180, 100, {{0, 20}, {80, 100}, {100, 120}}, {{0, 100}, {100, 200}}},
        {180, 100, {{0, 20}, {90, 110}, {110, 130}}, {{0, 90}, {90, 190}}},
        // A tall run beside a small one on a line: the break goes above the taller.
        {180, 100, {{92, 104}, {85, 110}}, {{0, 85}, {85, 185}}},
        // A line taller than a sheet is cut.
        {300, 100, {{0, 250}}, {{0, 100}, {100, 200}, {200, 300}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HelpPrintPlan::Sheets(c.height, c.printable, c.lines), c.sheets) << c.height << " " << c.lines.size();
}

TEST(HelpPaneLayout, DividerAndRelease) {
    // The divider keeps at least 240 on the left and 200 on the right. The lower bound is looked
    // at first: in a width of 400, 200 becomes 240, but 300 is cut to 400 - 200 = 200, below that
    // minimum.
    const struct {
        int x, w, p;
    } cases[] = {{245, 620, 245}, {100, 620, 240}, {240, 620, 240}, {600, 620, 420}, {300, 400, 200}, {200, 400, 240}};
    for (const auto& c : cases)
        EXPECT_EQ(HelpPaneLayout::Divider(c.x, c.w), c.p) << c.x;
    const HelpPaneLayout l = HelpPaneLayout::For(250, 620);
    // 250 does not divide evenly among three buttons, so they cannot all have the same width.
    EXPECT_EQ(l.btnContentsWidth, 83);
    EXPECT_EQ(l.btnSearchWidth, 84);
    EXPECT_EQ(HelpPaneLayout::For(240, 620).helpViewWidth, 355);
    // The two calls differ in the second argument alone. 241 equals the third argument and is
    // still inside; 29 equals the fifth and is already outside.
    EXPECT_TRUE(HelpPaneLayout::InGrabZone(241, 31, 241, 249, 29, 352));
    EXPECT_FALSE(HelpPaneLayout::InGrabZone(241, 29, 241, 249, 29, 352));
}

#include "HelpCoreTest.moc"
