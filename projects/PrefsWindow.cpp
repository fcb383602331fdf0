/*
 * Builds the two-tab preferences dialog and passes its work to DatabasePreferences: optimizing the
 * database and storing an alternate location. The location lives only in the edit field until OK
 * stores it, and text in that field is what counts as unsaved input. The controls of both tabs
 * belong to the window itself, so TabPanel1_Change shows and hides them by name whenever the tab
 * changes. Failures reach the person as the message of a StoreResult.
 */
#include "projects/PrefsWindow.h"

#include "app/store/DatabaseMethods.h"
#include "framework/UiServices.h"
#include "framework/database/Database.h"
#include "mainwindow/ReadOnlyLock.h"
#include "projects/DatabasePreferences.h"
#include "ui/texts/DialogStrings.h"
#include "ui/texts/Strings.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QTabWidget>

namespace {

// The controls drawn on each tab; they are the window's own and show with their tab.
const char* const kDatabaseTab[] = {"StaticText2", "DBFilePathEditField", "PushButton2", "Separator2"};
// The names must match those given to AddControls, and a control listed for neither tab is not
// switched with them. ProgressWheel1 is left out on purpose: only PushButton1_Action shows it,
// while the optimization runs.
const char* const kMaintenanceTab[] = {"Separator1", "PushButton1", "StaticText1"};

} // namespace

PrefsWindow::PrefsWindow()
    : fw::Window(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(Strings::PFTitleStr());
    setFixedSize(348, 343);
    AddControls({
        {"TabPanel1",
         "TabPanel",
         7,
         6,
         334,
         308,
         "",
         "System",
         0,
         false,
         {},
         {{"tabs", QStringList{QString(), QString()}}}},
        {"Separator1", "Separator", 23, 165, 299, 9},
        {"PushButton1", "PushButton", 133, 220, 80, 20, Strings::PFOptimizeStr(), "System"},
        {"ProgressWheel1", "ProgressBar", 164, 186, 18, 22},
        {"StaticText1", "StaticText", 33, 52, 280, 110,
         "The optimize function will remove unused indexes from the database. This is recommended if you have been "
         "using the same database for an extended period of time, or if your database is large.",
         "System"},
        {"StaticText2", "StaticText", 28, 53, 100, 20, Strings::PFDatabaseFileStr(), "System"},
        {"DBFilePathEditField", "EditField", 125, 49, 187, 22, "", "System"},
        {"PushButton2", "PushButton", 232, 83, 80, 20, Strings::PFSelectStr(), "System"},
        {"Separator2", "Separator", 23, 115, 298, 9},
        {"PushButton4", "PushButton", 261, 318, 80, 20, "OK", "System", 0, false, {}, {{"default", true}}},
        {"PushButton5", "PushButton", 7, 318, 80, 20, Strings::CancelStr(), "System", 0, false, {}, {{"cancel", true}}},
    });
    Control(QStringLiteral("DBFilePathEditField"))
        ->setToolTip(QStringLiteral("Input a Ardvels database alternative file path, or press 'Select'."));
    auto* wheel = Control<QProgressBar>(QStringLiteral("ProgressWheel1"));
    wheel->setRange(0, 0); // turns without a measure
    wheel->setTextVisible(false);
    wheel->setVisible(false);
    wheel->setEnabled(false);
    BindHandlers();
    // Only the alternate location and the optimization write into the database.
    ReadOnlyLock::Apply(*this, {"DBFilePathEditField", "PushButton2", "PushButton1"});
    // Brings the controls in line with the tab that is current at the start; without this call
    // they would keep the visibility they were made with until the first change of tab.
    TabPanel1_Change();
}

PrefsWindow* PrefsWindow::Shared() {
    return fw::Window::Shared<PrefsWindow>();
}

void PrefsWindow::Open() {
    TabPanel1_Open();
}

// The constructor makes the two pages with empty titles, which are filled in here. Index 0 is the
// database page and 1 the maintenance page, as TabPanel1_Change takes them too.
void PrefsWindow::TabPanel1_Open() {
    auto* tabs = Control<QTabWidget>(QStringLiteral("TabPanel1"));
    tabs->setTabText(0, Strings::PFDatabaseStr());
    tabs->setTabText(1, Strings::PFMaintenanceStr());
}

void PrefsWindow::TabPanel1_Change() {
    const int tab = Control<QTabWidget>(QStringLiteral("TabPanel1"))->currentIndex();
    for (const char* name : kDatabaseTab)
        Control(QLatin1String(name))->setVisible(tab == 0);
    for (const char* name : kMaintenanceTab)
        Control(QLatin1String(name))->setVisible(tab == 1);
}

void PrefsWindow::PushButton1_Action() {
    auto* wheel = Control<QProgressBar>(QStringLiteral("ProgressWheel1"));
    wheel->setVisible(true);
    wheel->setEnabled(true);
    // A missing database becomes a failed result, so it is reported in the same way as an
    // optimization that failed. Success shows no message.
    const StoreResult optimized = DatabaseMethods::DB ? DatabasePreferences::Optimize(*DatabaseMethods::DB)
                                                      : StoreResult::Failed(DialogStrings::DBConnectErrorStr());
    // The wheel is put away before the message box opens, so that it does not seem to be still at
    // work behind it.
    wheel->setEnabled(false);
    wheel->setVisible(false);
    if (!optimized)
        fw::Ui().MsgBox(optimized.message);
}

void PrefsWindow::PushButton2_Action() {
    // An empty answer leaves the field as it was. A chosen file only fills the field, in the form
    // LocationOfFile gives it; nothing is stored before OK.
    const QString file = fw::Ui().OpenFile({});
    if (!file.isEmpty())
        Control<QLineEdit>(QStringLiteral("DBFilePathEditField"))->setText(DatabasePreferences::LocationOfFile(file));
}

// The field starts empty and is not filled with a location stored earlier, so whatever it holds
// was typed or selected in this window. Even a single space counts.
bool PrefsWindow::HasUnsavedInput() const {
    return !Control<QLineEdit>(QStringLiteral("DBFilePathEditField"))->text().isEmpty();
}

// Does not test for an empty location itself; PushButton4_Action asks HasUnsavedInput first. The
// field keeps its text after a success, so HasUnsavedInput stays true.
bool PrefsWindow::StoreUnsavedInput() {
    const QString location = Control<QLineEdit>(QStringLiteral("DBFilePathEditField"))->text();
    const StoreResult stored = DatabaseMethods::DB
                                   ? DatabasePreferences::StoreFileLocation(*DatabaseMethods::DB, location)
                                   : StoreResult::Failed(DialogStrings::DBConnectErrorStr());
    if (!stored) {
        fw::Ui().MsgBox(stored.message);
        return false;
    }
    // Set only once the location is stored; a refusal returns earlier and leaves the flag alone.
    DatabaseMethods::IsRemote = true;
    return true;
}

fw::UnsavedInputQuestion PrefsWindow::DropQuestion() const {
    return {QStringLiteral("The database location you typed has not been stored."), Strings::SaveStr()};
}

// With an empty field the second test is not reached, so no empty location is written and the
// window just closes. After a successful store the field still holds its text, which is why the
// window closes without asking.
void PrefsWindow::PushButton4_Action() {
    // A location the database refused stays in the field, to be stored again or copied.
    if (!HasUnsavedInput() || StoreUnsavedInput())
        CloseWithoutAsking();
}

// Uses the plain close, unlike OK, since a typed location would be lost here.
void PrefsWindow::PushButton5_Action() {
    close();
}
