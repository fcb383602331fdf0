/*
 * Fills the chooser's list from the open database and turns its buttons, double-clicks and menu
 * commands into work on projects. List refills go through fill(), whose mode decides whether old
 * rows are cleared and dates written. Opening a project first checks that no project window is on
 * screen, then goes through the login or straight to DatabaseMethods::openProject. A replica takes
 * the place of the working database, so each way out without an opened project has to reconnect
 * the working one. DB, projectID and the project's main window w are shared through
 * DatabaseMethods. On quitting, windows close before the database does, because their closing may
 * still write to it.
 */
#include "projects/ProjectWindow.h"

#include "app/security/Security.h"
#include "app/store/AVMethods.h"
#include "app/store/DatabaseMethods.h"
#include "app/store/ProjectHandler.h"
#include "framework/ApplicationQuit.h"
#include "framework/BusyScope.h"
#include "framework/Resources.h"
#include "framework/Text.h"
#include "framework/UiFont.h"
#include "framework/UiServices.h"
#include "framework/database/Database.h"
#include "mainwindow/ArdvelsWindow.h"
#include "mainwindow/DatabaseMethodsOpenProject.h"
#include "mainwindow/FeatureWindows.h"
#include "mainwindow/SupportLinks.h"
#include "mainwindow/WorkingDatabase.h"
#include "projects/AboutWindow.h"
#include "projects/ColumnListBox.h"
#include "projects/ExportFileImport.h"
#include "projects/PrefsWindow.h"
#include "projects/ProjectPictures.h"
#include "ui/menus/MenuBar2.h"
#include "ui/palette/ToolBarWindow.h"
#include "ui/texts/DialogStrings.h"
#include "ui/texts/Strings.h"
#include "users/LoginCheck.h"
#include "users/LoginWindow.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QWindow>

namespace {

using DatabaseMethods::DB;

QString updateErrorMsg() {
    return QStringLiteral("Error occurred while updating database file.");
}
QString replicaNotOpenedMsg() {
    return QStringLiteral("Did not open replica");
}
QString noWorkingDatabaseMsg() {
    return QStringLiteral("Cannot connect to main Ardvels database. Restart the program.");
}
QString projectIsOpenMsg() {
    return QStringLiteral("This project is open in its window. Close the window before deleting the project.");
}

// Made on first use and kept in the shared AVMethods pointer, which the wizard's project page
// fills in the same way. Whichever runs first creates the handler, and the other reuses it.
ProjectHandler& projectHandler() {
    if (!AVMethods::AVProjectHandler)
        AVMethods::AVProjectHandler = std::make_unique<ProjectHandler>();
    return *AVMethods::AVProjectHandler;
}

// Without a database the answer is false, so LoginCheck never gets a null reference.
bool hasAssignments(const QString& projectID) {
    return DB && LoginCheck::HasAssignments(*DB, projectID);
}

// The first record in whatever order the database returns, since the query sorts nothing. An empty
// string covers no database, a failed query and a table without rows alike. The replica code
// relies on this to reject a file that holds no project.
QString firstProjectID() {
    auto rs = DB ? DB->SQLSelect(QStringLiteral("Select * FROM Projects")) : nullptr;
    if (!rs || rs->RecordCount() == 0)
        return QString();
    rs->MoveFirst();
    return rs->Field(QStringLiteral("projectID")).StringValue();
}

void showPalette() {
    ToolBarWindow::Shared()->show();
}
void closePalette() {
    ToolBarWindow::Shared()->close();
}

// Popups, tool tips, the desktop and hidden widgets do not count. Neither does one of our windows
// once it has begun to close, although it may still be visible.
bool isScreenWindow(const QWidget* w) {
    const Qt::WindowType type = w->windowType();
    if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::Desktop || !w->isVisible())
        return false;
    // The cast gives null for a widget that is not an fw::Window. Such a widget has no closing
    // state to ask about, so being visible is enough.
    const auto* window = qobject_cast<const fw::Window*>(w);
    return !window || !window->IsClosing();
}

// "Documents" at the top of the startup volume, when there is one.
QString importFolder() {
    // With a root path of "/" this looks for "/Documents". When no such folder exists the result
    // is empty and the file dialog gets no starting directory from here.
    const QString documents = QDir::rootPath() + QStringLiteral("Documents");
    return QFileInfo(documents).isDir() ? documents : QString();
}

} // namespace

