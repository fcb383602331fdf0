/*
 * Runs the commands on tasks, sign-offs, tab captions, attachments, work step files and replicas:
 * it asks the person what has to be asked, calls the store that does the work and shows how it
 * went. A database handed in goes through connected() before it is used, and Report() turns a
 * StoreResult into a message and a bool. Where another program may have changed the row, the store
 * call is a lambda given to SaveOrAsk, which can run it twice. What comes back, with a flag where
 * needed, tells a finished save, Keep Stored and Cancel apart.
 */
#include "mainwindow/tasks/TaskCommands.h"

#include "app/store/DatabaseMethods.h"
#include "framework/BusyScope.h"
#include "framework/UiServices.h"
#include "framework/database/Database.h"
#include "mainwindow/TaskNumbering.h"
#include "mainwindow/tasks/AttachmentQuestions.h"
#include "mainwindow/tasks/AttachmentStore.h"
#include "mainwindow/tasks/ReplicaBookkeeping.h"
#include "mainwindow/tasks/StoredRowQuestion.h"
#include "mainwindow/tasks/TaskDeletion.h"
#include "mainwindow/tasks/WorkStepExport.h"
#include "projects/ExportFileImport.h"
#include "ui/texts/DialogStrings.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// A null database and a failed Connect give the same message. The person has then been told, so
// callers leave without another box.
bool connected(fw::Database* db) {
    if (db && db->Connect())
        return true;
    fw::Ui().MsgBox(QStringLiteral("The database is not connected."));
    return false;
}

} // namespace

// A result that is not ok but has no message stays silent. True means ok(), which callers that
// must know whether something was written narrow further by testing for Done.
bool TaskCommands::Report(const StoreResult& result) {
    if (!result.ok() && !result.message.isEmpty())
        fw::Ui().MsgBox(result.message);
    return result.ok();
}

TaskEditing::Added TaskCommands::AddTask(const TaskPlace& place, const QString& projectID, const QString& projID) {
    auto added = TaskEditing::AddTask(place, projectID, projID);
    // A failure has been shown when this returns; the caller still has to look at added.result
    // before using the new task.
    Report(added.result);
    return added;
}

TaskEditing::Added TaskCommands::PasteTask(const Ardvel& copied, const TaskPlace& place, const QString& projID) {
    auto added = TaskEditing::PasteTask(copied, place, projID);
    Report(added.result);
    return added;
}

bool TaskCommands::DeleteTask(const Ardvel& av, int childCount, const QString& caption, bool textsShown,
                              const std::vector<DatabaseMethods::ReferenceChange>& renumbered,
                              const QString& progressCaption) {
    // Only a task without children is looked into and asked about. With children the call goes
    // straight to TaskEditing::DeleteTask, which is handed the count.
    if (childCount == 0) {
        fw::Database* db = DatabaseMethods::DB.get();
        if (!connected(db))
            return false;
        TaskDeletion::Holdings holdings = TaskDeletion::Of(*db, av);
        // Texts on screen count even when the database holds none: false from Of and true from the
        // window give true, which enters the HoldsWork test below.
        holdings.texts = holdings.texts || textsShown;
        if (holdings.HoldsWork()) {
            fw::MessageDialogSpec ask;
            ask.icon = fw::MessageDialogSpec::Icon::Caution;
            ask.message = TaskDeletion::Question(caption, holdings);
            ask.actionCaption = QStringLiteral("Delete");
            ask.cancelCaption = QStringLiteral("Cancel");
            // The default answer deletes nothing.
            ask.cancelIsDefault = true;
            if (fw::Ui().MessageDialog(ask) != fw::MessageDialogSpec::Button::Action)
                return false;
        }
    }
    // Declared outside the block so that the busy scope has ended before Report can open a message
    // box.
    StoreResult deleted;
    {
        // The cursor turns at once; a long renumbering also shows how far it has come.
        const fw::BusyScope busy(progressCaption);
        deleted = TaskEditing::DeleteTask(av, childCount, renumbered);
    }
    return Report(deleted);
}

bool TaskCommands::RenameTask(Ardvel& av, const QString& newName) {
    const StoreResult renamed = TaskEditing::RenameTask(av, newName);
    // An ok result other than Done gives false without a message: the name was not stored anew.
    return Report(renamed) && renamed.status == StoreResult::Status::Done;
}

