/*
 * Gives a test its own working database in a temporary folder and clears the state that
 * DatabaseMethods and Security keep in static members. SetUp points the application folder at the
 * temporary one, fixes the time, creates the database and opens project P1; TearDown closes the
 * database and resets all of that. The open project is the pair projectID and progKey, which
 * openProject sets together, and storeTask files its tasks under that projectID. The helpers count
 * and value read a single result back for the checks.
 */
#pragma once
#include "app/security/Security.h"
#include "app/store/ArdvelRows.h"
#include "app/store/DatabaseMethods.h"
#include "app/store/ProjectHandler.h"
#include "framework/AppFolder.h"
#include "framework/Clock.h"
#include "framework/database/Database.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

// A working database in a fresh application folder with project P1 open, and a fixed clock.
class TasksFixture : public ::testing::Test {
protected:
    static inline const QString kProject = QStringLiteral("P1");

    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        // CreateDatabase takes no path, so the folder has to be set before it is called.
        fw::SetApplicationFolder(m_dir.path());
        resetGlobals();
        m_clock.emplace(QDateTime(QDate(2024, 3, 5), QTime(9, 30, 15)));
        const auto made = DatabaseMethods::CreateDatabase();
        ASSERT_EQ(made.result, DatabaseMethods::CreateResult::Created) << made.engineError.toStdString();
        openProject(kProject);
    }

    void TearDown() override {
        // The database is closed here, before m_dir is destroyed with the fixture and deletes the
        // folder.
        DatabaseMethods::DBClose();
        resetGlobals();
        fw::SetApplicationFolder(QString());
        m_clock.reset();
    }

    // Runs at both ends of a test, since these statics outlive the fixture object.
    static void resetGlobals() {
        DatabaseMethods::DB.reset();
        DatabaseMethods::dbFile.clear();
        DatabaseMethods::projectID.clear();
        DatabaseMethods::av.reset();
        Security::progKey.clear();
        Security::currentUser.clear();
        Security::currentRole.clear();
    }

    // Adds the project and makes it the open one, with its field key.
    void openProject(const QString& id) {
        ASSERT_TRUE(ProjectHandler().AddProject(id, id + QStringLiteral(" name")).ok());
        DatabaseMethods::projectID = id;
        Security::progKey = Security::ProgKeyFor(id);
    }

    fw::Database& db() { return *DatabaseMethods::DB; }

    // A stored task of the open project.
    ArdvelPtr storeTask(const QString& reference, const QString& name, int depth) {
        auto av = std::make_shared<Ardvel>();
        av->avReference = reference;
        av->avName = name;
        av->avDepth = depth;
        av->projectID = DatabaseMethods::projectID;
        av->avDate = QStringLiteral("2024-01-01 08:00:00");
        // For reference 1 in project P1 this gives "1-P1-2024-01-01 08:00:00", with the same time
        // as avDate.
        av->avTaskID =
            reference + QStringLiteral("-") + DatabaseMethods::projectID + QStringLiteral("-2024-01-01 08:00:00");
        av->workStep = QStringLiteral("Step of ") + name;
        av->results2 = QStringLiteral("Result of ") + name;
        av->workStep1Style = QStringLiteral("style-1");
        EXPECT_TRUE(DatabaseMethods::createAV(*av).ok());
        return av;
    }

    // Gives -1 for a failed query or no row, which can't be mistaken for a count of 0. Fields are
    // numbered from 1.
    int count(const QString& sql, const QVariantList& params = {}) {
        auto rs = db().SQLSelect(sql, params);
        if (!rs || rs->RecordCount() == 0)
            return -1;
        rs->MoveFirst();
        return int(rs->IdxField(1).IntegerValue());
    }

    // Returns a marker when there is no row, so that a missing row differs from an empty field.
    QString value(const QString& sql, const QVariantList& params = {}) {
        auto rs = db().SQLSelect(sql, params);
        if (!rs || rs->RecordCount() == 0)
            return QStringLiteral("<no row>");
        rs->MoveFirst();
        return rs->IdxField(1).StringValue();
    }

    QString path(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    std::optional<fw::FixedClock> m_clock;
};
