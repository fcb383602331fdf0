/*
 * Gives each user test its own database in a temporary folder, a scripted UI that records
 * messages, and helpers that write rows and read them back. The application keeps its state in
 * statics, such as the database, the project ID and the current user, so SetUp and TearDown both
 * reset them to keep one test from affecting the next. A derived SetUp has to call this one before
 * it uses db() or ui().
 */
#pragma once
#include "tests/projects/ModalDriver.h"

#include "app/security/Security.h"
#include "app/store/DatabaseMethods.h"
#include "app/store/ProtectedText.h"
#include "framework/AppFolder.h"
#include "framework/database/Database.h"
#include "framework/testing/ScriptedUiServices.h"
#include "users/UserStore.h"

#include <QTemporaryDir>
#include <optional>

// A fresh working database in a temporary folder, the scripted UI, and nobody logged in.
class UsersFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        // Must come before CreateDatabase, so that the database is made in the temporary folder.
        fw::SetApplicationFolder(m_dir.path());
        Security::currentUser.clear();
        Security::currentRole.clear();
        ASSERT_EQ(DatabaseMethods::CreateDatabase().result, DatabaseMethods::CreateResult::Created);
        m_ui.emplace();
    }
    // The order matters: drivers stop first so that none acts on a closing window, and windows go
    // while the scripted UI and the database still exist for their closing code.
    void TearDown() override {
        StopAllDrivers();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->close();
        // No event loop runs at this point, so deletions postponed by closing a window would
        // otherwise be left until after the database is closed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_ui.reset();
        DatabaseMethods::DBClose();
        DatabaseMethods::projectID.clear();
        Security::currentUser.clear();
        Security::currentRole.clear();
        Security::progKey.clear();
        fw::SetApplicationFolder(QString());
    }

    static fw::Database& db() { return *DatabaseMethods::DB; }
    // The first star opens the optional, the second reaches the services behind the scope object.
    // Valid only between SetUp and TearDown.
    fw::ScriptedUiServices& ui() { return **m_ui; }

    // The login name also becomes the userID. Each user is committed at once, so a Rollback in a
    // test cannot remove him.
    static void addUser(const QString& first, const QString& last, const QString& login, const QString& password,
                        const QString& role = QStringLiteral("Editor"), const QString& email = {}) {
        fw::DatabaseRecord r;
        r.Column(QStringLiteral("firstName"), first);
        r.Column(QStringLiteral("lastName"), last);
        r.Column(QStringLiteral("loginName"), login);
        r.Column(QStringLiteral("userID"), login);
        r.Column(QStringLiteral("email"), email);
        r.Column(QStringLiteral("role"), role);
        r.Column(QStringLiteral("password"), UserStore::Verifier(password));
        ASSERT_TRUE(db().InsertRecord(QStringLiteral("Users"), r));
        ASSERT_TRUE(db().Commit());
    }
    // A task of the project whose name is stored enciphered under the project's key.
    static void addTask(const QString& projectID, const QString& reference, const QString& name, const QString& id) {
        // Set before ProtectedText::Store enciphers the name. The key stays in force after the
        // call, until the next addTask or TearDown.
        Security::progKey = Security::ProgKeyFor(projectID);
        fw::DatabaseRecord r;
        r.Column(QStringLiteral("projectID"), projectID);
        r.Column(QStringLiteral("avReference"), reference);
        r.Column(QStringLiteral("avName"), ProtectedText::Store(name));
        r.Column(QStringLiteral("avTaskID"), id);
        ASSERT_TRUE(db().InsertRecord(QStringLiteral("Ardvel"), r));
        ASSERT_TRUE(db().Commit());
    }
    static void addProject(const QString& projectID) {
        fw::DatabaseRecord p;
        p.Column(QStringLiteral("projectID"), projectID);
        ASSERT_TRUE(db().InsertRecord(QStringLiteral("Projects"), p));
        ASSERT_TRUE(db().Commit());
    }
    // A failed query gives -1, so it cannot pass for an empty result.
    static int count(const QString& sql, const QVariantList& params = {}) {
        auto rows = db().SQLSelect(sql, params);
        return rows ? rows->RecordCount() : -1;
    }
    // Returns the first column of the first row. A failed query and an empty result both give a
    // marker text, which keeps a missing row apart from a stored empty string.
    static QString value(const QString& sql, const QVariantList& params = {}) {
        auto rows = db().SQLSelect(sql, params);
        if (!rows || rows->RecordCount() == 0)
            return QStringLiteral("<none>");
        rows->MoveFirst();
        return rows->IdxField(1).StringValue();
    }

    // The folder is deleted when this member is destroyed, which is after TearDown has closed the
    // database in it.
    QTemporaryDir m_dir;
    std::optional<fw::ScopedScriptedUi> m_ui;
};