ProjectWindow::ProjectWindow() {
    // Has to come before the icons are loaded below, because they are read from the picture
    // resources this call registers.
    InitProjectPictures();
    setWindowTitle(QStringLiteral("Ardvels Projects"));
    resize(582, 319);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);

    auto* list = new ColumnListBox({QStringLiteral("Project ID"), QStringLiteral("Project Name"),
                                    QStringLiteral("Start Date"), QStringLiteral("End Date")},
                                   {100, 225, 70, 70}, this);
    // The name given here is the one ProjectList() looks up. The list reaches the right and bottom
    // edges of the starting window: 114 + 468 = 582 and 48 + 271 = 319, the size set above.
    AdoptControl(list, {"lbProject", "ListBox", 114, 48, 468, 271, "", "System", 0, false, {false, true, true, true}});
    list->setToolTip(QStringLiteral("Double-click to open a project."));
    const fw::Anchors topRight{false, true, true, false};
    AddControls({
        {"efProjectID", "EditField", 114, 19, 100, 22, "", "System", 0, false, topRight},
        {"efProjectName", "EditField", 239, 19, 308, 22, "", "System", 0, false, topRight},
        {"StaticText1", "StaticText", 114, 1, 100, 20, "Project ID", "System", 0, false, topRight},
        {"StaticText2", "StaticText", 239, 1, 100, 20, "Project Name", "System", 0, false, topRight},
        {"bbAddProject", "BevelButton", 4, 6, 99, 28, Strings::AddStr(), "System", 0, false, {true, true}},
        {"bbDeleteProject", "BevelButton", 4, 36, 99, 28, Strings::DeleteStr(), "System", 0, false, {true, true}},
        {"bbOpenReplica", "BevelButton", 4, 189, 99, 28, Strings::OpenReplicaStr(), "System", 0, false, {true, false}},
        {"bbQuit", "BevelButton", 4, 287, 99, 28, Strings::QuitStr(), "System", 0, false, {true, false, false, true}},
        {"bbOpenProject", "BevelButton", 4, 70, 99, 28, Strings::OpenStr(), "System", 0, false, {true, false}},
    });
    // An empty picture means the control gets no icon. A control named here must already have been
    // added above, because the loop uses the looked-up pointer without testing it.
    const struct {
        const char* control;
        const char* picture;
        const char* helpTag;
    } extras[] = {
        {"efProjectID", "", "Input a project ID here (required field)."},
        {"efProjectName", "", "Input a project name here (required field)."},
        {"bbAddProject", "SymbolAdd24", "Setup A New Project"},
        {"bbDeleteProject", "SymbolDelete24", "Delete An Existing Project"},
        {"bbOpenReplica", "", "Open A Replica File"},
        {"bbQuit", "Logout", "Close This Window & Quit Ardvels"},
        {"bbOpenProject", "Open1", "Open Selected Project"},
    };
    for (const auto& e : extras) {
        QWidget* control = Control(QLatin1String(e.control));
        control->setToolTip(QLatin1String(e.helpTag));
        // The two edit fields fail this cast and keep only their tool tip. The text size and icon
        // are for buttons.
        if (auto* button = qobject_cast<QPushButton*>(control)) {
            fw::SetTextPixelSize(button, 12);
            if (*e.picture)
                button->setIcon(QIcon(fw::Picture(QLatin1String(e.picture))));
        }
    }
    BindHandlers();
    connect(list, &ColumnListBox::DoubleClick, this, &ProjectWindow::lbProject_DoubleClick);
    // Return opens the selected project as the Open button does.
    connect(list, &ColumnListBox::ReturnPressed, this, &ProjectWindow::bbOpenProject_Action);
    list->SetHeaderPressedHandler([this](int column) { return lbProject_HeaderPressed(column); });
    MenuBar2::Shared()->Install(this);
}

// Looked up by name at each call, so no pointer to the list is kept in the class.
ColumnListBox* ProjectWindow::ProjectList() const {
    return Control<ColumnListBox>(QStringLiteral("lbProject"));
}

// Counts other kinds of window too, unlike ProjectWindowOpen(). The chooser, the palette and one
// project window, all visible, give 3.
int ProjectWindow::OpenWindowCount() {
    int n = 0;
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (isScreenWindow(w))
            ++n;
    return n;
}

