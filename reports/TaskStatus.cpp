/*
 * Counts a project's tasks by the first sign-off date they lack and formats the result as text
 * rows. Count fills the struct from the database; Rows then works from the struct alone and calls
 * Percentage for the four stages. Each task lands in exactly one stage, so the four stage counts
 * add up to total.
 */
#include "reports/TaskStatus.h"

#include "framework/database/Database.h"
#include "ui/texts/Strings.h"

std::optional<TaskStatus> TaskStatus::Count(fw::Database& db, const QString& projectID) {
    auto tasks = db.SQLSelect(
        QStringLiteral("SELECT prepareDate, reviewDate, completeDate FROM Ardvel WHERE projectID = ?"), {projectID});
    if (!tasks || tasks->RecordCount() <= 0)
        return std::nullopt;
    TaskStatus s;
    s.total = tasks->RecordCount();
    tasks->MoveFirst();
    // The tests run in sign-off order and stop at the first gap: a task with a completeDate but no
    // reviewDate counts as awaiting review.
    for (int i = 0; i < s.total; ++i) {
        // An empty date counts like NULL; a later date does not count while an earlier one is missing.
        const bool prepared = !tasks->Field(QStringLiteral("prepareDate")).StringValue().isEmpty();
        const bool reviewed = !tasks->Field(QStringLiteral("reviewDate")).StringValue().isEmpty();
        const bool completed = !tasks->Field(QStringLiteral("completeDate")).StringValue().isEmpty();
        if (!prepared)
            ++s.awaitingPreparation;
        else if (!reviewed)
            ++s.awaitingReview;
        else if (!completed)
            ++s.awaitingCompletion;
        else
            ++s.complete;
        tasks->MoveNext();
    }
    // Findings and notes count by project, whatever task they belong to.
    if (auto f = db.SQLSelect(QStringLiteral("SELECT projectID FROM Finding WHERE projectID = ?"), {projectID}))
        s.findings = f->RecordCount();
    if (auto n = db.SQLSelect(QStringLiteral("SELECT projectID FROM Note WHERE projectID = ?"), {projectID}))
        s.notes = n->RecordCount();
    return s;
}

// Gives the number without a percent sign: 9 of 11 becomes "81.8", and 1 of 4 goes from "25.0" to
// "25". Shares are rounded one by one, so three equal stages show 33.3 each, 99.9 together.
QString TaskStatus::Percentage(int count, int total) {
    if (total <= 0)
        return QString();
    // One decimal is all a share of tasks needs ("81.8", not "81.8182"); a whole share shows none.
    QString shown = QString::number(double(count) / double(total) * 100.0, 'f', 1);
    if (shown.endsWith(QLatin1String(".0")))
        shown.chop(2);
    return shown;
}

QList<QStringList> TaskStatus::Rows() const {
    const auto stage = [this](const QString& label, int count) {
        return QStringList{label, QString::number(count), Percentage(count, total)};
    };
    // StatusWindow colours rows by these positions; the blank row at index 5 keeps the findings at
    // 6.
    return {
        stage(Strings::SWAwaitPrepStr(), awaitingPreparation),
        stage(Strings::SWAwaitRevStr(), awaitingReview),
        stage(Strings::SWAwaitCompleteStr(), awaitingCompletion),
        stage(Strings::SWCompleteTasksStr(), complete),
        {Strings::SWTotalTasksStr(), QString::number(total), QString()},
        {QString(), QString(), QString()},
        {Strings::SWFindingsStr(), QString::number(findings), QString()},
        {Strings::SWNotesStr(), QString::number(notes), QString()},
    };
}
