/*
 * Compares a task's child rows in two databases and swaps the working database's rows for the
 * replica's. Load must run first: it maps avTaskID to row ids per table and notes the columns
 * present, and the other methods work from those maps. Fetch can then read many tasks at once;
 * Compare and replaceTable get rows through taskRows, which falls back to reading a single task.
 * The per-table lists share the order of childTables(), so one index addresses them all. Once a
 * table is replaced, the new row ids take the old ones' place in the map.
 */
#include "replica/ChildRowsReplacement.h"

#include "framework/Text.h"
#include "framework/database/Database.h"

#include <algorithm>
#include <vector>

struct ChildRowsReplacement::Table {
    const char* name;
    std::vector<const char*> always;
    std::vector<const char*> whenPresent; // written only when the replica rows have the column
};

namespace {

using Table = ChildRowsReplacement::Table;
using Rows = ChildRowsReplacement::Rows;

// Well below the engine's limit of bound parameters in one statement.
constexpr int kBatch = 500;

// The position of a table here is its index in the lists of ids, columns and fetched rows. The
// first column list is selected and inserted unconditionally, so a side lacking one of those
// columns makes the select fail; columns that may be missing belong in the second list.
const std::vector<Table>& childTables() {
    static const std::vector<Table> t{
        {"Attachments", {"projectID", "Name", "avTaskID"}, {"Description", "Attachment"}},
        {"Finding",
         {"findingCategory", "projectID", "avTaskID", "findingDetail", "findingReference", "owner", "recommendation",
          "targetDate", "findingDate", "findingTitle", "avName"},
         {}},
        {"Note", {"projectID", "avTaskID", "noteCreator", "avName", "noteDate", "note"}, {"clearNote", "reviewNote"}},
    };
    return t;
}

bool isMark(const QString& column) {
    return column == QLatin1String("clearNote") || column == QLatin1String("reviewNote");
}

// The columns of the table that a side holds of those the replacement reads or writes.
QStringList presentColumns(const Table& t, const QStringList& sideColumns) {
    QStringList out;
    for (const char* c : t.always)
        out << QLatin1String(c);
    // Matched without regard to case but added in the spelling of childTables(), which is what
    // Rows::indexOf later looks up exactly.
    for (const char* c : t.whenPresent)
        if (sideColumns.contains(QLatin1String(c), Qt::CaseInsensitive))
            out << QLatin1String(c);
    return out;
}

bool isNull(const QVariant& v) {
    return !v.isValid() || v.isNull();
}

// A value as the engine gave it, in bytes, so a text and a blob of one content compare alike.
QByteArray bytesOf(const QVariant& v) {
    return v.metaType().id() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
}

bool truthOf(const QVariant& v) {
    // Numbers are true when not 0; texts and blobs when they read "true" in any case or as a
    // non-zero number. "FALSE" and the empty text both convert to 0 and so are false.
    const int type = v.metaType().id();
    if (type == QMetaType::LongLong || type == QMetaType::Int || type == QMetaType::Double)
        return v.toDouble() != 0;
    const QString text = QString::fromUtf8(bytesOf(v)).trimmed();
    return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || text.toDouble() != 0;
}

// What a row holds in the compared columns but the marks, as one key.
QByteArray contentKey(const Rows& rows, int row, const QStringList& columns) {
    QByteArray key;
    for (const QString& c : columns) {
        if (isMark(c))
            continue;
        const QVariant v = rows.value(row, c);
        // NULL becomes a single byte 1 and a value its length, a colon and its bytes, so NULL
        // differs from an empty text ("0:") and neighbours cannot blur: "ab" and "" give "2:ab0:",
        // "a" and "b" give "1:a1:b".
        if (isNull(v)) {
            key += '\x01';
        } else {
            const QByteArray b = bytesOf(v);
            key += QByteArray::number(b.size()) + ':' + b;
        }
    }
    return key;
}

// A mark the replica never carried (NULL: the file was made without the marks) tells nothing.
bool marksAgree(const Rows& master, int m, const Rows& replica, int r, const QStringList& columns) {
    for (const QString& c : columns) {
        if (!isMark(c))
            continue;
        const QVariant rv = replica.value(r, c);
        // A NULL on the master counts as unset here, so a replica "FALSE" agrees with it, while a
        // replica 1 does not.
        if (!isNull(rv) && truthOf(rv) != (!isNull(master.value(m, c)) && truthOf(master.value(m, c))))
            return false;
    }
    return true;
}

// The texts a note is known by, as the note list finds it again.
QString noteKey(const Rows& rows, int row) {
    // The separator keeps neighbouring texts apart. Notes that agree in all four texts share a
    // key, and with it the marks replaceTable carries over.
    QString key;
    for (const char* c : {"noteDate", "avName", "noteCreator", "projectID"})
        key += QString::fromUtf8(bytesOf(rows.value(row, QLatin1String(c)))) + QChar(0x1f);
    return key;
}

// A note written since the replica was made: dated later, or with no readable date at all.
bool writtenSince(const Table& t, const Rows& rows, int row, const QDateTime& made) {
    // Other tables have no such test, so their unmatched rows count as "other" in Compare, as do
    // notes when the replica's making date is invalid.
    if (qstrcmp(t.name, "Note") != 0 || !made.isValid())
        return false;
    const QVariant date = rows.value(row, QStringLiteral("noteDate"));
    const QDateTime written = isNull(date) ? QDateTime() : fw::DateTimeFromSQL(QString::fromUtf8(bytesOf(date)));
    // The comparison is strict: a note dated exactly at made is not new.
    return !written.isValid() || made < written;
}

// Runs run(marks, params) for each batch of ids in turn, with "?, ?, ..." and the ids to bind; stops
// at the first batch that fails.
template <typename Run> bool inBatches(const QList<qint64>& ids, Run run) {
    // 1,200 ids run as batches of 500, 500 and 200. An empty list runs nothing and succeeds.
    for (qsizetype start = 0; start < ids.size(); start += kBatch) {
        QVariantList params;
        QString marks;
        for (qsizetype i = start; i < std::min<qsizetype>(ids.size(), start + kBatch); ++i) {
            marks += marks.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
            params.append(ids.at(i));
        }
        if (!run(marks, params))
            return false;
    }
    return true;
}

} // namespace