// A main window that is already closing does not count, so it does not block the next project from
// being opened.
bool ProjectWindow::ProjectWindowOpen() {
    // Only a project window stands in the way: the palette left open after a project closed, or the
    // help viewer, does not.
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<const ArdvelsWindow*>(w) && isScreenWindow(w))
            return true;
    return false;
}

void ProjectWindow::Open() {
    fill(ProjectListFill::Fill::Open);
}
void ProjectWindow::MouseEnter() {
    fill(ProjectListFill::Fill::MouseEnter);
}
void ProjectWindow::RefreshProjectListBox() {
    fill(ProjectListFill::Fill::Refresh);
}

// The column is ignored: pressing any header refills the list in the same way.
bool ProjectWindow::lbProject_HeaderPressed(int) {
    fill(ProjectListFill::Fill::HeaderPressed);
    return false;
}

// Does nothing while disconnected, which leaves the rows already shown in place. Callers may
// therefore call it at any time, even in the middle of switching databases.
void ProjectWindow::fill(ProjectListFill::Fill which) {
    // Between a close and the next connect (quitting, opening a replica) there is nothing to list.
    if (!DB || !DB->IsConnected())
        return;
    // Read before the list is touched. If the reading fails, the old rows stay visible instead of
    // being replaced by nothing.
    const auto rows = ProjectListFill::Rows(*DB, which);
    // An empty list would pass for a database without projects; a damaged one must say so.
    if (!rows) {
        // A file that failed its check was named when it was connected, and again at each open.
        if (!m_listFailed && DB->CheckFindings().isEmpty())
            fw::Ui().MsgBox(QStringLiteral("The projects cannot be listed from %1: ")
                                .arg(QDir::toNativeSeparators(QFileInfo(DB->DatabaseFile()).absoluteFilePath())) +
                            DB->ErrorMessage());
        // Remembered even when no message was shown. The pointer can enter the window many times,
        // and without this flag each entry would bring up the same message. The next successful
        // read clears it, so a later failure is reported again.
        m_listFailed = true;
        return;
    }
    m_listFailed = false;
    ColumnListBox* list = ProjectList();
    if (ProjectListFill::ClearsFirst(which))
        list->DeleteAllRows();
    // A fill that writes no dates leaves columns 2 and 3 of its new rows unset.
    const bool dates = ProjectListFill::WritesDates(which);
    for (const auto& row : *rows) {
        // Taken before AddRow, the count is the index the new row will have: with three rows
        // present, i is 3, and the cells below are set on the fourth row.
        const int i = list->ListCount();
        list->AddRow(row.projectID);
        list->SetCell(i, 1, row.projectName);
        if (dates) {
            list->SetCell(i, 2, row.startDate);
            list->SetCell(i, 3, row.endDate);
        }
    }
}

// Column 0 holds the project ID. Having no selection is reported as nullopt, so callers can tell
// it from a row whose ID cell is empty.
std::optional<QString> ProjectWindow::selectedProjectID() const {
    const int row = ProjectList()->ListIndex();
    if (row < 0)
        return std::nullopt;
    return ProjectList()->Cell(row, 0);
}

// Both fields are required, but only an empty text is refused; one made of blanks passes this
// check and goes on to AddProject.
void ProjectWindow::bbAddProject_Action() {
    const QString id = Control<QLineEdit>(QStringLiteral("efProjectID"))->text();
    const QString name = Control<QLineEdit>(QStringLiteral("efProjectName"))->text();
    if (id.isEmpty() || name.isEmpty()) {
        fw::Ui().MsgBox(DialogStrings::ProjectIDNameReqStr());
        return;
    }
    const StoreResult added = projectHandler().AddProject(id, name);
    // Refilled before the result is examined, so the list shows what the database holds by the
    // time a failure message appears. The handler's own message is preferred, with a general one
    // for when it gives none.
    RefreshProjectListBox();
    if (!added)
        fw::Ui().MsgBox(added.message.isEmpty() ? updateErrorMsg() : added.message);
}

