/*
 * Drives the project chooser through its handlers and through real input events, then checks the
 * resulting list, messages, database rows and windows. Chooser supplies the window and the
 * helpers, Login adds a project that asks for a login, and Replica builds replica files and tells
 * whether the program is on its working database. Answers to dialogs and logins are queued before
 * the action that needs them, because the action waits for them inside its own call. The open
 * project window and the connection are static state of DatabaseMethods, which the tests read
 * after acting.
 */
#include "ModalDriver.h"
#include "ProjectsFixture.h"

#include "app/store/DatabaseSchema.h"
#include "app/store/avEncryptDecrypt.h"
#include "framework/controls/TreeView.h"
#include "mainwindow/ArdvelsWindow.h"
#include "mainwindow/WorkPaperEditor.h"
#include "projects/ColumnListBox.h"
#include "projects/ProjectWindow.h"
#include "replica/ReplicaCreation.h"
#include "replica/ReplicaMerge.h"
#include "replica/ReplicaProgress.h"
#include "ui/menus/MenuBar.h"
#include "ui/palette/ToolBarWindow.h"
#include "ui/texts/DialogStrings.h"
#include "users/LoginWindow.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Button = fw::MessageDialogSpec::Button;

class Chooser : public ProjectsFixture {
protected:
    // Makes and shows the window on first use instead of in SetUp, so a test can put its projects
    // into the table before the list is first filled. Later calls return the same window. Once
    // that window has been destroyed, a further call makes a new one.
    ProjectWindow* chooser() {
        if (!m_chooser) {
            m_chooser = new ProjectWindow();
            m_chooser->show();
        }
        return m_chooser;
    }
    ColumnListBox* list() { return chooser()->ProjectList(); }
    QStringList listedIDs() {
        QStringList out;
        for (int i = 0; i < list()->ListCount(); ++i)
            out << list()->Cell(i, 0);
        return out;
    }
    // Goes through the rows by ID. An ID that is not listed leaves the selection as it was,
    // without failing the test.
    void select(const QString& projectID) {
        for (int i = 0; i < list()->ListCount(); ++i)
            if (list()->Cell(i, 0) == projectID)
                list()->SetListIndex(i);
    }
    // Goes through the window's own fields and handler, unlike addProject, so the checks for empty
    // fields and taken IDs are run.
    void add(const QString& id, const QString& name) {
        chooser()->Control<QLineEdit>(QStringLiteral("efProjectID"))->setText(id);
        chooser()->Control<QLineEdit>(QStringLiteral("efProjectName"))->setText(name);
        chooser()->bbAddProject_Action();
    }
    // Logs in with the given name and password once the login window is up.
    static void loginAs(const QString& name, const QString& password) {
        // Has to be called before the action that brings up the login: it merely starts a driver,
        // which acts from the event loop while the login window waits. Name and password are
        // captured by value because the driver runs after this function has returned.
        WhenShown<LoginWindow>([name, password](LoginWindow* w) {
            w->Control<QLineEdit>(QStringLiteral("LoginNameEditField"))->setText(name);
            w->Control<QLineEdit>(QStringLiteral("PasswordEditField"))->setText(password);
            w->Control<QPushButton>(QStringLiteral("PushButton1"))->click();
        });
    }
    static ArdvelsWindow* mainWindow() { return DatabaseMethods::w.data(); }
    // A palette that is hidden or already closing counts as not open, because OpenWindows skips
    // both.
    static bool paletteOpen() { return !OpenWindows<ToolBarWindow>().isEmpty(); }

    // Becomes null when Qt destroys the window, so a test can ask after a quit whether the chooser
    // is gone without touching a dead object.
    QPointer<ProjectWindow> m_chooser;
};

TEST_F(Chooser, ListsTheProjectsWithTheirDates) {
    addProject(QStringLiteral("P1"), QStringLiteral("First"));
    addProject(QStringLiteral("P2"), QStringLiteral("Second"));
    EXPECT_EQ(chooser()->windowTitle(), QStringLiteral("Ardvels Projects"));
    EXPECT_EQ(listedIDs(), (QStringList{QStringLiteral("P1"), QStringLiteral("P2")}));
    EXPECT_EQ(list()->Cell(1, 1), QStringLiteral("Second"));
    EXPECT_EQ(list()->Cell(0, 2), QStringLiteral("2024-03-05"));
    EXPECT_EQ(list()->headerItem()->text(3), QStringLiteral("End Date"));
    EXPECT_NE(MenuBar::Action(chooser(), QStringLiteral("ImportProgram")), nullptr);
}