SignOffStore::Outcome TaskCommands::SignOff(fw::Database* db, const QString& caption, const Ardvel* selected,
                                            const QString& role, const QString& currentUser,
                                            const fw::RowStamp& shown) {
    // The stage and the selection are settled before the connection is tried, so a caption that
    // names no stage ends here without any message.
    const SignOffRules::Stage stage = SignOffRules::StageFromCaption(caption);
    if (stage == SignOffRules::Stage::None)
        return {};
    if (!selected) {
        const QString message = SignOffRules::NoSelectionMessage(stage);
        if (!message.isEmpty())
            fw::Ui().MsgBox(message);
        return {};
    }
    // The message stays empty because connected() has already shown one.
    if (!connected(db))
        return {SignOffStore::Outcome::Kind::Failed, {}, {}, {}};
    using Kind = SignOffStore::Outcome::Kind;
    // SaveOrAsk passes on only a StoreResult, which has no place for the picture and caption, so
    // the lambda leaves the full outcome here. After Keep Mine the second try replaces the Changed
    // outcome of the first.
    SignOffStore::Outcome outcome;
    bool keptStored = false;
    const StoreResult asked = StoredRowQuestion::SaveOrAsk(
        [&](SaveCheck check) {
            outcome = SignOffStore::SignOff(*db, selected->avTaskID, stage, role, currentUser, shown, check);
            // Only Changed may raise the question. The other kinds, even Failed and Message, pass
            // as Done, and what really happened is read from outcome afterwards.
            return outcome.kind == Kind::Changed ? StoreResult::Changed(outcome.message) : StoreResult::Done();
        },
        [&](const StoreResult&) {
            fw::MessageDialogSpec q = StoredRowQuestion::Question(
                QStringLiteral("Sign-Off Changed Elsewhere"),
                QStringLiteral("sign-offs of the task \"%1\"")
                    .arg(TaskNumbering::Caption(selected->avReference, selected->avName)),
                QStringLiteral("sign-offs"), db->DatabaseFile(), StoredRowQuestion::Found::Changed, true);
            // Replaces the general explanation, which speaks of typed text; here nothing was
            // typed.
            q.explanation = QStringLiteral("Select 'Keep Mine' to sign the task off all the same, 'Keep Stored' to "
                                           "show the stored sign-offs instead, or 'Cancel' to sign nothing for now.");
            return q;
        },
        [&] {
            // Needed because outcome still holds Changed from the first try, just as it does after
            // Cancel.
            keptStored = true;
            return StoreResult::Done();
        });
    // Cancelled: nothing was signed, and the button stays as it is.
    if (asked.status == StoreResult::Status::Changed && !keptStored)
        return {};
    // Keep Stored goes back as Changed and Cancel as Nothing, so the window can tell them apart.
    // The message is empty because the question has already explained the change.
    if (keptStored)
        return {Kind::Changed, {}, {}, {}};
    // Shows a refusal by the rules or a failure, from the first try or from the one after Keep
    // Mine. A signed outcome has no message, so success opens no box.
    if (outcome.kind != Kind::Changed && !outcome.message.isEmpty())
        fw::Ui().MsgBox(outcome.message);
    return outcome;
}

bool TaskCommands::RenameTabs(fw::Database* db, const QString& projectID, TabCaptionStore::Panel panel,
                              const TabCaptionStore::Labels& labels, const fw::RowStamp& shown,
                              const std::function<void()>& showStored) {
    if (!connected(db))
        return false;
    // The Skipped result alone would not do, since an empty label gives it as well.
    bool keptStored = false;
    const StoreResult stored = StoredRowQuestion::SaveOrAsk(
        [&](SaveCheck check) { return TabCaptionStore::RenameTabs(*db, projectID, panel, labels, shown, check); },
        [&](const StoreResult&) {
            return StoredRowQuestion::Question(QStringLiteral("Tab Captions Changed Elsewhere"),
                                               QStringLiteral("tab captions of the project \"%1\"").arg(projectID),
                                               QStringLiteral("captions"), db->DatabaseFile(),
                                               StoredRowQuestion::Found::Changed, true);
        },
        [&] {
            keptStored = true;
            // Runs before SaveOrAsk returns. It must hold a function, because calling an empty
            // std::function throws.
            showStored();
            return StoreResult::Skipped();
        });
    if (keptStored)
        return false;
    // Only a failure is reported here; Cancel comes back as Changed, whose text would repeat what
    // the question said.
    if (stored.status == StoreResult::Status::Failed) {
        Report(stored);
        return false;
    }
    // After Cancel or with a blank label nothing was stored, and nothing will change.
    if (stored.status != StoreResult::Status::Done)
        return false;
    fw::Ui().MsgBox(TabCaptionStore::ChangedMessage());
    return true;
}