void ProjectWindow::bbDeleteProject_Action() {
    // Read before the warning: when it closes under the pointer, the list's mouse-enter refill
    // clears the selection before the answer comes back.
    const auto selected = selectedProjectID();
    fw::MessageDialogSpec desc;
    desc.icon = fw::MessageDialogSpec::Icon::Caution;
    desc.message = QStringLiteral("Warning! This will delete the reference to the project and ALL PROJECT DATA!");
    desc.explanation = QStringLiteral("You may cancel this action now by pressing the 'Cancel' button.");
    desc.actionCaption = QStringLiteral("Delete Project");
    desc.cancelCaption = QStringLiteral("Cancel");
    // A Return meant for the chooser must not take a whole project with it.
    desc.cancelIsDefault = true;
    if (fw::Ui().MessageDialog(desc) != fw::MessageDialogSpec::Button::Action)
        return;
    // With nothing selected, confirming deletes nothing and only refills the list. The
    // open-project test needs w as well as projectID, because login() sets projectID before anyone
    // has logged in, so the ID alone does not prove that a window is open.
    if (const auto& id = selected) {
        // Its window would go on saving work papers into a project that is gone.
        if (DatabaseMethods::w && fw::TextEquals(DatabaseMethods::projectID, *id)) {
            fw::Ui().MsgBox(projectIsOpenMsg());
            return;
        }
        if (const StoreResult deleted = projectHandler().DeleteProject(*id); !deleted)
            fw::Ui().MsgBox(deleted.message);
    }
    // Runs after a failed delete too, so the list goes back to what the database still holds.
    RefreshProjectListBox();
}

// ShowModal takes no argument, so the project is handed over through DatabaseMethods::projectID,
// which must be set first. Success is judged by the main window: true means there is one now and
// it is not the one that was there before. The QPointer turns null if the old window is destroyed
// while the dialog runs, so no dangling pointer is compared.
bool ProjectWindow::login(const QString& projectID) {
    DatabaseMethods::projectID = projectID;
    const QPointer<ArdvelsWindow> before = DatabaseMethods::w;
    LoginWindow::Shared()->ShowModal();
    return DatabaseMethods::w && DatabaseMethods::w != before;
}

bool ProjectWindow::openOrLogin(const QString& projectID) {
    if (hasAssignments(projectID))
        return login(projectID);
    return DatabaseMethods::openProject(projectID);
}

void ProjectWindow::lbProject_DoubleClick() {
    closePalette();
    if (ProjectWindowOpen()) {
        fw::Ui().MsgBox(DialogStrings::OneProjectStr());
        return;
    }
    if (const auto id = selectedProjectID())
        openOrLogin(*id);
    // The role decides here: while Security::currentRole is empty the palette, closed at the
    // start, stays closed.
    if (!Security::currentRole.isEmpty())
        showPalette();
}

void ProjectWindow::bbOpenProject_Action() {
    if (ProjectWindowOpen()) {
        fw::Ui().MsgBox(DialogStrings::OneProjectStr());
        return;
    }
    if (const auto id = selectedProjectID()) {
        // A project with assignments ends here after the login; the palette is shown below only on
        // the path without one.
        if (hasAssignments(*id)) {
            login(*id);
            return;
        }
        DatabaseMethods::openProject(*id);
    }
    showPalette();
}

// The given message is shown only once the working database is back. If reconnecting fails, the
// more serious message replaces it. An empty message means the caller has already told the person
// what happened.
void ProjectWindow::backToWorkingDatabase(const QString& message) {
    if (!WorkingDatabase::Reconnect()) {
        fw::Ui().MsgBox(noWorkingDatabaseMsg());
        return;
    }
    if (!message.isEmpty())
        fw::Ui().MsgBox(message);
}

void ProjectWindow::bbOpenReplica_Action() {
    using namespace DatabaseMethods;
    if (ProjectWindowOpen()) {
        fw::Ui().MsgBox(DialogStrings::OneProjectStr());
        return;
    }
    // Pending work is committed before the connection is closed. From DBClose() on there is no
    // working database, which is why cancelling the file dialog also has to go through
    // backToWorkingDatabase().
    if (DB)
        DB->Commit();
    DBClose();
    Replica = true;
    const QString file = fw::Ui().OpenFile({});
    if (file.isEmpty()) {
        backToWorkingDatabase(replicaNotOpenedMsg());
        return;
    }
    // DBConnect() takes no argument, so both names must be set before it is called.
    DBName = QFileInfo(file).absoluteFilePath();
    dbFile = file;
    // An empty ID stands for a failed connection as well as for a file without a readable project,
    // so a single test below handles both.
    const QString id = DBConnect() ? firstProjectID() : QString();
    if (id.isEmpty()) {
        // Not a replica after all: the working database comes back rather than no database at all.
        // An encrypted one whose password was not given says so, naming the file.
        const QString refused = LastPasswordRefusal();
        fw::Ui().MsgBox(refused.isEmpty() ? DialogStrings::DBConnectErrorStr() : refused);
        backToWorkingDatabase(QString());
        return;
    }
    projectID = id;
    if (hasAssignments(id)) {
        // Cancelling the login leaves no new main window, so login() returns false and the replica
        // is given up.
        if (!login(id))
            backToWorkingDatabase(replicaNotOpenedMsg());
        return;
    }
    if (!openProject(id)) {
        backToWorkingDatabase(replicaNotOpenedMsg());
        return;
    }
    showPalette();
}