TEST_F(Chooser, AHeadingClickLeavesIDAndNameSortedUntilThePointerComesBack) {
    addProject(QStringLiteral("P1"), QStringLiteral("Zeta"));
    addProject(QStringLiteral("P2"), QStringLiteral("Alpha"));
    // Column 1 is the name. Alpha belongs to P2 and Zeta to P1, so sorting by name gives P2, P1,
    // the reverse of the order by ID, and a list left unsorted would fail.
    list()->PressHeader(1);
    EXPECT_EQ(listedIDs(), (QStringList{QStringLiteral("P2"), QStringLiteral("P1")}));
    EXPECT_EQ(list()->Cell(0, 2), QString());
    // Selected just so that the last check can show the refill dropping the selection.
    select(QStringLiteral("P1"));
    chooser()->MouseEnter();
    EXPECT_EQ(list()->Cell(0, 2), QStringLiteral("2024-03-05"));
    // A negative index means that no row is selected.
    EXPECT_LT(list()->ListIndex(), 0);
}

TEST_F(Chooser, AddNeedsBothFields) {
    const struct {
        const char* id;
        const char* name;
    } cases[] = {{"", "Name"}, {"ID", ""}, {"", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id) + "/" + c.name);
        // Removes the previous case's message, so the comparison with a one-element list also
        // proves that two empty fields give one message, not two.
        ui().clear();
        add(QLatin1String(c.id), QLatin1String(c.name));
        EXPECT_EQ(ui().messages(), QStringList{QStringLiteral("Project ID  and Project Name are required fields.")});
    }
    EXPECT_TRUE(column(QStringLiteral("SELECT projectID FROM Projects")).isEmpty());
}

TEST_F(Chooser, AddListsTheProjectAndRefusesATakenID) {
    // The apostrophes would end a quoted SQL text early if they were pasted into the statement as
    // they are. Both values must reach the table unchanged.
    add(QStringLiteral("P'1"), QStringLiteral("O'Brien & Co"));
    EXPECT_TRUE(ui().messages().isEmpty());
    EXPECT_EQ(listedIDs(), QStringList{QStringLiteral("P'1")});
    EXPECT_EQ(list()->Cell(0, 2), QString()); // a two-column fill

    // Differs from the stored ID in case alone, p'1 against P'1, and still counts as taken.
    add(QStringLiteral("p'1"), QStringLiteral("Twin"));
    EXPECT_EQ(ui().lastMessage(),
              QStringLiteral("A project with this same project ID already exists. Operation aborted."));
    EXPECT_EQ(column(QStringLiteral("SELECT projectName FROM Projects")), QStringList{QStringLiteral("O'Brien & Co")});
    // After a refusal the field keeps what was typed, so the user can correct it.
    EXPECT_EQ(chooser()->Control<QLineEdit>(QStringLiteral("efProjectID"))->text(), QStringLiteral("p'1"));
}

TEST_F(Chooser, DeleteAsksFirstAndDeletesTheSelectedProject) {
    addProject(QStringLiteral("P1"));
    addProject(QStringLiteral("P2"));
    // Gives the project some data of its own, so that the later check on Ardvel shows the deletion
    // reaching the tasks as well as the project row.
    addTask(QStringLiteral("P1"), QStringLiteral("1"), QStringLiteral("Task"));
    select(QStringLiteral("P1"));
    ui().answerDialog(Button::Cancel);
    chooser()->bbDeleteProject_Action();
    ASSERT_EQ(ui().requests().size(), 1);
    const auto& dialog = ui().requests().first().dialog;
    EXPECT_EQ(dialog.message,
              QStringLiteral("Warning! This will delete the reference to the project and ALL PROJECT DATA!"));
    EXPECT_EQ(dialog.explanation, QStringLiteral("You may cancel this action now by pressing the 'Cancel' button."));
    EXPECT_EQ(dialog.actionCaption, QStringLiteral("Delete Project"));
    EXPECT_EQ(dialog.icon, fw::MessageDialogSpec::Icon::Caution);
    EXPECT_TRUE(dialog.cancelIsDefault);
    // Cancel leaves both projects listed.
    EXPECT_EQ(listedIDs().size(), 2);

    ui().answerDialog(Button::Action);
    // P1 is not selected again here: the cancelled attempt must have left the selection in place,
    // or P1 would still be listed below.
    chooser()->bbDeleteProject_Action();
    EXPECT_EQ(listedIDs(), QStringList{QStringLiteral("P2")});
    EXPECT_TRUE(column(QStringLiteral("SELECT avTaskID FROM Ardvel")).isEmpty());

    // Nothing selected: the dialog, then nothing deleted.
    ui().answerDialog(Button::Action);
    chooser()->bbDeleteProject_Action();
    EXPECT_EQ(listedIDs(), QStringList{QStringLiteral("P2")});
}

