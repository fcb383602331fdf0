/*
 * Exercises the toolbar's menus: the mode menu, the menu of hidden items behind the chevron, and
 * the rows of a menu button. Some tests open the real pop-up and work it by key presses from a
 * timer, because opening it blocks until it closes. The others install a chooser that takes its
 * picks from a list and records the rows offered. A pick then goes to the toolbar or the item, and
 * the tests check the resulting mode, captions and signals.
 */
#include "ToolbarTestSupport.h"
#include "toolbar/DWToolBarButton.h"
#include "toolbar/DWToolBarButtonWithMenu.h"
#include "toolbar/DWToolBarSeparator.h"
#include "toolbar/DWToolbarLocalization.h"
#include "toolbar/DWWindowResize.h"
#include "toolbar/MenuActionAcceptor.h"

#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace toolbar_test;

namespace {

// Keeps every reported choice and the menu that sent it last, so a test can tell a dismissed menu,
// which adds nothing, from a pick.
class Recorder : public MenuActionAcceptor {
public:
    void MenuAction(const QString& choice, DWToolbarSupportMenu* menu) override {
        choices << choice;
        from = menu;
    }
    QStringList choices;
    DWToolbarSupportMenu* from = nullptr;
};

TEST(ToolbarSupportMenu, RowsFromOneText) {
    ScopedMenuChooser chooser;
    Recorder target;
    DWToolbarSupportMenu menu(&target);
    chooser.answers = {" b "};
    menu.OpenFromString("  a; b ;-;c  \n");
    // Only the ends of the whole text are trimmed. The blanks around "b" in the middle stay, and
    // the choice is reported with them.
    EXPECT_EQ(menu.Rows(), (QStringList{"a", " b ", "-", "c"}));
    EXPECT_EQ(target.choices, QStringList{" b "});
    EXPECT_EQ(target.from, &menu);

    // The single prepared answer was used up above, so this menu gets none.
    menu.OpenFromString("x;y"); // dismissed: no choice reported
    EXPECT_EQ(target.choices.size(), 1);
    menu.OpenFromString("");
    EXPECT_TRUE(menu.Rows().isEmpty());
}

TEST(ToolbarSupportMenu, BuiltInPopUpReportsTheChosenRow) {
    Recorder target;
    DWToolbarSupportMenu menu(&target);
    QStringList shown;
    // Queued before the menu opens and run by the pop-up's own event loop, since OpenFromString
    // returns only when the pop-up has closed.
    QTimer::singleShot(0, [&] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(popup, nullptr);
        for (QAction* a : popup->actions())
            shown << (a->isSeparator() ? QString("-") : a->text());
        // Three steps down land on "a", "b" and then "R&D".
        for (int i = 0; i < 3; ++i) // the separator is skipped
            QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Return);
    });
    menu.OpenFromString("a;b;-;R&D");
    // "&&" is how a menu shows a literal "&": the row reads "R&D", with no shortcut letter.
    EXPECT_EQ(shown, (QStringList{"a", "b", "-", "R&&D"}));
    // The doubled "&" is for display only; the target receives the row as it was written.
    EXPECT_EQ(target.choices, QStringList{"R&D"});
}

// A bar of 400 in mode 0, which leaves 374 for items. It is opened without animation so that sizes
// are final when a test starts.
class ToolbarOnAWindow : public ::testing::Test {
protected:
    void SetUp() override {
        DWWindowResize::SetDuration(0);
        window.resize(400, 300);
        tb = new DWToolbar(&window);
        tb->UseWindowToolbarButton = false;
        tb->setGeometry(0, 0, 400, 64);
        tb->OpenControl();
    }
    QWidget window;
    DWToolbar* tb = nullptr;
};

// The menus as the built-in pop-up shows them.
using ToolbarMenuLooks = ToolbarOnAWindow;

// What the built-in pop-up shows for each row: its text, "[x]" or "[ ]" when it can be ticked, "*"
// with a picture, "~" when greyed; the pop-up is then dismissed.
QStringList ShownRows(const std::function<void()>& open, QList<QImage>* pictures = nullptr) {
    QStringList shown;
    // The local lists can be captured by reference because open() does not return before the
    // pop-up is gone.
    QTimer::singleShot(0, [&] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(popup, nullptr);
        for (QAction* a : popup->actions()) {
            QString row = a->isSeparator() ? QString("-") : a->text();
            if (a->isCheckable())
                row += a->isChecked() ? " [x]" : " [ ]";
            if (!a->icon().isNull())
                row += " *";
            if (!a->isEnabled())
                row += " ~";
            shown << row;
            // Adds one picture for each row, separators included, so the positions match those of
            // the rows.
            if (pictures)
                pictures->append(a->icon().pixmap(16, 16).toImage());
        }
        // Closes the pop-up without a choice; otherwise open() would never return.
        QTest::keyClick(popup, Qt::Key_Escape);
    });
    open();
    return shown;
}

