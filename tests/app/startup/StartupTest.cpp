/*
 * Runs the program's start-up against real database files and checks which windows appear, what
 * the person is told, which projects are listed and whether the file's bytes change. A typical
 * test lays down a file, resets the connection with connectAsAtStart, registers what to do when
 * each window shows, and then calls Ardvels::Open. The registered callbacks run during Open and
 * leave their notes in the fixture, which the test reads after Open returns. Prompts and dialog
 * answers therefore have to be in place before Open. Other tests call the connection and project
 * functions directly, without the windows.
 */
#include "tests/projects/ProjectsFixture.h"

#include "app/dialogs/DatabaseConnectUi.h"
#include "app/startup/Ardvels.h"
#include "app/startup/FileTypes1.h"
#include "app/startup/SplashScreenWindow.h"
#include "app/startup/StartupDatabase.h"
#include "app/startup/StartupSequence.h"
#include "app/store/DatabaseSchema.h"
#include "app/store/avEncryptDecrypt.h"
#include "framework/controls/TreeView.h"
#include "mainwindow/ArdvelsWindow.h"
#include "mainwindow/DatabaseMethodsOpenProject.h"
#include "mainwindow/FeatureWindows.h"
#include "projects/ColumnListBox.h"
#include "projects/DatabasePreferences.h"
#include "projects/ProjectWindow.h"
#include "projects/wWizard1.h"
#include "projects/wWizard2.h"
#include "projects/wWizard3.h"
#include "tests/support/OtherProcessHold.h"
#include "ui/menus/StandardCommands.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtEndian>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

class Startup : public ProjectsFixture {
protected:
    // The base fixture is told to make no database, so the first-run test can watch start-up
    // create one. Tests that need a file call makeWorkingDatabase themselves.
    bool createsDatabase() const override { return false; }

    // The splash's timer would close it after two seconds; the test does what the timer does.
    void passSplash() {
        // An ASSERT that fails in here leaves only this callback, not the test, which then goes on
        // with whatever has been noted so far.
        WhenShown<SplashScreenWindow>([this](SplashScreenWindow* s) {
            order << QStringLiteral("splash");
            auto* timer = s->findChild<QTimer*>(QStringLiteral("Timer1"));
            ASSERT_NE(timer, nullptr);
            EXPECT_TRUE(timer->isActive());
            EXPECT_TRUE(timer->isSingleShot());
            EXPECT_EQ(timer->interval(), 2000);
            // Sampled before Timer1_Action, since that call closes the splash and lets start-up go
            // on to create the database. Taken after it, the value would say nothing about the
            // order.
            databaseBeforeSplashClosed = QFile::exists(dbPath());
            s->Timer1_Action();
        });
    }
    // Notes the chooser and what it lists, then closes it as the person would.
    void closeChooser() {
        WhenShown<ProjectWindow>([this](ProjectWindow* c) {
            order << QStringLiteral("chooser");
            for (int i = 0; i < c->ProjectList()->ListCount(); ++i)
                listed << c->ProjectList()->Cell(i, 0);
            // Closing the chooser also quits the program, so a run that gets this far counts one
            // quit.
            c->close();
        });
    }
    // Also registered where no wizard should come: one that shows by mistake then appears in order
    // and is closed, instead of leaving Open waiting for input.
    void noteWizard() {
        WhenShown<wWizard1>([this](wWizard1* w) {
            order << QStringLiteral("wizard");
            w->close();
        });
    }
    // Leaves DatabaseMethods::DB connected, so a caller can add rows at once. Before Open the
    // caller has to go through connectAsAtStart, which ends that connection. With no projects
    // given, the tables exist and the project list is empty.
    void makeWorkingDatabase(const QStringList& projects = {}) {
        const auto made = DatabaseMethods::CreateDatabase();
        ASSERT_EQ(made.result, DatabaseMethods::CreateResult::Created);
        for (const QString& p : projects)
            addProject(p);
    }
    // Another database file of the working layout holding one project.
    QString otherDatabase(const QString& name, const QString& projectID) {
        // Works through its own connection and leaves DatabaseMethods::DB alone. The checks are
        // EXPECT because ASSERT cannot be used in a function that returns a value. The connection
        // is closed before returning, so start-up later meets the file with no handle of this
        // helper on it.
        const QString file = path(name);
        fw::Database db(file);
        EXPECT_TRUE(db.CreateDatabaseFile());
        EXPECT_TRUE(DatabaseSchema::CreateTables(db));
        fw::DatabaseRecord r;
        r.Column(QStringLiteral("projectID"), projectID);
        EXPECT_TRUE(db.InsertRecord(QStringLiteral("Projects"), r) && db.Commit());
        db.Close();
        return file;
    }
    // Writes one row for each location in the order given, which matters because start-up goes by
    // the first row. An empty list adds no row, while an empty string adds a row without a
    // location; StoredLocations tests both.
    static void storeLocations(const QStringList& locations) {
        for (const QString& l : locations) {
            fw::DatabaseRecord r;
            r.Column(QStringLiteral("fileLocation"), l);
            ASSERT_TRUE(DatabaseMethods::DB->InsertRecord(QStringLiteral("DBPreferences"), r));
        }
        ASSERT_TRUE(DatabaseMethods::DB->Commit());
    }
    // Opening for writing cuts an existing file to nothing first, so empty bytes give a file of
    // zero length, as the zero-byte case needs. The file is flushed and closed when f goes out of
    // scope.
    void writeFile(const QString& file, const QByteArray& bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The working database as Open's first connection finds it.
    static void connectAsAtStart() {
        DatabaseMethods::DBClose();
        // Both names are set again because an earlier run may have left dbFile at a stored
        // location. The path comes from the application folder in force at this moment, so
        // startCase has to be called before this.
        DatabaseMethods::DBName = DatabaseMethods::dbFile = fw::AppFile(DatabaseMethods::kDatabaseFileName);
    }

    // One case of a table in a fresh application folder, with nothing left of the case before (a
    // chooser that never showed because that case quit first).
    void startCase(const QTemporaryDir& folder) {
        // The waiting callbacks go first, so that none from the last case can act on a window of
        // this one. The folder belongs to the caller, who keeps it alive for the whole case and
        // afterwards points the application folder back at the fixture's own, as the temporary one
        // is deleted.
        StopAllDrivers();
        fw::SetApplicationFolder(folder.path());
        resetGlobals();
        ui().clear();
        order.clear();
        listed.clear();
        quits = 0;
    }

    // The windows in the order they showed; a window that should not have come makes the
    // comparison fail.
    QStringList order;
    // The chooser's rows, added to and not replaced, so a test that opens the program several
    // times has to clear it between runs.
    QStringList listed;
    // Starts as true, so a first run in which the splash never showed fails the check instead of
    // passing by default.
    bool databaseBeforeSplashClosed = true;
};

// The three wizard windows open one another, so the callbacks for all of them are registered
// before Open. Each fills in its fields and presses BevelButton1 to bring up the next, and the
// chooser follows the last.
TEST_F(Startup, FirstRunGoesSplashCreationWizardChooser) {
    passSplash();
    WhenShown<wWizard1>([this](wWizard1* w) {
        order << QStringLiteral("wizard");
        EXPECT_TRUE(QFile::exists(dbPath()));
        // Counted while the first wizard window is showing: the tables are already there before
        // the person has typed anything, and the wizard only fills them.
        EXPECT_EQ(column(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table'")),
                  QStringList{QStringLiteral("11")});
        w->Control<QPushButton>(QStringLiteral("BevelButton1"))->click();
    });
    WhenShown<wWizard2>([](wWizard2* w) {
        w->Control<QLineEdit>(QStringLiteral("efProjectName"))->setText(QStringLiteral("ACME Co., Ltd."));
        w->Control<QLineEdit>(QStringLiteral("efProjectID"))->setText(QStringLiteral("ACME2007AR"));
        w->Control<QPushButton>(QStringLiteral("BevelButton1"))->click();
    });
    WhenShown<wWizard3>([](wWizard3* w) {
        w->Control<QLineEdit>(QStringLiteral("efThirdArea"))->setText(QStringLiteral("Purchasing"));
        w->Control<QPushButton>(QStringLiteral("BevelButton1"))->click();
    });
    closeChooser();
    Ardvels app;
    app.Open();
    EXPECT_EQ(order, (QStringList{QStringLiteral("splash"), QStringLiteral("wizard"), QStringLiteral("chooser")}));
    EXPECT_FALSE(databaseBeforeSplashClosed);
    EXPECT_EQ(listed, QStringList{QStringLiteral("ACME2007AR")});
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(ui().messages().isEmpty()) << ui().messages().join(QLatin1Char('|')).toStdString();
    // Connects again so that the rows are read from the file as the finished run left it.
    ASSERT_TRUE(DatabaseMethods::DB->Connect());
    // The finished wizard leaves five tasks: 1 with 1.1 to 1.3 under it, and 2. The sort is by
    // text, which agrees with the outline order here because each number has a single digit.
    EXPECT_EQ(column(QStringLiteral("SELECT avReference FROM Ardvel ORDER BY avReference")),
              (QStringList{QStringLiteral("1"), QStringLiteral("1.1"), QStringLiteral("1.2"), QStringLiteral("1.3"),
                           QStringLiteral("2")}));
}

TEST_F(Startup, AnExistingDatabaseGoesStraightToTheChooser) {
    makeWorkingDatabase({QStringLiteral("P1")});
    // Without this, Open would start with the connection that makeWorkingDatabase left behind and
    // not with the state of a fresh program.
    connectAsAtStart();
    passSplash();
    noteWizard();
    closeChooser();
    Ardvels app;
    app.Open();
    EXPECT_EQ(order, (QStringList{QStringLiteral("splash"), QStringLiteral("chooser")}));
    EXPECT_EQ(listed, QStringList{QStringLiteral("P1")});
    // No location is stored in this database, so start-up stays with the application folder's
    // file.
    EXPECT_FALSE(DatabaseMethods::IsRemote);
}

TEST_F(Startup, AWrongPasswordNeverTouchesTheFileNorRunsTheWizard) {
    makeWorkingDatabase({QStringLiteral("P1")});
    ASSERT_TRUE(avEncryptDecrypt().AVDBEncrypt(QStringLiteral("right-password")));
    connectAsAtStart();
    // Read after the encryption and with the connection closed, so these are the enciphered bytes
    // at rest, which the failed attempts must leave as they are.
    const QByteArray before = fileBytes(dbPath());
    int asked = 0;
    // A wrong password, then the prompt is closed: the person gives up.
    DatabaseMethods::SetPasswordPrompt(
        [&asked] { return ++asked == 1 ? QStringLiteral("wrong-password") : QString(); });
    passSplash();
    noteWizard();
    closeChooser();
    Ardvels app;
    app.Open();
    // A wrong password leads to a second prompt, and the empty answer ends the asking. A third
    // prompt would mean that giving up is not accepted.
    EXPECT_EQ(asked, 2);
    // Neither the wizard nor the chooser may show. A file that exists but stays locked is not a
    // first run, and a wizard here could put a new database in its place.
    EXPECT_EQ(order, QStringList{QStringLiteral("splash")});
    EXPECT_EQ(quits, 1);
    // Each says what happened to which file, and the engine's words come last.
    const QStringList messages = ui().messages();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Database Connection Error. The password does not open the "
                                                      "database ") +
                                       dbPath()))
        << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(QStringLiteral("\nThe database engine reported: "))) << messages[0].toStdString();
    EXPECT_TRUE(messages[1].startsWith(QStringLiteral("Database Connection Error. No password was given")));
    EXPECT_TRUE(messages[1].contains(dbPath()));
    // Closed before the bytes are compared, so that a write made on the way out would be caught as
    // well.
    app.Close();
    EXPECT_EQ(fileBytes(dbPath()), before);
    EXPECT_TRUE(QFile::exists(path(DatabaseMethods::kPasswordFileName)));
}