bool TaskCommands::ResetTabs(fw::Database* db, const QString& projectID) {
    // The order counts: without a connection the reset is not tried, and each of the two calls
    // shows its own failure.
    if (!connected(db) || !Report(TabCaptionStore::ResetTabs(*db, projectID)))
        return false;
    fw::Ui().MsgBox(TabCaptionStore::ChangedMessage());
    return true;
}

bool TaskCommands::DropAttachment(fw::Database* db, bool taskSelected, const QString& filePath, const QString& avTaskID,
                                  const QString& projectID, const AttachmentStore::Listed& listed) {
    if (!taskSelected) {
        fw::Ui().MsgBox(DialogStrings::AttachTaskSelectionStr());
        return false;
    }
    // An empty path ends the command silently, before the connection is tried.
    if (filePath.isEmpty() || !connected(db))
        return false;
    const QString name = QFileInfo(filePath).fileName();
    // Scanners and phones give every file the same few names: a namesake the task showed is
    // replaced only when the person says so.
    AttachmentStore::Namesake namesake = AttachmentStore::Namesake::Replace;
    // A negative size stands for no stored namesake, while an empty stored file has size 0 and
    // still counts. A namesake that is stored but not listed raises no question here; it goes on
    // with Replace, and StoreFile gets listed for its own check.
    if (const qint64 storedSize = AttachmentStore::StoredSize(*db, name, avTaskID);
        listed.contains(name) && storedSize >= 0) {
        // The name from FreeName only appears in the question. StoreFile is told KeepBoth, not the
        // name.
        switch (fw::Ui().MessageDialog(
            AttachmentQuestions::SameName(filePath, storedSize, AttachmentStore::FreeName(*db, name, avTaskID),
                                          StoredRowQuestion::CurrentTaskCaption(avTaskID)))) {
        case fw::MessageDialogSpec::Button::Action:
            namesake = AttachmentStore::Namesake::KeepBoth;
            break;
        case fw::MessageDialogSpec::Button::Alternate:
            // namesake keeps its starting value, Replace.
            break;
        case fw::MessageDialogSpec::Button::Cancel:
            return false;
        }
    }
    const StoreResult stored = StoredRowQuestion::SaveOrAsk(
        [&](SaveCheck check) {
            return AttachmentStore::StoreFile(*db, filePath, avTaskID, projectID, listed, check, namesake);
        },
        [&](const StoreResult&) {
            fw::MessageDialogSpec q = StoredRowQuestion::Question(QStringLiteral("Attachment Changed Elsewhere"),
                                                                  QStringLiteral("attachment \"%1\"").arg(name),
                                                                  QStringLiteral("attachment"), db->DatabaseFile());
            // The general message says that the record was changed, but here it may also have been
            // newly stored since the list was read.
            q.message = QStringLiteral("The attachment \"%1\" of this task was stored or changed in the database "
                                       "\"%2\" by another program since the list of attachments was shown here. "
                                       "Nothing was replaced.")
                            .arg(name, QDir::toNativeSeparators(db->DatabaseFile()));
            q.explanation = QStringLiteral("Select 'Keep Mine' to replace it with the chosen file, 'Keep Stored' to "
                                           "keep the stored one and show it in the list, or 'Cancel' to attach "
                                           "nothing for now.");
            return q;
        },
        [] { return StoreResult::Done(); });
    // Cancelled: nothing stored, and the list stays as it is.
    if (stored.status == StoreResult::Status::Changed)
        return false;
    // Keep Stored arrives as Done and gives true although this call stored nothing, because the
    // list then has the stored attachment to show.
    return Report(stored);
}

