#include "fuzz/FuzzWorkingRows.h"

#include "app/store/Ardvel.h"
#include "app/store/ArdvelRows.h"
#include "app/store/ProtectedText.h"
#include "app/store/ScopedProgKey.h"
#include "framework/Clock.h"
#include "framework/Text.h"
#include "framework/database/Database.h"
#include "fuzz/FuzzSupport.h"

#include <initializer_list>
#include <utility>

namespace fuzz {

void AddProject(fw::Database& db, const QString& id, const QString& name) {
    fw::DatabaseRecord row;
    row.Column(QStringLiteral("replicaStatus"), QStringLiteral("1"));
    row.Column(QStringLiteral("projectID"), id);
    row.Column(QStringLiteral("projectName"), name);
    row.Column(QStringLiteral("projectStartDate"), QStringLiteral("2024-03-01"));
    row.Column(QStringLiteral("projectEndDate"), QStringLiteral("2024-06-30"));
    row.Column(QStringLiteral("projectColor"), QStringLiteral("#336699"));
    row.SetColumnValue(QStringLiteral("replicaCount"), QVariant(qint64(0)));
    if (!db.InsertRecord(QStringLiteral("Projects"), row) || !db.Commit())
        Fail("cannot add the project", db.ErrorMessage());
}

QString AddTask(const QString& projectID, const QString& reference, const QString& name, const QString& workStep) {
    const ScopedProgKey key(projectID);
    Ardvel av;
    av.projectID = projectID;
    av.avReference = reference;
    av.avName = name;
    av.workStep = workStep;
    av.results = QStringLiteral("result of ") + name;
    av.avDepth = qint32(reference.count(QLatin1Char('.')) + 1);
    av.avDate = fw::SQLDateTime(fw::Now());
    av.avTaskID = NewTaskID(reference, projectID, fw::Now());
    const StoreResult made = DatabaseMethods::createAV(av);
    if (!made.ok())
        Fail("cannot add the task", made.message);
    return av.avTaskID;
}

void SaveTask(fw::Database& db, const QString& taskID, const QString& workStep) {
    QString projectID;
    if (auto rows = db.SQLSelect(QStringLiteral("SELECT projectID FROM Ardvel WHERE avTaskID = ?"), {taskID})) {
        rows->MoveFirst();
        if (!rows->Eof())
            projectID = rows->IdxField(1).StringValue();
    }
    const ScopedProgKey key(projectID);
    if (!db.SQLExecute(QStringLiteral("UPDATE Ardvel SET avDate1 = ?, workStep = ? WHERE avTaskID = ?"),
                       {fw::SQLDateTime(fw::Now()), ProtectedText::Store(workStep), taskID}) ||
        !db.Commit())
        Fail("cannot save the task", db.ErrorMessage());
}

void AddChildRows(fw::Database& db, const QString& projectID, const QString& taskID, const QString& tag) {
    auto insert = [&db](const char* table, std::initializer_list<std::pair<const char*, QVariant>> values) {
        fw::DatabaseRecord row;
        for (const auto& [column, value] : values)
            row.SetColumnValue(QLatin1String(column), value);
        if (!db.InsertRecord(QLatin1String(table), row))
            Fail("cannot add a row to", QLatin1String(table));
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
    insert("Tabs", {{"toptab1", tag}, {"bottomtab4", QStringLiteral("It's")}, {"projectID", projectID}});
    if (!db.Commit())
        Fail("cannot commit the child rows", db.ErrorMessage());
}

} // namespace fuzz
