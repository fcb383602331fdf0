/*
 * Gives a test its own folder, clock, scripted UI and working database, and takes them down again
 * so that the next test starts from the same state. SetUp makes them in the order they are needed,
 * and TearDown closes windows before databases. The add helpers store projects, tasks and records;
 * archive() opens the archive at its first use. The other helpers turn query results into counts
 * and string lists that a test can compare.
 */
#include "ArchiveFixture.h"

#include "app/store/ArdvelRows.h"
#include "app/store/DatabaseMethods.h"
#include "app/store/ProjectHandler.h"
#include "app/store/ProtectedText.h"
#include "app/store/ScopedProgKey.h"
#include "archive/ArchiveDatabase.h"
#include "framework/AppFolder.h"
#include "framework/Text.h"
#include "mainwindow/ArdvelsWindow.h"

#include <QApplication>

namespace {

// These values are shared by the whole program and outlive a test, so they are emptied before and
// after one; a project or key left over would reach the next test.
void resetGlobals() {
    DatabaseMethods::DB.reset();
    DatabaseMethods::dbFile.clear();
    DatabaseMethods::DBName.clear();
    DatabaseMethods::projectID.clear();
    DatabaseMethods::av.reset();
    Security::currentRole.clear();
    Security::currentUser.clear();
    Security::progKey.clear();
}

} // namespace

void ArchiveFixture::SetUp() {
    ASSERT_TRUE(m_dir.isValid());
    // Set before CreateDatabase, which is given no path of its own.
    fw::SetApplicationFolder(m_dir.path());
    resetGlobals();
    // Fixed before the first row is stored, because task IDs and dates are made from fw::Now().
    m_clock.emplace(QDateTime(QDate(2024, 3, 5), QTime(9, 30, 0)));
    m_ui.emplace();
    const auto made = DatabaseMethods::CreateDatabase();
    ASSERT_EQ(made.result, DatabaseMethods::CreateResult::Created) << made.engineError.toStdString();
}

void ArchiveFixture::TearDown() {
    if (DatabaseMethods::w)
        DatabaseMethods::w->close();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isWindow() && w->isVisible())
            w->close();
    // A closed window may still wait for its deferred deletion. Sending those events now lets its
    // destructor run while the databases and the UI are still there.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_archive.reset();
    DatabaseMethods::DBClose();
    resetGlobals();
    m_ui.reset();
    m_clock.reset();
    fw::SetApplicationFolder(QString());
}

fw::Database& ArchiveFixture::working() {
    return *DatabaseMethods::DB;
}

// A failed ASSERT ends this helper alone: the failure is recorded and the calling test goes on.
void ArchiveFixture::addProject(const QString& id, const QString& name) {
    ProjectHandler handler;
    ASSERT_TRUE(handler.AddProject(id, name).ok());
}

ArdvelPtr ArchiveFixture::addTask(const QString& projectID, const QString& reference, const QString& name, int depth,
                                  const QString& workStep) {
    auto a = std::make_shared<Ardvel>();
    a->avReference = reference;
    a->avName = name;
    a->avDepth = depth;
    a->projectID = projectID;
    a->workStep = workStep;
    a->results = QStringLiteral("result of ") + name;
    a->workStepStyle = QStringLiteral("style");
    a->avDate = fw::SQLDateTime(fw::Now());
    // The "-w" keeps a working ID apart from the one the archive gives at the same second. Two
    // tasks with the same project and reference need different seconds, or their IDs are equal.
    a->avTaskID = NewTaskID(reference, projectID, fw::Now()) + QStringLiteral("-w");
    // The task is stored under the key of its own project, whichever project is open.
    ScopedProgKey key(projectID);
    EXPECT_TRUE(DatabaseMethods::createAV(*a).ok());
    return a;
}

void ArchiveFixture::addRecords(const Ardvel& task, const QString& table, int n) {
    for (int i = 0; i < n; ++i) {
        fw::DatabaseRecord row;
        row.Column(QStringLiteral("avTaskID"), task.avTaskID);
        row.Column(QStringLiteral("projectID"), task.projectID);
        const QString tag = QStringLiteral("%1 %2 of %3").arg(table).arg(i + 1).arg(task.avName);
        if (table == QLatin1String("Note")) {
            row.Column(QStringLiteral("note"), tag);
            row.Column(QStringLiteral("avName"), task.avName);
            row.Column(QStringLiteral("noteCreator"), QStringLiteral("ann"));
            row.Column(QStringLiteral("noteDate"), QStringLiteral("2024-01-02 03:04:05"));
        } else if (table == QLatin1String("Finding")) {
            row.Column(QStringLiteral("findingTitle"), tag);
            row.Column(QStringLiteral("avName"), task.avName);
            row.Column(QStringLiteral("targetDate"), QStringLiteral("2024-02-01"));
        } else {
            // A table name other than Note and Finding ends up here, so such a table needs these
            // columns.
            row.Column(QStringLiteral("Name"), tag);
            row.Column(QStringLiteral("Description"), QStringLiteral("file"));
            // The length is given because the bytes begin with a zero, where a plain string would
            // end.
            row.BlobColumn(QStringLiteral("Attachment"), QByteArray("\x00\x01\xff", 3) + tag.toUtf8());
        }
        ASSERT_TRUE(working().InsertRecord(table, row)) << working().ErrorMessage().toStdString();
    }
    ASSERT_TRUE(working().Commit());
}

QString ArchiveFixture::archivePath() const {
    return m_dir.filePath(ArchiveDatabase::FileName());
}

fw::Database& ArchiveFixture::archive() {
    // Opened at first use, so that a test can check or prepare the file before. The connection is
    // then shared until m_archive is reset.
    if (!m_archive) {
        m_archive = std::make_unique<fw::Database>();
        const auto opened = ArchiveDatabase::Open(*m_archive, archivePath());
        EXPECT_TRUE(opened == ArchiveDatabase::OpenResult::Connected || opened == ArchiveDatabase::OpenResult::Created);
    }
    return *m_archive;
}

qint64 ArchiveFixture::count(fw::Database& db, const QString& sql, const QVariantList& params) {
    auto rs = db.SQLSelect(sql, params);
    // The -1 keeps a failed query from passing for a count of 0.
    if (!rs || rs->RecordCount() == 0)
        return -1;
    rs->MoveFirst();
    return rs->IdxField(1).IntegerValue();
}

QStringList ArchiveFixture::column(fw::Database& db, const QString& sql, const QVariantList& params) {
    QStringList out;
    auto rs = db.SQLSelect(sql, params);
    // A failed query gives the same empty list as a query without rows.
    if (!rs)
        return out;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        out << rs->IdxField(1).StringValue();
    return out;
}

QStringList ArchiveFixture::snapshot(fw::Database& db) {
    QStringList out;
    // Sorting by table name and rowid makes the list repeatable for an unchanged database. A row
    // becomes its table's name and its values joined by bars; an empty table adds nothing.
    for (const QString& table : column(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                                          "ORDER BY name"))) {
        auto rs = db.SQLSelect(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table));
        if (!rs)
            continue;
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
            QStringList cells{table};
            for (int i = 1; i <= rs->FieldCount(); ++i)
                cells << rs->IdxField(i).Value().toString();
            out << cells.join(QLatin1Char('|'));
        }
    }
    return out;
}

QString ArchiveFixture::readUnder(const QString& projectID, const QString& stored) {
    ScopedProgKey key(projectID);
    return ProtectedText::Read(stored);
}
