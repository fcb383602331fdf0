/*
 * Drives the customize sheet of a four-button toolbar and checks that the sheet and the toolbar
 * stay in step. Most tests go through Customize, which runs their checks while the sheet is open
 * and closes it afterwards. Row moves go through the list's model and mode choices through the
 * popup, whose row number is also the mode number. One test opens the sheet without that helper,
 * to see its modality and its closing by "Ok".
 */
#include "ToolbarTestSupport.h"
#include "toolbar/DWToolBarButton.h"
#include "toolbar/DWToolBarFixedSpace.h"
#include "toolbar/DWToolBarSeparator.h"
#include "toolbar/DWWindowResize.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace toolbar_test;

namespace {

class CustomizeSheet : public ::testing::Test {
protected:
    void SetUp() override {
        // The tests read the toolbar's height right after a mode change, without waiting, so a
        // resize must take no time.
        DWWindowResize::SetDuration(0);
        window.resize(500, 300);
        // The window is the Qt parent and deletes the toolbar, so the fixture keeps only a plain
        // pointer.
        tb = new DWToolbar(&window);
        tb->UseWindowToolbarButton = false;
        tb->setGeometry(0, 0, 500, 64);
        tb->OpenControl();
        for (const char* cap : {"A", "B", "C", "D"})
            tb->AddItem(std::make_shared<DWToolBarButton>(cap));
    }
    // Opens the sheet, runs `during` in it, and closes it.
    void Customize(std::function<void(DWToolbarSupportCustomizeWindow&)> during) {
        // Has to exist before ShowFor, so that it is ready when the sheet opens.
        ScopedSheet sheet(std::move(during));
        DWToolbarSupportCustomizeWindow::ShowFor(tb);
        // Without this count a sheet that never opened would skip every check in `during` and
        // still pass.
        ASSERT_EQ(sheet.shown, 1);
    }
    // The row texts from top to bottom, in the form Captions gives for the toolbar, so the two
    // lists can be compared directly.
    static QStringList Rows(DWToolbarSupportCustomizeWindow& s) {
        QStringList out;
        auto* list = s.Control<QListWidget>("ToolList");
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    static QComboBox* Popup(DWToolbarSupportCustomizeWindow& s) { return s.Control<QComboBox>("ModePopup"); }

    QWidget window;
    DWToolbar* tb = nullptr;
};

TEST_F(CustomizeSheet, ControlsAndTexts) {
    // Neither item has a caption of its own here, so these two show the texts the list makes up
    // for them.
    tb->AddItem(std::make_shared<DWToolBarSeparator>());
    tb->AddItem(std::make_shared<DWToolBarFixedSpace>(8));
    Customize([](DWToolbarSupportCustomizeWindow& s) {
        EXPECT_EQ(s.size(), QSize(506, 331));
        EXPECT_EQ(s.Control<QLabel>("StaticText1")->text(), "Customize Toolbar  :");
        EXPECT_EQ(s.Control<QLabel>("StaticText2")->text(), "Display Mode :");
        EXPECT_EQ(s.Control<QPushButton>("SaveButton")->text(), "Ok");
        struct Place {
            const char* name;
            QRect r;
        };
        for (const Place& p : {Place{"StaticText1", {9, 11, 477, 20}}, Place{"ToolList", {21, 37, 465, 230}},
                               Place{"ModePopup", {156, 289, 165, 20}}, Place{"StaticText2", {21, 290, 123, 20}},
                               Place{"SaveButton", {406, 291, 80, 20}}})
            EXPECT_EQ(s.Control(p.name)->geometry(), p.r) << p.name;
        EXPECT_EQ(s.windowTitle(), "Customize Toolbar");
        EXPECT_TRUE(s.Control("StaticText1")->font().bold());
        EXPECT_EQ(s.Control("ToolList")->font().pixelSize(), 15); // stored sizes are pixels
        EXPECT_TRUE(s.Control<QLabel>("StaticText2")->alignment().testFlag(Qt::AlignRight));
        EXPECT_TRUE(s.Control<QPushButton>("SaveButton")->isDefault());
        QStringList modes;
        for (int i = 0; i < Popup(s)->count(); ++i)
            modes << Popup(s)->itemText(i);
        // The order matters: row 0 is mode 0 and row 4 is mode 4, and there is no row for hidden.
        EXPECT_EQ(modes, (QStringList{"Icons and text", "Icons", "Small icons and text", "Small icons", "Text only"}));
        EXPECT_EQ(Rows(s), (QStringList{"A", "B", "C", "D", "Separator", "(Fixed Space : 8 px)"}));
        // Without an icon the list of sizes is empty and value(0) gives an invalid size, so the
        // check fails instead of reading past the end.
        EXPECT_EQ(s.Control<QListWidget>("ToolList")->item(0)->icon().availableSizes().value(0), QSize(16, 16));
    });
}

TEST_F(CustomizeSheet, DraggingARowMovesTheToolbarItem) {
    Customize([this](DWToolbarSupportCustomizeWindow& s) {
        // Moving rows in the model stands in for a mouse drag.
        auto* model = s.Control<QListWidget>("ToolList")->model();
        // What a drop does: the first row put before row 3, so that it stands at 2.
        ASSERT_TRUE(model->moveRow(QModelIndex(), 0, QModelIndex(), 3));
        EXPECT_EQ(Captions(*tb), (QStringList{"B", "C", "A", "D"}));
        EXPECT_EQ(Rows(s), Captions(*tb));
        // Moving up needs no correction: D goes from row 3 to before row 0 and stands at 0. Moving
        // down, the target counts the row still in its old place, which is why 3 became 2 above.
        ASSERT_TRUE(model->moveRow(QModelIndex(), 3, QModelIndex(), 0));
        EXPECT_EQ(Captions(*tb), (QStringList{"D", "B", "C", "A"}));
        EXPECT_EQ(Rows(s), Captions(*tb));
    });
    // Checked once the sheet is gone: the new order is still marked as pending.
    EXPECT_TRUE(tb->ReorderPending());
}

TEST_F(CustomizeSheet, OpeningSelectsAndReappliesTheMode) {
    // Set before the sheet opens, so the popup has to take its selection from the toolbar.
    tb->SetMode(2);
    Customize([this](DWToolbarSupportCustomizeWindow& s) {
        EXPECT_EQ(Popup(s)->currentText(), "Small icons and text");
        EXPECT_EQ(tb->Mode(), 2);
        Popup(s)->setCurrentIndex(4);
        // Qt sends activated only for a user's choice, not for setCurrentIndex, so the test emits
        // it itself.
        emit Popup(s)->activated(4);
        EXPECT_EQ(tb->Mode(), 4);
        QTest::mouseClick(s.Control<QPushButton>("SaveButton"), Qt::LeftButton);
        EXPECT_TRUE(s.IsClosing());
    });
    EXPECT_EQ(tb->Mode(), 4); // "Ok" undoes nothing
}

TEST_F(CustomizeSheet, HiddenToolbarComesBackInItsSavedMode) {
    for (int saved : {1, 0}) { // also the first row of the popup
        tb->SetMode(saved);
        // Hidden after a mode was set, so there is a mode to return to; opening the sheet alone
        // must bring it back.
        tb->Hide();
        Customize([&](DWToolbarSupportCustomizeWindow& s) {
            EXPECT_EQ(Popup(s)->currentIndex(), saved);
            EXPECT_EQ(tb->Mode(), saved);
            // The height shows that the toolbar is really visible again: 56 with icons and text,
            // 37 with icons alone.
            EXPECT_EQ(tb->height(), saved == 0 ? 56 : 37);
        });
    }
}

TEST_F(CustomizeSheet, HiddenWithoutSavedModeUntilAModeIsChosen) {
    // Set directly, unlike with Hide, -1 leaves no mode to return to, so the popup has no
    // selection and opening the sheet keeps the toolbar hidden.
    tb->SetMode(-1);
    Customize([this](DWToolbarSupportCustomizeWindow& s) {
        EXPECT_EQ(Popup(s)->currentIndex(), -1);
        EXPECT_EQ(tb->Mode(), -1);
        // Row 0 is the case to watch: mode 0 must count as a choice and not as nothing chosen.
        Popup(s)->setCurrentIndex(0); // the user picks the first row
        emit Popup(s)->activated(0);
        EXPECT_EQ(tb->Mode(), 0);
        EXPECT_EQ(tb->height(), 56);
    });
}

TEST_F(CustomizeSheet, BuiltInSheetIsModalToTheToolbarWindowUntilOk) {
    window.show();
    bool seen = false;
    // Queued before ShowFor, so it fires once events are handled while the sheet is up; its click
    // on "Ok" then closes the sheet.
    QTimer::singleShot(0, [&] {
        auto* s = window.findChild<DWToolbarSupportCustomizeWindow*>();
        ASSERT_NE(s, nullptr);
        // Taken while the sheet is open and kept in a flag for the check after ShowFor; if the
        // timer never ran, the flag stays false.
        seen = s->isVisible() && s->isWindow() && s->windowModality() == Qt::WindowModal;
        QTest::mouseClick(s->Control<QPushButton>("SaveButton"), Qt::LeftButton);
    });
    DWToolbarSupportCustomizeWindow::ShowFor(tb);
    EXPECT_TRUE(seen);
}

TEST_F(CustomizeSheet, EmptyToolbarStillOffersTheModes) {
    // Leaves a toolbar without items: the list must be empty, yet choosing a mode must still reach
    // the toolbar.
    tb->DeleteAllItems();
    Customize([this](DWToolbarSupportCustomizeWindow& s) {
        EXPECT_TRUE(Rows(s).isEmpty());
        Popup(s)->setCurrentIndex(3);
        emit Popup(s)->activated(3);
        EXPECT_EQ(tb->Mode(), 3);
    });
}

} // namespace
