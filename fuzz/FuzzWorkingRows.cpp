/*
 * Fills fuzz databases with sample projects, tasks and child rows, and stops the run through Fail
 * when a row can't be stored. The functions that write a task's texts hold a ScopedProgKey for its
 * project while doing so. AddTask goes through the program's own createAV, while the others write
 * to the database they are given.
 */
#include "fuzz/FuzzWorkingRows.h"
#include "tests/support/SampleRows.h"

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
    // The helper answers with an error text, so an empty string means success.
    if (const QString failed = InsertSampleProject(db, id, name); !failed.isEmpty())
        Fail("cannot add the project", failed);
}

QString AddTask(const QString& projectID, const QString& reference, const QString& name, const QString& workStep) {
    // Stands before the task is built and stored, and lasts to the end of the function, so the
    // whole write happens under this project's key.
    const ScopedProgKey key(projectID);
    Ardvel av = SampleTask(projectID, reference, name, workStep);
    const StoreResult made = DatabaseMethods::createAV(av);
    if (!made.ok())
        Fail("cannot add the task", made.message);
    return av.avTaskID;
}

// Inserts the record directly, since createAV takes no database to write to. The ID returned is
// the one SampleTask gave the task.
QString AddTaskTo(fw::Database& replica, const QString& projectID, const QString& reference, const QString& name,
                  const QString& workStep) {
    const ScopedProgKey key(projectID);
    const Ardvel av = SampleTask(projectID, reference, name, workStep);
    if (!replica.InsertRecord(QStringLiteral("Ardvel"), DatabaseMethods::ArdvelInsertRecord(av, fw::Now())) ||
        !replica.Commit())
        Fail("cannot add the task to the replica", replica.ErrorMessage());
    return av.avTaskID;
}

void SaveTask(fw::Database& db, const QString& taskID, const QString& workStep) {
    // The caller gives just the task, so its project is looked up to choose the key before
    // ProtectedText::Store runs. For an unknown task the project stays empty, and the UPDATE
    // matches no row either.
    QString projectID;
    if (auto rows = db.SQLSelect(QStringLiteral("SELECT projectID FROM Ardvel WHERE avTaskID = ?"), {taskID})) {
        rows->MoveFirst();
        if (!rows->Eof())
            projectID = rows->IdxField(1).StringValue();
    }
    const ScopedProgKey key(projectID);
    // The date is written along with the text, so the row also carries the time of this save.
    if (!db.SQLExecute(QStringLiteral("UPDATE Ardvel SET avDate1 = ?, workStep = ? WHERE avTaskID = ?"),
                       {fw::SQLDateTime(fw::Now()), ProtectedText::Store(workStep), taskID}) ||
        !db.Commit())
        Fail("cannot save the task", db.ErrorMessage());
}

void AddChildRows(fw::Database& db, const QString& projectID, const QString& taskID, const QString& tag) {
    if (const QString failed = InsertSampleChildRows(db, projectID, taskID, tag); !failed.isEmpty())
        Fail("cannot add the child rows:", failed);
}

} // namespace fuzz