TEST_F(Chooser, DeleteRefusesTheProjectWhoseWindowIsOpen) {
    addProject(QStringLiteral("P1"));
    addProject(QStringLiteral("P2"));
    select(QStringLiteral("P1"));
    chooser()->bbOpenProject_Action();
    ASSERT_NE(mainWindow(), nullptr);
    select(QStringLiteral("P1"));
    ui().answerDialog(Button::Action);
    chooser()->bbDeleteProject_Action();
    EXPECT_EQ(ui().lastMessage(),
              QStringLiteral("This project is open in its window. Close the window before deleting the project."));
    // Counted in the table and not in the list, so a row deleted behind an unchanged list would be
    // noticed.
    EXPECT_EQ(column(QStringLiteral("SELECT count(*) FROM Projects")), QStringList{QStringLiteral("2")});

    // The refusal covers just the project that is open: with P1 still in its window, P2 can be
    // deleted.
    select(QStringLiteral("P2"));
    ui().answerDialog(Button::Action);
    chooser()->bbDeleteProject_Action();
    EXPECT_EQ(listedIDs(), QStringList{QStringLiteral("P1")});
}

TEST_F(Chooser, ADoubleClickOpensTheProjectWithoutALogin) {
    addProject(QStringLiteral("P1"), QStringLiteral("First"));
    addTask(QStringLiteral("P1"), QStringLiteral("1"), QStringLiteral("Planning"));
    select(QStringLiteral("P1"));
    // A real mouse event, so the link from the list to the handler is tested too. It goes to the
    // viewport, since that is the widget of an item view that receives the mouse, and
    // visualItemRect gives its rectangle in the viewport's coordinates.
    QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {},
                       list()->visualItemRect(list()->topLevelItem(0)).center());
    ASSERT_NE(mainWindow(), nullptr);
    EXPECT_EQ(mainWindow()->windowTitle(), QStringLiteral("P1"));
    EXPECT_EQ(Security::currentUser, QString());
    EXPECT_FALSE(paletteOpen()); // nobody logged in, so the double-click shows no palette
}

TEST_F(Chooser, ReturnOpensTheSelectedProjectAsOpenDoes) {
    addProject(QStringLiteral("P1"), QStringLiteral("First"));
    addTask(QStringLiteral("P1"), QStringLiteral("1"), QStringLiteral("Planning"));
    QTest::keyClick(list(), Qt::Key_Return); // nothing selected: nothing opens
    EXPECT_EQ(mainWindow(), nullptr);
    select(QStringLiteral("P1"));
    // Sent as a key event to the list instead of calling the open handler, so the test fails if
    // the list stops reacting to Return.
    QTest::keyClick(list(), Qt::Key_Return);
    ASSERT_NE(mainWindow(), nullptr);
    EXPECT_EQ(mainWindow()->windowTitle(), QStringLiteral("P1"));
}

