/*
 * Puts a small fixed project and its child rows into a working database, and builds a matching
 * task in memory. Both insert functions commit their own work and answer with a text, so a caller
 * checks for an empty string; after a failure they return without committing. SampleTask takes no
 * database, so storing the task is left to its caller.
 */
#include "tests/support/SampleRows.h"

#include "framework/Clock.h"
#include "framework/Text.h"
#include "framework/database/Database.h"

#include <QByteArray>
#include <QVariant>
#include <initializer_list>
#include <utility>

QString InsertSampleProject(fw::Database& db, const QString& id, const QString& name, const QVariant& replicaCount) {
    fw::DatabaseRecord row;
    row.Column(QStringLiteral("replicaStatus"), QStringLiteral("1"));
    row.Column(QStringLiteral("projectID"), id);
    row.Column(QStringLiteral("projectName"), name);
    row.Column(QStringLiteral("projectStartDate"), QStringLiteral("2024-03-01"));
    row.Column(QStringLiteral("projectEndDate"), QStringLiteral("2024-06-30"));
    // The length is given because the first byte is zero: without it the array would end there and
    // be empty.
    row.BlobColumn(QStringLiteral("projectColor"), QByteArray("\x00\x80\xff", 3));
    row.SetColumnValue(QStringLiteral("replicaCount"), replicaCount);
    // The commit is tried only after the insert has succeeded, so the message belongs to whichever
    // of the two failed.
    if (!db.InsertRecord(QStringLiteral("Projects"), row) || !db.Commit())
        return QStringLiteral("cannot add the project: ") + db.ErrorMessage();
    return QString();
}

QString InsertSampleChildRows(fw::Database& db, const QString& projectID, const QString& taskID, const QString& tag) {
    // Holds the first failure; while it is empty, everything so far has gone in.
    QString failed;
    // After one failure the later calls return at once, so the message keeps naming the first
    // table that failed.
    auto insert = [&](const char* table, std::initializer_list<std::pair<const char*, QVariant>> values) {
        if (!failed.isEmpty())
            return;
        fw::DatabaseRecord row;
        for (const auto& [column, value] : values)
            row.SetColumnValue(QLatin1String(column), value);
        if (!db.InsertRecord(QLatin1String(table), row))
            failed = QStringLiteral("cannot add a row to %1: %2").arg(QLatin1String(table), db.ErrorMessage());
    };
    insert("Note", {{"projectID", projectID},
                    {"avTaskID", taskID},
                    {"noteCreator", QStringLiteral("ann")},
                    {"avName", tag},
                    {"noteDate", QStringLiteral("2024-03-02 10:00:00")},
                    {"note", QStringLiteral("note ") + tag}});
    insert("Finding", {{"findingCategory", QStringLiteral("Cat")},
                       {"projectID", projectID},
                       {"avTaskID", taskID},
                       {"findingDetail", QStringLiteral("detail ") + tag},
                       {"targetDate", QStringLiteral("2024-04-01")},
                       {"findingDate", QStringLiteral("2024-03-03")},
                       {"findingTitle", tag}});
    // Zero bytes at the start and in the middle show whether the content is kept by length; the
    // explicit 5 keeps them in the array.
    insert("Attachments", {{"projectID", projectID},
                           {"Description", tag},
                           {"Name", tag + QStringLiteral(".bin")},
                           {"avTaskID", taskID},
                           {"Attachment", QByteArray("\x00\x01\x02\x00z", 5)}});
    insert("Assignments", {{"projectID", projectID},
                           {"avTaskID", taskID},
                           {"loginName", QStringLiteral("ann")},
                           {"startDate", QStringLiteral("2024-03-04")},
                           {"endDate", QStringLiteral("2024-03-08")}});
    insert("FindingCategory", {{"category", tag}, {"projectID", projectID}});
    // The apostrophe would end a quoted SQL text early if it were written into a statement
    // unescaped.
    insert("Tabs", {{"toptab1", tag}, {"bottomtab4", QStringLiteral("It's")}, {"projectID", projectID}});
    if (failed.isEmpty() && !db.Commit())
        failed = QStringLiteral("cannot commit the child rows: ") + db.ErrorMessage();
    return failed;
}

Ardvel SampleTask(const QString& projectID, const QString& reference, const QString& name, const QString& workStep) {
    Ardvel av;
    av.projectID = projectID;
    av.avReference = reference;
    av.avName = name;
    av.workStep = workStep;
    av.results = QStringLiteral("result of ") + name;
    // One level more than the dots: "1.2.3" has two and gives depth 3, "1" gives 1, and so does an
    // empty reference.
    av.avDepth = qint32(reference.count(QLatin1Char('.')) + 1);
    av.avDate = fw::SQLDateTime(fw::Now());
    // The clock is read a second time here, so the ID's time can differ slightly from avDate.
    av.avTaskID = NewTaskID(reference, projectID, fw::Now());
    return av;
}
