/*
 * Gives a test its own temporary folder and database, and keeps state from passing between tests.
 * Much of what the program works with lives in globals of DatabaseMethods, Security and AVMethods,
 * so these are cleared both before and after the test body. SetUp puts the folder, clock and
 * scripted UI in place before the database is created, and TearDown starts with the windows. The
 * helpers add rows through the store functions or the open connection and read them back as text,
 * so a test can compare what a window wrote without asking the window.
 */
#pragma once
#include "ModalDriver.h"
#include "app/security/Security.h"
#include "app/store/AVMethods.h"
#include "app/store/ArdvelRows.h"
#include "app/store/DatabaseMethods.h"
#include "app/store/ProjectHandler.h"
#include "app/store/ProtectedText.h"
#include "framework/AppFolder.h"
#include "framework/ApplicationQuit.h"
#include "framework/Base64.h"
#include "framework/Clock.h"
#include "framework/Text.h"
#include "framework/Window.h"
#include "framework/database/Database.h"
#include "framework/testing/ScriptedUiServices.h"

#include <QApplication>
#include <QPointer>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>
#include <optional>

// A fresh application folder with a working database, the program's globals reset, a fixed clock,
// the scripted UI, and a quit that only counts.
class ProjectsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        fw::SetApplicationFolder(m_dir.path());
        // An earlier test in the same process may have left values in the globals, so they are
        // cleared before anything new is built on them.
        resetGlobals();
        // With the time held still, an expected ID or date can be written out in full, here
        // 2024-03-05 09:30:15, until addTask moves the clock on.
        m_clock.emplace(QDateTime(QDate(2024, 3, 5), QTime(9, 30, 15)));
        m_ui.emplace();
        // The lambda refers to this fixture, so TearDown has to put the earlier function back
        // before the fixture is destroyed.
        m_previousQuit = ApplicationQuit::SetQuitFunction([this] { ++quits; });
        AVMethods::AVProjectHandler = std::make_unique<ProjectHandler>();
        if (createsDatabase()) {
            const auto made = DatabaseMethods::CreateDatabase();
            ASSERT_EQ(made.result, DatabaseMethods::CreateResult::Created) << made.engineError.toStdString();
        }
    }
    void TearDown() override {
        StopAllDrivers();
        // Windows go while the connection, the clock and the scripted UI still exist, because
        // their closing code may use them.
        closeAllWindows();
        DatabaseMethods::DBClose();
        resetGlobals();
        AVMethods::AVProjectHandler.reset();
        ApplicationQuit::SetQuitFunction(std::move(m_previousQuit));
        DatabaseMethods::SetPasswordPrompt({});
        m_ui.reset();
        m_clock.reset();
        fw::SetApplicationFolder(QString());
    }

    // An override that returns false starts the test without a database. DB is then null after
    // resetGlobals, so addUser, addAssignment and column, which dereference it, have to wait until
    // the test has opened one.
    virtual bool createsDatabase() const { return true; }

    static void closeAllWindows() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isWindow() && w->isVisible())
                w->close();
        // Closing a window with WA_DeleteOnClose only posts its deletion. No event loop is running
        // here, so the deletions are delivered by hand before the second list is taken.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QList<QPointer<QWidget>> left;
        for (QWidget* w : QApplication::topLevelWidgets())
            left.append(w);
        // Deleting one window may delete others of the list with it.
        for (const QPointer<QWidget>& w : left)
            if (w && qobject_cast<fw::Window*>(w.data()) && w->testAttribute(Qt::WA_DeleteOnClose))
                delete w.data(); // made by an accessor and never shown
    }

    // A global that tests change and that is not listed here keeps its value into the next test.
    // AVProjectHandler is the exception, as SetUp and TearDown handle it themselves.
    static void resetGlobals() {
        DatabaseMethods::DB.reset();
        DatabaseMethods::dbFile.clear();
        DatabaseMethods::DBName.clear();
        DatabaseMethods::Connected = DatabaseMethods::Replica = DatabaseMethods::IsRemote = false;
        DatabaseMethods::AVEncrypt = false;
        DatabaseMethods::projectID.clear();
        DatabaseMethods::av.reset();
        Security::currentRole.clear();
        Security::currentUser.clear();
        Security::progKey.clear();
    }

    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString dbPath() const { return path(DatabaseMethods::kDatabaseFileName); }

    // An ASSERT inside a helper returns from the helper only. The test is marked as failed, but
    // its body goes on unless it checks HasFatalFailure.
    static void addProject(const QString& id, const QString& name = QStringLiteral("Project")) {
        ASSERT_TRUE(ProjectHandler().AddProject(id, name).ok());
    }

    // A task row with its texts protected under the project's key.
    void addTask(const QString& projectID, const QString& reference, const QString& name, int depth = 1,
                 const QString& workStep = QString()) {
        // The time goes into the task ID, so each task gets a second of its own: the first is made
        // at 09:30:16, the next at 09:30:17.
        m_clock->advanceSeconds(1);
        Ardvel a;
        a.avReference = reference;
        a.avName = name;
        a.avDepth = depth;
        a.projectID = projectID;
        a.workStep = workStep;
        a.avDate = fw::SQLDateTime(fw::Now());
        a.avTaskID = NewTaskID(reference, projectID, fw::Now());
        // The key has to be in place before the row is written, and it stays set. After tasks for
        // two projects, the key is that of the last one added.
        Security::progKey = Security::ProgKeyFor(projectID);
        ASSERT_TRUE(DatabaseMethods::createAV(a).ok());
    }

    // A user with a password verifier made the way the user manager makes it.
    static void addUser(const QString& login, const QString& password, const QString& role) {
        fw::DatabaseRecord r;
        r.Column(QStringLiteral("loginName"), login);
        r.Column(QStringLiteral("userID"), login);
        r.Column(QStringLiteral("role"), role);
        r.Column(QStringLiteral("password"), fw::EncodeBase64(Security::EncryptPW(password), 76));
        ASSERT_TRUE(DatabaseMethods::DB->InsertRecord(QStringLiteral("Users"), r));
        ASSERT_TRUE(DatabaseMethods::DB->Commit());
    }

    // The task ID is made up from the project, so "P1" gives "1-P1". No task row is created to go
    // with it.
    static void addAssignment(const QString& projectID, const QString& login) {
        fw::DatabaseRecord r;
        r.Column(QStringLiteral("projectID"), projectID);
        r.Column(QStringLiteral("loginName"), login);
        r.Column(QStringLiteral("avTaskID"), QStringLiteral("1-") + projectID);
        ASSERT_TRUE(DatabaseMethods::DB->InsertRecord(QStringLiteral("Assignments"), r));
        ASSERT_TRUE(DatabaseMethods::DB->Commit());
    }

    // Rows of a one-column query on the open database, as text.
    static QStringList column(const QString& sql, const QVariantList& params = {}) {
        // A query that fails and a query that finds no rows both give an empty list. Fields are
        // counted from 1, so IdxField(1) is the first column.
        QStringList out;
        auto rs = DatabaseMethods::DB->SQLSelect(sql, params);
        if (!rs)
            return out;
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
            out << rs->IdxField(1).StringValue();
        return out;
    }

    static QByteArray fileBytes(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The first star unwraps the optional and the second reaches the services inside the scoped
    // object, so this works only between SetUp and TearDown.
    fw::ScriptedUiServices& ui() { return **m_ui; }

    QTemporaryDir m_dir;
    // The clock and the UI are optional so that they take effect in SetUp and end in TearDown, not
    // with the fixture's construction and destruction.
    std::optional<fw::FixedClock> m_clock;
    std::optional<fw::ScopedScriptedUi> m_ui;
    std::function<void()> m_previousQuit;
    int quits = 0;
};