TEST_F(Chooser, OnlyOneProjectWindowAtATime) {
    addProject(QStringLiteral("P1"));
    addProject(QStringLiteral("P2"));
    select(QStringLiteral("P1"));
    chooser()->bbOpenProject_Action();
    ASSERT_NE(mainWindow(), nullptr);
    EXPECT_TRUE(paletteOpen());
    const QPointer<ArdvelsWindow> first = mainWindow();

    select(QStringLiteral("P2"));
    chooser()->lbProject_DoubleClick();
    EXPECT_EQ(ui().lastMessage(), QStringLiteral("Only one Ardvel project can be open."));
    EXPECT_EQ(mainWindow(), first.data());
    EXPECT_FALSE(paletteOpen()); // the double-click closed it before refusing

    // Without this the message of the double-click would still be the last one, and the check
    // would pass even if the button said nothing.
    ui().clear();
    chooser()->bbOpenProject_Action();
    EXPECT_EQ(ui().lastMessage(), QStringLiteral("Only one Ardvel project can be open."));
    ui().clear();
    chooser()->bbOpenReplica_Action();
    EXPECT_EQ(ui().lastMessage(), QStringLiteral("Only one Ardvel project can be open."));
    // Opening a replica replaces the working connection, so the refusal has to come before that
    // connection is given up: the window of P1 still depends on it.
    EXPECT_TRUE(DatabaseMethods::DB->IsConnected());
}

