/*
 * Turns the wizard's area names into a numbered task tree and writes its rows. The caller takes
 * the list from Tasks(), passes each entry through Compose() and gives the result to InsertRow().
 * Nothing here commits, so the caller decides which rows stand or fall together.
 */
#include "projects/StarterTaskTree.h"

#include "app/store/ProtectedText.h"
#include "app/store/TaskIdentity.h"
#include "framework/Clock.h"
#include "framework/Text.h"
#include "framework/database/Database.h"

const QStringList& StarterTaskTree::PlanningSubtasks() {
    static const QStringList names = {QStringLiteral("Announcement & Preliminary Documentation"),
                                      QStringLiteral("Team Planning & Work Plan"),
                                      QStringLiteral("Detail Scheduling & Assignments")};
    return names;
}

// The number n moves on only when a top-level task is added. Areas "Payroll", "", "Purchasing", ""
// give 1 Planning, 1.1 to 1.3 for its subtasks, 2 Payroll and 3 Purchasing.
QList<StarterTask> StarterTaskTree::Tasks(const std::array<QString, 4>& areas) {
    QList<StarterTask> tasks;
    int n = 1;
    const QString planning = QString::number(n);
    tasks.append({planning, 1, QStringLiteral("Planning")});
    for (int k = 1; k <= PlanningSubtasks().size(); ++k)
        tasks.append({planning + QLatin1Char('.') + QString::number(k), 2, PlanningSubtasks().at(k - 1)});
    ++n;
    for (const QString& area : areas) {
        if (area.isEmpty())
            continue;
        tasks.append({QString::number(n), 1, area});
        ++n;
    }
    return tasks;
}

Ardvel StarterTaskTree::Compose(const StarterTask& task, const QString& projectID, fw::Database* db) {
    Ardvel av;
    av.avDepth = task.depth;
    av.avReference = task.reference;
    // Without a database the new ID is not checked against existing rows.
    av.avTaskID = db ? TaskIdentity::UniqueTaskID(*db, task.reference, projectID, fw::Now())
                     : NewTaskID(task.reference, projectID, fw::Now());
    av.projectID = projectID;
    av.avDate = fw::SQLDateTime(fw::Now());
    av.avName = task.name;
    return av;
}

bool StarterTaskTree::InsertRow(fw::Database& db, const Ardvel& av, const QString& styledTextXml) {
    // Read at the moment of insertion, so it can be later than the avDate set in Compose().
    const QString avDate1 = fw::SQLDateTime(fw::Now());
    fw::DatabaseRecord r;
    r.Column(QStringLiteral("avDepth"), QString::number(av.avDepth));
    r.Column(QStringLiteral("avTaskID"), av.avTaskID);
    r.Column(QStringLiteral("projectID"), av.projectID);
    r.Column(QStringLiteral("avReference"), av.avReference);
    r.BlobColumn(QStringLiteral("avName"), ProtectedText::Store(av.avName).toLatin1());
    r.Column(QStringLiteral("avDate"), av.avDate);
    r.Column(QStringLiteral("avDate1"), avDate1);
    for (const ArdvelTextField& field : kArdvelTexts)
        r.Column(QLatin1String(field.column), ProtectedText::Store(styledTextXml));
    return db.InsertRecord(QStringLiteral("Ardvel"), r);
}
