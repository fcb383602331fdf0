// The guide as the program is. The pages write a menu path in bold ("File > Print"): it must be an
// item of one of the two menu bars. Any other bold text that starts with a capital names a caption
// the program shows: "the Add button" a button's, "the window Ardvels Projects" or "opens Change
// Task Name" a window's title, "the Archive tab" a tab's. Bold in lower case is a term the page
// introduces. A menu path outside bold would escape the check, so there is none.
#include "tests/windows/WindowCatalog.h"

#include "mainwindow/ToolbarItems.h"
#include "mainwindow/tasks/TaskMenus.h"
#include "toolbar/DWToolbarLocalization.h"
#include "ui/menus/MenuBar1.h"
#include "ui/menus/MenuBar2.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTreeWidget>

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
        // The merge's conflict question is asked through the UI services, with these buttons.
        for (const char* caption : {"Merge", "Skip", "Cancel", "Continue"})
            out.buttons << QLatin1String(caption);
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

} // namespace
