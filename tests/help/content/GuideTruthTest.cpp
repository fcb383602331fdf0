// The guide as the program is. The pages write a menu path in bold ("File > Print"): it must be an
// item of one of the two menu bars. Any other bold text that starts with a capital names a caption
// the program shows: "the Add button" a button's, "the window Ardvels Projects" or "opens Change
// Task Name" a window's title, "the Archive tab" a tab's. Bold in lower case is a term the page
// introduces. A menu path outside bold would escape the check, so there is none. A sentence in double
// quotes is a message the program shows, "..." standing for what it fills in: it must be one of the
// program's texts, and the index must have an entry for it. The other way round, every message the
// program shows in a message box, its title and its text, has an index entry on a page that quotes it.
#include "tests/windows/WindowCatalog.h"

#include "mainwindow/ToolbarItems.h"
#include "mainwindow/tasks/TaskMenus.h"
#include "toolbar/DWToolbarLocalization.h"
#include "ui/menus/MenuBar1.h"
#include "ui/menus/MenuBar2.h"
#include "ui/texts/TextConstant.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTreeWidget>
#include <algorithm>

namespace {

// A caption as a person reads it: no mnemonic marks, no closing colon, single blanks.
QString plain(QString text, bool mnemonics) {
    if (mnemonics) {
        text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
        text.remove(QLatin1Char('&'));
        text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    }
    text = text.simplified();
    while (text.endsWith(QLatin1Char(':')))
        text = text.chopped(1).trimmed();
    return text;
}

QString decodeEntities(QString text) {
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    text.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text;
}

struct ProgramTexts {
    QSet<QString> menuPaths; // "File > Print"
    QSet<QString> buttons;
    QSet<QString> windows;
    QSet<QString> tabs;
    QSet<QString> any; // all of the above and labels, list headings, menu rows
};

void addMenuBar(const MenuBar& bar, ProgramTexts& out) {
    for (int m = 0; m < bar.Count(); ++m) {
        const MenuItem* menu = bar.Item(m);
        const QString title = plain(menu->Text(), true);
        out.any << title;
        for (int i = 0; i < menu->Count(); ++i) {
            const MenuItem* item = menu->Item(i);
            if (item->IsSeparator())
                continue;
            out.menuPaths << title + QStringLiteral(" > ") + plain(item->Text(), true);
            out.any << plain(item->Text(), true);
        }
    }
}

void addWindow(const QWidget* window, ProgramTexts& out) {
    out.windows << plain(window->windowTitle(), false);
    for (const auto* b : window->findChildren<QAbstractButton*>())
        out.buttons << plain(b->text(), true);
    for (const auto* bar : window->findChildren<QTabBar*>())
        for (int i = 0; i < bar->count(); ++i)
            out.tabs << plain(bar->tabText(i), true);
    for (const auto* l : window->findChildren<QLabel*>())
        out.any << plain(l->text(), true);
    for (const auto* g : window->findChildren<QGroupBox*>())
        out.any << plain(g->title(), true);
    for (const auto* c : window->findChildren<QComboBox*>())
        for (int i = 0; i < c->count(); ++i)
            out.any << plain(c->itemText(i), false);
    for (const auto* t : window->findChildren<QTreeWidget*>())
        for (int c = 0; c < t->columnCount(); ++c)
            out.any << plain(t->headerItem()->text(c), false);
}

class GuideTruthTest : public WindowsFixture {
protected:
    ProgramTexts programTexts() {
        ProgramTexts out;
        addMenuBar(*MenuBar1::Shared(), out);
        addMenuBar(*MenuBar2::Shared(), out);
        for (const ToolbarItems::Item& item : ToolbarItems::Items())
            if (item.caption)
                out.buttons << plain(item.caption(), true);
        QList<QPointer<QWidget>> built;
        for (const WindowCase& c : AllWindows()) {
            QWidget* w = build(c);
            addWindow(w, out);
            if (w != window()) {
                w->hide(); // closing some of them closes the project too
                built.append(w);
            }
        }
        // Hidden, they are not the fixture's to close: freed here.
        for (const QPointer<QWidget>& w : built)
            if (w)
                w->deleteLater();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Questions asked through the UI services, with these buttons: the merge's conflict, a database another
        // copy holds, a work paper changed elsewhere, a record deleted after another writer changed it, a database
        // replaced while it was read, an attachment of a name the task holds, edited copies before encrypting.
        for (const char* caption :
             {"Merge", "Skip", "Cancel", "Continue", "Open Read-Only", "Quit", "Keep Mine", "Keep Stored",
              "Delete Anyway", "Keep Reading", "Keep Both", "Replace", "Keep Copies", "Delete Copies"})
            out.buttons << QLatin1String(caption);
        // What was typed on a task another program deleted.
        out.buttons << QStringLiteral("Store Again") << QStringLiteral("Copy to Clipboard");
        out.any += out.buttons + out.windows + out.tabs;
        const QStringList rows = ToolbarItems::StatusMenuRows() + TaskMenus::TreeMenuRows() + TaskMenus::TabMenuRows() +
                                 ToolbarItems::SizeMenuRows();
        for (const QString& row : rows)
            out.any << plain(row, true);
        for (const QString& mode :
             {DWToolbarLocalization::lang_BigIconsAndText(), DWToolbarLocalization::lang_SmallIconsAndText(),
              DWToolbarLocalization::lang_BigIcons(), DWToolbarLocalization::lang_SmallIcons(),
              DWToolbarLocalization::lang_TextOnly(), DWToolbarLocalization::lang_Customize()})
            out.any << plain(mode, true);
        out.any.remove(QString());
        return out;
    }
};

// What the words around a bold text say it is.
enum class Kind { MenuPath, Button, Window, Tab, Caption };

Kind kindOf(const QString& text, const QString& before, const QString& after) {
    if (text.contains(QStringLiteral(" > ")))
        return Kind::MenuPath;
    static const QRegularExpression buttonAfter(QStringLiteral("^\\s*buttons?\\b"));
    static const QRegularExpression windowAfter(QStringLiteral("^\\s*window\\b"));
    static const QRegularExpression tabAfter(QStringLiteral("^\\s*tab\\b"));
    static const QRegularExpression windowBefore(QStringLiteral("\\b(window|opens?|shows)\\s*$"),
                                                 QRegularExpression::CaseInsensitiveOption);
    if (buttonAfter.match(after).hasMatch())
        return Kind::Button;
    if (windowAfter.match(after).hasMatch() || windowBefore.match(before).hasMatch())
        return Kind::Window;
    if (tabAfter.match(after).hasMatch())
        return Kind::Tab;
    return Kind::Caption;
}

// The words either side of a tag, without mark-up.
QString wordsNear(const QString& html, qsizetype from, qsizetype to) {
    QString s = html.mid(from, to - from);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    s.remove(tag);
    return decodeEntities(s).simplified();
}

// Every bold text of a page that the program does not show as the page says.
QStringList falseNames(const QString& page, const QString& html, const ProgramTexts& program) {
    QStringList out;
    const qsizetype bodyAt = html.indexOf(QStringLiteral("<body"));
    const QString body = html.mid(bodyAt < 0 ? 0 : bodyAt);
    static const QRegularExpression bold(QStringLiteral("<b>(.*?)</b>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    QString outsideBold = body;
    for (auto it = bold.globalMatch(body); it.hasNext();) {
        const auto m = it.next();
        outsideBold.replace(m.capturedStart(), m.capturedLength(), QString(m.capturedLength(), QLatin1Char(' ')));
        const QString raw = decodeEntities(m.captured(1)).simplified();
        const QString text = plain(raw, false);
        if (!text.isEmpty() && text.at(0).isLower())
            continue;
        const QString before = wordsNear(body, qMax<qsizetype>(0, m.capturedStart() - 24), m.capturedStart());
        const QString after = wordsNear(body, m.capturedEnd(), m.capturedEnd() + 12);
        const auto wrong = [&](const char* what) {
            out << QStringLiteral("%1: \"%2\" is no %3").arg(page, raw, QLatin1String(what));
        };
        switch (kindOf(text, before, after)) {
        case Kind::MenuPath:
            if (!program.menuPaths.contains(text))
                wrong("menu item");
            break;
        case Kind::Button:
            if (!program.buttons.contains(text))
                wrong("button");
            break;
        case Kind::Window:
            if (!program.windows.contains(text))
                wrong("window");
            break;
        case Kind::Tab:
            if (!program.tabs.contains(text))
                wrong("tab");
            break;
        case Kind::Caption:
            if (!program.any.contains(text))
                wrong("caption of the program");
            break;
        }
    }
    static const QRegularExpression loosePath(QStringLiteral("[\\w.]+\\s*(&gt;|›)\\s*[\\w.]+"));
    for (auto it = loosePath.globalMatch(outsideBold); it.hasNext();)
        out << QStringLiteral("%1: menu path \"%2\" is not in bold").arg(page, decodeEntities(it.next().captured(0)));
    return out;
}

TEST_F(GuideTruthTest, EveryMenuPathAndCaptionOfTheGuideIsInTheProgram) {
    const ProgramTexts program = programTexts();
    ASSERT_TRUE(program.menuPaths.contains(QStringLiteral("File > Print")));
    ASSERT_TRUE(program.windows.contains(QStringLiteral("Finding Listing")));

    QStringList wrong;
    const QDir content(QStringLiteral(ARDVELS_HELP_CONTENT));
    const QStringList pages = content.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(pages.isEmpty());
    for (const QString& page : pages) {
        QFile f(content.filePath(page));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << page.toStdString();
        wrong << falseNames(page, QString::fromUtf8(f.readAll()), program);
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char('\n')).toStdString();
}

// The text of a page's body as a person reads it: no mark-up, entities decoded, single blanks.
QString bodyText(const QString& html) {
    const qsizetype bodyAt = html.indexOf(QStringLiteral("<body"));
    QString text = html.mid(bodyAt < 0 ? 0 : bodyAt);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    text.remove(tag);
    return decodeEntities(text).simplified();
}

// The sentences a page quotes: a quoted text with a blank that ends as a sentence does, or in "...".
QStringList quotedMessages(const QString& text) {
    QStringList out;
    static const QRegularExpression quoted(QStringLiteral("\"([^\"]+)\""));
    for (auto it = quoted.globalMatch(text); it.hasNext();) {
        const QString q = it.next().captured(1).simplified();
        if (q.contains(QLatin1Char(' ')) &&
            (q.endsWith(QLatin1Char('.')) || q.endsWith(QLatin1Char('!')) || q.endsWith(QLatin1Char('?'))))
            out << q;
    }
    return out;
}

// The program's sources, by file name.
QMap<QString, QString> programSources() {
    QMap<QString, QString> out;
    const QDir root(QStringLiteral(ARDVELS_SOURCE_DIR));
    for (const char* folder : {"app", "archive", "calendar", "framework", "help", "mainwindow", "projects", "records",
                               "replica", "reports", "schedule", "toolbar", "ui", "users", "wiring"}) {
        QDirIterator files(root.filePath(QLatin1String(folder)),
                           {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.inc")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile f(files.next());
            if (!f.fileName().contains(QStringLiteral("/testing/")) && f.open(QIODevice::ReadOnly))
                out.insert(f.fileName(), QString::fromUtf8(f.readAll()));
        }
    }
    return out;
}

// Every string literal of the program's sources, literals that stand side by side joined into one, in
// single blanks: the texts it can show.
QStringList programLiterals(const QMap<QString, QString>& sources) {
    QStringList out;
    static const QRegularExpression literal(QStringLiteral("\"((?:[^\"\\\\\\n]|\\\\.)*)\""));
    static const QRegularExpression between(QStringLiteral("^\\s*$"));
    for (const QString& source : sources) {
        QString joined;
        qsizetype end = -1;
        for (auto it = literal.globalMatch(source); it.hasNext();) {
            const auto m = it.next();
            QString text = m.captured(1);
            text.replace(QStringLiteral("\\n"), QStringLiteral(" "));
            text.replace(QStringLiteral("\\\""), QStringLiteral("\""));
            text.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
            if (end >= 0 && between.match(source.mid(end, m.capturedStart() - end)).hasMatch()) {
                joined += text;
            } else {
                if (!joined.isEmpty())
                    out << joined.simplified();
                joined = text;
            }
            end = m.capturedEnd();
        }
        if (!joined.isEmpty())
            out << joined.simplified();
    }
    return out;
}

// Whether the pieces between the "..." of pattern stand in text in their order, the first at its
// start when anchored.
bool matchesPieces(const QString& text, const QString& pattern, bool anchored) {
    qsizetype at = 0;
    bool first = true;
    for (const QString& raw : pattern.split(QStringLiteral("..."))) {
        const QString piece = raw.trimmed();
        if (piece.isEmpty()) {
            first = false;
            continue;
        }
        const qsizetype found = text.indexOf(piece, at);
        if (found < 0 || (anchored && first && found != 0))
            return false;
        at = found + piece.size();
        first = false;
    }
    return true;
}

// The texts of the message boxes: what the calls of the UI services, and of the functions that hand
// their text on to them, give as message and title, followed from a literal (with "..." for what is
// added to it), a DialogStrings constant, a text constant kName or a function that returns one; and
// what every function named ...Msg or ...Message returns, for the texts the core makes and hands on in
// a variable. A text made otherwise and handed on in a variable is not seen.
class ProgramMessages {
public:
    explicit ProgramMessages(const QMap<QString, QString>& sources) {
        static const QRegularExpression definition(
            QStringLiteral("\\b(\\w+)\\([^;{}()]*\\)\\s*(?:const\\s*)?\\{\\s*return\\s+"));
        for (const QString& source : sources)
            for (auto it = definition.globalMatch(source); it.hasNext();) {
                const auto m = it.next();
                if (!m_returns.contains(m.captured(1)))
                    m_returns.insert(m.captured(1), source.mid(m.capturedEnd(), 600));
            }
        // Text constants of a file of their own ("const QString kFileError = ...").
        static const QRegularExpression named(QStringLiteral("\\bconst QString (?:\\w+::)*(k\\w+)\\s*=\\s*"));
        for (const QString& source : sources)
            for (auto it = named.globalMatch(source); it.hasNext();) {
                const auto m = it.next();
                if (!m_returns.contains(m.captured(1)))
                    m_returns.insert(m.captured(1), source.mid(m.capturedEnd(), 600));
            }
        for (const TextConstant& c : AllTextConstants())
            if (QLatin1String(c.owner) == QLatin1String("DialogStrings")) {
                m_constants.insert(QLatin1String(c.name), c.DefaultText().simplified());
                m_texts << c.DefaultText().simplified();
            }
        // Functions that show the text they are handed in a message box: their calls in the folder that
        // has them are the boxes' too.
        static const QRegularExpression forwarder(
            QStringLiteral("\\b(\\w+)\\(const QString& (\\w+)\\)\\s*(?:const\\s*)?\\{[^}]*\\bMsgBox\\(\\2\\b"));
        QMap<QString, QStringList> showing; // folder -> the functions
        for (auto file = sources.cbegin(); file != sources.cend(); ++file)
            for (auto it = forwarder.globalMatch(file.value()); it.hasNext();)
                showing[QFileInfo(file.key()).path()] << it.next().captured(1);
        static const QRegularExpression dialogDeclaration(QStringLiteral("\\b(\\w+Spec)\\s+(\\w+)\\b"));
        for (auto file = sources.cbegin(); file != sources.cend(); ++file) {
            const QString& source = file.value();
            const QStringList calls = QStringList{QStringLiteral("MsgBox"), QStringLiteral("MessageDialog")} +
                                      showing.value(QFileInfo(file.key()).path());
            const QRegularExpression call(QStringLiteral("\\b(?:%1)\\(|\\b(\\w+)\\.(?:title|message)\\s*=\\s*")
                                              .arg(calls.join(QLatin1Char('|'))));
            for (auto it = call.globalMatch(source); it.hasNext();) {
                const auto m = it.next();
                if (!m.captured(1).isEmpty()) {
                    // A title or message of a message dialog, not of a file dialog.
                    QString type;
                    for (auto d = dialogDeclaration.globalMatch(source.left(m.capturedStart())); d.hasNext();) {
                        const auto dm = d.next();
                        if (dm.captured(2) == m.captured(1))
                            type = dm.captured(1);
                    }
                    if (type != QStringLiteral("MessageDialogSpec"))
                        continue;
                }
                for (const QString& text : resolve(source.mid(m.capturedEnd(), 600), 0))
                    m_texts << text;
            }
        }
        // Messages the core makes for a window to show, which reach the box in a variable.
        static const QRegularExpression messageName(QStringLiteral("(Msg|Message)$"));
        for (auto it = m_returns.cbegin(); it != m_returns.cend(); ++it)
            if (messageName.match(it.key()).hasMatch())
                m_texts << resolve(it.value(), 0);
        m_texts.removeDuplicates();
        m_texts.removeAll(QString());
    }
    const QStringList& Texts() const { return m_texts; }

private:
    // The texts an expression starts with: both branches of a choice.
    QStringList resolve(QString expr, int depth) const {
        expr = expr.trimmed();
        static const QRegularExpression literal(
            QStringLiteral("^QStringLiteral\\(\\s*((?:\"(?:[^\"\\\\\\n]|\\\\.)*\"\\s*)+)"));
        static const QRegularExpression piece(QStringLiteral("\"((?:[^\"\\\\\\n]|\\\\.)*)\""));
        static const QRegularExpression constant(QStringLiteral("^DialogStrings::(\\w+)\\(\\)"));
        static const QRegularExpression function(QStringLiteral("^(?:\\w+::)*(\\w+)\\("));
        static const QRegularExpression choice(QStringLiteral("^[\\w.:()!=\\s]+\\?\\s*([\\s\\S]+?)\\s+:\\s+"));
        static const QRegularExpression fillIn(QStringLiteral("%L?\\d"));
        if (const auto m = literal.match(expr); m.hasMatch()) {
            QString text;
            for (auto it = piece.globalMatch(m.captured(1)); it.hasNext();)
                text += it.next().captured(1);
            // What is added to it up to the statement's end: a fill-in, then any further literal.
            static const QRegularExpression added(QStringLiteral("^\\s*\\)\\s*\\+"));
            QString rest = expr.mid(m.capturedEnd());
            rest.truncate(rest.indexOf(QLatin1Char(';')));
            if (added.match(rest).hasMatch()) {
                static const QRegularExpression next(
                    QStringLiteral("QStringLiteral\\(\\s*\"((?:[^\"\\\\\\n]|\\\\.)*)\""));
                text += QStringLiteral("...");
                for (auto it = next.globalMatch(rest); it.hasNext();)
                    text += it.next().captured(1);
            }
            text.replace(QStringLiteral("\\n"), QStringLiteral(" "));
            text.replace(QStringLiteral("\\\""), QStringLiteral("\""));
            text.replace(fillIn, QStringLiteral("..."));
            return {text.simplified()};
        }
        if (const auto m = constant.match(expr); m.hasMatch())
            return {m_constants.value(m.captured(1))};
        if (const auto m = choice.match(expr); m.hasMatch() && depth < 4)
            return resolve(m.captured(1), depth + 1) + resolve(expr.mid(m.capturedEnd()), depth + 1);
        static const QRegularExpression constantName(QStringLiteral("^(?:\\w+::)*(k\\w+)\\b"));
        if (const auto m = constantName.match(expr); m.hasMatch() && depth < 4 && m_returns.contains(m.captured(1)))
            return resolve(m_returns.value(m.captured(1)), depth + 1);
        // A function that returns its text, or else one that makes the box of its first argument.
        if (const auto m = function.match(expr); m.hasMatch() && depth < 4)
            return resolve(m_returns.contains(m.captured(1)) ? m_returns.value(m.captured(1))
                                                             : expr.mid(m.capturedEnd()),
                           depth + 1);
        return {};
    }

    QMap<QString, QString> m_returns; // function name -> what follows its first "return"
    QMap<QString, QString> m_constants;
    QStringList m_texts;
};

} // namespace

TEST_F(GuideTruthTest, EveryMessageTheGuideQuotesIsTheProgramsAndIndexed) {
    const QStringList literals = programLiterals(programSources());
    ASSERT_GT(literals.size(), 1000);
    QFile indexFile(QStringLiteral(ARDVELS_HELP_CONTENT "/qmindex.xml"));
    ASSERT_TRUE(indexFile.open(QIODevice::ReadOnly));
    const QString index = QString::fromUtf8(indexFile.readAll());
    struct Topic {
        QString name, source;
    };
    QList<Topic> topics;
    static const QRegularExpression topic(QStringLiteral("<topic name=\"([^\"]*)\" source=\"([^\"]*)\""));
    for (auto it = topic.globalMatch(index); it.hasNext();) {
        const auto m = it.next();
        topics.append({decodeEntities(m.captured(1)), m.captured(2)});
    }
    QStringList wrong;
    QMap<QString, QSet<QString>> pagesOf; // message -> the pages that quote it
    const QDir content(QStringLiteral(ARDVELS_HELP_CONTENT));
    for (const QString& page : content.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name)) {
        QFile f(content.filePath(page));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << page.toStdString();
        for (const QString& message : quotedMessages(bodyText(QString::fromUtf8(f.readAll()))))
            pagesOf[message] << page;
    }
    for (auto it = pagesOf.cbegin(); it != pagesOf.cend(); ++it) {
        const QString& message = it.key();
        const QString pages = QStringList(it.value().begin(), it.value().end()).join(QStringLiteral(", "));
        // Each piece of the quote within one of the program's texts: what it fills in is "..." on the page.
        for (const QString& raw : message.split(QStringLiteral("..."))) {
            const QString piece = raw.trimmed();
            if (piece.size() >= 4 &&
                std::none_of(literals.begin(), literals.end(), [&](const QString& l) { return l.contains(piece); }))
                wrong << QStringLiteral("%1: the program has no message \"%2\"").arg(pages, message);
        }
        // An entry for it that leads to a page that quotes it.
        const bool indexed = std::any_of(topics.begin(), topics.end(), [&](const Topic& t) {
            return it.value().contains(t.source) && t.name.endsWith(QStringLiteral(" (message)")) &&
                   matchesPieces(message, t.name.chopped(10), true);
        });
        if (!indexed)
            wrong << QStringLiteral("%1: no index entry leads to \"%2\"").arg(pages, message);
    }
    wrong.removeDuplicates();
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char('\n')).toStdString();
}

// What the program did once and no longer does.
TEST(GuideClaims, NoPageSaysWhatTheProgramNoLongerDoes) {
    const struct {
        const char* page;
        const char* claim;
    } cases[] = {
        {"limits.html", "A merge does not bring back tasks that were added in the replica"},
        {"notes.html", "notes with their date and creator"},
    };
    for (const auto& c : cases) {
        QFile f(QStringLiteral(ARDVELS_HELP_CONTENT "/") + QLatin1String(c.page));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << c.page;
        EXPECT_FALSE(bodyText(QString::fromUtf8(f.readAll())).contains(QLatin1String(c.claim))) << c.page;
    }
}

TEST_F(GuideTruthTest, EveryMessageOfTheProgramHasAnIndexEntryOnAPageThatQuotesIt) {
    const QStringList messages = ProgramMessages(programSources()).Texts();
    ASSERT_TRUE(messages.contains(QStringLiteral("Work Paper Not Saved")));
    ASSERT_TRUE(messages.contains(QStringLiteral("Only an Administrator can ....")));
    ASSERT_GT(messages.size(), 80);
    QFile indexFile(QStringLiteral(ARDVELS_HELP_CONTENT "/qmindex.xml"));
    ASSERT_TRUE(indexFile.open(QIODevice::ReadOnly));
    static const QRegularExpression topic(QStringLiteral("<topic name=\"([^\"]*) \\(message\\)\" source=\"([^\"]*)\""));
    QMap<QString, QString> bodies;              // page -> its text
    QList<std::pair<QString, QString>> entries; // message as the index names it, page
    for (auto it = topic.globalMatch(QString::fromUtf8(indexFile.readAll())); it.hasNext();) {
        const auto m = it.next();
        const QString page = m.captured(2);
        if (!bodies.contains(page)) {
            QFile f(QStringLiteral(ARDVELS_HELP_CONTENT "/") + page);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << page.toStdString();
            bodies.insert(page, bodyText(QString::fromUtf8(f.readAll())));
        }
        entries.append({decodeEntities(m.captured(1)), page});
    }
    QStringList unindexed;
    for (const QString& message : messages) {
        const bool indexed = std::any_of(entries.begin(), entries.end(), [&](const auto& e) {
            return matchesPieces(message, e.first, true) && matchesPieces(bodies.value(e.second), e.first, false);
        });
        if (!indexed)
            unindexed << message;
    }
    EXPECT_TRUE(unindexed.isEmpty()) << "no index entry on a page that quotes:\n"
                                     << unindexed.join(QLatin1Char('\n')).toStdString();
}
