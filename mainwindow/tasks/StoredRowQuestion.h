#pragma once
#include "app/store/StoreResult.h"
#include "framework/UiServices.h"

#include <QString>
#include <functional>

// A save that finds its row changed (or deleted) by another writer since the window read it writes
// nothing and asks the person which version stays. One question for every kind of record, so each
// says the same and offers the same three ways out.
namespace StoredRowQuestion {

enum class Found { Changed, Deleted };

// title: the window's title ("Note Changed Elsewhere"); what: the record as the person knows it
// (the note "…"); kind: its plain noun for the explanation ("note"); file: the database's file;
// plural: what names several things ("the tab captions …").
fw::MessageDialogSpec Question(const QString& title, const QString& what, const QString& kind, const QString& file,
                               Found found = Found::Changed, bool plural = false);

// Asked when a delete finds its row changed by another writer since it was shown: Delete Anyway
// deletes it as it is stored now, Keep Stored keeps it (the list shows it afresh), Cancel deletes nothing.
fw::MessageDialogSpec DeleteQuestion(const QString& title, const QString& what, const QString& kind,
                                     const QString& file);

// Deletes with the check, and asks when the row changed. True when it was deleted; a failure is shown.
bool DeleteOrAsk(const std::function<StoreResult(SaveCheck)>& del, const fw::MessageDialogSpec& question);

// The reference and name of the current task when it is that task, as the tree shows them; empty
// for another task, whose record names it by its stored name.
QString CurrentTaskCaption(const QString& avTaskID);

// Saves with the check. When the stored row was changed: Keep Mine saves over it (Overwrite), Keep
// Stored runs keepStored, which shows the stored row in the window and drops the edit, and Cancel
// returns the Changed result with nothing written, so the window keeps what was typed.
StoreResult SaveOrAsk(const std::function<StoreResult(SaveCheck)>& save,
                      const std::function<fw::MessageDialogSpec(const StoreResult& changed)>& question,
                      const std::function<StoreResult()>& keepStored);

} // namespace StoredRowQuestion
