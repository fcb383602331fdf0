/*
 * Works out what a stored task would take with it, words that as a question, and deletes the
 * task's row with its rows in the dependent tables. Of fills a Holdings from the database,
 * Describe turns it into a phrase, and Question sets the phrase into the confirmation text.
 * DeleteRows leaves the transaction to its caller, while Delete adds the connection check, the
 * commit and the rollback. The tables are tied together by avTaskID alone, so the row counts and
 * the deletes filter on it.
 */
#include "mainwindow/tasks/TaskDeletion.h"

#include "app/store/AVMethods.h"
#include "app/store/ArdvelRows.h"
#include "app/store/TaskIdentity.h"
#include "framework/database/Database.h"

namespace {

// DeleteRows clears these tables in a loop, but Of counts them by name: a table added here also
// needs its count in Holdings.
const char* const kChildTables[] = {"Note", "Finding", "Attachments", "Assignments"};

int rowsOf(fw::Database& db, const char* table, const QString& avTaskID) {
    // A table name cannot be a bound parameter, so it is spliced into the text; the ID is bound.
    auto rs = db.SQLSelect(QStringLiteral("SELECT count(*) FROM %1 WHERE avTaskID = ?").arg(QLatin1String(table)),
                           {avTaskID});
    if (!rs || rs->RecordCount() == 0)
        return 0;
    rs->MoveFirst();
    const int n = int(rs->IdxField(1).IntegerValue());
    rs->Close();
    return n;
}

// Gives "1 note" for 1 and "0 notes" or "2 notes" for other counts.
QString counted(int n, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

} // namespace

QString TaskDeletion::Holdings::Describe() const {
    QString task = counted(1, "task", "tasks");
    if (signOff)
        task += texts ? QStringLiteral(" with its texts and sign-offs") : QStringLiteral(" with its sign-offs");
    else if (texts)
        task += QStringLiteral(" with its texts");
    QStringList parts{task};
    if (findings)
        parts << counted(findings, "finding", "findings");
    if (notes)
        parts << counted(notes, "note", "notes");
    if (attachments)
        parts << counted(attachments, "attachment", "attachments");
    if (assignments)
        parts << counted(assignments, "assignment", "assignments");
    return parts.join(QStringLiteral(", "));
}

TaskDeletion::Holdings TaskDeletion::Of(fw::Database& db, const Ardvel& av) {
    Holdings h;
    // The texts are loaded into a copy, because av is const and stays as the caller has it.
    Ardvel read = av;
    DatabaseMethods::LoadArdvelTexts(read);
    for (const ArdvelTextField& f : kArdvelTexts)
        h.texts = h.texts || AVMethods::VisibleLength(read.*f.text) > 0;
    // The row, not the work paper in memory, knows the sign-offs made since the project opened.
    if (auto rs = db.SQLSelect(QStringLiteral("SELECT prepareDate, reviewDate, completeDate FROM Ardvel WHERE "
                                              "avTaskID = ?"),
                               {av.avTaskID});
        rs && rs->RecordCount() > 0) {
        rs->MoveFirst();
        // One filled date of the three is enough; NULL and empty text both read as not signed.
        for (int i = 1; i <= 3; ++i)
            h.signOff = h.signOff || !rs->IdxField(i).StringValue().isEmpty();
        rs->Close();
    }
    h.notes = rowsOf(db, "Note", av.avTaskID);
    h.findings = rowsOf(db, "Finding", av.avTaskID);
    h.attachments = rowsOf(db, "Attachments", av.avTaskID);
    h.assignments = rowsOf(db, "Assignments", av.avTaskID);
    return h;
}

QString TaskDeletion::Question(const QString& caption, const Holdings& holdings) {
    // Both values go in with a single arg call, so a caption that contains "%2" is shown as typed.
    return QStringLiteral("Delete the task \"%1\"? This deletes %2. It cannot be undone.")
        .arg(caption, holdings.Describe());
}

StoreResult TaskDeletion::DeleteRows(fw::Database& db, const Ardvel& av) {
    // One of several rows that hold the ID is not this task's to delete with the others.
    const qint64 rows = TaskIdentity::TaskRowsHolding(db, av.avTaskID);
    // A negative count reports a failed query, so it is tested before the count is judged.
    if (rows < 0)
        return StoreResult::Failed(db.ErrorMessage());
    if (rows > 1)
        return StoreResult::Failed(TaskIdentity::HeldByRowsMsg(av.avReference + QLatin1Char(' ') + av.avName, rows));
    // The first failure returns at once with earlier deletes still pending; the caller's rollback
    // brings them back.
    for (const char* table : kChildTables)
        if (!db.SQLExecute(QStringLiteral("DELETE FROM %1 WHERE avTaskID = ?").arg(QLatin1String(table)),
                           {av.avTaskID}))
            return StoreResult::Failed(db.ErrorMessage());
    if (!db.SQLExecute(QStringLiteral("DELETE FROM Ardvel WHERE avTaskID = ?"), {av.avTaskID}))
        return StoreResult::Failed(db.ErrorMessage());
    return StoreResult::Done();
}

StoreResult TaskDeletion::Delete(fw::Database& db, const Ardvel& av) {
    if (!db.Connect())
        return StoreResult::Failed(QStringLiteral("The database is not connected."));
    if (av.avReference.isEmpty())
        return StoreResult::Skipped();
    const StoreResult deleted = DeleteRows(db, av);
    if (!deleted.ok() || !db.Commit()) {
        // The message is taken before Rollback, which could replace the connection's last error.
        const QString message = deleted.ok() ? db.ErrorMessage() : deleted.message;
        db.Rollback();
        return StoreResult::Failed(message);
    }
    return StoreResult::Done();
}