int Rows::indexOf(const QString& column) const {
    return int(columns.indexOf(column));
}

QVariant Rows::value(int row, const QString& column) const {
    // A column this side lacks reads as an invalid QVariant, which isNull treats like a stored
    // NULL; that is how a replica without mark columns behaves as one whose marks are NULL.
    const int i = indexOf(column);
    return i < 0 ? QVariant() : values.at(row).value(i);
}

ChildRowsReplacement::ChildRowsReplacement(fw::Database& working, fw::Database& replicaDB)
    : m_working(working), m_replica(replicaDB) {}

bool ChildRowsReplacement::Load() {
    m_masterIds.clear();
    m_replicaIds.clear();
    m_replicaColumns.clear();
    m_workingColumns.clear();
    for (const Table& t : childTables()) {
        const QString name = QLatin1String(t.name);
        const QString sql = QStringLiteral("SELECT rowid, avTaskID FROM ") + name + QStringLiteral(" ORDER BY rowid");
        auto read = [&sql](fw::Database& db, RowIds* ids) {
            auto rs = db.SQLSelect(sql);
            if (!rs)
                return false;
            for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
                (*ids)[rs->IdxField(2).StringValue()].append(rs->IdxField(1).IntegerValue());
            return true;
        };
        RowIds master, replica;
        if (!read(m_working, &master) || !read(m_replica, &replica))
            return false;
        m_masterIds.append(std::move(master));
        m_replicaIds.append(std::move(replica));
        m_replicaColumns.append(m_replica.ColumnNames(name));
        m_workingColumns.append(m_working.ColumnNames(name));
        // Without column names the optional columns would silently be taken as missing.
        if (m_workingColumns.last().isEmpty() || m_replicaColumns.last().isEmpty())
            return false;
    }
    return true;
}

std::optional<Rows> ChildRowsReplacement::rowsOf(fw::Database& db, int table, const QList<qint64>& ids,
                                                 bool replicaSide, QList<qint64>* rowIds) {
    const Table& t = childTables()[size_t(table)];
    Rows out;
    out.columns = presentColumns(t, replicaSide ? m_replicaColumns[table] : m_workingColumns[table]);
    const QString head = QStringLiteral("SELECT rowid, ") + out.columns.join(QStringLiteral(", ")) +
                         QStringLiteral(" FROM ") + QLatin1String(t.name) + QStringLiteral(" WHERE rowid IN (");
    // Rows are ordered within a batch only; the whole result is in row id order only if the ids
    // arrive ascending, which is why fetchTable sorts them first.
    const bool read = inBatches(ids, [&](const QString& marks, const QVariantList& params) {
        // Row by row: a stretch of tasks holds many attachments.
        return db.SQLSelectEach(head + marks + QStringLiteral(") ORDER BY rowid"), params, [&](fw::RecordSet& rs) {
            if (rowIds)
                rowIds->append(rs.IdxField(1).IntegerValue());
            QVariantList row;
            row.reserve(out.columns.size());
            // Field 1 is the row id, so column k of out.columns, counted from 0, sits in field k +
            // 2: the first column is field 2.
            for (int c = 2; c <= out.columns.size() + 1; ++c)
                row.append(rs.IdxField(c).Value());
            out.values.append(std::move(row));
            return true;
        });
    });
    if (!read)
        return std::nullopt;
    return out;
}