TEST_F(ToolbarMenuLooks, ModeMenuTicksTheModeInForce) {
    const QStringList plain{"Icons and text", "Small icons and text", "Icons", "Small icons", "Text only"};
    // Mode by mode in the menu's order of rows.
    const int modes[] = {0, 2, 1, 3, 4};
    for (int row = 0; row < 5; ++row) {
        tb->SetMode(modes[row]);
        QStringList expected;
        for (int k = 0; k < 5; ++k)
            expected << plain[k] + (k == row ? " [x]" : "");
        expected << "-"
                 << "Customize...";
        // A contextual click on empty space opens the mode menu.
        EXPECT_EQ(ShownRows([&] { tb->MouseDown(100, 10, true); }), expected) << modes[row];
    }
    tb->Hide();
    const QStringList hidden = ShownRows([&] { tb->ShowModeMenu(); });
    EXPECT_EQ(hidden.filter("["), QStringList()) << "nothing is ticked while the bar is hidden";
}

TEST_F(ToolbarMenuLooks, OverflowRowsCarryTheItemsPictures) {
    QImage red(32, 32, QImage::Format_ARGB32);
    red.fill(QColor(220, 0, 0));
    // Takes 350 of the 374, which leaves too little for the "Find" button.
    tb->AddItem(Wide(350, "Wide"));
    tb->AddItem(std::make_shared<DWToolBarButton>("Find", red));
    tb->AddItem(std::make_shared<DWToolBarSeparator>());
    auto off = std::make_shared<DWToolBarButton>("Off", red);
    off->SetEnabled(false);
    tb->AddItem(off);
    Render(*tb);
    ASSERT_EQ(tb->LastVisibleItem(), 0);
    QList<QImage> pictures;
    // x = 396 lies in the chevron strip, which ends at 398.
    EXPECT_EQ(ShownRows([&] { tb->MouseDown(396, 10, false); }, &pictures), (QStringList{"Find *", "-", "Off * ~"}));
    // Three pictures for "Find", the separator and "Off".
    ASSERT_EQ(pictures.size(), 3);
    EXPECT_EQ(pictures[0].pixelColor(8, 8), QColor(220, 0, 0)) << "the row shows the button's own picture";
}

TEST(ToolbarTexts, EnglishDefaultsAndLookup) {
    using namespace DWToolbarLocalization;
    EXPECT_EQ(lang_BigIconsAndText(), "Icons and text");
    EXPECT_EQ(lang_SmallIconsAndText(), "Small icons and text");
    EXPECT_EQ(lang_BigIcons(), "Icons");
    EXPECT_EQ(lang_SmallIcons(), "Small icons");
    EXPECT_EQ(lang_TextOnly(), "Text only");
    EXPECT_EQ(lang_Customize(), "Customize...");
    EXPECT_EQ(lang_Separator(), "Separator");
    EXPECT_EQ(lang_FixedSpace(), "Fixed Space");
    EXPECT_EQ(lang_DynamicSpace(), "Dynamic Space");
    EXPECT_EQ(lang_CustomizeToolbarTitle(), "Customize Toolbar  :");
    EXPECT_EQ(lang_DisplayMode(), "Display Mode :");

    QStringList asked;
    // The lookup gets the full key and the English text, and returns that text for whatever it
    // does not translate.
    auto previous = SetLookup([&](const QString& key, const QString& def) {
        asked << key;
        return key.endsWith("lang_Separator") ? QString("Trennlinie") : def;
    });
    EXPECT_EQ(lang_Separator(), "Trennlinie");
    EXPECT_EQ(lang_BigIcons(), "Icons");
    EXPECT_EQ(asked, (QStringList{"DWToolbarLocalization.lang_Separator", "DWToolbarLocalization.lang_BigIcons"}));
    // The lookup is global to the program and captures a local list, so it must be put back before
    // the test ends.
    SetLookup(previous);
}

