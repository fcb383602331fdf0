/*
 * Settles what happens when a save or delete meets a row that another program has changed.
 * SaveOrAsk first tries with StoredUnchanged, and only a Changed result opens the question; the
 * answer leads to a second try with Overwrite, to keepStored, or back to the Changed result.
 * DeleteOrAsk sends a delete down the same path and reduces the result to a bool. The two question
 * builders fill the captions of the three buttons that SaveOrAsk tells apart.
 */
#include "mainwindow/tasks/StoredRowQuestion.h"

#include "app/store/DatabaseMethods.h"
#include "mainwindow/TaskNumbering.h"

#include <QDir>

namespace StoredRowQuestion {

fw::MessageDialogSpec Question(const QString& title, const QString& what, const QString& kind, const QString& file,
                               Found found, bool plural) {
    fw::MessageDialogSpec desc;
    desc.icon = fw::MessageDialogSpec::Icon::Caution;
    desc.title = title;
    const QString where = QDir::toNativeSeparators(file);
    if (found == Found::Changed) {
        // The sentence supplies "The" and the verb, so what starts in lower case: "sign-offs of
        // the task ..." with plural true gives "The sign-offs of the task ... were changed".
        desc.message = (plural ? QStringLiteral("The %1 were changed in the database \"%2\" by another program since "
                                                "they were shown here. Nothing was saved over them.")
                               : QStringLiteral("The %1 was changed in the database \"%2\" by another program since it "
                                                "was shown here. Nothing was saved over it."))
                           .arg(what, where);
        desc.explanation = QStringLiteral("Select 'Keep Mine' to save what is shown here over it, 'Keep Stored' to "
                                          "show the stored %1 and drop what was typed here, or 'Cancel' to leave both "
                                          "as they are for now.")
                               .arg(kind);
    } else {
        // plural has no effect here; the wording for a deleted record is singular.
        desc.message = QStringLiteral("The %1 was deleted from the database \"%2\" by another program since it was "
                                      "shown here, so nothing was saved.")
                           .arg(what, where);
        desc.explanation = QStringLiteral("Select 'Keep Mine' to store what is shown here again, 'Keep Stored' to "
                                          "drop what was typed here, or 'Cancel' to leave it unsaved for now.");
    }
    desc.actionCaption = QStringLiteral("Keep Mine");
    desc.cancelCaption = QStringLiteral("Cancel");
    desc.alternateCaption = QStringLiteral("Keep Stored");
    return desc;
}

fw::MessageDialogSpec DeleteQuestion(const QString& title, const QString& what, const QString& kind,
                                     const QString& file) {
    // Supplies the icon, the title and the captions Cancel and Keep Stored; the other texts are
    // replaced below.
    fw::MessageDialogSpec desc = Question(title, what, kind, file);
    desc.message = QStringLiteral("The %1 was changed in the database \"%2\" by another program since it was shown "
                                  "here. Nothing was deleted.")
                       .arg(what, QDir::toNativeSeparators(file));
    desc.explanation = QStringLiteral("Select 'Delete Anyway' to delete it as it is stored now, 'Keep Stored' to keep "
                                      "it and show the stored %1, or 'Cancel' to delete nothing for now.")
                           .arg(kind);
    desc.actionCaption = QStringLiteral("Delete Anyway");
    return desc;
}

bool DeleteOrAsk(const std::function<StoreResult(SaveCheck)>& del, const fw::MessageDialogSpec& question) {
    // The question is built beforehand, so the Changed result is ignored. Keep Stored gives
    // Skipped, which keeps it apart from Cancel, where the Changed result comes back.
    const StoreResult deleted = SaveOrAsk(
        del, [&question](const StoreResult&) { return question; }, [] { return StoreResult::Skipped(); });
    // Cancelled: the question already said that nothing was deleted.
    if (deleted.status == StoreResult::Status::Changed)
        return false;
    if (!deleted.ok() && !deleted.message.isEmpty())
        fw::Ui().MsgBox(deleted.message);
    return deleted.status == StoreResult::Status::Done;
}

QString CurrentTaskCaption(const QString& avTaskID) {
    // Without a current task the caption is empty too.
    const ArdvelPtr task = DatabaseMethods::av;
    return task && task->avTaskID == avTaskID ? TaskNumbering::Caption(task->avReference, task->avName) : QString();
}

StoreResult SaveOrAsk(const std::function<StoreResult(SaveCheck)>& save,
                      const std::function<fw::MessageDialogSpec(const StoreResult& changed)>& question,
                      const std::function<StoreResult()>& keepStored) {
    const StoreResult saved = save(SaveCheck::StoredUnchanged);
    // Failures also return here, unshown; telling the person is left to the caller.
    if (saved.status != StoreResult::Status::Changed)
        return saved;
    switch (fw::Ui().MessageDialog(question(saved))) {
    case fw::MessageDialogSpec::Button::Action:
        // The result of this second try is final: no further question follows it.
        return save(SaveCheck::Overwrite);
    case fw::MessageDialogSpec::Button::Alternate:
        // The caller chooses which status stands for Keep Stored.
        return keepStored();
    case fw::MessageDialogSpec::Button::Cancel:
        break;
    }
    return saved;
}

} // namespace StoredRowQuestion
