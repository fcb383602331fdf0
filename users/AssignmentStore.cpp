/*
 * Reads users, tasks and assignments as rows for the window's lists, and adds or deletes the rows
 * that tie a user to a task. Users arrive by last and first name and are resolved to a loginName,
 * the key the Assignments rows use. The listing methods answer a refused query with an empty list,
 * while adding and deleting report an outcome and finish their own change with a commit or a
 * rollback. An assignment carries its own copy of the task's reference and name, so listing
 * assignments does not touch the task table. Nothing is remembered between calls.
 */
#include "users/AssignmentStore.h"

#include "app/store/ProtectedText.h"
#include "framework/ReferenceOrder.h"
#include "framework/Text.h"
#include "framework/database/Database.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

QString text(fw::RecordSet& rows, const char* column) {
    return rows.Field(QLatin1String(column)).StringValue();
}

// The message is fetched before the rollback, which is a database call itself and could replace
// it.
AssignmentStore::Result failed(fw::Database& db) {
    const QString message = db.ErrorMessage();
    db.Rollback();
    return {AssignmentStore::Outcome::Failed, message};
}

} // namespace

QList<QStringList> AssignmentStore::ListUsers(fw::Database& db) {
    QList<QStringList> out;
    auto rows = db.SQLSelect(QStringLiteral("Select lastName, firstName FROM Users"));
    if (!rows)
        return out;
    for (rows->MoveFirst(); !rows->Eof(); rows->MoveNext())
        out.append({text(*rows, "lastName"), text(*rows, "firstName")});
    return out;
}

QList<QStringList> AssignmentStore::ListTasks(fw::Database& db, const QString& projectID) {
    auto rows = db.SQLSelect(QStringLiteral("SELECT * FROM Ardvel WHERE projectID = ?"), {projectID});
    if (!rows)
        return {};
    // The bare reference is kept beside each finished row as the sort key, because the row's first
    // cell already has the name joined to it. Tasks with equal references stay in the order the
    // query gave them.
    std::vector<std::pair<QString, QStringList>> tasks; // by reference
    for (rows->MoveFirst(); !rows->Eof(); rows->MoveNext()) {
        const QString reference = text(*rows, "avReference");
        // Reference "2.1" and name "Survey" give the cell "2.1  Survey", the form that Add takes
        // apart again.
        tasks.push_back(
            {reference,
             {reference + kSeparator + ProtectedText::Read(text(*rows, "avName")), text(*rows, "avTaskID")}});
    }
    // The tree's order, so a task is found where the project window shows it.
    std::stable_sort(tasks.begin(), tasks.end(),
                     [](const auto& a, const auto& b) { return fw::ReferenceLess(a.first, b.first); });
    QList<QStringList> out;
    out.reserve(qsizetype(tasks.size()));
    for (auto& task : tasks)
        out.append(std::move(task.second));
    return out;
}

// A refused query and a name without a match both give nullopt, so callers treat the two alike.
std::optional<QString> AssignmentStore::LoginNameOf(fw::Database& db, const QString& lastName,
                                                    const QString& firstName) {
    auto rows = db.SQLSelect(QStringLiteral("SELECT loginName FROM Users WHERE lastName = ? AND firstName = ?"),
                             {lastName, firstName});
    if (!rows || rows->RecordCount() == 0)
        return std::nullopt;
    rows->MoveFirst();
    return text(*rows, "loginName");
}

// Rows keep the order of the query, unlike those of ListTasks. The name needs no deciphering,
// since Add stores it as cut from the task list's cell.
QList<QStringList> AssignmentStore::ListAssignments(fw::Database& db, const QString& loginName) {
    QList<QStringList> out;
    auto rows = db.SQLSelect(QStringLiteral("SELECT * FROM Assignments WHERE loginName = ?"), {loginName});
    if (!rows)
        return out;
    for (rows->MoveFirst(); !rows->Eof(); rows->MoveNext())
        out.append({text(*rows, "avReference") + kSeparator + text(*rows, "avName"), text(*rows, "avTaskID")});
    return out;
}