// The counterpart of the test before: the same wrong first answer, then the right one. The single
// message belongs to the first attempt, and the second goes on to the chooser without a word.
TEST_F(Startup, TheRightPasswordAfterAWrongOneOpensTheDatabase) {
    makeWorkingDatabase({QStringLiteral("P1")});
    ASSERT_TRUE(avEncryptDecrypt().AVDBEncrypt(QStringLiteral("right-password")));
    connectAsAtStart();
    int asked = 0;
    DatabaseMethods::SetPasswordPrompt(
        [&asked] { return ++asked == 1 ? QStringLiteral("wrong-password") : QStringLiteral("right-password"); });
    passSplash();
    closeChooser();
    Ardvels app;
    app.Open();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(ui().messages().size(), 1) << ui().messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(listed, QStringList{QStringLiteral("P1")});
}

TEST_F(Startup, ADamagedFileIsReportedAndLeftAlone) {
    // These 8192 equal bytes lack the header that SQLite expects at the start of a file, so the
    // file fails as a whole and not at some later page.
    const QByteArray garbage(8192, '\x5a');
    writeFile(dbPath(), garbage);
    passSplash();
    noteWizard();
    closeChooser();
    Ardvels app;
    app.Open();
    // The file's presence alone keeps the wizard away, although nothing in it can be read.
    EXPECT_EQ(order, QStringList{QStringLiteral("splash")});
    EXPECT_EQ(quits, 1);
    ASSERT_EQ(ui().messages().size(), 1);
    EXPECT_TRUE(ui().messages().first().startsWith(QStringLiteral("Database Connection Error.")));
    EXPECT_EQ(fileBytes(dbPath()), garbage);
}

