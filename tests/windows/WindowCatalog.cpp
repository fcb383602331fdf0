/*
 * Supplies the window tests with a list of windows to build and with the data those windows need.
 * AllWindows() pairs each name with a function that makes the window, and WindowsFixture::build()
 * calls that function, shows the result and lets its events run. Before that, SetUp() registers
 * the pictures, lets the base fixture make the database and main window, copies the help pages,
 * adds a project and a user, and opens the project on its first task. The order counts, since a
 * window is built over whatever project and task are open at that moment.
 */
#include "tests/windows/WindowCatalog.h"

#include "app/dialogs/wEncryptAV.h"
#include "app/dialogs/wEncryptDBAV.h"
#include "app/startup/SplashScreenWindow.h"
#include "archive/AVArchiveWindow.h"
#include "framework/database/DatabaseRecord.h"
#include "help/viewer/QuillmapMedia.h"
#include "help/viewer/QuillmapViewer.h"
#include "projects/AboutWindow.h"
#include "projects/PrefsWindow.h"
#include "projects/ProjectWindow.h"
#include "projects/wWizard1.h"
#include "projects/wWizard2.h"
#include "projects/wWizard3.h"
#include "records/AttachmentsWindow.h"
#include "records/FindingListingWindow.h"
#include "records/FindingWindow.h"
#include "records/NoteListingWindow.h"
#include "records/NoteWindow.h"
#include "records/RenameTabWindow.h"
#include "records/RenameTaskWindow.h"
#include "replica/ReplicaWindow.h"
#include "reports/StandardReportsOutputWindow.h"
#include "reports/StatusWindow.h"
#include "schedule/wSchedule.h"
#include "toolbar/DWToolbar.h"
#include "toolbar/DWToolbarSupportCustomizeWindow.h"
#include "ui/palette/ToolBarWindow.h"
#include "users/AssignWindow.h"
#include "users/ChangePasswordWindow.h"
#include "users/LoginWindow.h"
#include "users/UserManWindow.h"
#include "users/UserStore.h"

#include <QDirIterator>
#include <QFile>

// Resources linked in from a static library are registered only when asked for by name.
// Q_INIT_RESOURCE has to stand outside any namespace, which is why this function is not in the
// unnamed one below. A library with a new resource file needs its line here, or its pictures come
// back null in the tests.
void InitAllPictures() {
    Q_INIT_RESOURCE(palette_pictures);
    Q_INIT_RESOURCE(projects_pictures);
    Q_INIT_RESOURCE(records_pictures);
    Q_INIT_RESOURCE(startup_pictures);
    Q_INIT_RESOURCE(mainwindow);
    Q_INIT_RESOURCE(toolbar_pictures);
    Q_INIT_RESOURCE(users_pictures);
    Q_INIT_RESOURCE(schedule_pictures);
    Q_INIT_RESOURCE(reports_pictures);
    Q_INIT_RESOURCE(replica_pictures);
}

namespace {

// For windows that are built without the main window, whose pointer is ignored. The name is kept
// as a bare pointer, so it has to be a string literal or something else that lasts as long as the
// list.
template <class W> WindowCase plain(const char* name) {
    return {name, [](ArdvelsWindow*) -> QWidget* { return new W(); }};
}

// Copies a folder with all that is in it. QFile::copy() does not replace a file that already
// exists, so the target is expected to be new. A source that does not exist leaves just an empty
// target folder.
void copyFolder(const QString& from, const QString& to) {
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        // Cuts the leading folder off and keeps the rest: with from "/app/Help", the file
        // "/app/Help/img/a.png" leaves "/img/a.png" to add to the target. from must not end in a
        // slash, or the separator would be lost.
        const QString target = to + source.mid(from.size());
        // The iterator gives a folder before what is in it, so the folder is there when its files
        // are copied; QFile::copy() makes no folders.
        if (it.fileInfo().isDir())
            QDir().mkpath(target);
        else
            QFile::copy(source, target);
    }
}

} // namespace

