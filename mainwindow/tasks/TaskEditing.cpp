#include "mainwindow/tasks/TaskEditing.h"

#include "app/store/ArdvelRows.h"
#include "app/store/DatabaseMethods.h"
#include "app/store/TaskIdentity.h"
#include "framework/Clock.h"
#include "framework/Text.h"
#include "framework/database/Database.h"
#include "mainwindow/tasks/TaskDeletion.h"
#include "ui/texts/DialogStrings.h"

namespace {

StoreResult notConnected() {
    return StoreResult::Failed(QStringLiteral("The database is not connected."));
}

bool connected() {
    return DatabaseMethods::DB && DatabaseMethods::DB->Connect();
}

// The fields a copy takes over from its source; the source's row columns (sign-offs, plan dates,
// priority) are never written for the copy.
void transferFields(const Ardvel& src, Ardvel& dst) {
    dst.avName = src.avName;
    dst.avReference = src.avReference;
    dst.avTaskID = src.avTaskID;
    dst.avDepth = src.avDepth;
    dst.projectID = src.projectID;
    for (const ArdvelTextField& f : kArdvelTexts) {
        dst.*f.text = src.*f.text;
        dst.*f.style = src.*f.style;
    }
    dst.startDate = src.startDate;
    dst.prepareDate = src.prepareDate;
    dst.reviewDate = src.reviewDate;
    dst.completeDate = src.completeDate;
    dst.replicaDate = src.replicaDate;
    dst.notes = src.notes;
}

TaskEditing::Added insert(const ArdvelPtr& av) {
    const StoreResult stored = DatabaseMethods::createAV(*av);
    if (!stored.ok())
        return {stored, nullptr};
    return {stored, av};
}

} // namespace

TaskEditing::Added TaskEditing::AddTask(const TaskPlace& place, const QString& projectID, const QString& projID) {
    if (!place.CanHoldTask())
        return {StoreResult::Skipped(), nullptr};
    if (!connected())
        return {notConnected(), nullptr};
    auto av = std::make_shared<Ardvel>();
    av->avName = NewTaskName();
    av->avDate = fw::SQLDateTime(fw::Now());
    av->projectID = projectID;
    av->avReference = place.NewReference();
    av->avDepth = place.NewDepth();
    // A fresh reading of the clock once the reference is known.
    av->avTaskID = TaskIdentity::UniqueTaskID(*DatabaseMethods::DB, av->avReference, projID, fw::Now());
    return insert(av);
}

TaskEditing::Added TaskEditing::PasteTask(const Ardvel& copied, const TaskPlace& place, const QString& projID) {
    if (!place.CanHoldTask())
        return {StoreResult::Skipped(), nullptr};
    if (!connected())
        return {notConnected(), nullptr};
    // A task copied from the tree may not have its texts read yet; the copy takes them all.
    Ardvel source = copied;
    if (const StoreResult read = DatabaseMethods::LoadArdvelTexts(source); !read.ok())
        return {read, nullptr};
    auto av = std::make_shared<Ardvel>();
    transferFields(source, *av);
    const QDateTime now = fw::Now();
    av->avDate = fw::SQLDateTime(now);
    av->avDepth = place.NewDepth();
    // The ID keeps the copied task's reference, as formed before the copy is numbered.
    av->avTaskID = TaskIdentity::UniqueTaskID(*DatabaseMethods::DB, copied.avReference, projID, now);
    av->avReference = place.NewReference();
    return insert(av);
}

StoreResult TaskEditing::DeleteTask(const Ardvel& av, int childCount,
                                    const std::vector<DatabaseMethods::ReferenceChange>& renumbered) {
    if (childCount > 0)
        return StoreResult::Refused(DialogStrings::DeleteChildNodeStr());
    if (!connected())
        return notConnected();
    if (av.avReference.isEmpty())
        return StoreResult::Skipped();
    // A crash between the delete and the numbering would leave the level with a gap.
    return DatabaseMethods::StoreReferences(renumbered,
                                            [&av] { return TaskDeletion::DeleteRows(*DatabaseMethods::DB, av); });
}

StoreResult TaskEditing::RenameTask(Ardvel& av, const QString& newName) {
    if (newName.isEmpty())
        return StoreResult::Skipped();
    const QString oldName = av.avName;
    av.avName = newName;
    const StoreResult saved = DatabaseMethods::saveAV(av);
    if (!saved.ok())
        av.avName = oldName;
    return saved;
}
