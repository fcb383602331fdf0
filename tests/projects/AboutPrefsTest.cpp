/*
 * Drives the About box and the preferences window the way a user would, partly through the chooser
 * window's menu actions and partly on the shared window directly. Answers to file and message
 * dialogs are queued before the action that needs them, and modal windows get their input from a
 * handler set up in advance. The results are then read from the DBPreferences table, the IsRemote
 * flag and the list of open windows.
 */
#include "ModalDriver.h"
#include "ProjectsFixture.h"

#include "projects/AboutWindow.h"
#include "projects/DatabasePreferences.h"
#include "projects/PrefsWindow.h"
#include "projects/ProjectWindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

class Dialogs : public ProjectsFixture {
protected:
    // Static, so the handlers passed to WhenShown can call it without capturing the test.
    static QLineEdit* locationField(PrefsWindow* w) {
        return w->Control<QLineEdit>(QStringLiteral("DBFilePathEditField"));
    }
    static QStringList locations() { return column(QStringLiteral("SELECT fileLocation FROM DBPreferences")); }
};

TEST_F(Dialogs, TheAboutBoxShowsItsTenLines) {
    // The text uses carriage returns as line breaks, so splitting at a line feed would give a
    // single line.
    const QStringList lines = AboutWindow::AboutText().split(QLatin1Char('\r'));
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines.at(0), QStringLiteral("Ardvels"));
    EXPECT_EQ(lines.at(1), QStringLiteral("v2.52"));
    for (int empty : {2, 4, 6})
        EXPECT_EQ(lines.at(empty), QString());
    EXPECT_EQ(lines.at(7), QStringLiteral("For more information, visit "));
    EXPECT_TRUE(lines.at(8).endsWith(QStringLiteral(" or ")));
    EXPECT_EQ(lines.at(9), QStringLiteral("email ") + AboutWindow::SalesAddress());

    AboutWindow* about = AboutWindow::Shared();
    EXPECT_EQ(about->windowTitle(), QStringLiteral("About ..."));
    EXPECT_EQ(about->size(), QSize(300, 376));
    EXPECT_EQ(about->Control<QPushButton>(QStringLiteral("PushButton1"))->text(), QStringLiteral("Close"));
    EXPECT_FALSE(about->Backdrop().isNull());
}

TEST_F(Dialogs, ReturnAndEscapeCloseTheAboutBox) {
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        // The handler must be in place before the action below, which comes back only once the box
        // has been closed.
        WhenShown<AboutWindow>([key](AboutWindow* w) { QTest::keyClick(w, key); });
        ProjectWindow chooser;
        chooser._HelpAbout_Action();
        EXPECT_TRUE(OpenWindows<AboutWindow>().isEmpty());
    }
}

TEST_F(Dialogs, PreferencesOKStoresTheChosenFileForTheNextStart) {
    const QString other = path(QStringLiteral("shared db.rsd"));
    ui().answerFile(other);
    WhenShown<PrefsWindow>([](PrefsWindow* w) {
        EXPECT_EQ(locationField(w)->text(), QString());
        // The first call takes the queued file into the field, the second is OK. What gets stored
        // is a location made from the path, and it must resolve back to the same path.
        w->PushButton2_Action();
        w->PushButton4_Action();
    });
    ProjectWindow chooser;
    chooser._FilePreferences_Action();
    EXPECT_EQ(locations(), QStringList{DatabasePreferences::LocationOfFile(other)});
    EXPECT_EQ(DatabasePreferences::FileOfLocation(locations().value(0)), other);
    EXPECT_TRUE(DatabaseMethods::IsRemote);
    EXPECT_TRUE(OpenWindows<PrefsWindow>().isEmpty());
}

TEST_F(Dialogs, PreferencesCancelAndAnEmptyFieldStoreNothing) {
    PrefsWindow* prefs = PrefsWindow::Shared();
    prefs->show();
    locationField(prefs)->setText(QStringLiteral("file:///x.rsd"));
    // Cancel over a typed location asks first; Discard confirms it.
    ui().answerDialog(fw::MessageDialogSpec::Button::Alternate);
    prefs->PushButton5_Action();
    // Cancel has closed the window, so it is fetched again instead of using the old pointer. This
    // time OK is pressed with nothing chosen.
    prefs = PrefsWindow::Shared();
    prefs->show();
    prefs->PushButton4_Action();
    EXPECT_TRUE(locations().isEmpty());
    EXPECT_FALSE(DatabaseMethods::IsRemote);
}

TEST_F(Dialogs, PreferencesOKReportsAFailedStore) {
    PrefsWindow* prefs = PrefsWindow::Shared();
    prefs->show();
    locationField(prefs)->setText(QStringLiteral("file:///x.rsd"));
    // One statement is let through before the database fails. Setting -1 ends that, so the table
    // can be read normally below.
    DatabaseMethods::DB->SetFailAfter(1);
    prefs->PushButton4_Action();
    DatabaseMethods::DB->SetFailAfter(-1);
    EXPECT_FALSE(ui().lastMessage().isEmpty());
    EXPECT_TRUE(locations().isEmpty());
    EXPECT_FALSE(DatabaseMethods::IsRemote);
}

TEST_F(Dialogs, OptimizeShowsTheWheelOnlyWhileItRuns) {
    PrefsWindow* prefs = PrefsWindow::Shared();
    prefs->show();
    auto* tabs = prefs->Control<QTabWidget>(QStringLiteral("TabPanel1"));
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Database"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Maintenance"));
    // isVisible() also depends on the parents, so a control on a tab page that isn't current
    // counts as hidden even in a shown window.
    EXPECT_FALSE(prefs->Control(QStringLiteral("PushButton1"))->isVisible());
    tabs->setCurrentIndex(1);
    EXPECT_TRUE(prefs->Control(QStringLiteral("PushButton1"))->isVisible());
    EXPECT_FALSE(prefs->Control(QStringLiteral("DBFilePathEditField"))->isVisible());

    prefs->Control<QPushButton>(QStringLiteral("PushButton1"))->click();
    EXPECT_TRUE(ui().messages().isEmpty());
    auto* wheel = prefs->Control<QProgressBar>(QStringLiteral("ProgressWheel1"));
    // click() runs the whole action before it returns, so this is the state after the work is
    // done.
    EXPECT_FALSE(wheel->isVisible());
    EXPECT_FALSE(wheel->isEnabled());
    EXPECT_TRUE(prefs->isVisible());
}

} // namespace