// A window left on screen after a project closed is no project window and must not block the next open.
TEST_F(Chooser, OpenAfterAProjectClosedOpensTheChosenProject) {
    addProject(QStringLiteral("P1"));
    addProject(QStringLiteral("P2"));
    select(QStringLiteral("P1"));
    chooser()->bbOpenProject_Action();
    ASSERT_NE(mainWindow(), nullptr);
    mainWindow()->close();
    // Qt leaves a deferred deletion to the event loop, which this test does not run, so the
    // pending delete events are sent by hand. The closed window has to be gone before the next
    // open is tried.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(mainWindow(), nullptr);
    QWidget other; // the palette, or the help viewer, still on screen
    other.show();
    // Done twice, so the second round starts from a project window that was itself opened and
    // closed with the other widget on screen.
    for (int i = 0; i < 2; ++i) {
        select(QStringLiteral("P2"));
        ui().clear();
        chooser()->bbOpenProject_Action();
        EXPECT_TRUE(ui().messages().isEmpty()) << ui().lastMessage().toStdString();
        ASSERT_NE(mainWindow(), nullptr);
        EXPECT_EQ(mainWindow()->windowTitle(), QStringLiteral("P2"));
        mainWindow()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Has one project with a user assigned to it, already selected when the test begins.
class Login : public Chooser {
protected:
    void SetUp() override {
        Chooser::SetUp();
        addProject(QStringLiteral("P1"));
        addTask(QStringLiteral("P1"), QStringLiteral("1"), QStringLiteral("Planning"));
        addUser(QStringLiteral("ann"), QStringLiteral("s3cret pw"), QStringLiteral("Editor"));
        // The assignment is what makes opening ask for a login. The tests above add none, and
        // their projects open straight away.
        addAssignment(QStringLiteral("P1"), QStringLiteral("ann"));
        // The first use of the chooser, so it must follow addProject: the list is filled when the
        // window comes up.
        select(QStringLiteral("P1"));
    }
};

TEST_F(Login, ARightLoginSetsUserAndRoleAndOpensTheProject) {
    // Queued first, because the double-click below does not return until the login window has been
    // answered.
    loginAs(QStringLiteral("ann"), QStringLiteral("s3cret pw"));
    chooser()->lbProject_DoubleClick();
    EXPECT_EQ(Security::currentUser, QStringLiteral("ann"));
    EXPECT_EQ(Security::currentRole, QStringLiteral("Editor"));
    ASSERT_NE(mainWindow(), nullptr);
    EXPECT_EQ(mainWindow()->windowTitle(), QStringLiteral("P1"));
    EXPECT_TRUE(paletteOpen()); // a role is set now
    EXPECT_TRUE(ui().messages().isEmpty());
}

TEST_F(Login, AWrongLoginSaysSoAndOpensNothing) {
    // A wrong password, the right one with a space after it, the right one under an unknown name,
    // and two empty fields. The second case shows that the password is not trimmed. One message
    // serves them all, so it does not tell which of the two entries was wrong.
    const struct {
        const char* name;
        const char* password;
    } cases[] = {{"ann", "wrong"}, {"ann", "s3cret pw "}, {"bob", "s3cret pw"}, {"", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "/" + c.password);
        ui().clear();
        // A closed dialog hands the pointer back to the chooser, whose refill drops the selection.
        select(QStringLiteral("P1"));
        loginAs(QLatin1String(c.name), QLatin1String(c.password));
        chooser()->bbOpenProject_Action();
        EXPECT_EQ(ui().messages(),
                  QStringList{
                      QStringLiteral("This login name does not exist or is incorrect, or the password is incorrect.")});
        EXPECT_EQ(mainWindow(), nullptr);
        EXPECT_EQ(Security::currentUser, QString());
        // A login window left on screen would also be found by the driver of the next case, which
        // would then type into the wrong window.
        EXPECT_TRUE(OpenWindows<LoginWindow>().isEmpty());
    }
}

TEST_F(Login, TheOpenButtonAlsoAsks) {
    loginAs(QStringLiteral("ann"), QStringLiteral("s3cret pw"));
    chooser()->bbOpenProject_Action();
    ASSERT_NE(mainWindow(), nullptr);
    // The role is set by the login, so finding it here proves that the button went through the
    // login and did not open the project directly.
    EXPECT_EQ(Security::currentRole, QStringLiteral("Editor"));
}

class Replica : public Chooser {
protected:
    // A replica file: a database of the working layout holding one project.
    QString replicaFile(const QString& projectID) {
        const QString file = path(projectID + QStringLiteral(".avr"));
        fw::Database db(file);
        EXPECT_TRUE(db.CreateDatabaseFile());
        EXPECT_TRUE(DatabaseSchema::CreateTables(db));
        fw::DatabaseRecord r;
        r.Column(QStringLiteral("projectID"), projectID);
        r.Column(QStringLiteral("projectName"), QStringLiteral("Replica"));
        // No assignment is written, so a replica made here opens without a login. A test that
        // wants one adds the assignment itself.
        EXPECT_TRUE(db.InsertRecord(QStringLiteral("Projects"), r));
        // Committed and closed before the path is handed out, so the chooser finds the row in the
        // file and no connection from here still holds it.
        EXPECT_TRUE(db.Commit());
        db.Close();
        return file;
    }
    // Needs a live connection, the replica flag off and the fixture's own file behind the
    // connection. Canonical paths resolve links and relative parts, so two spellings of the same
    // file compare equal.
    bool onWorkingDatabase() const {
        return DatabaseMethods::DB && DatabaseMethods::DB->IsConnected() && !DatabaseMethods::Replica &&
               QFileInfo(DatabaseMethods::DB->DatabaseFile()).canonicalFilePath() ==
                   QFileInfo(dbPath()).canonicalFilePath();
    }
};

TEST_F(Replica, CancellingTheDialogReturnsToTheWorkingDatabase) {
    // No file has been queued as an answer, so the file dialog counts as cancelled.
    chooser()->bbOpenReplica_Action();
    EXPECT_EQ(ui().lastMessage(), QStringLiteral("Did not open replica"));
    EXPECT_TRUE(onWorkingDatabase());
}

TEST_F(Replica, AFileThatIsNotAReplicaReturnsToTheWorkingDatabase) {
    QFile text(path(QStringLiteral("notes.txt")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a database");
    text.close();
    // CreateTables is not called for this file. The loop below thus covers both a file that is no
    // database at all and a database without the expected tables.
    fw::Database empty(path(QStringLiteral("empty.avr")));
    ASSERT_TRUE(empty.CreateDatabaseFile());
    empty.Close();
    for (const QString& file : {text.fileName(), empty.DatabaseFile()}) {
        SCOPED_TRACE(file.toStdString());
        ui().clear();
        ui().answerFile(file);
        chooser()->bbOpenReplica_Action();
        EXPECT_EQ(ui().messages(), QStringList{QStringLiteral("Database Connection Error.")});
        // Checked after each file, since a refused replica must not leave the program without a
        // database or with the replica flag still set.
        EXPECT_TRUE(onWorkingDatabase());
        EXPECT_EQ(mainWindow(), nullptr);
    }
}

TEST_F(Replica, AReplicaOpensInPlaceOfTheWorkingDatabase) {
    // WORK exists in the working database and REP in the replica alone, so the title REP proves
    // which of the two was read.
    addProject(QStringLiteral("WORK"));
    ui().answerFile(replicaFile(QStringLiteral("REP")));
    chooser()->bbOpenReplica_Action();
    ASSERT_NE(mainWindow(), nullptr);
    EXPECT_EQ(mainWindow()->windowTitle(), QStringLiteral("REP"));
    EXPECT_TRUE(DatabaseMethods::Replica);
    EXPECT_EQ(DatabaseMethods::projectID, QStringLiteral("REP"));
    EXPECT_EQ(DatabaseMethods::DBName, QFileInfo(path(QStringLiteral("REP.avr"))).absoluteFilePath());
    EXPECT_TRUE(paletteOpen());
}

TEST_F(Replica, AFailedLoginOnAReplicaReturnsToTheWorkingDatabase) {
    const QString file = replicaFile(QStringLiteral("REP"));
    {
        // The inner scope ends this database object before the chooser opens the same file.
        fw::Database db(file);
        ASSERT_TRUE(db.Connect());
        fw::DatabaseRecord r;
        r.Column(QStringLiteral("projectID"), QStringLiteral("REP"));
        // Makes the replica ask for a login. The name used below, nobody, has no user row, so that
        // login has to fail.
        r.Column(QStringLiteral("loginName"), QStringLiteral("ann"));
        ASSERT_TRUE(db.InsertRecord(QStringLiteral("Assignments"), r) && db.Commit());
    }
    ui().answerFile(file);
    loginAs(QStringLiteral("nobody"), QStringLiteral("x"));
    chooser()->bbOpenReplica_Action();
    EXPECT_EQ(mainWindow(), nullptr);
    EXPECT_TRUE(onWorkingDatabase());
    EXPECT_EQ(ui().lastMessage(), QStringLiteral("Did not open replica"));
}

// Made from an encrypted working database, a replica is encrypted too. In the field, where the
// program holds no key for it, the chooser asks for its password; back home the merge opens it
// under the key the program holds.
TEST_F(Replica, AnEncryptedReplicaGoesToTheFieldAndIsMergedBack) {
    const QString password = QStringLiteral("Field-Secret7");
    addProject(QStringLiteral("WORK"));
    addTask(QStringLiteral("WORK"), QStringLiteral("1"), QStringLiteral("Cash"), 1, QStringLiteral("count the till"));
    ASSERT_TRUE(avEncryptDecrypt().AVDBEncrypt(password));
    const QString file = path(QStringLiteral("WORK.avr"));
    ReplicaProgress progress;
    ASSERT_TRUE(ReplicaCreation::Create(*DatabaseMethods::DB, QStringLiteral("WORK"), file, progress).ok());
    const QByteArray made = fileBytes(file);
    // A plain SQLite file starts with these 15 characters and a zero byte. The length of 16 is
    // given explicitly because QByteArray would otherwise stop at the zero, and the comparison
    // with 16 bytes of the file could then never be equal.
    EXPECT_NE(made.left(16), QByteArray("SQLite format 3\0", 16));

    QStringList answers{QStringLiteral("not-the-password"), password};
    int prompts = 0;
    // Hands out the answers in order and an empty string once they run out. Both locals are
    // captured by reference, so the list refilled further down feeds this same prompt, and the
    // count runs through the whole test.
    DatabaseMethods::SetPasswordPrompt([&] {
        ++prompts;
        return answers.isEmpty() ? QString() : answers.takeFirst();
    });
    QTemporaryDir field;
    // An empty folder plays the part of the machine in the field, where a new working database is
    // created.
    fw::SetApplicationFolder(field.path());
    ASSERT_EQ(DatabaseMethods::CreateDatabase().result, DatabaseMethods::CreateResult::Created);
    ui().answerFile(file);
    chooser()->bbOpenReplica_Action();
    // The wrong password ends the attempt with one message and no second prompt. The next answer
    // stays queued for the second try.
    ASSERT_EQ(ui().messages().size(), 1);
    EXPECT_TRUE(ui().lastMessage().startsWith(QStringLiteral("The password does not open the file ") +
                                              QFileInfo(file).absoluteFilePath()))
        << ui().lastMessage().toStdString();
    EXPECT_EQ(mainWindow(), nullptr);
    // A failed attempt must not write to the replica, so the whole file is compared with the bytes
    // read when it was made.
    EXPECT_EQ(fileBytes(file), made);

    ui().answerFile(file);
    chooser()->bbOpenReplica_Action();
    ASSERT_NE(mainWindow(), nullptr);
    EXPECT_EQ(prompts, 2);
    EXPECT_EQ(DatabaseMethods::projectID, QStringLiteral("WORK"));
    auto tasks = DatabaseMethods::LoadProjectArdvels(QStringLiteral("WORK"));
    ASSERT_EQ(tasks.size(), 1u);
    // Puts the edit a minute after the making of the replica on the fixture's clock, so the two do
    // not fall on the same time.
    m_clock->advanceSeconds(60);
    tasks[0]->workStep = QStringLiteral("counted twice");
    // The connection is on the replica at this point, so the edit is saved there and the working
    // database keeps its old text until the merge.
    ASSERT_TRUE(DatabaseMethods::saveAV(*tasks[0]).ok());
    mainWindow()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Saving and closing must leave the file encrypted, too.
    EXPECT_NE(fileBytes(file).left(16), QByteArray("SQLite format 3\0", 16));

    // Back home. Folder, connection and file name are shared static state, so they are put back
    // one by one: the replica's connection is closed first, then the file name is set, then the
    // working database is opened.
    fw::SetApplicationFolder(m_dir.path());
    DatabaseMethods::DBClose();
    DatabaseMethods::dbFile = dbPath();
    // One password for one prompt, that of the working database, which brings the count from 2 to
    // 3. If the merge asked as well, the count would be 4 and its answer an empty string.
    answers = QStringList{password};
    ASSERT_TRUE(DatabaseMethods::DBConnect());
    ReplicaMerge merge(file);
    ASSERT_EQ(merge.Open(*DatabaseMethods::DB), ReplicaMerge::OpenStatus::Opened);
    EXPECT_EQ(prompts, 3); // the working database's prompt only
    EXPECT_EQ(merge.Run(*DatabaseMethods::DB, progress, {}).tasksMerged, 1);
    Security::progKey = Security::ProgKeyFor(QStringLiteral("WORK"));
    // Read from the working database, where the text was "count the till", so the new text can
    // have come only through the merge.
    tasks = DatabaseMethods::LoadProjectArdvels(QStringLiteral("WORK"));
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0]->workStep, QStringLiteral("counted twice"));
}

TEST_F(Chooser, QuitClosesTheProjectWindowBeforeTheDatabase) {
    addProject(QStringLiteral("P1"));
    select(QStringLiteral("P1"));
    chooser()->bbOpenProject_Action();
    ASSERT_NE(mainWindow(), nullptr);
    // Starts as false, so the test also fails when the window never sends its closing signal.
    bool databaseOpenWhileWindowCloses = false;
    // Reads the connection at the moment the window closes. Looking after the quit would not show
    // the order, as the database is closed by then in any case.
    QObject::connect(mainWindow(), &fw::Window::windowClosed, [&] {
        databaseOpenWhileWindowCloses = DatabaseMethods::DB && DatabaseMethods::DB->IsConnected();
    });
    chooser()->bbQuit_Action();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(databaseOpenWhileWindowCloses);
    EXPECT_EQ(mainWindow(), nullptr);
    EXPECT_FALSE(DatabaseMethods::DB->IsConnected());
    EXPECT_FALSE(paletteOpen());
    EXPECT_EQ(quits, 1);
    // The chooser may be destroyed or just hidden after a quit, and either is accepted.
    EXPECT_TRUE(m_chooser.isNull() || !m_chooser->isVisible());
}

TEST_F(Chooser, QuitWaitsWhileTheProjectWindowKeepsAnUnsavedWorkPaper) {
    addProject(QStringLiteral("P1"));
    addTask(QStringLiteral("P1"), QStringLiteral("1"), QStringLiteral("Planning"));
    select(QStringLiteral("P1"));
    chooser()->bbOpenProject_Action();
    ASSERT_NE(mainWindow(), nullptr);
    // A task is picked first, so that the text typed next belongs to its work paper.
    mainWindow()->TaskTreeView_NodeMouseDown(mainWindow()->TaskTreeView()->Root(0), 0, 0);
    // Typed: a click alone leaves nothing to write.
    mainWindow()->Editor(0)->insertPlainText(QStringLiteral("typed "));
    ASSERT_TRUE(mainWindow()->TextHasChanged);
    // Every write of the work paper fails, as on a file another program holds: the window writes it
    // when it loses the focus and again at the close.
    ASSERT_TRUE(DatabaseMethods::DB->SQLExecute(
        QStringLiteral("CREATE TRIGGER held BEFORE UPDATE ON Ardvel BEGIN SELECT RAISE(ABORT, 'held'); END")));
    // In SQLite a trigger created in an open transaction disappears when that transaction is
    // rolled back. Committing it first makes it last through the failed writes.
    ASSERT_TRUE(DatabaseMethods::DB->Commit());
    // Cancel keeps the window open, and with it the typed text that could not be written.
    ui().answerDialog(Button::Cancel);
    chooser()->bbQuit_Action();
    // Carries out any deletion that was already posted, so a window that had been given up in
    // spite of the cancel would be gone before the checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_NE(mainWindow(), nullptr);
    EXPECT_TRUE(mainWindow()->TextHasChanged);
    EXPECT_TRUE(DatabaseMethods::DB->IsConnected());
    EXPECT_FALSE(m_chooser.isNull());
    EXPECT_EQ(quits, 0);
    mainWindow()->TextHasChanged = false; // lets the fixture close it
}

TEST_F(Chooser, ClosingTheChooserCommitsWhatIsPending) {
    chooser();
    fw::DatabaseRecord r;
    r.Column(QStringLiteral("projectID"), QStringLiteral("PENDING"));
    // No Commit() follows, so the row is still pending and closing the chooser has to write it.
    ASSERT_TRUE(DatabaseMethods::DB->InsertRecord(QStringLiteral("Projects"), r));
    chooser()->close();
    EXPECT_EQ(quits, 1);
    ASSERT_TRUE(DatabaseMethods::DB->Connect());
    EXPECT_EQ(column(QStringLiteral("SELECT projectID FROM Projects")), QStringList{QStringLiteral("PENDING")});
}

TEST_F(Chooser, ImportFromTheFileMenu) {
    // With no file queued the import is cancelled, but the request for one is still recorded and
    // can be checked for its kind and title.
    chooser()->_ImportProgram_Action();
    EXPECT_EQ(ui().lastMessage(), QStringLiteral("Import Operation Cancelled."));
    ASSERT_EQ(ui().requests().first().kind, QStringLiteral("OpenFile"));
    EXPECT_EQ(ui().requests().first().text, QStringLiteral("Select a Ardvels Export File"));

    QFile text(path(QStringLiteral("notes.txt")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("plain text");
    text.close();
    ui().answerFile(text.fileName());
    EXPECT_FALSE(chooser()->_ImportProgram_Action());
    // The path is compared with native separators, as the message shows it, which matters on
    // Windows, where Qt's own paths use forward slashes. What follows the path is left unchecked.
    EXPECT_TRUE(ui().lastMessage().startsWith(
        QStringLiteral("Database connect error. File selected is not a Ardvels export file. The file ") +
        QDir::toNativeSeparators(text.fileName())))
        << ui().lastMessage().toStdString();
}

TEST_F(Chooser, MenuItemsRunTheChoosersHandlers) {
    // Looked up by its name and not by its caption, which is checked separately.
    QAction* import = MenuBar::Action(chooser(), QStringLiteral("ImportProgram"));
    ASSERT_NE(import, nullptr);
    EXPECT_EQ(import->text(), QStringLiteral("Import Program"));
    import->trigger();
    // The same message as from calling the handler directly, which shows that the menu item is
    // connected to it.
    EXPECT_EQ(ui().lastMessage(), QStringLiteral("Import Operation Cancelled."));
}

TEST_F(Chooser, HelpMenuOpensTheMakersSiteAndSupportMail) {
    chooser()->_HelpCobbleworthWebSite_Action();
    chooser()->_HelpEmailSupport_Action();
    ASSERT_EQ(ui().requests().size(), 2);
    // Just the scheme is compared, so the site and the mail address can change without breaking
    // the test. The subject's space has to be written as %20 because it is part of a URL.
    EXPECT_TRUE(ui().requests().at(0).text.startsWith(QStringLiteral("http")));
    EXPECT_TRUE(ui().requests().at(1).text.startsWith(QStringLiteral("mailto:")));
    EXPECT_TRUE(ui().requests().at(1).text.contains(QStringLiteral("Ardvels%20Support")));
}

} // namespace
