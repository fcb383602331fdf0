#pragma once
#include "app/store/StoreResult.h"
#include "framework/UiServices.h"

#include <QString>

// What the window tells when the shown work paper could not be written: the task, the database file
// and the engine's own words, so the person knows what holds their work and where.
namespace WorkPaperSaveFailure {

// The file the window's work papers are written to.
QString OpenDatabaseFile();
// Shows a failed store's own message.
void ShowOnFailure(const StoreResult& r);

// At a selection, which stays on the task so the typed text stays in view.
QString SelectionMsg(const QString& task, const QString& file, const QString& engineError);
// Before a command that reads the project from the database (a report, an export): what it shows
// lacks the latest changes, which stay in the editors.
QString BeforeReadingMsg(const QString& task, const QString& file, const QString& engineError);
// At the close, which waits for the person's say: Action tries again, Alternate drops the
// changes, Cancel keeps the window open.
fw::MessageDialogSpec CloseQuestion(const QString& task, const QString& file, const QString& engineError);
// When the task's row was changed by another program since it was shown: Action keeps what is
// shown here, Alternate the stored version, Cancel leaves both as they are.
fw::MessageDialogSpec ChangedQuestion(const QString& task, const QString& file);
// When the task's row was deleted by another program: Action stores the task again with what is
// shown, Alternate puts its texts on the clipboard, Cancel leaves them unsaved in the editors.
fw::MessageDialogSpec DeletedQuestion(const QString& task, const QString& file);
// After a pause in typing; told once until a save succeeds again.
// writesRefused: the database takes no more writes from here, so the close keeps the text beside it.
QString AutosaveMsg(const QString& task, const QString& file, const QString& engineError, bool writesRefused = false);
// The close or selection over a work paper the database cannot take now.
fw::MessageDialogSpec KeepQuestion(const QString& task, const QString& file, const QString& refusal);
// What the next start offers of a work paper kept for it.
QString WorkPaperForm();

} // namespace WorkPaperSaveFailure