std::optional<AssignmentStore::Dates> AssignmentStore::DatesOf(fw::Database& db, const QString& taskID) {
    auto rows = db.SQLSelect(QStringLiteral("SELECT * FROM Assignments WHERE avTaskID = ?"), {taskID});
    if (!rows || rows->RecordCount() == 0)
        return std::nullopt;
    rows->MoveFirst();
    return Dates{fw::DateFromSQL(text(*rows, "startDate")), fw::DateFromSQL(text(*rows, "endDate"))};
}

// Looks up the project, the user and the task afresh, refuses a pair that is already stored, then
// inserts and commits. The window's rows may be out of date, so none of them is relied on to exist
// still.
AssignmentStore::Result AssignmentStore::Add(fw::Database& db, const QString& projectID, const QString& lastName,
                                             const QString& firstName, const QString& taskCell, const QString& taskID,
                                             const QDate& start, const QDate& end) {
    // Only the first two blanks separate: a name may hold two blanks itself.
    const qsizetype cut = taskCell.indexOf(kSeparator);
    // For "1.2  Site  plan" cut is 3: the reference is "1.2" and the name, from position 5 on, is
    // "Site  plan". A cell without the separator becomes the reference as a whole, with an empty
    // name.
    const QString reference = cut < 0 ? taskCell : taskCell.left(cut);
    const QString name = cut < 0 ? QString() : taskCell.mid(cut + kSeparator.size());

    auto project = db.SQLSelect(QStringLiteral("SELECT * FROM Projects WHERE projectID = ?"), {projectID});
    auto user =
        db.SQLSelect(QStringLiteral("SELECT * FROM Users WHERE lastName = ? AND firstName = ?"), {lastName, firstName});
    auto task = db.SQLSelect(QStringLiteral("SELECT * FROM Ardvel WHERE avTaskID = ?"), {taskID});
    // Rows gone since the lists were filled: there is nothing to assign.
    if (!project || !user || !task || project->RecordCount() == 0 || user->RecordCount() == 0 ||
        task->RecordCount() == 0)
        return {Outcome::NotFound, {}};
    project->MoveFirst();
    user->MoveFirst();
    task->MoveFirst();
    const QString loginName = text(*user, "loginName");
    // loginName and avTaskID together identify an assignment; Delete searches by the same pair.
    auto existing = db.SQLSelect(QStringLiteral("SELECT * FROM Assignments WHERE loginName = ? AND avTaskID = ?"),
                                 {loginName, taskID});
    if (!existing)
        return failed(db);
    if (existing->RecordCount() > 0)
        return {Outcome::AlreadyAssigned, {}};

    // The IDs come from the rows just read, while the reference and name are copied from the cell
    // the person saw.
    fw::DatabaseRecord row;
    row.Column(QStringLiteral("projectID"), text(*project, "projectID"));
    row.Column(QStringLiteral("avTaskID"), text(*task, "avTaskID"));
    row.Column(QStringLiteral("loginName"), loginName);
    row.Column(QStringLiteral("avReference"), reference);
    row.Column(QStringLiteral("avName"), name);
    row.Column(QStringLiteral("startDate"), fw::SQLDate(start));
    row.Column(QStringLiteral("endDate"), fw::SQLDate(end));
    // Commit runs only after a successful insert. If either step fails, failed() rolls back, so no
    // uncommitted row stays behind.
    if (!db.InsertRecord(QStringLiteral("Assignments"), row) || !db.Commit())
        return failed(db);
    return {Outcome::Done, {}};
}

AssignmentStore::Result AssignmentStore::Delete(fw::Database& db, const QString& lastName, const QString& firstName,
                                                const QString& taskID) {
    const auto loginName = LoginNameOf(db, lastName, firstName);
    if (!loginName)
        return {Outcome::NotFound, {}};
    auto rows = db.SQLSelect(QStringLiteral("SELECT * FROM Assignments WHERE loginName = ? AND avTaskID = ?"),
                             {*loginName, taskID});
    if (!rows || rows->RecordCount() == 0)
        return {Outcome::NotFound, {}};
    // DeleteRecord works on the current row, so the set must be placed on one first. Only the
    // first match goes; Add refuses a second row for the same pair.
    rows->MoveFirst();
    if (!rows->DeleteRecord() || !db.Commit())
        return failed(db);
    return {Outcome::Done, {}};
}