// Built at the first call and then shared. It holds only functions, so listing the tests builds no
// window. The first entry hands back the fixture's own main window and not a new one, so a caller
// must not delete what it gets without knowing the case.
const std::vector<WindowCase>& AllWindows() {
    static const std::vector<WindowCase> all{
        {"ArdvelsWindow", [](ArdvelsWindow* main) -> QWidget* { return main; }},
        plain<ProjectWindow>("ProjectWindow"),
        plain<AboutWindow>("AboutWindow"),
        plain<PrefsWindow>("PrefsWindow"),
        plain<wWizard1>("wWizard1"),
        plain<wWizard2>("wWizard2"),
        plain<wWizard3>("wWizard3"),
        plain<SplashScreenWindow>("SplashScreenWindow"),
        plain<ToolBarWindow>("ToolBarWindow"),
        plain<LoginWindow>("LoginWindow"),
        plain<ChangePasswordWindow>("ChangePasswordWindow"),
        plain<UserManWindow>("UserManWindow"),
        plain<AssignWindow>("AssignWindow"),
        plain<FindingWindow>("FindingWindow"),
        plain<FindingListingWindow>("FindingListingWindow"),
        plain<NoteWindow>("NoteWindow"),
        plain<NoteListingWindow>("NoteListingWindow"),
        plain<AttachmentsWindow>("AttachmentsWindow"),
        plain<RenameTaskWindow>("RenameTaskWindow"),
        plain<RenameTabWindow>("RenameTabWindow"),
        plain<wEncryptAV>("wEncryptAV"),
        plain<wEncryptDBAV>("wEncryptDBAV"),
        {"DWToolbarSupportCustomizeWindow",
         [](ArdvelsWindow* main) -> QWidget* {
             // The sheet is given the main window's toolbar before build() shows it, so it opens
             // with a toolbar to work on.
             auto* sheet = new DWToolbarSupportCustomizeWindow(main);
             sheet->LoadToolbar(main->ToolBar());
             return sheet;
         }},
        plain<wSchedule>("wSchedule"),
        plain<QuillmapViewer>("QuillmapViewer"),
        plain<QuillmapMedia>("QuillmapMedia"),
        plain<StandardReportsOutputWindow>("StandardReportsOutputWindow"),
        plain<StatusWindow>("StatusWindow"),
        plain<ReplicaWindow>("ReplicaWindow"),
        plain<AVArchiveWindow>("AVArchiveWindow"),
    };
    return all;
}

void WindowsFixture::SetUp() {
    // Comes before the base SetUp(), which opens the main window, so that its pictures can be
    // found when it is built.
    InitAllPictures();
    MainWindowFixture::SetUp();
    if (HasFatalFailure())
        return;
    // The environment variable wins over the folder set when the tests were built. The pages are
    // copied into the test's temporary folder, so the windows read a copy and not the shipped
    // files.
    copyFolder(qEnvironmentVariable("ARDVELS_APP_DIR", QStringLiteral(ARDVELS_TEST_APP_DIR)) + QStringLiteral("/Help"),
               m_dir.filePath(QStringLiteral("Help")));
    // A virtual call: a derived fixture can put in another project, and the ID and task it returns
    // are the ones opened and selected below.
    const auto [projectID, reference] = addProjectData();
    fw::DatabaseRecord user;
    for (const auto& [column, value] : {std::pair{"firstName", "Ann"},
                                        {"lastName", "O'Hara"},
                                        {"loginName", "ann"},
                                        {"userID", "ann"},
                                        {"email", "ann@example.org"},
                                        {"role", "Administrator"}})
        user.Column(QLatin1String(column), QLatin1String(value));
    // The column holds a verifier made from the password and not the password itself. Tests that
    // have to type ann's password use "pw".
    user.Column(QStringLiteral("password"), UserStore::Verifier(QStringLiteral("pw")));
    ASSERT_TRUE(DatabaseMethods::DB->InsertRecord(QStringLiteral("Users"), user));
    // The user is committed before the project is opened, so the windows built later find ann in
    // the database.
    ASSERT_TRUE(DatabaseMethods::DB->Commit());
    ASSERT_NE(openProject(projectID), nullptr);
    window()->show();
    clickTask(reference);
}

// The last argument is the depth in the outline: "1.1" stands at 2 below "1" at 1.
// ReadOnlyWindowsTest opens this project and task by the same literal values.
std::pair<QString, QString> WindowsFixture::addProjectData() {
    addProject(QStringLiteral("ACME2007AR"), QStringLiteral("ACME Co., Ltd."));
    addTask(QStringLiteral("ACME2007AR"), QStringLiteral("1"), QStringLiteral("Cash handling"), 1);
    addTask(QStringLiteral("ACME2007AR"), QStringLiteral("1.1"), QStringLiteral("Count the petty cash"), 2);
    addTask(QStringLiteral("ACME2007AR"), QStringLiteral("2"), QStringLiteral("Payroll"), 1);
    return {QStringLiteral("ACME2007AR"), QStringLiteral("1")};
}

QWidget* WindowsFixture::build(const WindowCase& c) {
    QWidget* w = c.make(window());
    w->show();
    // Handling one event can post others, such as a layout after a show, so one round may not be
    // enough. The fixed count also ends the wait for a window whose timer never stops.
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    return w;
}
