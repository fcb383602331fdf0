#pragma once
#include <QString>

// The outcome of a store operation. The store shows nothing itself: a caller that talks to the
// user shows message when the operation did not succeed and the message is not empty.
struct StoreResult {
    enum class Status {
        Done,     // written (or nothing was asked)
        Skipped,  // nothing to do, e.g. a work paper without a reference
        Refused,  // the input was refused, e.g. a project ID that is taken
        NotFound, // the row to write is no longer there
        Changed,  // the row was changed by another program since it was read: nothing was written
        Failed,   // the engine or the file system failed
    };
    Status status = Status::Done;
    QString message;
    bool rowGone = false; // Changed: another writer deleted the row
    // When the engine failed: why, worded to follow a colon in a message of the caller that names
    // what was not saved (fw::Database::FailureReason). May be empty.
    QString reason;

    bool ok() const { return status == Status::Done || status == Status::Skipped; }
    explicit operator bool() const { return ok(); }

    static StoreResult Done() { return {}; }
    static StoreResult Skipped() { return {Status::Skipped, {}}; }
    static StoreResult Refused(const QString& m) { return {Status::Refused, m}; }
    static StoreResult NotFound(const QString& m) { return {Status::NotFound, m}; }
    static StoreResult Changed(const QString& m) { return {Status::Changed, m}; }
    static StoreResult ChangedGone(const QString& m) { return {Status::Changed, m, true}; }
    static StoreResult Failed(const QString& m) { return {Status::Failed, m}; }
};

// How a save of a row that a window read treats the stored row.
enum class SaveCheck {
    StoredUnchanged, // write only over the row as the window read it; Changed otherwise
    Overwrite,       // the person chose to keep their version over another writer's
};