// Adds a chooser that answers in place of the pop-up, for the length of each test.
class ToolbarMenus : public ToolbarOnAWindow {
protected:
    ScopedMenuChooser chooser;
};

TEST_F(ToolbarMenus, ModeMenuRowsAndChoices) {
    const QStringList rows{"Icons and text", "Small icons and text", "Icons", "Small icons", "Text only", "-",
                           "Customize..."};
    struct Case {
        const char* pick;
        int mode;
    };
    for (const Case& c : {Case{"Small icons", 3}, Case{"Small icons and text", 2}, Case{"Icons", 1},
                          Case{"Text only", 4}, Case{"Icons and text", 0}}) {
        chooser.answers = {c.pick};
        // The bar is empty here, so the click falls on the bar itself; each round starts from the
        // mode set by the one before.
        tb->MouseDown(100, 10, true);
        EXPECT_EQ(chooser.opened.last(), rows);
        EXPECT_EQ(chooser.menus.last(), tb->ContextMenu());
        EXPECT_EQ(tb->Mode(), c.mode) << c.pick;
    }
}

TEST_F(ToolbarMenus, ModeMenuLetsAChangeThroughOnAFixedToolbar) {
    // Closes only the way in by mouse. ShowModeMenu still opens the menu, and its choice takes
    // effect.
    tb->Customizable = false;
    tb->MouseDown(100, 10, true); // a contextual click opens nothing
    EXPECT_TRUE(chooser.opened.isEmpty());
    chooser.answers = {"Text only"};
    tb->ShowModeMenu();
    EXPECT_EQ(tb->Mode(), 4);
}

TEST_F(ToolbarMenus, CustomizeFromTheModeMenuReportsAReorder) {
    QSignalSpy reordered(tb, &DWToolbar::Reordered);
    tb->AddItem(Wide(40, "A"));
    tb->AddItem(Wide(40, "B"));
    {
        // The inner block ends this sheet before the next one, which moves a row, is installed.
        ScopedSheet sheet;
        chooser.answers = {"Customize..."};
        tb->MouseDown(100, 10, true);
        EXPECT_EQ(sheet.shown, 1);
        EXPECT_EQ(reordered.size(), 0); // nothing moved
    }
    // Moves the first row down by one while the sheet is up, as a user's drag would.
    ScopedSheet moving([](DWToolbarSupportCustomizeWindow& s) { s.ToolList_DragReorderRows(0, 1); });
    chooser.answers = {"Customize..."};
    tb->ShowModeMenu();
    EXPECT_EQ(Captions(*tb), (QStringList{"B", "A"}));
    EXPECT_EQ(reordered.size(), 1);
}

TEST_F(ToolbarMenus, HiddenItemsMenuRaisesActionForTheChosenItem) {
    QSignalSpy actions(tb, &DWToolbar::Action);
    auto first = std::make_shared<DWToolBarButton>("Same");
    tb->AddItem(Wide(150, "Wide"));
    tb->AddItem(first);
    // 150 + 300 is already more than 374, so this item and all after it are hidden.
    tb->AddItem(Wide(300, "Hidden"));
    tb->AddItem(std::make_shared<DWToolBarSeparator>());
    auto off = Wide(10, "Off");
    off->SetEnabled(false);
    tb->AddItem(off);
    tb->AddItem(Wide(10, "same"));
    Render(*tb);
    ASSERT_EQ(tb->LastVisibleItem(), 1);

    // One answer for each of the three clicks below.
    chooser.answers = {"Hidden", "Off", "same"};
    for (int i = 0; i < 3; ++i)
        tb->MouseDown(396, 10, i == 2); // the chevron strip, also for a contextual click
    EXPECT_EQ(chooser.opened[0], (QStringList{"Hidden", "-", "Off", "same"}));
    EXPECT_EQ(chooser.menus[0], tb->HiddenItemsMenu());
    ASSERT_EQ(actions.size(), 2); // the disabled item gives nothing
    EXPECT_EQ(actions[0][0].toInt(), 2);
    // The pick is looked up by caption with case ignored, so "same" finds the visible "Same" at
    // index 1 and not the hidden item at index 5.
    EXPECT_EQ(actions[1][0].toInt(), 1); // equal captions: the first item wins
    EXPECT_EQ(actions[1][1].value<DWToolBarItem*>(), first.get());
}