bool ChildRowsReplacement::Fetch(const QStringList& taskIDs) {
    // Sized from Load's lists: without Load they would be empty and fetchTable would index past
    // their end.
    m_fetchedMaster = QList<Fetched>(m_masterIds.size());
    m_fetchedReplica = QList<Fetched>(m_replicaIds.size());
    for (int i = 0; i < int(childTables().size()); ++i)
        if (!fetchTable(i, taskIDs, true) || !fetchTable(i, taskIDs, false))
            return false;
    return true;
}

bool ChildRowsReplacement::fetchTable(int table, const QStringList& taskIDs, bool replicaSide) {
    const RowIds& ids = (replicaSide ? m_replicaIds : m_masterIds)[table];
    Fetched& fetched = (replicaSide ? m_fetchedReplica : m_fetchedMaster)[table];
    QHash<qint64, QString> owner;
    QList<qint64> all;
    for (const QString& taskID : taskIDs) {
        if (fetched.contains(taskID))
            continue;
        // Entered before anything is read, so a task without rows counts as fetched too and a task
        // named twice is taken once.
        fetched.insert(taskID, Rows());
        for (qint64 id : ids.value(taskID)) {
            owner.insert(id, taskID);
            all.append(id);
        }
    }
    // In row id order, as each task's rows are read on their own.
    std::sort(all.begin(), all.end());
    QList<qint64> rowIds;
    std::optional<Rows> rows = rowsOf(replicaSide ? m_replica : m_working, table, all, replicaSide, &rowIds);
    if (!rows)
        return false;
    for (auto it = fetched.begin(); it != fetched.end(); ++it)
        it->columns = rows->columns;
    for (int r = 0; r < rows->values.size(); ++r)
        fetched[owner.value(rowIds.at(r))].values.append(std::move(rows->values[r]));
    return true;
}

std::optional<Rows> ChildRowsReplacement::taskRows(int table, const QString& taskID, bool replicaSide) {
    const QList<Fetched>& fetched = replicaSide ? m_fetchedReplica : m_fetchedMaster;
    if (table < fetched.size()) {
        const auto found = fetched[table].constFind(taskID);
        if (found != fetched[table].cend())
            return *found;
    }
    return rowsOf(replicaSide ? m_replica : m_working, table,
                  (replicaSide ? m_replicaIds : m_masterIds)[table].value(taskID), replicaSide);
}

std::optional<ChildRowsReplacement::Comparison> ChildRowsReplacement::Compare(const QString& taskID,
                                                                              const QDateTime& replicaMade) {
    Comparison out;
    for (int i = 0; i < int(childTables().size()); ++i) {
        const Table& t = childTables()[size_t(i)];
        if (m_replicaIds[i].value(taskID).isEmpty() && m_masterIds[i].value(taskID).isEmpty())
            continue;
        const std::optional<Rows> replica = taskRows(i, taskID, true);
        // The master is read only once the replica's rows are in, so an empty master stands for a
        // failure on either side.
        const std::optional<Rows> master = replica ? taskRows(i, taskID, false) : std::nullopt;
        if (!master)
            return std::nullopt;
        // The replica's columns decide what is compared: one its table lacks is not held against
        // the master.
        const QStringList columns = presentColumns(t, m_replicaColumns[i]);
        // Rows are paired one to one, each master row with the first replica row still free that holds it.
        QHash<QByteArray, QList<int>> byContent;
        for (int r = 0; r < replica->values.size(); ++r)
            byContent[contentKey(*replica, r, columns)].append(r);
        // Duplicates have to match in number: two equal master rows against one replica row pair
        // once, and the second master row is left over. Marks stay out of the content key and are
        // tested separately, as a NULL mark in the replica matches either state.
        std::vector<bool> taken(size_t(replica->values.size()), false);
        for (int m = 0; m < master->values.size(); ++m) {
            bool held = false;
            for (int r : byContent.value(contentKey(*master, m, columns))) {
                if (!taken[size_t(r)] && marksAgree(*master, m, *replica, r, columns)) {
                    taken[size_t(r)] = held = true;
                    break;
                }
            }
            if (held)
                continue;
            out.identical = false;
            (writtenSince(t, *master, m, replicaMade) ? out.masterAdded : out.masterOther) = true;
        }
        for (int r = 0; r < replica->values.size(); ++r) {
            if (taken[size_t(r)])
                continue;
            out.identical = false;
            (writtenSince(t, *replica, r, replicaMade) ? out.replicaAdded : out.replicaOther) = true;
        }
    }
    return out;
}

