#pragma once
#include "app/store/Ardvel.h"
#include "app/store/ArdvelRows.h"
#include "app/store/StoreResult.h"
#include "mainwindow/tasks/TaskPlace.h"

#include <QString>
#include <vector>

// Adding, pasting, renaming and deleting one task in the working database (DatabaseMethods::DB).
// The tree is the window's: it changes its nodes only when the result says the row was written.
// Nothing here sets DatabaseMethods::av; the window's numbering moves it anyway.
class TaskEditing {
public:
    struct Added {
        StoreResult result;
        ArdvelPtr av; // the stored task; null when nothing was added
        bool added() const { return av && result.ok(); }
    };

    // "New Task" at the place, numbered, with its ID, inserted. Under a task of the deepest level
    // nothing is added (Skipped).
    static Added AddTask(const TaskPlace& place, const QString& projectID, const QString& projID);

    // A copy of the copied task at the place: its name, texts and styles, a new ID formed from the
    // copied reference, a new reference, no sign-off. Nothing under the deepest level (Skipped).
    static Added PasteTask(const Ardvel& copied, const TaskPlace& place, const QString& projID);

    // A task with children is refused with DialogStrings::DeleteChildNodeStr; otherwise its row goes
    // with its notes, findings, attachments and assignments (TaskDeletion), and the tasks after it
    // take the numbers renumbered gives them, all in one transaction: all of it or nothing.
    static StoreResult DeleteTask(const Ardvel& av, int childCount,
                                  const std::vector<DatabaseMethods::ReferenceChange>& renumbered = {});

    // Writes the task's row under the new name, exactly as typed. An empty name changes nothing
    // (Skipped); a failed write leaves the old name in the work paper.
    static StoreResult RenameTask(Ardvel& av, const QString& newName);

    static QString NewTaskName() { return QStringLiteral("New Task"); }
};