void ProjectWindow::closeProjectWindows() {
    // The main window first: its close saves the work paper shown and commits.
    if (DatabaseMethods::w)
        DatabaseMethods::w->close();
    // The windows are collected first and closed afterwards. Closing one may destroy another, and
    // its QPointer then reads null and is skipped. The chooser leaves itself out, as its callers
    // finish its own closing.
    QList<QPointer<QWidget>> others;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && isScreenWindow(w))
            others.append(w);
    for (const QPointer<QWidget>& w : others)
        if (w)
            w->close();
}

// The project window is asked first. If it refuses to close, nothing else has been closed and the
// database is still connected, so work can simply go on.
void ProjectWindow::bbQuit_Action() {
    if (CancelClose())
        return;
    closeProjectWindows();
    if (DB) {
        DB->Commit();
        DB->Close();
    }
    closePalette();
    close();
}

// Asks the project window to close, then looks again. A window that is gone or on its way out lets
// the chooser close; one still there and not closing has refused, and true keeps the chooser open.
bool ProjectWindow::CancelClose() {
    if (DatabaseMethods::w && !DatabaseMethods::w->IsClosing())
        DatabaseMethods::w->close();
    return DatabaseMethods::w && !DatabaseMethods::w->IsClosing();
}

void ProjectWindow::Close() {
    closeProjectWindows();
    // The quit button may already have closed the connection, so Connect() is tried first, and the
    // commit and close run only when it succeeds.
    if (DB && DB->Connect()) {
        DB->Commit();
        DB->Close();
    }
    ApplicationQuit::Quit();
}

// The filter is installed here and not in the constructor because windowHandle() is null until the
// native window exists. Showing the window again does no harm: Qt does not install the same filter
// twice on one object.
void ProjectWindow::showEvent(QShowEvent* e) {
    fw::Window::showEvent(e);
    // The native window sees the pointer come in from outside; moving between controls does not count.
    if (QWindow* handle = windowHandle())
        handle->installEventFilter(this);
}

// Only watches: the event still goes to the base class, so the native window handles it as usual.
bool ProjectWindow::eventFilter(QObject* watched, QEvent* e) {
    if (watched == windowHandle() && e->type() == QEvent::Enter)
        MouseEnter();
    return fw::Window::eventFilter(watched, e);
}

bool ProjectWindow::_ImportProgram_Action() {
    fw::FileDialogSpec desc;
    desc.title = QStringLiteral("Select a Ardvels Export File");
    desc.directory = importFolder();
    const QString file = fw::Ui().OpenFile(desc);
    if (file.isEmpty()) {
        fw::Ui().MsgBox(DialogStrings::ImportCancelledStr());
        return false;
    }
    QString message;
    {
        // The inner block ends the busy state before the message box below appears and waits for
        // an answer. Success and failure are both told through the import's message.
        const fw::BusyScope busy(ExportFileImport::ProgressCaption());
        message = ExportFileImport::ImportFile(file).message;
    }
    fw::Ui().MsgBox(message);
    return false;
}

bool ProjectWindow::_FilePreferences_Action() {
    PrefsWindow::Shared()->ShowModal();
    return false;
}

bool ProjectWindow::_HelpOnlineHelp_Action() {
    FeatureWindows::Open(QStringLiteral("Help"));
    return false;
}

bool ProjectWindow::_HelpCobbleworthWebSite_Action() {
    fw::Ui().OpenUrl(SupportLinks::WebSite());
    return false;
}

bool ProjectWindow::_HelpEmailSupport_Action() {
    fw::Ui().OpenUrl(SupportLinks::SupportMailUrl());
    return false;
}

bool ProjectWindow::_HelpAbout_Action() {
    AboutWindow::Shared()->ShowModal();
    return false;
}
