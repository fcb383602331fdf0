/*
 * Stores unsaved input in a small database of its own next to the main one. Add, Read and Remove
 * each open that file afresh through open() and let it close on return, so no connection is kept
 * between calls. Texts are enciphered under the key of the project they belong to, and the project
 * ID is stored beside them as it is, because Read needs it to derive the same key again.
 */
#include "app/store/InputRecoveryFile.h"

#include "app/store/ProtectedText.h"
#include "app/store/ScopedProgKey.h"
#include "framework/database/Database.h"
#include "framework/database/RecordSet.h"

#include <QFile>
#include <QFileInfo>

namespace InputRecoveryFile {
namespace {

// No key column is declared: an entry is known by its rowid, which Read hands out as the id and
// Remove deletes by.
const QString kCreate = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS RecoveredInput (projectID Text, form Text, task Text, recoveredAt Text, input Text)");

// The file beside db's, under its key; null when there is none and create is false, or it fails.
std::unique_ptr<fw::Database> open(const fw::Database& db, bool create, QString* error) {
    const QString path = PathBeside(db.DatabaseFile());
    auto file = std::make_unique<fw::Database>(path);
    // The key has to be set before the file is connected or created below.
    file->UseEncryptionKeyOf(db);
    const bool exists = QFileInfo::exists(path);
    // A missing file is no error when only reading, so error is left untouched here.
    if (!exists && !create)
        return nullptr;
    const bool connected = exists ? file->Connect() : file->CreateDatabaseFile();
    // The table statement runs on existing files too, so one that was left without its table gets
    // it now.
    if (!connected || !file->SQLExecute(kCreate) || !file->Commit()) {
        if (error)
            *error = file->ErrorMessage();
        return nullptr;
    }
    return file;
}

} // namespace

// An empty path would yield just ".recovered" in the current folder, which is why Add and Read
// test for a set database file first.
QString PathBeside(const QString& databaseFile) {
    return databaseFile + QStringLiteral(".recovered");
}

bool Add(const fw::Database& db, const QString& projectID, const InputRecovery::RecoveredInput& input, QString* error) {
    if (db.DatabaseFile().isEmpty()) {
        if (error)
            *error = QStringLiteral("No database file is set.");
        return false;
    }
    const std::unique_ptr<fw::Database> file = open(db, true, error);
    if (!file)
        return false;
    // Must stand before the Store calls below, which encipher under the key it sets; the previous
    // key returns when the function ends.
    const ScopedProgKey key(projectID);
    const bool written =
        file->SQLExecute(QStringLiteral("INSERT INTO RecoveredInput (projectID, form, task, recoveredAt, input) "
                                        "VALUES (?1, ?2, ?3, ?4, ?5)"),
                         {projectID, input.form, ProtectedText::Store(input.task),
                          input.time.toString(Qt::ISODateWithMs), ProtectedText::Store(input.text)}) &&
        file->Commit();
    if (!written && error)
        *error = file->ErrorMessage();
    return written;
}

std::vector<Entry> Read(const fw::Database& db) {
    std::vector<Entry> entries;
    if (db.DatabaseFile().isEmpty())
        return entries;
    const std::unique_ptr<fw::Database> file = open(db, false, nullptr);
    if (!file)
        return entries;
    // Fields are counted from 1 in the order of the select: rowid is 1, input is 6.
    file->SQLSelectEach(
        QStringLiteral("SELECT rowid, projectID, form, task, recoveredAt, input FROM RecoveredInput ORDER BY rowid"),
        {}, [&entries](fw::RecordSet& row) {
            Entry e;
            e.id = row.IdxField(1).IntegerValue();
            // Each row may belong to another project, so the key is set per row, before its two
            // texts are deciphered, and restored at the end of the row.
            const ScopedProgKey key(row.IdxField(2).StringValue());
            e.input.form = row.IdxField(3).StringValue();
            e.input.task = ProtectedText::Read(row.IdxField(4).StringValue());
            e.input.time = QDateTime::fromString(row.IdxField(5).StringValue(), Qt::ISODateWithMs);
            e.input.text = ProtectedText::Read(row.IdxField(6).StringValue());
            entries.push_back(std::move(e));
            return true;
        });
    return entries;
}

bool Remove(const fw::Database& db, qint64 id) {
    const std::unique_ptr<fw::Database> file = open(db, false, nullptr);
    if (!file)
        return false;
    if (!file->SQLExecute(QStringLiteral("DELETE FROM RecoveredInput WHERE rowid = ?1"), {id}) || !file->Commit())
        return false;
    const std::unique_ptr<fw::RecordSet> left = file->SQLSelect(QStringLiteral("SELECT count(*) FROM RecoveredInput"));
    // A failed count is treated as not empty, so the file is kept when in doubt.
    const bool empty = left && left->IdxField(1).IntegerValue() == 0;
    const QString path = file->DatabaseFile();
    file->Close();
    // With two entries, removing one leaves a count of 1 and the file stays; removing the other
    // gives 0 and the file is deleted. False here means the row is gone but the file could not be
    // deleted.
    return !empty || QFile::remove(path);
}

} // namespace InputRecoveryFile
