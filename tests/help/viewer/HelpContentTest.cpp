// The guide as it ships: every page the contents and the index name exists, every link and
// picture resolves inside the help folder, every colour reads as written, and every page loads
// and lays out in the viewer.
#include "framework/AppFolder.h"
#include "framework/controls/TreeView.h"
#include "framework/testing/ScriptedUiServices.h"
#include "help/render/qmCanvas.h"
#include "help/render/qmItemTable.h"
#include "help/render/qmPageText.h"
#include "help/render/qmTableCell.h"
#include "help/viewer/HelpLinks.h"
#include "help/viewer/HelpViewerHost.h"
#include "help/viewer/HelpWindows.h"
#include "help/viewer/QuillmapEngine.h"
#include "help/viewer/QuillmapViewer.h"
#include "mainwindow/FeatureWindows.h"

#include <QDirIterator>
#include <QDomDocument>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Wider pictures are cut off in the page view of a viewer at its standard size.
constexpr int kMaxPictureWidth = 400;

// A file that cannot be opened gives empty text and no failure here; the callers pass paths found
// by the suite's set-up.
QString readPage(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The values of one attribute of every tag of that name, as written between double quotes.
QStringList attributeValues(const QString& html, const QString& tag, const QString& attr) {
    QStringList out;
    // The word boundary keeps "a" from matching longer tag names that begin with it. The match
    // ends at the first closing bracket, so a value containing one would cut the tag short.
    const QRegularExpression tagRe(QStringLiteral("<%1\\b[^>]*>").arg(tag), QRegularExpression::CaseInsensitiveOption);
    // The boundary also keeps "text" from matching inside "alttext". A value without double quotes
    // is not found at all, and at most one value is taken from each tag.
    const QRegularExpression attrRe(QStringLiteral("\\b%1=\"([^\"]*)\"").arg(attr),
                                    QRegularExpression::CaseInsensitiveOption);
    for (auto it = tagRe.globalMatch(html); it.hasNext();) {
        const QString t = it.next().captured(0);
        if (const auto m = attrRe.match(t); m.hasMatch())
            out << m.captured(1);
    }
    return out;
}

// The links of a page's items, table cells (and so lists) included, and any text that shows a
// piece of mark-up.
void collectItems(const qmItemList& items, QSet<QString>& links, QStringList& markup) {
    for (const auto& item : items) {
        if (item->mLinkTarget)
            links << item->mLinkTarget->URL;
        // Any such character counts, so a page that displays one on purpose would be listed too.
        if (item->Text().contains(u'<'))
            markup << item->Text();
        // Cells may be null, and a cell may hold further tables, hence the recursion.
        if (const auto* table = dynamic_cast<const qmItemTable*>(item.get()))
            for (const auto& row : table->mCells)
                for (const auto& cell : row)
                    if (cell)
                        collectItems(cell->mPageItems, links, markup);
    }
}

// A QSet has no fixed order, so sorting is needed before two sets can be compared as text. Joining
// with spaces is unambiguous as long as links contain none, which the link test checks.
QString sorted(const QSet<QString>& set) {
    QStringList list(set.begin(), set.end());
    list.sort();
    return list.join(u' ');
}

QColor hexColour(const QString& digits) {
    return QColor(QStringLiteral("#") + digits);
}

class HelpContentTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite; the tests share the copy and only read it. It
    // lies in Help below the temporary folder, so that folder can serve as the application folder.
    static void SetUpTestSuite() {
        folder = new QTemporaryDir;
        help = folder->path() + QStringLiteral("/Help");
        const QDir source(QStringLiteral(ARDVELS_HELP_CONTENT));
        for (QDirIterator it(source.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            const QString file = it.next();
            // The relative path is kept, so links between pages and to pictures resolve as they do
            // in the source folder.
            const QString target = help + u'/' + source.relativeFilePath(file);
            // QFile::copy does not create folders, so the target's folder has to exist first.
            QDir().mkpath(QFileInfo(target).path());
            QFile::copy(file, target);
        }
        for (QDirIterator it(help, {QStringLiteral("*.html")}, QDir::Files, QDirIterator::Subdirectories);
             it.hasNext();)
            pages << QDir(help).relativeFilePath(it.next());
        // QDirIterator promises no order; sorting makes the tests go through the pages in the same
        // order everywhere.
        pages.sort();
    }
    static void TearDownTestSuite() {
        // Deleting the QTemporaryDir also removes the copied files from disk.
        delete folder;
        folder = nullptr;
    }

    static QDomDocument load(const char* name) {
        QDomDocument doc;
        QFile f(help + u'/' + QLatin1String(name));
        // ASSERT cannot be used in a function that returns a value. On failure the document stays
        // empty, and the page checks in the calling test then fail as well.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        EXPECT_TRUE(doc.setContent(&f)) << name;
        return doc;
    }
    // The "source" of every element of that tag, in document order.
    static QStringList sources(const QDomDocument& doc, const char* tag) {
        QStringList out;
        const QDomNodeList nodes = doc.elementsByTagName(QLatin1String(tag));
        // An element without the attribute gives an empty string, which then fails the check
        // against the page list.
        for (int i = 0; i < nodes.size(); ++i)
            out << nodes.at(i).toElement().attribute(QStringLiteral("source"));
        return out;
    }

    static QTemporaryDir* folder;
    static QString help;
    static QStringList pages;
};

QTemporaryDir* HelpContentTest::folder = nullptr;
QString HelpContentTest::help;
QStringList HelpContentTest::pages;

} // namespace

