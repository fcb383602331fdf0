/*
 * Builds a temporary working database for each test, fills it with sample rows and reads any
 * database back as lines of text. The rows go in through the shared DatabaseMethods::DB, replicas
 * come out through ReplicaCreation::Create, and rows() turns a query on either into strings that
 * tests compare. DatabaseMethods keeps its state in static members that outlive a test, so SetUp
 * and TearDown both reset them.
 */
#include "ReplicaFixture.h"
#include "tests/support/SampleRows.h"

#include "app/store/ArdvelRows.h"
#include "app/store/ScopedProgKey.h"
#include "framework/AppFolder.h"
#include "framework/Text.h"
#include "replica/ReplicaCreation.h"
#include "replica/ReplicaFile.h"

void ReplicaFixture::SetUp() {
    ASSERT_TRUE(m_dir.isValid());
    // The folder is set before CreateDatabase, so that the database is made inside the temporary
    // directory.
    fw::SetApplicationFolder(m_dir.path());
    DatabaseMethods::DB.reset();
    DatabaseMethods::Replica = false;
    m_clock.emplace(QDateTime(QDate(2024, 3, 5), QTime(9, 30, 0)));
    const auto made = DatabaseMethods::CreateDatabase();
    ASSERT_EQ(made.result, DatabaseMethods::CreateResult::Created) << made.engineError.toStdString();
}

void ReplicaFixture::TearDown() {
    // The database is closed while its folder still exists; m_dir deletes the directory only when
    // the fixture object is destroyed, after TearDown.
    DatabaseMethods::DBClose();
    DatabaseMethods::dbFile.clear();
    DatabaseMethods::DBName.clear();
    DatabaseMethods::projectID.clear();
    m_clock.reset();
    fw::SetApplicationFolder(QString());
}

void ReplicaFixture::addProject(const QString& id, const QString& name, const QVariant& replicaCount) {
    const QString failed = InsertSampleProject(working(), id, name, replicaCount);
    // An empty string means success. A failed ASSERT leaves only this helper, and the calling test
    // carries on.
    ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
}

QString ReplicaFixture::addTask(const QString& projectID, const QString& reference, const QString& name,
                                const QString& workStep) {
    m_clock->advanceSeconds(1);
    // The key has to be in scope before SampleTask and createAV, as the task's texts are
    // enciphered under it.
    const ScopedProgKey key(projectID);
    Ardvel av = SampleTask(projectID, reference, name, workStep);
    EXPECT_TRUE(DatabaseMethods::createAV(av).ok());
    return av.avTaskID;
}

void ReplicaFixture::addChildRows(const QString& projectID, const QString& taskID, const QString& tag) {
    const QString failed = InsertSampleChildRows(working(), projectID, taskID, tag);
    ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
}

void ReplicaFixture::addUser(const QString& login, const QString& role) {
    fw::DatabaseRecord row;
    row.Column(QStringLiteral("userID"), login);
    row.Column(QStringLiteral("loginName"), login);
    row.Column(QStringLiteral("firstName"), login);
    row.Column(QStringLiteral("lastName"), QStringLiteral("Smith"));
    row.Column(QStringLiteral("role"), role);
    // The login at the end makes each user's password value different, so values swapped between
    // users would be noticed.
    row.Column(QStringLiteral("password"), QStringLiteral("verifier+/=") + login);
    ASSERT_TRUE(working().InsertRecord(QStringLiteral("Users"), row));
    ASSERT_TRUE(working().Commit());
}

QString ReplicaFixture::makeReplica(const QString& projectID, const QString& name) {
    const QString file = path(name.isEmpty() ? ReplicaFile::SuggestedFileName(projectID) : name);
    const StoreResult made = ReplicaCreation::Create(working(), projectID, file, m_progress);
    // EXPECT is used because ASSERT cannot return from a function with a result; the path is
    // returned even when creation failed.
    EXPECT_TRUE(made.ok()) << made.message.toStdString();
    return file;
}

QStringList ReplicaFixture::rows(fw::Database& db, const QString& sql, const QVariantList& params) {
    QStringList out;
    auto rs = db.SQLSelect(sql, params);
    // A failed query gives one line with the engine's message, so a comparison fails with the
    // reason in view and is not mistaken for an empty result.
    if (!rs)
        return {QStringLiteral("<failed> ") + db.ErrorMessage()};
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        QStringList cells;
        // IdxField counts from 1, so the loop includes FieldCount().
        for (int i = 1; i <= rs->FieldCount(); ++i) {
            const fw::DatabaseField f = rs->IdxField(i);
            cells << (f.IsNull() ? QStringLiteral("<null>") : f.StringValue());
        }
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

QString ReplicaFixture::one(fw::Database& db, const QString& sql, const QVariantList& params) {
    // value(0) gives an empty string when there are no rows, while a null cell reads "<null>".
    return rows(db, sql, params).value(0);
}

QStringList ReplicaFixture::snapshot() {
    QStringList out;
    // Fixed table order and sorting by the first column let two snapshots be compared line by
    // line.
    for (const char* table : {"Ardvel", "Note", "Finding", "Attachments", "Assignments", "FindingCategory", "Tabs",
                              "Merge", "Projects", "ReplicaBaseline"})
        out << rows(working(), QStringLiteral("SELECT * FROM ") + QLatin1String(table) + QStringLiteral(" ORDER BY 1"));
    return out;
}