TEST_F(Startup, AStoredLocationOfAnExistingFileIsUsed) {
    // The two databases hold differently named projects, so the chooser's list tells which file
    // start-up ended up with.
    const QString remote = otherDatabase(QStringLiteral("remote.rsd"), QStringLiteral("REMOTE"));
    makeWorkingDatabase({QStringLiteral("LOCAL")});
    // The location goes into the application folder's database, so that file has to open first
    // before start-up can learn of the other one.
    storeLocations({DatabasePreferences::LocationOfFile(remote)});
    connectAsAtStart();
    passSplash();
    closeChooser();
    Ardvels app;
    app.Open();
    EXPECT_EQ(listed, QStringList{QStringLiteral("REMOTE")});
    EXPECT_TRUE(DatabaseMethods::IsRemote);
    EXPECT_EQ(DatabaseMethods::dbFile, remote);
}

// Another copy of the program works on the stored file: the person is asked, and quits, or goes on
// with that file read-only; never with the application folder's file unasked.
TEST_F(Startup, AStoredFileAnotherCopyHoldsIsOpenedReadOnlyOrTheProgramQuits) {
    const QString remote = otherDatabase(QStringLiteral("remote.rsd"), QStringLiteral("REMOTE"));
    makeWorkingDatabase({QStringLiteral("LOCAL")});
    storeLocations({DatabasePreferences::LocationOfFile(remote)});
    // The hold lasts for the whole test and so covers both rounds: the one where the person quits
    // and the one where the file is opened read-only.
    OtherProcessHold other(remote);
    ASSERT_TRUE(other.Holds());
    // Installs the program's own question, so the title and captions checked below are those the
    // person would see. It is taken out again at the end because other tests share it.
    DatabaseConnectUi::InstallHeldFileQuestion();
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only" : "quit");
        ui().clear();
        listed.clear();
        quits = 0;
        connectAsAtStart();
        // Queued before Open, since the question comes up inside it. Cancel stands for Quit and
        // Action for Open Read-Only, as the captions below confirm.
        ui().answerDialog(readOnly ? fw::MessageDialogSpec::Button::Action : fw::MessageDialogSpec::Button::Cancel);
        passSplash();
        closeChooser();
        Ardvels app;
        app.Open();
        ASSERT_EQ(ui().requests().size(), 1);
        const fw::MessageDialogSpec& asked = ui().requests().front().dialog;
        EXPECT_EQ(asked.title, QStringLiteral("Database In Use"));
        EXPECT_TRUE(asked.message.contains(remote)) << asked.message.toStdString();
        EXPECT_EQ(asked.actionCaption, QStringLiteral("Open Read-Only"));
        EXPECT_EQ(asked.cancelCaption, QStringLiteral("Quit"));
        // LOCAL must not appear in either round: quitting lists nothing, and going on lists the
        // held file's own project.
        EXPECT_EQ(listed, readOnly ? QStringList{QStringLiteral("REMOTE")} : QStringList());
        EXPECT_EQ(quits, 1); // at the question, or at the chooser's close
        if (readOnly) {
            // The refusal shows that read-only holds for writes as well and is not just a word on
            // the button.
            EXPECT_FALSE(ProjectHandler().AddProject(QStringLiteral("NEW"), QStringLiteral("New")).ok());
        }
        app.Close();
        closeAllWindows();
    }
    DatabaseMethods::SetHeldFileQuestion({});
}

