#pragma once
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>
#include <vector>

namespace fw {
class Database;
class RecordSet;
} // namespace fw

// What each side of a replica held when the replica was made or last merged: for every task a
// fingerprint of each part a person enters (its name, its reference, each text with its style,
// each sign-off, its dates), and for every row of the tables that travel with it (notes, findings,
// attachments, assignments, finding categories, tab captions) a fingerprint of the row, or of each
// caption, with the row's id on either side. A side changed a part exactly when its fingerprint
// now differs from the one kept for that side; no date is looked at.
//
// Two sides are kept because the merge writes only the working database: after a merge the home
// side holds the merged state and the replica still its own, so the next merge sees on each side
// only what was done there since.
//
// It is stored as one blob beside the replica's Merge row in the working database, and in the
// replica itself for a working database that has lost that row.
class ReplicaBaseline {
public:
    using Fingerprint = quint64;
    using Parts = std::vector<Fingerprint>; // empty: the side had no such task or row

    struct Part {
        const char* label; // as the account names it
        std::vector<const char*> columns;
        bool text = false; // a work-paper text with its style, compared by what it shows
    };
    // The parts of a task row, in a fixed order; the reference is the second.
    static const std::vector<Part>& TaskParts();
    static constexpr int kReferencePart = 1;
    // Every column of the task parts, in part order.
    static const QStringList& TaskColumns();

    struct RowTable {
        const char* name;
        bool byTask;          // its rows belong to a task through avTaskID
        bool partPerColumn;   // each column is merged on its own (tab captions)
        const char* rowLabel; // as the account names a row
        QStringList columns;  // compared and written; avTaskID first where byTask
    };
    static const std::vector<RowTable>& RowTables();
    static int RowTableIndex(const QString& table); // -1 for another table

    // The fingerprints of values read in the order of the columns they stand for. By content, a
    // text part is deciphered under Security::progKey (the caller sets the project's) and stands for
    // what it shows, so that the same text stored in another form is no change; otherwise it stands
    // for its stored values, as in baselines kept before.
    // What the texts show, by the fingerprint of their stored values: deciphering every text at
    // every merge took several times as long as the rest of it.
    using TextForms = QHash<Fingerprint, Fingerprint>;
    // A text found in known or seen is not deciphered again; each text taken by content goes into
    // seen.
    static Parts TaskPartsOf(const QVariantList& values, bool textsByContent = true, const TextForms* known = nullptr,
                             TextForms* seen = nullptr);
    static Parts RowPartsOf(int table, const QVariantList& values);
    static Fingerprint Of(const QString& text);

    struct Entry {
        Parts home, field;
        qint64 homeRowid = 0, fieldRowid = 0; // rows only; 0: none on that side
    };
    // Which replica file it describes: the Merge row's number is given again after a reset, so the
    // working database's baseline is used only for the file that carries the same.
    QString replica;
    // When the replica was made, as its task rows' replicaDate says: known without the replica's
    // own baseline. Empty in baselines kept before it was.
    QString made;
    // Its text parts stand for what the texts show. False in a baseline kept before they did: its
    // replica is compared, and its baseline kept, by the stored values as before, which is exact.
    bool textsByContent = true;
    // The stored forms of the texts each side held, with what they show.
    TextForms textForms;
    QHash<QString, Entry> tasks;          // by avTaskID, case folded
    std::vector<std::vector<Entry>> rows; // by row table

    ReplicaBaseline();
    // An empty one for a replica about to be made, known by an identity of its own.
    static ReplicaBaseline ForNewReplica();
    static QString TaskKey(const QString& avTaskID) { return avTaskID.toCaseFolded(); }

    // Creation: a row of the working database copied into the replica under replicaRowid.
    void AddCopied(const QString& table, fw::RecordSet& source, qint64 replicaRowid);

    QByteArray Serialize() const;
    static std::optional<ReplicaBaseline> Deserialize(const QByteArray& stored);

    // Writes it beside the Merge row of the replica (replacing the one kept before), or into the
    // replica file; joins the caller's transaction, commits nothing.
    bool Store(fw::Database& db, const QString& projectID, const QString& mergeNumber) const;
    // The stored baseline, or nothing when none is stored (a replica made before baselines) or it
    // cannot be read. False from ok when a select was refused.
    static std::optional<ReplicaBaseline> Load(fw::Database& db, const QString& projectID, const QString& mergeNumber,
                                               bool* ok = nullptr);
    struct Stored;
    // As Load, telling a file that keeps none from one whose baseline cannot be read.
    static Stored Read(fw::Database& db, const QString& projectID, const QString& mergeNumber);
    static QString TableName() { return QStringLiteral("ReplicaBaseline"); }

private:
    struct ColumnIndexes {
        int table = -1; // -1: the task table
        std::vector<int> positions;
    };
    QHash<QString, ColumnIndexes> m_copyColumns; // by table, found on the first row copied
};

struct ReplicaBaseline::Stored {
    enum class State { None, Read, Damaged, Failed } state = State::None;
    std::optional<ReplicaBaseline> baseline; // when Read
    QString why;                             // when Damaged or Failed
};