void TaskCommands::OpenAttachment(fw::Database* db, const QString& name, const QString& avTaskID) {
    if (!connected(db))
        return;
    const auto copy = AttachmentStore::WriteTemporaryCopy(*db, name, avTaskID);
    // A result can be ok and still bring no path; then there is nothing to open and nothing to
    // say.
    if (!Report(copy.result) || copy.path.isEmpty())
        return;
    // The edited copy opens, not the stored file; a person must know that the edits live only there.
    if (copy.edited)
        fw::Ui().MsgBox(EditedCopyMsg(name, copy.path));
    // The copy stays in place when no program takes it, so the message can name its path.
    if (!fw::Ui().LaunchFile(copy.path))
        fw::Ui().MsgBox(NoViewerMsg(name, copy.path));
}

QString TaskCommands::EditedCopyMsg(const QString& name, const QString& copy) {
    return QStringLiteral("The copy of \"%1\" that opens now holds edits that are not stored in the database. To "
                          "store them, insert the copy \"%2\" with Insert Attachment.")
        .arg(name, QDir::toNativeSeparators(copy));
}

QString TaskCommands::NoViewerMsg(const QString& name, const QString& copy) {
    return QStringLiteral("The attachment \"%1\" cannot be opened: no program on this computer opens this kind of "
                          "file. A copy is saved as \"%2\" until Ardvels quits; open it from there with a program "
                          "of your choice, or install one that opens it.")
        .arg(name, QDir::toNativeSeparators(copy));
}

void TaskCommands::ExportWorkSteps(fw::Database* db, const QString& projectID) {
    fw::FileDialogSpec desc;
    desc.title = WorkStepExport::DialogTitle();
    desc.suggestedName = WorkStepExport::SuggestedFileName(projectID);
    // An empty path means that the person cancelled. The target is chosen before the connection is
    // tried, so a cancelled export needs no database.
    const QString target = fw::Ui().SaveFile(desc);
    if (target.isEmpty()) {
        fw::Ui().MsgBox(DialogStrings::ExportCancelledStr());
        return;
    }
    if (!connected(db))
        return;
    StoreResult written;
    // Filled by Export through the pointer and read only when the export succeeded.
    int tasks = 0;
    {
        const fw::BusyScope busy(QStringLiteral("Exporting the tasks of project %1…").arg(projectID));
        written = WorkStepExport::Export(*db, projectID, target, &tasks);
    }
    if (Report(written))
        fw::Ui().MsgBox(WorkStepExport::ExportedMsg(tasks, target) + QLatin1Char('\n') +
                        WorkStepExport::PlainTextNotice());
}

void TaskCommands::ImportWorkSteps() {
    fw::FileDialogSpec desc;
    desc.title = QStringLiteral("Select a Ardvels Export File");
    desc.directory = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString file = fw::Ui().OpenFile(desc);
    // Cancelling gets a message of its own, and the import is not started.
    if (file.isEmpty()) {
        fw::Ui().MsgBox(DialogStrings::ImportCancelledStr());
        return;
    }
    QString message;
    {
        const fw::BusyScope busy(ExportFileImport::ProgressCaption());
        // The one message serves success and failure alike, so no status is looked at.
        message = ExportFileImport::ImportFile(file).message;
    }
    fw::Ui().MsgBox(message);
}

// The result tells whether the person backed out: true when either warning is declined, false once
// both are confirmed, whether or not the reset then succeeded. A caller cannot read success from
// it.
bool TaskCommands::ResetReplicas(fw::Database* db, const QString& projectID) {
    using Button = fw::MessageDialogSpec::Button;
    if (fw::Ui().MessageDialog(ReplicaBookkeeping::FirstWarning()) != Button::Action)
        return true;
    if (fw::Ui().MessageDialog(ReplicaBookkeeping::SecondWarning()) != Button::Action)
        return true;
    // A missing connection or a failed reset is told to the person here, since the return value
    // does not carry it.
    if (connected(db))
        Report(ReplicaBookkeeping::Reset(*db, projectID));
    return false;
}