TEST_F(Startup, StoredLocations) {
    const QString remote = otherDatabase(QStringLiteral("remote.rsd"), QStringLiteral("REMOTE"));
    const QString second = otherDatabase(QStringLiteral("second.rsd"), QStringLiteral("SECOND"));
    const QString garbage = path(QStringLiteral("garbage.rsd"));
    // Without a database header the file cannot be opened at all, which separates this case from
    // the missing file. Its bytes are compared once more after all cases.
    writeFile(garbage, QByteArray(4096, '\x33'));
    const struct {
        const char* what;
        QStringList locations;
        const char* project; // the project the open database holds afterwards
        // What IsRemote should be afterwards. It is true for the missing and the unreadable file
        // too, although LOCAL is open then: it tells that the first row names a location, not that
        // the named file is in use.
        bool remote;
        int messages;
    } cases[] = {
        {"no row", {}, "LOCAL", false, 0},
        {"only the first row counts",
         {DatabasePreferences::LocationOfFile(remote), DatabasePreferences::LocationOfFile(second)},
         "REMOTE",
         true,
         0},
        {"an empty first row", {QString(), DatabasePreferences::LocationOfFile(second)}, "LOCAL", false, 0},
        // The person is asked, naming both files, and goes on with the application folder's database.
        {"a missing file", {DatabasePreferences::LocationOfFile(path(QStringLiteral("gone.rsd")))}, "LOCAL", true, 1},
        {"a file that does not open", {DatabasePreferences::LocationOfFile(garbage)}, "LOCAL", true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case builds the database anew. The connection is closed before the file is removed,
        // and the file has to be gone because makeWorkingDatabase insists on having created it.
        DatabaseMethods::DBClose();
        QFile::remove(dbPath());
        makeWorkingDatabase({QStringLiteral("LOCAL")});
        storeLocations(c.locations);
        connectAsAtStart();
        // Reset by hand, or the true left by the case with the remote file would carry over into
        // the empty-row case, which expects false.
        DatabaseMethods::IsRemote = false;
        ui().clear();
        // Calls the two steps of start-up directly, without splash or chooser. The first has to
        // connect, because the second reads the stored location from the database then open.
        ASSERT_EQ(StartupDatabase::ConnectWorkingDatabase([](const QString& m) { fw::Ui().MsgBox(m); }),
                  StartupDatabase::Outcome::Connected);
        if (c.messages > 0)
            ui().answerDialog(fw::MessageDialogSpec::Button::Action);
        EXPECT_TRUE(StartupDatabase::FollowStoredLocation([](const QString& m) { fw::Ui().MsgBox(m); }));
        ASSERT_TRUE(DatabaseMethods::DB->IsConnected());
        EXPECT_EQ(column(QStringLiteral("SELECT projectID FROM Projects")), QStringList{QLatin1String(c.project)});
        if (c.messages > 0) {
            // One question and no second message: the person is told once, and the explanation
            // names the database that stays in use.
            ASSERT_EQ(ui().requests().size(), 1);
            EXPECT_TRUE(ui().requests()[0].dialog.explanation.contains(dbPath()));
        }
        EXPECT_EQ(DatabaseMethods::IsRemote, c.remote);
        EXPECT_EQ(ui().messages().size(), c.messages);
    }
    // Neither the attempt to open this file nor the return to the other database may have written
    // to it.
    EXPECT_EQ(fileBytes(garbage), QByteArray(4096, '\x33'));
}

TEST_F(Startup, AStoredLocationOfTheOpenFileIsConnectedAgainWithItsPassword) {
    makeWorkingDatabase({QStringLiteral("LOCAL")});
    storeLocations({DatabasePreferences::LocationOfFile(dbPath())});
    // The location was stored before the encryption, so it is now inside the enciphered file and
    // can be read only after the first password has been accepted.
    ASSERT_TRUE(avEncryptDecrypt().AVDBEncrypt(QStringLiteral("right-password")));
    connectAsAtStart();
    ui().clear();
    int asked = 0;
    DatabaseMethods::SetPasswordPrompt([&asked] {
        ++asked;
        return QStringLiteral("right-password");
    });
    ASSERT_EQ(StartupDatabase::ConnectWorkingDatabase([](const QString& m) { fw::Ui().MsgBox(m); }),
              StartupDatabase::Outcome::Connected);
    StartupDatabase::FollowStoredLocation([](const QString& m) { fw::Ui().MsgBox(m); });
    EXPECT_EQ(asked, 2); // once for each connection
    ASSERT_TRUE(DatabaseMethods::DB->IsConnected());
    EXPECT_EQ(column(QStringLiteral("SELECT projectID FROM Projects")), QStringList{QStringLiteral("LOCAL")});
    // The stored location counts as remote even when it names the very file that was already open.
    EXPECT_TRUE(DatabaseMethods::IsRemote);
    EXPECT_TRUE(ui().messages().isEmpty());
    DatabaseMethods::SetPasswordPrompt({});
}

// What start-up makes of each kind of file, in the application's folder and at a stored alternate
// location (the application's folder then holds a working database naming it).
TEST_F(Startup, EachKindOfFileAtEitherLocation) {
    // Seven kinds at two locations make fourteen rounds, each in a folder of its own. The kinds
    // differ in what lies on disk before start-up; the table below says what the person should
    // meet.
    enum Kind { Plain, Encrypted, PlainBesideStalePasswordFile, EncryptedWithoutPasswordFile, Empty, Foreign, Damaged };
    const struct {
        const char* what;
        Kind kind;
        // Only the kind with its password file beside it leads to a prompt. An encrypted file
        // without one is tried as a plain database and fails without asking.
        int prompts;
        bool opens;       // the chooser lists the file's project
        const char* told; // part of the one message, or null for none
        // False for the kinds that open, because a database in use may be written to, and the
        // comparison would then prove nothing.
        bool untouched;   // the file's bytes stay as they were
    } cases[] = {
        {"plain", Plain, 0, true, nullptr, false},
        {"encrypted with its password file", Encrypted, 1, true, nullptr, false},
        {"plain beside a stale password file", PlainBesideStalePasswordFile, 0, true, "was set aside", false},
        {"encrypted without its password file", EncryptedWithoutPasswordFile, 0, false, "Database Connection Error.",
         true},
        {"zero bytes", Empty, 0, false, "is empty: it is not an Ardvels database", true},
        {"another program's database", Foreign, 0, false, "is not an Ardvels database", true},
        {"damaged pages", Damaged, 0, false, "is damaged: parts of it cannot be read", true},
    };
    const QString password = QStringLiteral("right-password");
    // Builds a database through its own connection, so it can be used for either location. The
    // long names give the table some bulk: 40 projects at 300 characters come to 12,000, which
    // does not fit into one 4096-byte page, so the damaged case has table pages to spoil.
    const auto makeDatabase = [](const QString& file, const QStringList& projects) {
        fw::Database db(file);
        ASSERT_TRUE(db.CreateDatabaseFile());
        ASSERT_TRUE(DatabaseSchema::CreateTables(db));
        ASSERT_TRUE(DatabaseSchema::EnsureLookupIndexes(db));
        for (const QString& p : projects) {
            fw::DatabaseRecord r;
            r.Column(QStringLiteral("projectID"), p);
            r.Column(QStringLiteral("projectName"), QString(300, QLatin1Char('n')));
            ASSERT_TRUE(db.InsertRecord(QStringLiteral("Projects"), r));
        }
        ASSERT_TRUE(db.Commit());
    };
    for (const bool alternate : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (alternate ? " at an alternate location" : " in the app folder"));
            QTemporaryDir folder;
            startCase(folder);
            const QString app = folder.filePath(DatabaseMethods::kDatabaseFileName);
            ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("else")));
            const QString target = alternate ? folder.filePath(QStringLiteral("else/ArdvelsDB.rsd")) : app;
            // The application folder's database holds APP and names the target, which is not there
            // yet. The switch below creates it before start-up looks for it.
            if (alternate) {
                makeDatabase(app, {QStringLiteral("APP")});
                fw::Database db(app);
                ASSERT_TRUE(db.Connect());
                fw::DatabaseRecord r;
                r.Column(QStringLiteral("fileLocation"), DatabasePreferences::LocationOfFile(target));
                ASSERT_TRUE(db.InsertRecord(QStringLiteral("DBPreferences"), r) && db.Commit());
            }
            switch (c.kind) {
            case Plain:
            case PlainBesideStalePasswordFile:
                makeDatabase(target, {QStringLiteral("TARGET")});
                if (c.kind == PlainBesideStalePasswordFile)
                    writeFile(DatabaseMethods::PasswordFileOf(target), "left from another file");
                break;
            case Encrypted:
            case EncryptedWithoutPasswordFile:
                makeDatabase(target, {QStringLiteral("TARGET")});
                // DBConnect goes by dbFile, so it has to name the target before the connection is
                // made; otherwise the encryption would fall on another file.
                DatabaseMethods::dbFile = target;
                ASSERT_TRUE(DatabaseMethods::DBConnect());
                ASSERT_TRUE(avEncryptDecrypt().AVDBEncrypt(password));
                DatabaseMethods::DBClose();
                // The enciphered file stays and only the password file beside it goes, so nothing
                // is left to tell start-up that a password is needed.
                if (c.kind == EncryptedWithoutPasswordFile) {
                    ASSERT_TRUE(QFile::remove(DatabaseMethods::PasswordFileOf(target)));
                }
                break;
            case Empty:
                writeFile(target, QByteArray());
                break;
            case Foreign: {
                fw::Database db(target);
                ASSERT_TRUE(db.CreateDatabaseFile());
                // A sound SQLite file that opens without error. It can only be turned down for
                // what it contains, here a single table that is not one of the program's.
                ASSERT_TRUE(db.SQLExecute(QStringLiteral("CREATE TABLE recipes (name text)")) && db.Commit());
                break;
            }
            case Damaged: {
                QStringList many;
                for (int i = 0; i < 40; ++i)
                    many << QStringLiteral("P%1").arg(i);
                makeDatabase(target, many);
                QFile f(target);
                ASSERT_TRUE(f.open(QIODevice::ReadWrite));
                const qint64 size = f.size();
                f.seek(4096); // the schema page stays whole, every table page after it is overwritten
                f.write(QByteArray(size - 4096, '\x5a'));
                break;
            }
            }
            // Taken once the file is in its final state and before Open, so any later difference
            // comes from the program.
            const QByteArray before = fileBytes(target);
            connectAsAtStart();
            int prompts = 0;
            DatabaseMethods::SetPasswordPrompt([&prompts, password] {
                ++prompts;
                return password;
            });
            // The stored file did not open: the person goes on with the application folder's database.
            if (alternate && !c.opens && c.kind != Damaged)
                ui().answerDialog(fw::MessageDialogSpec::Button::Action);
            passSplash();
            closeChooser();
            Ardvels app1;
            app1.Open();

            EXPECT_EQ(prompts, c.prompts);
            // Damaged gets no entry at either location: its own projects cannot be listed, and APP
            // must not quietly take its place.
            QStringList expected;
            if (c.opens)
                expected << QStringLiteral("TARGET");
            else if (alternate && c.kind != Damaged)
                expected << QStringLiteral("APP"); // the database of the application's folder stays
            EXPECT_EQ(listed, expected);
            const QStringList messages = ui().messages();
            if (c.told) {
                ASSERT_EQ(messages.size(), 1) << messages.join(QLatin1Char('|')).toStdString();
                EXPECT_TRUE(messages.first().contains(QLatin1String(c.told))) << messages.first().toStdString();
                // These three are turned down for what is in the file, so the message has to say
                // which file it means, above all where two databases are involved.
                if (c.kind == Empty || c.kind == Foreign || c.kind == Damaged) {
                    EXPECT_TRUE(messages.first().contains(target)) << messages.first().toStdString();
                }
            } else {
                EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
            }
            if (c.kind == Damaged) {
                // Connected again, the damaged file still refuses the add rather than being written into.
                DatabaseMethods::dbFile = target;
                ASSERT_TRUE(DatabaseMethods::DBConnect());
                EXPECT_FALSE(ProjectHandler().AddProject(QStringLiteral("NEW"), QStringLiteral("New")).ok());
            }
            if (c.kind == PlainBesideStalePasswordFile) {
                // The stale password file is renamed and not deleted: its old name is free, and
                // its contents remain under the other name.
                EXPECT_FALSE(QFile::exists(DatabaseMethods::PasswordFileOf(target)));
                EXPECT_TRUE(QFile::exists(DatabaseMethods::StalePasswordFileOf(target)));
            }
            // Both closes come before the comparison, so a commit made while closing would show up
            // in the bytes.
            app1.Close();
            DatabaseMethods::DBClose();
            if (c.untouched) {
                EXPECT_EQ(fileBytes(target), before);
            }
            closeAllWindows();
        }
    }
    // The folders of the rounds are deleted by now, so the application folder goes back to the
    // fixture's own.
    fw::SetApplicationFolder(m_dir.path());
}