bool ChildRowsReplacement::replaceChildRows(const QString& taskID) {
    // Stops at the first table that fails, with the tables before it already changed in the
    // database and in m_masterIds. A caller that rolls back needs Load again before going on with
    // this object.
    for (int i = 0; i < int(childTables().size()); ++i)
        if (!replaceTable(i, taskID))
            return false;
    return true;
}

bool ChildRowsReplacement::replaceTable(int index, const QString& taskID) {
    const Table& t = childTables()[size_t(index)];
    RowIds& masterIds = m_masterIds[index];
    const QList<qint64> replicaIds = m_replicaIds[index].value(taskID);
    const QList<qint64> oldIds = masterIds.value(taskID);
    if (replicaIds.isEmpty() && oldIds.isEmpty())
        return true;
    // Read in full before anything is deleted, so a replica that cannot be read leaves this table
    // untouched.
    const std::optional<Rows> replicaRows = taskRows(index, taskID, true);
    if (!replicaRows)
        return false;
    const QString table = QLatin1String(t.name);
    const QStringList& targetColumns = m_workingColumns[index];

    // A note that comes back from a replica made without its marks keeps the marks it has at home.
    QHash<QString, QHash<QString, QVariant>> homeMarks;
    if (!oldIds.isEmpty()) {
        // Read before the delete below, as the marks are gone from the table afterwards.
        const std::optional<Rows> master = taskRows(index, taskID, false);
        if (!master)
            return false;
        for (const char* c : t.whenPresent) {
            const QString column = QLatin1String(c);
            if (!isMark(column) || master->indexOf(column) < 0)
                continue;
            for (int m = 0; m < master->values.size(); ++m) {
                const QVariant v = master->value(m, column);
                QHash<QString, QVariant>& marks = homeMarks[noteKey(*master, m)];
                // Among notes with one key the first mark that is not NULL wins.
                if (!isNull(v) && !marks.contains(column))
                    marks.insert(column, v);
            }
        }
        const bool deleted = inBatches(oldIds, [&](const QString& marks, const QVariantList& params) {
            return m_working.SQLExecute(
                QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE rowid IN (") + marks + ')', params);
        });
        if (!deleted)
            return false;
    }
    QList<qint64> newIds;
    for (int r = 0; r < replicaRows->values.size(); ++r) {
        fw::DatabaseRecord row;
        for (const char* column : t.always)
            row.SetColumnValue(QLatin1String(column), replicaRows->value(r, QLatin1String(column)));
        for (const char* c : t.whenPresent) {
            const QString column = QLatin1String(c);
            // A column the working table lacks would refuse the whole row.
            if (!targetColumns.contains(column, Qt::CaseInsensitive))
                continue;
            const QVariant value = replicaRows->value(r, column);
            if (isMark(column) && isNull(value)) {
                // The replica's NULL also stands for a column it lacks. If home has no mark
                // either, the column is left out of the new row rather than written.
                const QVariant home = homeMarks.value(noteKey(*replicaRows, r)).value(column);
                if (home.isValid())
                    row.SetColumnValue(column, home);
            } else if (replicaRows->indexOf(column) >= 0) {
                row.SetColumnValue(column, value);
            }
        }
        if (!m_working.InsertRecord(table, row))
            return false;
        newIds.append(m_working.LastRowID());
    }
    // Without this a second Compare or replacement of the task would look for the deleted rows.
    masterIds.insert(taskID, newIds);
    // The rows stored now are read again when asked for: the engine may have converted the values.
    if (index < m_fetchedMaster.size())
        m_fetchedMaster[index].remove(taskID);
    return true;
}
