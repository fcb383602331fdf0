/*
 * Gives schedule tests a real database to work on and puts the process-wide state back afterwards.
 * The open project, the encryption key, the role, the application folder and the database are
 * statics shared by every test in the program, so SetUp fills what a test needs and TearDown
 * empties it again. The static helpers insert rows under the currently open project and commit at
 * once, so a window opened later reads them. Rows must therefore be added after SetUp has run and
 * before the window under test loads its lists.
 */
#pragma once
#include "app/security/Security.h"
#include "app/store/DatabaseMethods.h"
#include "app/store/ProtectedText.h"
#include "framework/AppFolder.h"
#include "framework/Clock.h"
#include "framework/database/Database.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

// A working database in a fresh application folder with the project "P1" open, and a fixed clock.
class ScheduleFixture : public ::testing::Test {
protected:
    // The order matters: the folder is chosen before CreateDatabase runs, so the database belongs
    // to this test's temporary directory, and the rows come after it.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        fw::SetApplicationFolder(m_dir.path());
        m_clock.emplace(QDateTime(QDate(2005, 1, 15), QTime(9, 30, 5)));
        const auto made = DatabaseMethods::CreateDatabase();
        ASSERT_EQ(made.result, DatabaseMethods::CreateResult::Created) << made.engineError.toStdString();
        openProject(QStringLiteral("P1"));
        addProject(QStringLiteral("P1"), QStringLiteral("Annual audit"), QStringLiteral("2005-01-03"),
                   QStringLiteral("2005-03-31"));
    }
    // googletest runs this even when an assertion in SetUp ended it early. The database is closed
    // before m_dir, destroyed with the fixture, removes the folder.
    void TearDown() override {
        DatabaseMethods::DBClose();
        DatabaseMethods::projectID.clear();
        Security::progKey.clear();
        Security::currentRole.clear();
        fw::SetApplicationFolder(QString());
        m_clock.reset();
    }

    static fw::Database& db() { return *DatabaseMethods::DB; }

    // Sets the project ID and its key together; addTask and addAssignment then file their rows
    // under this ID.
    static void openProject(const QString& id) {
        DatabaseMethods::projectID = id;
        Security::progKey = Security::ProgKeyFor(id);
    }
    // An ASSERT in a helper leaves only the helper, so the test itself goes on after a failed
    // insert. Without a colour the column is bound as NULL.
    static void addProject(const QString& id, const QString& name, const QString& start, const QString& end,
                           const QVariant& color = QVariant()) {
        ASSERT_TRUE(db().SQLExecute(QStringLiteral("INSERT INTO Projects (replicaStatus, projectColor, projectEndDate, "
                                                   "projectStartDate, projectID, projectName, replicaCount) "
                                                   "VALUES (1, ?, ?, ?, ?, ?, 0)"),
                                    {color, end, start, id, name}))
            << db().ErrorMessage().toStdString();
        ASSERT_TRUE(db().Commit());
    }
    // A task of the open project; its name is stored enciphered, as the main window stores it.
    static void addTask(const QString& key, const QString& name, const QString& ref, const QVariant& start = {},
                        const QVariant& end = {}, const QVariant& priority = {}) {
        ASSERT_TRUE(
            db().SQLExecute(QStringLiteral("INSERT INTO Ardvel (projectID, avTaskID, avName, avReference, "
                                           "avDepth, startDate, endDate, priority) VALUES (?, ?, ?, ?, 1, ?, ?, ?)"),
                            {DatabaseMethods::projectID, key, ProtectedText::Store(name + QStringLiteral("   ")), ref,
                             start, end, priority}))
            << db().ErrorMessage().toStdString();
        ASSERT_TRUE(db().Commit());
    }
    // Unlike addTask, this stores the name as it is given, without ProtectedText.
    static void addAssignment(const QString& key, const QString& login, const QString& name, const QString& ref,
                              const QString& start, const QString& end) {
        ASSERT_TRUE(db().SQLExecute(QStringLiteral("INSERT INTO Assignments (projectID, avTaskID, endDate, startDate, "
                                                   "loginName, avReference, avName) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                                    {DatabaseMethods::projectID, key, end, start, login, ref, name}))
            << db().ErrorMessage().toStdString();
        ASSERT_TRUE(db().Commit());
    }
    // One column of one row, as text.
    static QString value(const QString& sql, const QVariantList& params = {}) {
        auto rs = db().SQLSelect(sql, params);
        return rs && rs->RecordCount() > 0 ? rs->IdxField(1).StringValue() : QStringLiteral("<none>");
    }

    QTemporaryDir m_dir;
    std::optional<fw::FixedClock> m_clock;
};