// Stands in for whole files in comparisons, so a failed check prints 32 bytes and not the entire
// database.
QByteArray sha256(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// A table of many pages, one leaf in the middle of it zeroed: the pages before it and the end of the
// table, where a new row goes, still read.
void zeroMiddleLeafOf(const QString& file, const QString& table) {
    // Finds the table's root page through SQLite, then works on the raw file. SQLite numbers pages
    // from 1, so page n starts at (n - 1) * pageSize: root 3 with 4096-byte pages starts at 8192.
    // The connection lives in the inner block, so it is gone before the file is changed underneath
    // it.
    int root = 0, pageSize = 0;
    {
        fw::Database db(file);
        ASSERT_TRUE(db.Connect());
        auto rs = db.SQLSelect(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = ?"), {table});
        ASSERT_TRUE(rs && rs->RecordCount() == 1);
        rs->MoveFirst();
        root = int(rs->IdxField(1).IntegerValue());
        auto size = db.SQLSelect(QStringLiteral("PRAGMA page_size"));
        ASSERT_TRUE(size && size->RecordCount() == 1);
        size->MoveFirst();
        pageSize = int(size->IdxField(1).IntegerValue());
    }
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(qint64(root - 1) * pageSize));
    const QByteArray page = f.read(pageSize);
    // 0x05 marks a page that only points to other pages. A table small enough for one page has its
    // rows in the root itself, and there would be no separate leaf to clear.
    ASSERT_EQ(quint8(page[0]), 0x05) << "the table fits one page";
    const int cells = qFromBigEndian<quint16>(page.constData() + 3);
    // With three or more cells the middle index is at least 1, so an earlier page stays readable.
    // The last page of the table is not among the cells at all; the page header points to it, so
    // it is not hit either.
    ASSERT_GE(cells, 3);
    // The list of two-byte cell offsets follows the 12-byte page header. With 5 cells the middle
    // index is 2, so its offset is read at 12 + 2 * 2 = 16. The cell found there begins with the
    // four-byte number of the child page.
    const int cell = qFromBigEndian<quint16>(page.constData() + 12 + 2 * (cells / 2));
    const quint32 leaf = qFromBigEndian<quint32>(page.constData() + cell);
    ASSERT_TRUE(f.seek(qint64(leaf - 1) * pageSize));
    // A page of zeros has no valid type byte, so reading the table fails on reaching it, while the
    // root and the other leaves stay as they were.
    f.write(QByteArray(pageSize, '\0'));
}

// A working database whose task table has a zeroed page: it is named at start-up with the check's
// findings, no project of it opens, and nothing the person tries changes a byte of it.
TEST_F(Startup, ADamagedTaskTableIsNamedAtStartAndAtOpenAndNeverWrittenInto) {
    makeWorkingDatabase({QStringLiteral("P1")});
    // Fields are enciphered under this key, so it has to be set for P1 before any record of that
    // project is made.
    Security::progKey = Security::ProgKeyFor(QStringLiteral("P1"));
    for (int i = 1; i <= 80; ++i) {
        Ardvel av;
        av.avReference = QString::number(i);
        av.avName = QStringLiteral("Task %1").arg(i);
        av.projectID = QStringLiteral("P1");
        av.avDepth = 1;
        av.avTaskID = NewTaskID(av.avReference, av.projectID, fw::Now());
        // 80 tasks at 1500 characters come to 120,000, more than the largest page SQLite allows,
        // so the table spreads over several pages as zeroMiddleLeafOf requires.
        av.workStep = QString(1500, QLatin1Char('w'));
        ASSERT_TRUE(DatabaseMethods::DB->InsertRecord(QStringLiteral("Ardvel"),
                                                      DatabaseMethods::ArdvelInsertRecord(av, fw::Now())));
    }
    ASSERT_TRUE(DatabaseMethods::DB->Commit());
    DatabaseMethods::DBClose();
    zeroMiddleLeafOf(dbPath(), QStringLiteral("Ardvel"));
    // Taken after the damage was done: the test asks whether the program changes the damaged file,
    // not whether it repairs it.
    const QByteArray before = sha256(fileBytes(dbPath()));
    connectAsAtStart();
    passSplash();
    // The messages are split at the moment the chooser shows: those from start-up are kept and
    // cleared, and those from opening the project are collected after it.
    QStringList atStart, atOpen;
    StoreResult added;
    WhenShown<ProjectWindow>([&](ProjectWindow* c) {
        atStart = ui().messages();
        ui().clear();
        c->ProjectList()->SetListIndex(0);
        c->bbOpenProject_Action();
        atOpen = ui().messages();
        EXPECT_FALSE(DatabaseMethods::w);
        // Tries to add a task although no project window is open, because a new row would go to
        // the end of the table, where the pages still read. The write has to be refused for the
        // file as a whole and not just where the damage lies.
        Ardvel av;
        av.avReference = QStringLiteral("81");
        av.projectID = QStringLiteral("P1");
        av.avDepth = 1;
        av.avTaskID = NewTaskID(av.avReference, av.projectID, fw::Now());
        added = DatabaseMethods::createAV(av);
        c->bbQuit_Action();
    });
    Ardvels app;
    app.Open();
    app.Close();
    ASSERT_EQ(atStart.size(), 1) << atStart.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(atStart[0].startsWith(QStringLiteral("Database Read Error. The database ") + dbPath()));
    // This is the heading SQLite itself puts over its findings, so its presence shows that they
    // reach the person unaltered.
    EXPECT_TRUE(atStart[0].contains(QStringLiteral("The check found: *** in database main ***")))
        << atStart[0].toStdString();
    ASSERT_EQ(atOpen.size(), 1) << atOpen.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(atOpen[0].startsWith(QStringLiteral("The project P1 was not opened. Database Read Error.")));
    EXPECT_TRUE(atOpen[0].contains(dbPath()));
    EXPECT_FALSE(added.ok());
    EXPECT_TRUE(added.message.contains(dbPath())) << added.message.toStdString();
    // One comparison covers the check, the attempt to open, the refused task, the quit and the
    // close.
    EXPECT_EQ(sha256(fileBytes(dbPath())), before);
}

// Damaged only in its notes: every task reads, so the project opens read-only, and nothing is written.
TEST_F(Startup, ADatabaseDamagedOnlyInItsNotesOpensItsProjectReadOnly) {
    makeWorkingDatabase({QStringLiteral("P1")});
    Security::progKey = Security::ProgKeyFor(QStringLiteral("P1"));
    // A single task keeps that table small and whole. The damage goes into the notes alone, so the
    // task list can still be read in full.
    Ardvel av;
    av.avReference = QStringLiteral("1");
    av.avName = QStringLiteral("Cash");
    av.projectID = QStringLiteral("P1");
    av.avDepth = 1;
    av.avTaskID = NewTaskID(av.avReference, av.projectID, fw::Now());
    ASSERT_TRUE(DatabaseMethods::DB->InsertRecord(QStringLiteral("Ardvel"),
                                                  DatabaseMethods::ArdvelInsertRecord(av, fw::Now())));
    // 80 notes of 1500 characters give this table the many pages that the middle-leaf damage
    // needs, as with the tasks in the test before.
    for (int i = 0; i < 80; ++i)
        ASSERT_TRUE(DatabaseMethods::DB->SQLExecute(
            QStringLiteral("INSERT INTO Note (note_ID, avTaskID, projectID, note) VALUES (?1, ?2, 'P1', ?3)"),
            {i, av.avTaskID, QString(1500, QLatin1Char('n'))}));
    ASSERT_TRUE(DatabaseMethods::DB->Commit());
    DatabaseMethods::DBClose();
    zeroMiddleLeafOf(dbPath(), QStringLiteral("Note"));
    const QByteArray before = sha256(fileBytes(dbPath()));
    connectAsAtStart();
    ASSERT_TRUE(DatabaseMethods::DBConnect());
    // Connecting succeeds and only the check fails. The project therefore opens, but read-only.
    ASSERT_FALSE(DatabaseMethods::DB->PassedCheck());
    // Drops whatever was said while connecting, so the one message counted below is the one from
    // opening the project.
    ui().clear();

    ASSERT_TRUE(DatabaseMethods::openProject(QStringLiteral("P1")));
    ASSERT_TRUE(DatabaseMethods::w);
    ASSERT_EQ(ui().messages().size(), 1);
    EXPECT_TRUE(ui().lastMessage().startsWith(
        QStringLiteral("The project P1 opens read-only, as far as it can be read. These cannot be read: the notes. "
                       "Database Read Error. The database ") +
        dbPath()))
        << ui().lastMessage().toStdString();
    EXPECT_EQ(DatabaseMethods::w->TaskTreeView()->RootCount(), 1);
    EXPECT_EQ(DatabaseMethods::w->windowTitle(), QStringLiteral("P1 (Read-Only)"));
    // The task itself reads without trouble, yet saving it is refused: read-only applies to the
    // whole database, not just to the damaged notes.
    EXPECT_FALSE(DatabaseMethods::saveAV(av).ok());
    DatabaseMethods::w->close();
    // Closing only schedules the window's deletion, and no event loop runs here to carry it out.
    // Delivering the pending deletions now lets the window go while the database is still
    // connected.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    DatabaseMethods::DBClose();
    EXPECT_EQ(sha256(fileBytes(dbPath())), before);
}

// A task row that cannot be read when the project opens is a failure named with its file, never an
// empty tree; here the file passed its check at start-up and was damaged while the program ran.
TEST_F(Startup, AFailedReadOfTheTasksOpensNoProject) {
    makeWorkingDatabase({QStringLiteral("P1")});
    // Records a passed check first, so the failure below has to be found by the read itself and
    // not by an earlier verdict on the file.
    ASSERT_TRUE(DatabaseMethods::DB->QuickCheck());
    // Renaming the table makes the query for tasks fail while the file stays sound. The engine
    // then reports that the table does not exist, and the last check looks for those words.
    ASSERT_TRUE(DatabaseMethods::DB->SQLExecute(QStringLiteral("DROP INDEX ArdvelProjectIndex")) &&
                DatabaseMethods::DB->SQLExecute(QStringLiteral("ALTER TABLE Ardvel RENAME TO ArdvelGone")) &&
                DatabaseMethods::DB->Commit());
    EXPECT_FALSE(DatabaseMethods::openProject(QStringLiteral("P1")));
    EXPECT_FALSE(DatabaseMethods::w);
    ASSERT_EQ(ui().messages().size(), 1);
    EXPECT_TRUE(ui().lastMessage().startsWith(QStringLiteral("The project P1 was not opened. The tasks cannot be "
                                                             "read from ") +
                                              dbPath()))
        << ui().lastMessage().toStdString();
    EXPECT_TRUE(ui().lastMessage().contains(QStringLiteral("no such table")));
}

// Another copy encrypted the file since this one connected: what this one would read is the old file.
TEST_F(Startup, AProjectOfAFileReplacedMeanwhileIsNotOpened) {
    makeWorkingDatabase({QStringLiteral("P1")});
    // A second connection in this process plays the other copy. After it has encrypted the file,
    // the name leads to the new one, while DatabaseMethods::DB still holds what it opened before.
    fw::Database other(dbPath());
    ASSERT_TRUE(other.Connect() && other.Encrypt(QStringLiteral("Elsewhere7")));
    EXPECT_FALSE(DatabaseMethods::openProject(QStringLiteral("P1")));
    EXPECT_FALSE(DatabaseMethods::w);
    ASSERT_EQ(ui().messages().size(), 1);
    EXPECT_TRUE(ui().lastMessage().startsWith(
        QStringLiteral("The project P1 was not opened. The database file %1 was replaced").arg(dbPath())))
        << ui().lastMessage().toStdString();
}

// Read-only even for a superuser, who writes through the file's mode: then the immutable flag too.
// False when the file system can do neither.
bool makeReadOnly(const QString& file, bool readOnly) {
    // The mode alone stops an ordinary user. The flags are read before they are set, so others on
    // the file are kept, and a file system without them just skips that step.
    QFile::setPermissions(file, readOnly ? QFile::ReadOwner : QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray name = QFile::encodeName(file);
    const int fd = ::open(name.constData(), O_RDONLY);
    int flags = 0;
    if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
        // The immutable flag is added only if the file can still be written after the mode change,
        // as for a superuser. In the other cases it is cleared, which also serves the way back to
        // writable.
        flags = readOnly && ::access(name.constData(), W_OK) == 0 ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    }
    if (fd >= 0)
        ::close(fd);
    // Making a file writable again reports success without a test. Making it read-only is judged
    // by asking the system whether writing is still possible.
    return !readOnly || ::access(name.constData(), W_OK) != 0;
}

// Each start-up file that does not simply open: the one file named in every message, the program's
// words before the engine's, nothing written, and never another file opened unasked.
TEST_F(Startup, EachStartupFailureNamesItsFile) {
    enum Kind { Text, Folder, ReadOnly, WrongPassword, EmptyPassword, StoredWrongPassword, StoredGivenUp };
    const struct {
        const char* what;
        Kind kind;
        // The number of entries is also the number of prompts expected, so an empty list means
        // that no password may be asked for.
        QStringList passwords; // typed at each prompt in turn
        // %1 stands for the file under test, whose path is known only once the round's folder
        // exists.
        QStringList told;      // the start of each message, in order
        const char* listed;    // the project the chooser lists, or null when the program quits first
    } cases[] = {
        {"a text file", Text, {}, {"Database Connection Error. %1 cannot be opened as an Ardvels database"}, nullptr},
        {"a folder", Folder, {}, {"Database Connection Error. %1 is a folder, not a database file."}, nullptr},
        {"a read-only file", ReadOnly, {}, {"The database %1 is read-only"}, "TARGET"},
        {"a wrong password, then the right one",
         WrongPassword,
         {"wrong-password", "right-password"},
         {"Database Connection Error. The password does not open the database %1."},
         "TARGET"},
        {"an empty password", EmptyPassword, {""}, {"Database Connection Error. No password was given"}, nullptr},
        {"a wrong password at the stored location, then the right one",
         StoredWrongPassword,
         {"wrong-password", "right-password"},
         {"Database Connection Error. The password does not open the database %1."},
         "TARGET"},
        {"a wrong password at the stored location, then none: the person quits",
         StoredGivenUp,
         {"wrong-password", ""},
         {"Database Connection Error. The password does not open the database %1.",
          "Database Connection Error. No password was given"},
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        startCase(folder);
        const bool stored = c.kind == StoredWrongPassword || c.kind == StoredGivenUp;
        const QString app = folder.filePath(DatabaseMethods::kDatabaseFileName);
        const QString target = stored ? folder.filePath(QStringLiteral("shared.rsd")) : app;
        // The application folder's database is sound and holds APP, so seeing APP in the chooser
        // would mean that start-up fell back to it without asking.
        if (stored) {
            makeWorkingDatabase({QStringLiteral("APP")});
            storeLocations({DatabasePreferences::LocationOfFile(target)});
            DatabaseMethods::DBClose();
        }
        switch (c.kind) {
        case Text:
            writeFile(target, "Project list\nnot a database\n");
            break;
        case Folder:
            ASSERT_TRUE(QDir().mkdir(target));
            break;
        // The other kinds share one valid database that holds TARGET. Apart from the read-only one
        // it is then encrypted, with dbFile already naming it so that DBConnect reaches the right
        // file.
        default: {
            DatabaseMethods::dbFile = target;
            fw::Database db(target);
            ASSERT_TRUE(db.CreateDatabaseFile() && DatabaseSchema::CreateTables(db) &&
                        DatabaseSchema::EnsureLookupIndexes(db));
            fw::DatabaseRecord r;
            r.Column(QStringLiteral("projectID"), QStringLiteral("TARGET"));
            ASSERT_TRUE(db.InsertRecord(QStringLiteral("Projects"), r) && db.Commit());
            db.Close();
            if (c.kind != ReadOnly) {
                ASSERT_TRUE(DatabaseMethods::DBConnect());
                avEncryptDecrypt encrypt;
                ASSERT_TRUE(encrypt.AVDBEncrypt(QStringLiteral("right-password")))
                    << DatabaseMethods::DB->ErrorMessage().toStdString();
                DatabaseMethods::DBClose();
            }
        }
        }
        // A file system that cannot protect the file is reported as a failure and the round is
        // skipped, since its checks would otherwise run against a writable file.
        if (c.kind == ReadOnly && !makeReadOnly(target, true)) {
            ADD_FAILURE() << "this file system cannot make a file read-only";
            continue;
        }
        const QByteArray before = c.kind == Folder ? QByteArray() : sha256(fileBytes(target));
        connectAsAtStart();
        int prompt = 0;
        // Past the end of the list this gives an empty string, which counts as giving up. One
        // prompt too many thus ends the run and shows in the count, instead of asking for ever.
        DatabaseMethods::SetPasswordPrompt([&] { return c.passwords.value(prompt++); });
        // Starts as a success, so the refusal expected for the read-only file can come only from
        // the attempt made in the chooser.
        StoreResult added = StoreResult::Done();
        passSplash();
        WhenShown<ProjectWindow>([&](ProjectWindow* w) {
            for (int i = 0; i < w->ProjectList()->ListCount(); ++i)
                listed << w->ProjectList()->Cell(i, 0);
            if (c.kind == ReadOnly)
                added = ProjectHandler().AddProject(QStringLiteral("NEW"), QStringLiteral("New"));
            w->close();
        });
        Ardvels app1;
        app1.Open();
        app1.Close();
        DatabaseMethods::DBClose();

        EXPECT_EQ(prompt, c.passwords.size()) << ui().messages().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(listed, c.listed ? QStringList{QLatin1String(c.listed)} : QStringList());
        EXPECT_EQ(quits, 1); // the chooser's close quits too
        const QStringList messages = ui().messages();
        ASSERT_EQ(messages.size(), c.told.size()) << messages.join(QLatin1Char('|')).toStdString();
        for (int i = 0; i < c.told.size(); ++i) {
            QString start = c.told[i];
            // Only the texts that name the file at their start have a placeholder; Qt prints a
            // warning when arg finds nothing to replace.
            if (start.contains(QLatin1String("%1")))
                start = start.arg(target);
            EXPECT_TRUE(messages[i].startsWith(start)) << messages[i].toStdString();
            // Holds for the texts without a placeholder too: the file may be named further on, but
            // it has to be named.
            EXPECT_TRUE(messages[i].contains(target)) << messages[i].toStdString();
        }
        // The last word on a stored file given up: go on with the application folder's file, or quit.
        if (c.kind == StoredGivenUp) {
            // The question comes after the two password messages, so it is the last request. It
            // names both files, since the person chooses between them.
            const auto& asked = ui().requests().last();
            EXPECT_EQ(asked.kind, QStringLiteral("MessageDialog"));
            EXPECT_TRUE(asked.dialog.explanation.contains(app) && asked.dialog.explanation.contains(target));
        }
        if (c.kind == ReadOnly) {
            EXPECT_FALSE(added.ok());
            EXPECT_TRUE(added.message.contains(target)) << added.message.toStdString();
            // A file left immutable could not be deleted together with the temporary folder.
            makeReadOnly(target, false);
        }
        // Compared where the program quit without opening the file or had it read-only. A database
        // opened for writing may change, and a folder has no bytes to compare.
        if (c.kind != Folder && (!c.listed || c.kind == ReadOnly)) {
            EXPECT_EQ(sha256(fileBytes(target)), before);
        }
        closeAllWindows();
    }
    DatabaseMethods::SetPasswordPrompt({});
    fw::SetApplicationFolder(m_dir.path());
}

TEST_F(Startup, AnOlderFileIsUpgradedOnce) {
    makeWorkingDatabase();
    ASSERT_TRUE(DatabaseMethods::DB->SQLExecute(QStringLiteral("DROP TABLE Merge")) && DatabaseMethods::DB->Commit());
    // Confirms that the file now lacks the table, so finding it at the end is the work of
    // start-up.
    EXPECT_FALSE(StartupDatabase::HasMergeTable());
    connectAsAtStart();
    passSplash();
    closeChooser();
    Ardvels app;
    app.Open();
    ASSERT_TRUE(DatabaseMethods::DB->Connect());
    EXPECT_TRUE(StartupDatabase::HasMergeTable());
}

TEST_F(Startup, AnotherProgramCanWriteWhileTheChooserWaits) {
    makeWorkingDatabase();
    // Gives start-up an upgrade to write, because a transaction left open by that upgrade is one
    // way the lock could stay held.
    ASSERT_TRUE(DatabaseMethods::DB->SQLExecute(QStringLiteral("DROP TABLE Merge")) && DatabaseMethods::DB->Commit());
    connectAsAtStart();
    passSplash();
    // Holds a text from the start, so the test fails with a reason if the callback is not reached.
    QString error = QStringLiteral("the chooser never showed");
    WhenShown<ProjectWindow>([this, &error](ProjectWindow* c) {
        // After the upgrade and the project added here, nothing may hold the write lock.
        EXPECT_TRUE(ProjectHandler().AddProject(QStringLiteral("P1"), QStringLiteral("One")).ok());
        // SQLite lets one connection write at a time. If the program's own connection still had a
        // transaction open, this delete or its commit would fail and leave the engine's words in
        // error.
        fw::Database other(dbPath());
        error = other.Connect() && other.SQLExecute(QStringLiteral("DELETE FROM Tabs")) && other.Commit()
                    ? QString()
                    : other.ErrorMessage();
        c->close();
    });
    Ardvels app;
    app.Open();
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
}

TEST_F(Startup, ActivateMakesOneProjectHandler) {
    // The handler is shared by the whole process, so one left by an earlier test is dropped first.
    // Activate then has to make it, and the second call has to keep the same object.
    AVMethods::AVProjectHandler.reset();
    Ardvels app;
    EXPECT_EQ(App(), &app);
    app.Activate();
    ProjectHandler* first = AVMethods::AVProjectHandler.get();
    ASSERT_NE(first, nullptr);
    app.Activate();
    EXPECT_EQ(AVMethods::AVProjectHandler.get(), first);
}

TEST_F(Startup, CloseCommitsAndClosesTheDatabase) {
    makeWorkingDatabase();
    fw::DatabaseRecord r;
    r.Column(QStringLiteral("projectID"), QStringLiteral("PENDING"));
    // Not committed here on purpose of the check: the row can reach the file only if Close commits
    // before it disconnects.
    ASSERT_TRUE(DatabaseMethods::DB->InsertRecord(QStringLiteral("Projects"), r));
    Ardvels app;
    app.Close();
    EXPECT_FALSE(DatabaseMethods::DB->IsConnected());
    app.Close(); // again, as after the chooser's own quit: nothing changes
    ASSERT_TRUE(DatabaseMethods::DB->Connect());
    EXPECT_EQ(column(QStringLiteral("SELECT projectID FROM Projects")), QStringList{QStringLiteral("PENDING")});
}

TEST_F(Startup, TheSplashIsAPlainBoxWithItsTimerOff) {
    SplashScreenWindow* splash = SplashScreenWindow::Shared();
    EXPECT_EQ(SplashScreenWindow::Shared(), splash);
    EXPECT_EQ(splash->size(), QSize(351, 227));
    EXPECT_TRUE(splash->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(splash->windowTitle(), QStringLiteral("Untitled"));
    EXPECT_FALSE(splash->Backdrop().isNull());
    auto* timer = splash->findChild<QTimer*>(QStringLiteral("Timer1"));
    ASSERT_NE(timer, nullptr);
    // The timer is off while the splash has merely been created; passSplash sees it running once
    // start-up has shown the window.
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(timer->interval(), 2000);
    splash->close();
}

TEST_F(Startup, PreparingRegistersTheWindowsOthersOpenByNameAndTheQuitItem) {
    // Besides registering the windows, this installs the quit handler that StandardCommands::Quit
    // goes through below.
    PrepareArdvels();
    for (const char* name : {"PrefsWindow", "AboutWindow", "ToolBarWindow"})
        EXPECT_TRUE(FeatureWindows::IsRegistered(QLatin1String(name))) << name;
    EXPECT_EQ(FileTypes1::pArdvelsExportFile.Name, QStringLiteral("Ardvels Export File"));
    // The File menu's Quit goes through the chooser, which commits and closes the database.
    makeWorkingDatabase();
    auto* chooser = new ProjectWindow();
    chooser->show();
    StandardCommands::Quit();
    EXPECT_FALSE(chooser->isVisible());
    EXPECT_FALSE(DatabaseMethods::DB->IsConnected());
    EXPECT_EQ(quits, 1);
    // The handlers set by PrepareArdvels are shared by the process and would otherwise reach into
    // later tests.
    StandardCommands::SetQuitHandler({});
    DatabaseMethods::SetPasswordPrompt({});
}

TEST(FileTypes, TheThreeDocumentTypes) {
    // Fills in the three shared types, so it has to run before they are compared. The table holds
    // references to them, not copies.
    FileTypes1::_Initialize();
    const struct {
        const FileType& type;
        const char* name;
        const char* extension;
    } cases[] = {{FileTypes1::pArdvelsDataFile, "Ardvels Data File", "rsd"},
                 {FileTypes1::pArdvelsReplicaFile, "Ardvels Replica File", "avr"},
                 {FileTypes1::pArdvelsExportFile, "Ardvels Export File", "avx"}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.type.Name, QLatin1String(c.name));
        EXPECT_EQ(c.type.Extensions, QStringList{QLatin1String(c.extension)});
        EXPECT_EQ(c.type.MacType, QLatin1String(c.extension));
        EXPECT_EQ(c.type.MacCreator, QStringLiteral("rtw"));
    }
}

} // namespace
