#pragma once
#include "app/security/Security.h"
#include "app/store/Ardvel.h"
#include "framework/Clock.h"
#include "framework/database/Database.h"
#include "framework/testing/ScriptedUiServices.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>

// A working database in a fresh application folder with helpers to make projects, tasks and their
// records; the archive file lies beside it. Fixed clock, scripted UI.
class ArchiveFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void addProject(const QString& id, const QString& name = QStringLiteral("Project"));
    ArdvelPtr addTask(const QString& projectID, const QString& reference, const QString& name, int depth,
                      const QString& workStep = QStringLiteral("step"));
    // n rows of the kind ("Note", "Finding", "Attachments") for the task in the working database.
    void addRecords(const Ardvel& task, const QString& table, int n);

    // The archive connected (made when missing).
    fw::Database& archive();
    QString archivePath() const;

    static qint64 count(fw::Database& db, const QString& sql, const QVariantList& params = {});
    static QStringList column(fw::Database& db, const QString& sql, const QVariantList& params = {});
    // Every row of every table, as text, to compare a database before and after.
    static QStringList snapshot(fw::Database& db);
    // A protected column deciphered under the key of projectID.
    static QString readUnder(const QString& projectID, const QString& stored);

    fw::Database& working();

    QTemporaryDir m_dir;
    std::optional<fw::FixedClock> m_clock;
    std::optional<fw::ScopedScriptedUi> m_ui;
    std::unique_ptr<fw::Database> m_archive;
};