TEST_F(HelpContentTest, ContentsAndIndexNameEveryPageAndOnlyPagesThatExist) {
    // Without a minimum, an empty content folder would let the loops below pass with nothing
    // checked.
    ASSERT_GE(pages.size(), 20);
    const QStringList contents = sources(load("qmtoc.xml"), "page");
    const QStringList index = sources(load("qmindex.xml"), "topic");
    for (const QString& source : contents + index)
        EXPECT_TRUE(pages.contains(source)) << source.toStdString();
    // A page per subject, each reached from the contents and by several index keys.
    QMap<QString, int> keys;
    for (const QString& source : index)
        ++keys[source];
    for (const QString& page : pages) {
        // Exactly one entry: a page missing from the contents fails, and so does one listed twice.
        EXPECT_EQ(contents.count(page), 1) << page.toStdString();
        // A page without any key reads as 0 here and fails too.
        EXPECT_GE(keys.value(page), 2) << page.toStdString();
    }
    const QuillmapEngine engine;
    EXPECT_TRUE(pages.contains(engine.HomePage));
    EXPECT_TRUE(pages.contains(QStringLiteral("001-Introduction.html")));
}

TEST_F(HelpContentTest, LinksPicturesAndColoursResolveAsWritten) {
    QSet<QString> pictures;
    for (const QString& page : pages) {
        const std::string name = page.toStdString();
        const QString html = readPage(help + u'/' + page);
        const QString base = QFileInfo(help + u'/' + page).path();
        for (const QString& href : attributeValues(html, QStringLiteral("a"), QStringLiteral("href"))) {
            // The parser ends an attribute at a space even inside quotes, so such a link would be
            // cut off in the viewer.
            EXPECT_FALSE(href.contains(u' ')) << name << ": " << href.toStdString();
            // Other kinds of link do not name a file of the guide and are not looked up.
            if (HelpLinks::Classify(href) == HelpLinks::Kind::File) {
                EXPECT_FALSE(HelpLinks::ResolvePageLink(href, base, help).isEmpty())
                    << name << ": " << href.toStdString();
            }
        }
        for (const QString& src : attributeValues(html, QStringLiteral("img"), QStringLiteral("src"))) {
            const QString file = HelpLinks::ResolvePageLink(src, base, help);
            // Ends the test here, because loading a picture from an empty path would say nothing
            // about the page.
            ASSERT_FALSE(file.isEmpty()) << name << ": " << src.toStdString();
            const QImage picture(file);
            EXPECT_FALSE(picture.isNull()) << name << ": " << src.toStdString();
            EXPECT_LE(picture.width(), kMaxPictureWidth) << name << ": " << src.toStdString();
            // The canonical form makes one picture reached by different relative paths compare
            // equal, also with the paths of the folder walk at the end.
            pictures << QFileInfo(file).canonicalFilePath();
        }
        // The body's colours are read a fixed distance after "=": they must be written "#RRGGBB".
        const std::optional<QString> body = qmPageText::BodyTag(html);
        // The tag is dereferenced below, so a page without one must stop the test.
        ASSERT_TRUE(body.has_value()) << name;
        for (const char* attr : {"bgcolor", "text", "link"}) {
            const QStringList written = attributeValues(html, QStringLiteral("body"), QLatin1String(attr));
            ASSERT_EQ(written.size(), 1) << name << ": " << attr;
            // The hash is cut off for the comparison, so it has to be there. A name such as white
            // would be read from its second letter and come out black.
            ASSERT_TRUE(written[0].startsWith(u'#')) << name << ": " << attr;
            EXPECT_EQ(qmPageText::AttributeColor(*body, QLatin1String(attr) + u'='), hexColour(written[0].mid(1)))
                << name << ": " << attr;
        }
        // The hash is optional for these tags, but there must be exactly six digits: FFCC00
        // passes, while #FFF or a colour name fails.
        static const QRegularExpression hex(QStringLiteral("^#?[0-9A-Fa-f]{6}$"));
        for (const auto& [tag, attr] : {std::pair{"font", "color"}, {"td", "bgcolor"}, {"th", "bgcolor"}})
            for (const QString& value : attributeValues(html, QLatin1String(tag), QLatin1String(attr)))
                EXPECT_TRUE(hex.match(value).hasMatch()) << name << ": " << tag << " " << value.toStdString();
    }
    // Every picture shipped is shown somewhere.
    for (QDirIterator it(help, {QStringLiteral("*.png"), QStringLiteral("*.jpg")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();)
        EXPECT_TRUE(pictures.contains(QFileInfo(it.next()).canonicalFilePath())) << it.filePath().toStdString();
}

TEST_F(HelpContentTest, EveryPageLoadsAndLaysOutInTheViewer) {
    // Declared first, so it is still in place while the viewer closes; the messages it gathers are
    // checked at the end.
    fw::ScopedScriptedUi ui;
    // Has to be set before the window opens, so that the copied guide is the one in the
    // application folder.
    fw::SetApplicationFolder(folder->path());
    RegisterHelpWindows();
    FeatureWindows::Open(QStringLiteral("Help"));
    QuillmapViewer* v = HelpViewerHost::OpenViewer();
    ASSERT_NE(v, nullptr);
    EXPECT_GT(v->IndexList()->count(), 50);
    int height = 0;
    // The lambda writes to a local variable and has no receiver object to end the connection, so
    // the view must not outlive this function.
    QObject::connect(v->HelpView(), &qmCanvas::HeightComputed, [&height](int h) { height = h; });
    for (const QString& page : pages) {
        const std::string name = page.toStdString();
        const QString html = readPage(help + u'/' + page);
        // Reset for each page, or the height of the previous page could stand in for one that
        // never reports its own.
        height = 0;
        v->LoadHelpFile(help + u'/' + page);
        EXPECT_EQ(v->currentkind, "HTML") << name;
        // Taller than the heading alone, and every link of the page is a link on screen.
        EXPECT_GT(height, 100) << name;
        // A set, because one link can be split over several items, such as a run before and a run
        // inside a bold tag, each carrying the same URL.
        QSet<QString> shown;
        QStringList markup;
        collectItems(v->HelpView()->mPageItems, shown, markup);
        EXPECT_TRUE(markup.isEmpty()) << name << ": " << markup.join(u'|').toStdString();
        const QStringList hrefs = attributeValues(html, QStringLiteral("a"), QStringLiteral("href"));
        // Compares both directions: a link lost in parsing fails, and so does one on screen that
        // the page does not contain.
        EXPECT_EQ(sorted(shown), sorted(QSet<QString>(hrefs.begin(), hrefs.end()))) << name;
    }
    EXPECT_TRUE(ui->messages().isEmpty()) << ui->lastMessage().toStdString();
    v->close();
    // No event loop runs here, so a deletion queued by closing the window has to be delivered by
    // hand while the locals above still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The folder setting is global and the temporary folder is deleted after the suite, so later
    // tests must not find it still set.
    fw::SetApplicationFolder(QString());
}
