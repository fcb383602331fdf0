/*
 * Separates task rows that share one task ID, inside a single write transaction. Repair first
 * groups the rows by ID in av_ID order, then gives each row after the first a new ID, and last
 * passes over the tables of kTelling, where twinOf decides which twin a dependent row belongs to.
 * The new IDs must be set before that pass, because the moves copy them from the twins. A failed
 * step goes through failed, which rolls everything back.
 */
#include "app/store/TwinTaskRepair.h"

#include "app/store/ProtectedText.h"
#include "app/store/TaskIdentity.h"
#include "framework/database/Database.h"

#include <functional>
#include <vector>

namespace {

// While the ID is shared, only rowID can address a single one of these rows. The id field starts
// as the shared ID and stays so for the first twin.
struct Twin {
    qint64 rowID = 0;
    QString reference;
    QString name; // deciphered
    QString projectID;
    QString id; // the twin's own ID once given
};

// The rows of a table that name the task by an ID held twice, with what tells their twin.
struct Telling {
    const char* table;
    const char* key;
    const char* reference; // null: the table keeps no reference
    bool protectedName;    // an assignment may keep the name as the task row stores it
};

const Telling kTelling[] = {
    {"Note", "note_ID", nullptr, false},
    {"Finding", "finding_ID", nullptr, false},
    {"Assignments", "ass_id", "avReference", true},
};

// The one twin a row's reference, else its name, points to; -1 when none or several do.
int twinOf(const std::vector<Twin>& twins, const QString& reference, const QString& name, bool protectedName) {
    // Gives the index of a sole match and gives up at the second, so an ambiguous row is never
    // assigned by guess.
    const auto only = [&twins](const std::function<bool(const Twin&)>& match) {
        int found = -1;
        for (int i = 0; i < int(twins.size()); ++i) {
            if (!match(twins[size_t(i)]))
                continue;
            if (found >= 0)
                return -1;
            found = i;
        }
        return found;
    };
    // A reference several twins share decides nothing and the name is tried: with twins R1 "Cash"
    // and R1 "Stock", a row holding R1 and "Stock" gets index 1.
    if (!reference.isEmpty())
        if (const int i = only([&](const Twin& t) { return t.reference == reference; }); i >= 0)
            return i;
    if (name.isEmpty())
        return -1;
    const QString plain = protectedName ? ProtectedText::Read(name) : name;
    // The name is compared both as stored and as read, since the twins' names are already
    // deciphered.
    if (const int i = only([&](const Twin& t) { return t.name == name || t.name == plain; }); i >= 0)
        return i;
    return -1;
}

// Takes the message before rolling back, so that it tells of the step that failed.
TwinTaskRepair::Outcome failed(fw::Database& db) {
    const QString message = db.ErrorMessage();
    db.Rollback();
    return {StoreResult::Failed(message), {}, {}, 0};
}

} // namespace

TwinTaskRepair::Outcome TwinTaskRepair::Repair(fw::Database& db, const QString& projectID, const QDateTime& at) {
    Outcome out;
    if (!db.BeginWrite())
        return failed(db);
    // Every row of such an ID, the project's or not, in the order the rows were made.
    QHash<QString, std::vector<Twin>> groups;
    QStringList order;
    // The inner select counts within the project, the outer one does not filter by it: an ID held
    // twice here and once in another project gives three twins, while one held once in each is not
    // picked up.
    const bool read = db.SQLSelectEach(
        QStringLiteral("SELECT av_ID, avTaskID, avReference, avName, projectID FROM Ardvel WHERE avTaskID IN "
                       "(SELECT avTaskID FROM Ardvel WHERE projectID = ?1 GROUP BY avTaskID HAVING count(*) > 1) "
                       "ORDER BY av_ID"),
        {projectID}, [&](fw::RecordSet& row) {
            const QString id = row.IdxField(2).StringValue();
            if (!groups.contains(id))
                order << id;
            groups[id].push_back({row.IdxField(1).IntegerValue(), row.IdxField(3).StringValue(),
                                  ProtectedText::Read(row.IdxField(4).StringValue()), row.IdxField(5).StringValue(),
                                  id});
            return true;
        });
    if (!read)
        return failed(db);
    for (const QString& id : order) {
        std::vector<Twin>& twins = groups[id];
        // Starts at 1 because the row of lowest av_ID keeps the shared ID: of rows 4, 7 and 9,
        // only 7 and 9 change.
        for (size_t i = 1; i < twins.size(); ++i) {
            Twin& t = twins[i];
            // Each new ID is written before the next is sought. The lookup sees rows of the open
            // transaction, so a further twin with the same reference and moment moves on to a
            // later second.
            t.id = TaskIdentity::UniqueTaskID(db, t.reference, t.projectID, at);
            if (!db.SQLExecute(QStringLiteral("UPDATE Ardvel SET avTaskID = ?1 WHERE av_ID = ?2"), {t.id, t.rowID}))
                return failed(db);
            out.newIDs.insert(t.rowID, t.id);
            out.byReference.insert(id + QLatin1Char(' ') + t.reference, t.id);
        }
        for (const Telling& table : kTelling) {
            // A table an older file lacks holds nothing to move.
            const QStringList columns = db.ColumnNames(QLatin1String(table.table));
            if (!columns.contains(QLatin1String(table.key), Qt::CaseInsensitive) ||
                !columns.contains(QStringLiteral("avName"), Qt::CaseInsensitive))
                continue;
            struct Move {
                qint64 key;
                QString id;
            };
            // The moves are collected first and written once the select has ended, so no row
            // changes under a running read.
            std::vector<Move> moves;
            // The NULL stands in for a missing reference column, which keeps avName at field 3 for
            // every table.
            const QString reference = table.reference ? QLatin1String(table.reference) : QStringLiteral("NULL");
            const bool listed =
                db.SQLSelectEach(QStringLiteral("SELECT %1, %2, avName FROM %3 WHERE avTaskID = ?")
                                     .arg(QLatin1String(table.key), reference, QLatin1String(table.table)),
                                 {id}, [&](fw::RecordSet& row) {
                                     const int twin = twinOf(twins, row.IdxField(2).StringValue(),
                                                             row.IdxField(3).StringValue(), table.protectedName);
                                     // Index 0 already has the right ID and -1 means undecided, so
                                     // both leave the row where it is.
                                     if (twin > 0)
                                         moves.push_back({row.IdxField(1).IntegerValue(), twins[size_t(twin)].id});
                                     return true;
                                 });
            if (!listed)
                return failed(db);
            for (const Move& m : moves)
                if (!db.SQLExecute(QStringLiteral("UPDATE %1 SET avTaskID = ?1 WHERE %2 = ?2")
                                       .arg(QLatin1String(table.table), QLatin1String(table.key)),
                                   {m.id, m.key}))
                    return failed(db);
            out.moved += int(moves.size());
        }
    }
    if (!db.Commit())
        return failed(db);
    return out;
}
