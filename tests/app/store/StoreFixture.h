/*
 * Gives each store test its own temporary application folder, cleared DatabaseMethods globals and
 * a clock fixed at 2024-03-05 09:30:15. Those globals are shared by the whole test process, so
 * they are reset both before and after a test. A test that needs tables calls
 * createWorkingDatabase before column, which uses DatabaseMethods::DB without a null check.
 */
#pragma once
#include "app/store/DatabaseMethods.h"
#include "framework/AppFolder.h"
#include "framework/Clock.h"
#include "framework/database/Database.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

// A fresh application folder per test, the store's globals reset, and a fixed clock.
class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        fw::SetApplicationFolder(m_dir.path());
        resetGlobals();
        m_clock.emplace(QDateTime(QDate(2024, 3, 5), QTime(9, 30, 15)));
    }
    void TearDown() override {
        // The connection closes first, while DB is still set and the application folder still
        // names the temporary directory.
        DatabaseMethods::DBClose();
        DatabaseMethods::SetPasswordPrompt({});
        resetGlobals();
        fw::SetApplicationFolder(QString());
        m_clock.reset();
    }

    static void resetGlobals() {
        DatabaseMethods::DB.reset();
        DatabaseMethods::dbFile.clear();
        DatabaseMethods::DBName.clear();
        DatabaseMethods::Connected = DatabaseMethods::Replica = DatabaseMethods::IsRemote = false;
        DatabaseMethods::AVEncrypt = false;
        DatabaseMethods::projectID.clear();
        DatabaseMethods::av.reset();
    }

    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString dbPath() const { return path(DatabaseMethods::kDatabaseFileName); }

    // Makes the working database with its tables, connected in DatabaseMethods::DB.
    void createWorkingDatabase() {
        const auto made = DatabaseMethods::CreateDatabase();
        ASSERT_EQ(made.result, DatabaseMethods::CreateResult::Created) << made.engineError.toStdString();
    }

    // A file that cannot be opened gives an empty array, just as an empty file does.
    static QByteArray fileBytes(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Rows of a one-column query, as text.
    static QStringList column(const QString& sql, const QVariantList& params = {}) {
        QStringList out;
        // A select that fails gives an empty list, the same as one without rows.
        auto rs = DatabaseMethods::DB->SQLSelect(sql, params);
        if (!rs)
            return out;
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
            out << rs->IdxField(1).StringValue();
        return out;
    }

    // The directory and its files are removed when the fixture is destroyed, which is after
    // TearDown has closed the database.
    QTemporaryDir m_dir;
    std::optional<fw::FixedClock> m_clock;
};