TEST_F(ToolbarMenus, ChevronWithNothingHiddenStillOpensItsMenu) {
    tb->AddItem(Wide(40, "A"));
    Render(*tb);
    tb->MouseDown(396, 10, false);
    ASSERT_EQ(chooser.opened.size(), 1);
    // The menu is opened all the same, with no rows.
    EXPECT_TRUE(chooser.opened[0].isEmpty());
}

class SizeButton : public DWToolBarButtonWithMenu {
public:
    using DWToolBarButtonWithMenu::DWToolBarButtonWithMenu;
    // Counts the openings of the button's own rows, to tell them from a choice made in the hidden
    // items menu.
    int opens = 0;

protected:
    void MenuOpen() override { ++opens; }
};

TEST_F(ToolbarMenus, MenuButtonCaptionCarriesTheChosenRow) {
    ScopedFakeMeasurer measurer;
    QSignalSpy actions(tb, &DWToolbar::Action);
    auto size = std::make_shared<SizeButton>("Size");
    for (const char* row : {"9", "10", "12"})
        size->AddRow(row);
    size->AddSeparator();
    size->AddRow("36");
    tb->AddItem(size);
    // Measured before any pick, to show later that a longer caption does not widen the button.
    const int w0 = size->Width(0);
    QStringList captionsAtAction;
    // Records the caption at the moment of the signal, which proves that the pick is stored before
    // Action is raised.
    QObject::connect(tb, &DWToolbar::Action, [&](int, DWToolBarItem* item) { captionsAtAction << item->Caption(); });

    // The first click picks "12"; the empty answer dismisses the second menu.
    chooser.answers = {"12", ""};
    tb->MouseDown(20, 10, false);
    tb->MouseUp(20, 10);
    EXPECT_EQ(chooser.opened[0], (QStringList{"9", "10", "12", "-", "36"}));
    EXPECT_EQ(chooser.menus[0], tb->ContextMenu());
    EXPECT_EQ(size->Caption(), "Size : 12");
    EXPECT_EQ(size->ChosenRow(), "12");
    EXPECT_EQ(size->Width(0), w0); // the bar still shows "Size" alone
    EXPECT_EQ(tb->IndexOf(QString("Size : 12")), 0);

    tb->MouseDown(20, 10, false); // dismissed: the bare caption
    tb->MouseUp(20, 10);
    // Dismissing the menu still raises Action, but with the earlier pick cleared.
    EXPECT_EQ(captionsAtAction, (QStringList{"Size : 12", "Size"}));
    EXPECT_EQ(size->opens, 2);
    EXPECT_EQ(tb->Mode(), 0); // the button's rows are not mode texts

    // A pick can also be handed over directly, without opening the menu.
    size->MenuAction("36");
    EXPECT_EQ(size->Caption(), "Size : 36");
}

TEST_F(ToolbarMenus, HiddenMenuButtonActsWithoutOpeningItsRows) {
    QSignalSpy actions(tb, &DWToolbar::Action);
    auto size = std::make_shared<SizeButton>("Size");
    size->AddRow("9");
    size->MenuAction("9");
    // 380 is more than 374, so both this item and the button are hidden.
    tb->AddItem(Wide(380, "Wide"));
    tb->AddItem(size);
    Render(*tb);
    // The hidden items menu lists the full caption with the pick, so that is the text to choose.
    chooser.answers = {"Size : 9"};
    tb->MouseDown(396, 10, false);
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(size->opens, 0);
    EXPECT_EQ(size->Caption(), "Size : 9"); // the previous pick stays
}

TEST_F(ToolbarMenus, PlainButtonReportsMenuSelectionAndFocusLoss) {
    struct Listening : DWToolBarButton {
        using DWToolBarButton::DWToolBarButton;
        QStringList picks;
        int lost = 0;
        void MenuSelection(const QString& c) override { picks << c; }
        void FocusLost() override { ++lost; }
    };
    auto b = std::make_shared<Listening>("B");
    tb->AddItem(b);
    chooser.answers = {"two"};
    // The choice goes to the item the menu was opened for, through MenuSelection.
    tb->OpenMenuFor(b.get(), "one;two");
    EXPECT_EQ(b->picks, QStringList{"two"});
    // Tells the items on the bar to give up the focus, which reaches FocusLost once for this
    // button.
    tb->ClearFocusFromItems();
    EXPECT_EQ(b->lost, 1);
}

} // namespace
