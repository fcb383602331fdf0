#pragma once
#include "app/store/Ardvel.h"
#include "app/store/StoreResult.h"
#include "mainwindow/tasks/AttachmentStore.h"
#include "mainwindow/tasks/SignOffStore.h"
#include "mainwindow/tasks/TabCaptionStore.h"
#include "mainwindow/tasks/TaskEditing.h"

#include <QString>
#include <functional>

namespace fw {
class Database;
}

// The task commands as the main window's handlers run them: each asks and tells the user through
// fw::Ui() and calls the core with plain values. The return value says whether the window changes
// its tree, lists or sign-off button; it changes nothing on a failure, whose message is shown here.
class TaskCommands {
public:
    // Shows the message of a result that did not succeed (when it has one); true when it succeeded.
    static bool Report(const StoreResult& result);

    static TaskEditing::Added AddTask(const TaskPlace& place, const QString& projectID, const QString& projID);
    static TaskEditing::Added PasteTask(const Ardvel& copied, const TaskPlace& place, const QString& projID);
    // True when the task's row is gone and its node may go, and the tasks after it hold the numbers
    // of renumbered (in the same transaction). A task that holds work (textsShown: its editors show
    // text not stored yet) is deleted only after the person said so. progressCaption, when given,
    // is shown with the progress of a long renumbering.
    static bool DeleteTask(const Ardvel& av, int childCount, const QString& caption, bool textsShown,
                           const std::vector<DatabaseMethods::ReferenceChange>& renumbered = {},
                           const QString& progressCaption = QString());
    // True when the row was written under the new name.
    static bool RenameTask(Ardvel& av, const QString& newName);

    // The Status menu: selected is the selected node's work paper, null when none is selected;
    // shown, the task's sign-offs as the window read them. When another writer changed them since,
    // the person is asked: Changed comes back when they kept the stored ones, which the window shows.
    static SignOffStore::Outcome SignOff(fw::Database* db, const QString& caption, const Ardvel* selected,
                                         const QString& role, const QString& currentUser, const fw::RowStamp& shown);

    // True when stored; then the window's captions change at the next open, which is said here.
    // shown: the project's captions as the window read them. When another writer changed them since,
    // the person is asked; showStored shows the stored captions when they keep those.
    static bool RenameTabs(fw::Database* db, const QString& projectID, TabCaptionStore::Panel panel,
                           const TabCaptionStore::Labels& labels, const fw::RowStamp& shown,
                           const std::function<void()>& showStored);
    static bool ResetTabs(fw::Database* db, const QString& projectID);

    // A file dropped on the attachments list; true when stored, or when the person kept a file of
    // that name another program stored since listed was read, so the window refills the list.
    static bool DropAttachment(fw::Database* db, bool taskSelected, const QString& filePath, const QString& avTaskID,
                               const QString& projectID, const AttachmentStore::Listed& listed);
    // Opens the task's attachment of that name through its temporary copy.
    static void OpenAttachment(fw::Database* db, const QString& name, const QString& avTaskID);
    // When no program opens an attachment's copy: names it and where the copy is.
    static QString EditedCopyMsg(const QString& name, const QString& copy);
    static QString NoViewerMsg(const QString& name, const QString& copy);

    static void ExportWorkSteps(fw::Database* db, const QString& projectID);
    // Reads the chosen export file into DatabaseMethods::DB as a new project, through the import
    // the project chooser uses too.
    static void ImportWorkSteps();

    // Both warnings, then the reset. True when the user cancelled either warning.
    static bool ResetReplicas(fw::Database* db, const QString& projectID);
};
