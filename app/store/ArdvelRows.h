#pragma once
#include "app/store/Ardvel.h"
#include "app/store/StoreResult.h"
#include "framework/database/DatabaseRecord.h"

#include <QString>
#include <functional>
#include <vector>

namespace fw {
class Database;
class RecordSet;
} // namespace fw

// The rows of the table Ardvel on DatabaseMethods::DB. The name and the eight texts are stored
// enciphered under Security::progKey, which the caller has set for the record's project.
namespace DatabaseMethods {

// The row createAV inserts for the record, stamped with the given time.
fw::DatabaseRecord ArdvelInsertRecord(const Ardvel& av, const QDateTime& now);
// Inserts the row of a new task and commits.
StoreResult createAV(const Ardvel& av);
using ::SaveCheck;
// Writes the task's row again (found by avTaskID) and commits. A record without a reference is
// skipped; a row that is gone is reported, never inserted. The texts of a record whose texts
// were never read (textsInRow) stay as they are stored. A row that another program changed since
// the paper read it is left as it is, and Changed says so, unless check is Overwrite.
StoreResult saveAV(const Ardvel& av, SaveCheck check = SaveCheck::StoredUnchanged);
// Reads the paper's name, texts and styles again from its row, dropping what it held.
StoreResult ReloadArdvel(Ardvel& av);
// A task's reference and depth as a renumbering gives them.
struct ReferenceChange {
    const Ardvel* av = nullptr;
    QString reference;
    qint32 depth = 0;
};
// Writes the new references and depths (nothing else of the rows, found by avTaskID) in one
// transaction: all of them or, on a failure, none. A row that is gone is passed over; an ID that
// several rows hold fails the whole. The papers' stamps follow, so their next save finds their
// rows as they left them; the papers themselves are the caller's to change once this succeeded.
// first, when given, writes inside the same transaction before the references (the delete of the
// task whose level they number) and commits nothing; its failure leaves everything as it was.
StoreResult StoreReferences(const std::vector<ReferenceChange>& changes,
                            const std::function<StoreResult()>& first = {});
// Deletes the task's rows (by avTaskID) and commits; its notes, findings and attachments stay.
StoreResult DeleteArdvel(const Ardvel& av);

// The work paper of the record set's current row, its name and texts deciphered.
ArdvelPtr ReadArdvelRow(fw::RecordSet& rows);
// Every work paper of the project, ordered by reference in text order (1, 1.1, 1.10, 1.2, ...).
std::vector<ArdvelPtr> LoadProjectArdvels(const QString& projectID);
// The same papers with what the task tree shows (name, reference, depth, IDs); their texts stay
// in the database, marked by textsInRow, until LoadArdvelTexts reads them. A failed read gives no
// papers and, in result, the engine's message: it is never an empty project.
std::vector<ArdvelPtr> LoadProjectTree(const QString& projectID, StoreResult* result = nullptr);
// Reads and deciphers the texts of a paper from LoadProjectTree; Done at once for a paper that
// has them. On failure the paper stays marked, so a save leaves the stored texts alone.
StoreResult LoadArdvelTexts(Ardvel& av);
// The same from the database that holds the paper's row (the archive's, for its tree).
StoreResult LoadArdvelTexts(fw::Database& db, Ardvel& av);

QString WorkPaperMissingMsg();
QString WorkPaperChangedMsg(const Ardvel& av);

} // namespace DatabaseMethods
