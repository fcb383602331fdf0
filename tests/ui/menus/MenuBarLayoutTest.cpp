/*
 * Pins down the exact content of the two menu bars against literal tables, first in the definition
 * and then in the QMenuBar that Install creates from it. flatten turns the menu tree into one list
 * in table order, so both checks walk the rows by index. Further tests cover shortcut parsing,
 * caption lookup, shared instances and finding items by name. Localized texts and the application
 * bar are global state, which is why they are reset around the tests that depend on them.
 */
#include "ui/menus/MenuBar1.h"
#include "ui/menus/MenuBar2.h"
#include "ui/texts/LocalizedTexts.h"
#include "ui/texts/TextConstant.h"

#include "framework/Window.h"

#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

namespace {

// One row per menu title (shortcut "") or entry, in the bars' order; a separator has caption "-".
struct Row {
    // The menu a row belongs to. A row whose name equals it is the menu's title; expectDefinition
    // relies on this to tell titles from entries.
    const char* menu;
    const char* name;
    const char* className;
    // An ampersand marks the mnemonic letter, as in Qt, and is part of the compared text.
    const char* caption;
    // Written with Cmd as in the definition; expectInstalled translates it for Qt.
    const char* shortcut;
};

// Names are not unique, since several separators are called UntitledItem, so rows can only be
// matched by position. Adding or moving an item in the bar needs the same change here.
const Row kMenuBar1[] = {
    {"FileMenu", "FileMenu", "MenuItem", "&File", ""},
    {"FileMenu", "FilePageSetup", "MenuItem", "Page Setup", ""},
    {"FileMenu", "FilePrint", "MenuItem", "Print", "Cmd+P"},
    {"FileMenu", "UntitledItem", "MenuItem", "-", ""},
    {"FileMenu", "ImportWorkSteps", "MenuItem", "Import Program", ""},
    {"FileMenu", "ExportWorkSteps", "MenuItem", "Export Program", ""},
    {"FileMenu", "UntitledItem", "MenuItem", "-", ""},
    {"FileMenu", "FileStrEncryptDatabase", "MenuItem", "Encrypt Database", ""},
    {"FileMenu", "FileStrDecryptDatabase", "MenuItem", "Decrypt Database", ""},
    {"FileMenu", "UntitledSeparator0", "MenuItem", "-", ""},
    {"FileMenu", "FilePreferences", "PrefsMenuItem", "Preferences", ""},
    {"EditMenu", "EditMenu", "MenuItem", "&Edit", ""},
    {"EditMenu", "EditUndo", "MenuItem", "&Undo", "Cmd+Z"},
    {"EditMenu", "UntitledItem", "MenuItem", "-", ""},
    {"EditMenu", "EditCopy", "MenuItem", "&Copy", "Cmd+C"},
    {"EditMenu", "EditCut", "MenuItem", "Cu&t", "Cmd+X"},
    {"EditMenu", "EditPaste", "MenuItem", "&Paste", "Cmd+V"},
    {"EditMenu", "EditClear", "MenuItem", "Delete", ""},
    {"EditMenu", "UntitledItem", "MenuItem", "-", ""},
    {"EditMenu", "EditSelectAll", "MenuItem", "Select &All", "Cmd+A"},
    {"ProjectMenu", "ProjectMenu", "MenuItem", "&Project", ""},
    {"ProjectMenu", "ProjectSchedule", "MenuItem", "Schedule", "Cmd+Shift+S"},
    {"ProjectMenu", "UntitledItem", "MenuItem", "-", ""},
    {"ProjectMenu", "ProjectAddTask", "MenuItem", "Add Task", "Cmd+Shift+T"},
    {"ProjectMenu", "ProjectDeleteTask", "MenuItem", "Delete Task", "Cmd+Shift+D"},
    {"ProjectMenu", "UntitledSeparator", "MenuItem", "-", ""},
    {"ProjectMenu", "ProjectAttachments", "MenuItem", "Attachments", "Cmd+Shift+A"},
    {"ProjectMenu", "ProjectFindings", "MenuItem", "Findings", "Cmd+Shift+F"},
    {"ProjectMenu", "ProjectNotes", "MenuItem", "Notes", "Cmd+Shift+N"},
    {"ProjectMenu", "UntitledItem", "MenuItem", "-", ""},
    {"ProjectMenu", "ProjectResetReplicas", "MenuItem", "Reset Replicas", "Cmd+Shift+R"},
    {"ProjectMenu", "UntitledItem", "MenuItem", "-", ""},
    {"ProjectMenu", "ProjectShowTools", "MenuItem", "Tools", ""},
    {"ReportsMenu", "ReportsMenu", "MenuItem", "&Reports", ""},
    {"ReportsMenu", "ReportsStatus", "MenuItem", "Status", ""},
    {"ReportsMenu", "ReportsStandard", "MenuItem", "Reports", ""},
    {"UsersMenu", "UsersMenu", "MenuItem", "&Users", ""},
    {"UsersMenu", "UsersUserManager", "MenuItem", "User Manager", ""},
    {"UsersMenu", "UsersAssignTasks", "MenuItem", "Assign Tasks", ""},
    {"UsersMenu", "UsersChangePassword", "MenuItem", "Change Password", ""},
    {"HelpMenu", "HelpMenu", "MenuItem", "&Help", ""},
    {"HelpMenu", "HelpOnlineHelp", "MenuItem", "Help", ""},
    {"HelpMenu", "HelpCobbleworthWebSite", "MenuItem", "Cobbleworth Web Site", ""},
    {"HelpMenu", "HelpEmailSupport", "MenuItem", "Email Support", ""},
    {"HelpMenu", "HelpAbout", "MenuItem", "About ...", ""},
};

// Not a subset of the first table: Cut comes before Copy, EditClear reads "Clear" instead of
// "Delete", and the Edit separators have other names.
const Row kMenuBar2[] = {
    {"FileMenu", "FileMenu", "MenuItem", "&File", ""},
    {"FileMenu", "ImportProgram", "MenuItem", "Import Program", ""},
    {"FileMenu", "UntitledItem", "MenuItem", "-", ""},
    {"FileMenu", "FilePreferences", "PrefsMenuItem", "Preferences", ""},
    {"FileMenu", "UntitledItem", "MenuItem", "-", ""},
    {"FileMenu", "FileQuit", "QuitMenuItem", "Quit", "Cmd+Q"},
    {"EditMenu", "EditMenu", "MenuItem", "&Edit", ""},
    {"EditMenu", "EditUndo", "MenuItem", "&Undo", "Cmd+Z"},
    {"EditMenu", "UntitledMenu1", "MenuItem", "-", ""},
    {"EditMenu", "EditCut", "MenuItem", "Cu&t", "Cmd+X"},
    {"EditMenu", "EditCopy", "MenuItem", "&Copy", "Cmd+C"},
    {"EditMenu", "EditPaste", "MenuItem", "&Paste", "Cmd+V"},
    {"EditMenu", "EditClear", "MenuItem", "Clear", ""},
    {"EditMenu", "UntitledMenu0", "MenuItem", "-", ""},
    {"EditMenu", "EditSelectAll", "MenuItem", "Select &All", "Cmd+A"},
    {"HelpMenu", "HelpMenu", "MenuItem", "&Help", ""},
    {"HelpMenu", "HelpOnlineHelp", "MenuItem", "Help", ""},
    {"HelpMenu", "HelpCobbleworthWebSite", "MenuItem", "Cobbleworth Web Site", ""},
    {"HelpMenu", "HelpEmailSupport", "MenuItem", "Email Support", ""},
    {"HelpMenu", "HelpAbout", "MenuItem", "About ...", ""},
};

// The definition flattened in the rows' order.
std::vector<const MenuItem*> flatten(const MenuBar& bar) {
    // The pointers belong to the bar, so the result is valid only while the bar lives. Each menu
    // comes first, followed by its direct entries; deeper levels are not visited.
    std::vector<const MenuItem*> out;
    for (int m = 0; m < bar.Count(); ++m) {
        out.push_back(bar.Item(m));
        for (int i = 0; i < bar.Item(m)->Count(); ++i)
            out.push_back(bar.Item(m)->Item(i));
    }
    return out;
}

// N is deduced from the table, so a new row is counted without further edits.
template <size_t N> void expectDefinition(const MenuBar& bar, const Row (&rows)[N]) {
    const auto items = flatten(bar);
    // Must stop here on a mismatch, because the loop indexes items up to N. An ASSERT leaves only
    // this helper; the calling test goes on.
    ASSERT_EQ(items.size(), N);
    for (size_t i = 0; i < N; ++i) {
        const Row& r = rows[i];
        const MenuItem* it = items[i];
        SCOPED_TRACE(r.name);
        EXPECT_EQ(it->Name(), QLatin1String(r.name));
        EXPECT_EQ(it->ClassName(), QLatin1String(r.className));
        EXPECT_EQ(it->Text(), QLatin1String(r.caption));
        EXPECT_EQ(it->KeyboardShortcut(), QLatin1String(r.shortcut));
        EXPECT_TRUE(it->AutoEnable());
        if (QLatin1String(r.menu) == QLatin1String(r.name))
            EXPECT_EQ(bar.Child(QLatin1String(r.menu)), it); // a menu is a child of the bar
        else
            EXPECT_EQ(it->Count(), 0); // no deeper levels
    }
}

// The QMenuBar a window gets shows the same rows, with Cmd as Ctrl.
template <size_t N> void expectInstalled(const MenuBar& bar, const Row (&rows)[N]) {
    fw::Window w;
    QMenuBar* qbar = bar.Install(&w);
    ASSERT_NE(qbar, nullptr);
    // One index runs across titles and entries alike, because the table lists each title directly
    // before its entries.
    size_t i = 0;
    for (QAction* title : qbar->actions()) {
        ASSERT_LT(i, N);
        ASSERT_NE(title->menu(), nullptr);
        EXPECT_EQ(title->menu()->title(), QLatin1String(rows[i].caption));
        EXPECT_EQ(title->objectName(), QLatin1String(rows[i].name));
        ++i;
        for (QAction* a : title->menu()->actions()) {
            // Guards the table access when the installed bar has more entries than the table; the
            // final comparison of i with N catches the opposite case.
            ASSERT_LT(i, N);
            const Row& r = rows[i++];
            SCOPED_TRACE(r.name);
            EXPECT_EQ(a->objectName(), QLatin1String(r.name));
            EXPECT_EQ(a->isSeparator(), QLatin1String(r.caption) == QLatin1String("-"));
            // A separator has no caption or shortcut worth comparing; its name and kind have been
            // checked already.
            if (a->isSeparator())
                continue;
            EXPECT_EQ(a->text(), QLatin1String(r.caption));
            // "Cmd+Shift+S" becomes "Ctrl+Shift+S". Qt itself maps Ctrl to the Command key on
            // macOS, so one spelling serves all platforms. An empty text gives an empty
            // QKeySequence, which equals that of an action without a shortcut.
            QString portable = QLatin1String(r.shortcut);
            portable.replace(QLatin1String("Cmd"), QLatin1String("Ctrl"));
            EXPECT_EQ(a->shortcut(), QKeySequence(portable));
            EXPECT_TRUE(a->isEnabled());
        }
    }
    EXPECT_EQ(i, N);
}

// Adds one for each row whose shortcut is not the empty string. The totals, 13 and 6, guard
// against a shortcut being dropped from both table and bar.
template <size_t N> int shortcutCount(const Row (&rows)[N]) {
    int n = 0;
    for (const Row& r : rows)
        n += *r.shortcut != 0;
    return n;
}

class MenuBarLayout : public ::testing::Test {
protected:
    // Installed texts outlive a test, and the tables expect the built-in captions, so they are
    // cleared before as well as after.
    void SetUp() override { LocalizedTexts::Clear(); }
    void TearDown() override { LocalizedTexts::Clear(); }
};

TEST_F(MenuBarLayout, MenuBar1MenusItemsAndShortcutsInOrder) {
    MenuBar1 bar;
    EXPECT_EQ(bar.Name(), QLatin1String("MenuBar1"));
    expectDefinition(bar, kMenuBar1);
    expectInstalled(bar, kMenuBar1);
    EXPECT_EQ(shortcutCount(kMenuBar1), 13);
}

TEST_F(MenuBarLayout, MenuBar2MenusItemsAndShortcutsInOrder) {
    MenuBar2 bar;
    EXPECT_EQ(bar.Name(), QLatin1String("MenuBar2"));
    expectDefinition(bar, kMenuBar2);
    expectInstalled(bar, kMenuBar2);
    EXPECT_EQ(shortcutCount(kMenuBar2), 6);
}

// Modifiers may be combined, and Option maps to Alt, a case that neither bar's table contains. No
// text must give an empty sequence, not an invalid key.
TEST_F(MenuBarLayout, ShortcutTextsBecomeKeySequences) {
    const struct {
        const char* text;
        QKeySequence expected;
    } cases[] = {
        {"", QKeySequence()},
        {"Cmd+P", QKeySequence(Qt::CTRL | Qt::Key_P)},
        {"Cmd+Shift+S", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        {"Cmd+Option+X", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_X)},
    };
    for (const auto& c : cases) {
        MenuItem item;
        item.SetKeyboardShortcut(QLatin1String(c.text));
        EXPECT_EQ(item.KeySequence(), c.expected) << c.text;
    }
}

TEST_F(MenuBarLayout, CaptionsAreLookedUpWhenTheBarIsBuiltExceptTheFixedOnes) {
    // Every known text is set to "X", so a caption that is still readable afterwards cannot have
    // come from the lookup.
    QHash<QString, QString> everyKey;
    for (const TextConstant& c : AllTextConstants())
        everyKey.insert(c.Key(), QStringLiteral("X"));
    // Has to precede the construction of both bars, because captions are fetched while a bar is
    // built.
    LocalizedTexts::Install(everyKey);
    const MenuBar1 bar1;
    const MenuBar2 bar2;
    LocalizedTexts::Clear(); // later changes leave a built bar alone
    const QStringList fixed = {QStringLiteral("Encrypt Database"), QStringLiteral("Decrypt Database"),
                               QStringLiteral("Reset Replicas")};
    QStringList fixedSeen;
    // The casts give both pointers one common type, which the braced list needs.
    for (const MenuBar* bar : {static_cast<const MenuBar*>(&bar1), static_cast<const MenuBar*>(&bar2)}) {
        for (const MenuItem* it : flatten(*bar)) {
            // Separators carry the caption "-", which is not looked up and would fail the
            // comparison below.
            if (it->IsSeparator())
                continue;
            if (fixed.contains(it->Text()))
                fixedSeen << it->Text();
            else
                EXPECT_EQ(it->Text(), QStringLiteral("X")) << qPrintable(it->Name());
        }
    }
    // Comparing whole lists checks order and number too: each fixed caption occurs once, in
    // MenuBar1's order, and MenuBar2 adds none.
    EXPECT_EQ(fixedSeen, fixed);
}

TEST_F(MenuBarLayout, SharedInstancesLastAndEachWindowGetsItsOwnBar) {
    EXPECT_EQ(MenuBar1::Shared(), MenuBar1::Shared());
    EXPECT_EQ(MenuBar2::Shared(), MenuBar2::Shared());
    EXPECT_NE(static_cast<MenuBar*>(MenuBar1::Shared()), static_cast<MenuBar*>(MenuBar2::Shared()));

    fw::Window a, b;
    QMenuBar* barA = MenuBar1::Shared()->Install(&a);
    EXPECT_EQ(MenuBar1::Shared()->Install(&a), barA); // laying out again keeps the bar
    EXPECT_EQ(a.findChildren<QMenuBar*>().size(), 1);
    QMenuBar* barB = MenuBar1::Shared()->Install(&b);
    EXPECT_NE(barA, barB);
    EXPECT_EQ(MenuBar::InstalledBar(&a), barA);
    EXPECT_EQ(MenuBar::InstalledBar(&b), barB);

    MenuBar2::Shared()->Install(&b); // another bar replaces the first
    // Counted straight after Install without running the event loop, so the old bar must already
    // be gone as a child; one merely waiting for deleteLater would still be found.
    EXPECT_EQ(b.findChildren<QMenuBar*>().size(), 1);
    EXPECT_EQ(MenuBar::InstalledBar(&b)->objectName(), QLatin1String("MenuBar2"));
    // FileQuit exists only in MenuBar2 and FilePrint only in MenuBar1, so the pair shows that
    // lookups use the new bar and no longer reach the old one.
    EXPECT_NE(MenuBar::Action(&b, QStringLiteral("FileQuit")), nullptr);
    EXPECT_EQ(MenuBar::Action(&b, QStringLiteral("FilePrint")), nullptr);
}

TEST_F(MenuBarLayout, ItemsAndMenusAreFoundByName) {
    fw::Window w;
    MenuBar1::Shared()->Install(&w);
    QAction* print = MenuBar::Action(&w, QStringLiteral("FilePrint"));
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->text(), QStringLiteral("Print"));
    // Lookup ignores case and must give the very same action, not a copy.
    EXPECT_EQ(MenuBar::Action(&w, QStringLiteral("fileprint")), print);
    ASSERT_NE(MenuBar::Menu(&w, QStringLiteral("ProjectMenu")), nullptr);
    EXPECT_EQ(MenuBar::Menu(&w, QStringLiteral("ProjectMenu"))->title(), QStringLiteral("&Project"));
    EXPECT_EQ(MenuBar::Action(&w, QStringLiteral("NoSuchItem")), nullptr);
    // The role follows from the item's class, PrefsMenuItem, and lets macOS move it to the
    // application menu.
    EXPECT_EQ(MenuBar::Action(&w, QStringLiteral("FilePreferences"))->menuRole(), QAction::PreferencesRole);
    // Qt's default role guesses from the text and could move an "About ..." item on macOS; NoRole
    // keeps it in the Help menu.
    EXPECT_EQ(MenuBar::Action(&w, QStringLiteral("HelpAbout"))->menuRole(), QAction::NoRole);

    // A window without a bar gives null from both lookups instead of failing.
    fw::Window bare;
    EXPECT_EQ(MenuBar::InstalledBar(&bare), nullptr);
    EXPECT_EQ(MenuBar::Action(&bare, QStringLiteral("FilePrint")), nullptr);
}

TEST_F(MenuBarLayout, HelpOnlineHelpIsTheApplicationBarsItem) {
    // The application bar is a global setting, so the test starts from a known state and clears it
    // again at the end.
    MenuBar::SetApplicationBar(nullptr);
    EXPECT_EQ(HelpOnlineHelp(), nullptr);
    MenuBar::SetApplicationBar(MenuBar1::Shared());
    MenuItem* help = HelpOnlineHelp();
    ASSERT_NE(help, nullptr);
    // Compares pointers: the function must return the item inside the application bar, reached
    // here by walking down from the bar through its Help menu.
    EXPECT_EQ(help, MenuBar1::Shared()->Child(QStringLiteral("HelpMenu"))->Child(QStringLiteral("HelpOnlineHelp")));
    EXPECT_EQ(help->Text(), QStringLiteral("Help"));
    MenuBar::SetApplicationBar(nullptr);
}

} // namespace
