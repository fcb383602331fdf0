#pragma once
#include "app/store/DatabaseMethods.h"
#include "framework/Clock.h"
#include "framework/database/Database.h"
#include "replica/ReplicaProgress.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>

// A working database in a fresh application folder with a fixed clock, and helpers that make
// projects, tasks with their child rows, users and replicas, and read any database file.
class ReplicaFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    fw::Database& working() { return *DatabaseMethods::DB; }
    QString path(const QString& name) const { return m_dir.filePath(name); }

    void addProject(const QString& id, const QString& name = QStringLiteral("Project"),
                    const QVariant& replicaCount = QVariant(qint64(0)));
    // A task with its texts enciphered under the project's key; returns its avTaskID. The clock
    // moves on a second per task, so every task gets its own ID.
    QString addTask(const QString& projectID, const QString& reference, const QString& name,
                    const QString& workStep = QStringLiteral("step"));
    // One note, finding, attachment, assignment, finding category and tab row for the task.
    void addChildRows(const QString& projectID, const QString& taskID, const QString& tag);
    void addUser(const QString& login, const QString& role = QStringLiteral("Administrator"));

    // A replica made now; the path of its file.
    QString makeReplica(const QString& projectID, const QString& name = QString());

    // Rows of a query, each row's cells joined by "|" (NULL as "<null>").
    static QStringList rows(fw::Database& db, const QString& sql, const QVariantList& params = {});
    static QString one(fw::Database& db, const QString& sql, const QVariantList& params = {});
    // Every row of the tables a merge writes, to tell whether anything changed.
    QStringList snapshot();

    QTemporaryDir m_dir;
    std::optional<fw::FixedClock> m_clock;
    ReplicaProgress m_progress;
};
