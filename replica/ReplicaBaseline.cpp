/*
 * Keeps fingerprints of task parts and of rows in other tables for two sides, home and field, and
 * turns the collection into a compressed blob and back. AddCopied takes one source row at a time
 * and files a task under its key and other rows in the list of their table, with both sides alike
 * at first. Serialize and Deserialize mirror each other field by field, and Store and Read move
 * the blob to and from the ReplicaBaseline table. Parts and tables are stored by position without
 * their names, so TaskParts() and RowTables() fix the meaning of stored data.
 */
#include "replica/ReplicaBaseline.h"

#include "app/store/ProtectedText.h"
#include "app/store/TextContent.h"
#include "framework/database/Database.h"

#include <QDataStream>
#include <QIODevice>
#include <QUuid>
#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace {

// The first form's text parts stand for the stored values; the second's for what the texts show.
constexpr quint32 kStoredTextsFormat = 1;
constexpr quint32 kFormat = 2;

// Eight bytes a step, with the mixing steps of a well-known 64-bit hash: the same on every machine
// and build, as a baseline made on one machine is compared on another, and quick over attachments.
class Hasher {
public:
    // Whole eight-byte groups are mixed first, then one closing step takes the 0 to 7 bytes left,
    // with the low byte of the size at the top, which seven bytes leave free. Eleven bytes thus
    // take one full step and a tail of three.
    void add(const char* data, qsizetype size) {
        qsizetype i = 0;
        for (; i + 8 <= size; i += 8) {
            quint64 k;
            std::memcpy(&k, data + i, 8);
            k = qFromLittleEndian(k);
            mix(k);
        }
        quint64 tail = 0;
        for (qsizetype j = 0; i + j < size; ++j)
            tail |= quint64(quint8(data[i + j])) << (8 * j);
        mix(tail ^ (quint64(size) << 56));
    }
    // Each value with its length, so that no two lists of values run together alike.
    void value(const QByteArray& bytes) {
        mix(quint64(bytes.size()));
        add(bytes.constData(), bytes.size());
    }
    quint64 result() const {
        quint64 h = m_value;
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdULL;
        h ^= h >> 33;
        h *= 0xc4ceb9fe1a85ec53ULL;
        return h ^ (h >> 33);
    }

private:
    // Stored fingerprints depend on the constants and shifts here and in result(): changing one
    // makes untouched rows look changed against baselines already stored.
    void mix(quint64 k) {
        k *= 0x87c37b91114253d5ULL;
        k = (k << 31) | (k >> 33);
        k *= 0x4cf5ad432745937fULL;
        m_value ^= k;
        m_value = ((m_value << 27) | (m_value >> 37)) * 5 + 0x52dce729;
    }
    quint64 m_value = 0x9e3779b97f4a7c15ULL;
};

bool isMark(const QString& column) {
    return column == QLatin1String("clearNote") || column == QLatin1String("reviewNote");
}

// A value as a person would tell it apart. The two files store one value in different forms (a
// text as a blob, a number as text), a save writes an empty text where nothing was, and a note
// mark may be missing, NULL, 0 or "FALSE" for one state.
QByteArray normalized(const QVariant& v, bool mark) {
    if (mark) {
        if (!v.isValid() || v.isNull())
            return QByteArrayLiteral("0");
        // Numbers and texts meet in "1" or "0": the number 1, the text "TRUE" and a blob holding
        // "1" all give "1", and a text that is neither a number nor "true" gives "0".
        const int type = v.metaType().id();
        if (type == QMetaType::LongLong || type == QMetaType::Int || type == QMetaType::Double)
            return v.toDouble() != 0 ? QByteArrayLiteral("1") : QByteArrayLiteral("0");
        const QString text =
            QString::fromUtf8(type == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8()).trimmed();
        return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || text.toDouble() != 0
                   ? QByteArrayLiteral("1")
                   : QByteArrayLiteral("0");
    }
    // Same bytes as for an empty text, so NULL and "" do not count as a difference.
    if (!v.isValid() || v.isNull())
        return QByteArray();
    switch (v.metaType().id()) {
    case QMetaType::QByteArray:
        return v.toByteArray();
    case QMetaType::Double: {
        const double d = v.toDouble();
        // A whole number drops its fraction, so 3.0 gives "3" like the integer or the text "3";
        // others get 17 significant digits, enough to keep two different doubles apart.
        if (d == double(qint64(d)))
            return QByteArray::number(qint64(d));
        return QByteArray::number(d, 'g', 17);
    }
    default:
        return v.toString().toUtf8();
    }
}

ReplicaBaseline::Fingerprint fingerprint(const QVariantList& values, qsizetype from, qsizetype count,
                                         const QStringList& columns) {
    Hasher h;
    for (qsizetype i = from; i < from + count; ++i)
        h.value(normalized(values.value(i), isMark(columns.value(i))));
    return h.result();
}

// A text column and its style column by what they show. A column that does not decipher to text
// (damaged, or under another key) stands for its stored value, so no two of them count as alike.
ReplicaBaseline::Fingerprint textFingerprint(const QVariant& stored, const QVariant& style) {
    const QString column = QString::fromUtf8(normalized(stored, false));
    const QString styleText = QString::fromUtf8(normalized(style, false));
    Hasher h;
    // The style is left out here, so a style kept beside an empty text makes no difference.
    if (column.isEmpty()) {
        h.value(QByteArray());
        return h.result();
    }
    const QString text = ProtectedText::Read(column);
    if (text.contains(QChar::ReplacementCharacter)) {
        // The prefix and the second value set this apart from the readable case, which hashes a
        // single value.
        h.value(QByteArrayLiteral("R") + column.toUtf8());
        h.value(styleText.toUtf8());
        return h.result();
    }
    h.value(TextContent::Key(text, styleText));
    return h.result();
}

void writeParts(QDataStream& out, const ReplicaBaseline::Parts& parts) {
    out << quint32(parts.size());
    for (ReplicaBaseline::Fingerprint f : parts)
        out << f;
}

bool readParts(QDataStream& in, ReplicaBaseline::Parts* parts) {
    quint32 n = 0;
    in >> n;
    // Checked before the resize, so a damaged count cannot ask for a huge list.
    if (in.status() != QDataStream::Ok || n > 4096)
        return false;
    parts->resize(n);
    for (quint32 i = 0; i < n; ++i)
        in >> (*parts)[i];
    return in.status() == QDataStream::Ok;
}

void writeEntry(QDataStream& out, const ReplicaBaseline::Entry& e) {
    // At creation and for every row nobody touched the two sides are alike: kept once.
    const bool same = e.home == e.field;
    out << same << e.homeRowid << e.fieldRowid;
    writeParts(out, e.home);
    if (!same)
        writeParts(out, e.field);
}

bool readEntry(QDataStream& in, ReplicaBaseline::Entry* e) {
    bool same = false;
    in >> same >> e->homeRowid >> e->fieldRowid;
    // A failed QDataStream stays failed, so the status check in readParts also covers the flag and
    // row ids read above.
    if (!readParts(in, &e->home))
        return false;
    if (same) {
        e->field = e->home;
        return true;
    }
    return readParts(in, &e->field);
}

} // namespace

// Stored by position: Deserialize checks the number of parts but not their order, so swapping two
// would go unnoticed and compare the wrong fingerprints. A part flagged as text must hold a text
// column followed by its style column, as TaskPartsOf reads them as a pair.
const std::vector<ReplicaBaseline::Part>& ReplicaBaseline::TaskParts() {
    static const std::vector<Part> parts{
        {"name", {"avName"}},
        {"reference", {"avReference"}},
        {"work step 1", {"workStep", "workStepStyle"}, true},
        {"work step 2", {"workStep1", "workStep1Style"}, true},
        {"work step 3", {"workStep2", "workStep2Style"}, true},
        {"work step 4", {"workStep3", "workStep3Style"}, true},
        {"result 1", {"results", "resultsStyle"}, true},
        {"result 2", {"results1", "results1Style"}, true},
        {"result 3", {"results2", "results2Style"}, true},
        {"result 4", {"results3", "results3Style"}, true},
        {"prepared sign-off", {"prepareDate", "prepareUser"}},
        {"reviewed sign-off", {"reviewDate", "reviewUser"}},
        {"completion", {"completeDate", "completeUser", "completeStatus"}},
        {"start date", {"startDate"}},
        {"end date", {"endDate"}},
        {"priority", {"priority"}},
        {"current user", {"currentUser"}},
    };
    return parts;
}

const QStringList& ReplicaBaseline::TaskColumns() {
    // The parts' columns laid end to end; values passed to TaskPartsOf must follow this order.
    static const QStringList columns = [] {
        QStringList out;
        for (const Part& p : TaskParts())
            for (const char* c : p.columns)
                out << QLatin1String(c);
        return out;
    }();
    return columns;
}

// The index of a table here is its index in rows, in memory and in the stored form, and
// Deserialize refuses a baseline with another number of tables. The order of columns is the order
// RowPartsOf expects its values in.
const std::vector<ReplicaBaseline::RowTable>& ReplicaBaseline::RowTables() {
    static const std::vector<RowTable> tables{
        {"Note",
         true,
         false,
         "a note",
         {"avTaskID", "noteCreator", "avName", "noteDate", "note", "clearNote", "reviewNote"}},
        {"Finding",
         true,
         false,
         "a finding",
         {"avTaskID", "findingCategory", "findingDetail", "findingReference", "owner", "recommendation", "targetDate",
          "findingDate", "findingTitle", "avName"}},
        {"Attachments", true, false, "an attachment", {"avTaskID", "Name", "Description", "Attachment"}},
        {"Assignments",
         true,
         false,
         "an assignment",
         {"avTaskID", "endDate", "startDate", "loginName", "avReference", "avName"}},
        {"FindingCategory", false, false, "a finding category", {"category"}},
        {"Tabs",
         false,
         true,
         "a tab caption",
         {"toptab1", "toptab2", "toptab3", "toptab4", "bottomtab1", "bottomtab2", "bottomtab3", "bottomtab4"}},
    };
    return tables;
}

int ReplicaBaseline::RowTableIndex(const QString& table) {
    const auto& tables = RowTables();
    for (size_t i = 0; i < tables.size(); ++i)
        if (table == QLatin1String(tables[i].name))
            return int(i);
    return -1;
}

ReplicaBaseline::ReplicaBaseline() : rows(RowTables().size()) {}

ReplicaBaseline ReplicaBaseline::ForNewReplica() {
    ReplicaBaseline b;
    b.replica = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return b;
}

ReplicaBaseline::Parts ReplicaBaseline::TaskPartsOf(const QVariantList& values, bool textsByContent,
                                                    const TextForms* known, TextForms* seen) {
    Parts out;
    out.reserve(TaskParts().size());
    qsizetype at = 0;
    for (const Part& p : TaskParts()) {
        const qsizetype n = qsizetype(p.columns.size());
        // The fingerprint of the stored values doubles as the key for texts: known is asked first,
        // then seen, and only a text in neither is deciphered. When seen is given, it ends up with
        // the form of each text met, which AddCopied keeps in textForms for Serialize.
        const Fingerprint stored = fingerprint(values, at, n, TaskColumns());
        if (!p.text || !textsByContent) {
            out.push_back(stored);
        } else if (const auto k = known ? known->constFind(stored) : TextForms::const_iterator();
                   known && k != known->cend()) {
            out.push_back(*k);
            if (seen)
                seen->insert(stored, *k);
        } else if (const auto s = seen ? seen->constFind(stored) : TextForms::const_iterator();
                   seen && s != seen->cend()) {
            out.push_back(*s);
        } else {
            out.push_back(textFingerprint(values.value(at), values.value(at + 1)));
            if (seen)
                seen->insert(stored, out.back());
        }
        // Moves to the next part's first column: name and reference take 0 and 1, work step 1
        // takes 2 and 3, work step 2 starts at 4.
        at += n;
    }
    return out;
}

ReplicaBaseline::Parts ReplicaBaseline::RowPartsOf(int table, const QVariantList& values) {
    const RowTable& t = RowTables()[size_t(table)];
    // One fingerprint for the whole row, or one per column so that a change can be traced to its
    // column.
    if (!t.partPerColumn)
        return {fingerprint(values, 0, t.columns.size(), t.columns)};
    Parts out;
    for (qsizetype i = 0; i < t.columns.size(); ++i)
        out.push_back(fingerprint(values, i, 1, t.columns));
    return out;
}

ReplicaBaseline::Fingerprint ReplicaBaseline::Of(const QString& text) {
    // Same hash as a one-column part with this text, such as the task name; the nameless column
    // keeps it from being read as a mark.
    return fingerprint({text}, 0, 1, {QString()});
}

void ReplicaBaseline::AddCopied(const QString& table, fw::RecordSet& source, qint64 replicaRowid) {
    // Column positions are looked up once per table and reused, so the rows of one table must come
    // with the same column layout throughout.
    auto found = m_copyColumns.find(table);
    if (found == m_copyColumns.end()) {
        ColumnIndexes c;
        const bool tasks = table == QLatin1String("Ardvel");
        c.table = tasks ? -1 : RowTableIndex(table);
        QStringList wanted =
            tasks ? QStringList{QStringLiteral("avTaskID")} + TaskColumns()
                  : (c.table < 0 ? QStringList() : QStringList{QString()} + RowTables()[size_t(c.table)].columns);
        // Names are matched case-folded. Position 0 means the source lacks the column, and its
        // value is then hashed as NULL.
        QHash<QString, int> positions;
        for (int i = 1; i <= source.FieldCount(); ++i)
            positions.insert(source.IdxField(i).Name().toCaseFolded(), i);
        for (qsizetype i = 0; i < wanted.size(); ++i)
            // The key is the first column of every table, and the row id.
            c.positions.push_back(i == 0 && !tasks ? 1 : positions.value(wanted.at(i).toCaseFolded(), 0));
        if (!tasks && c.table < 0)
            c.positions.clear();
        found = m_copyColumns.insert(table, c);
    }
    // Empty for a table that is neither the task table nor in RowTables(): its rows are skipped,
    // and the cached entry saves the lookup next time.
    if (found->positions.empty())
        return;
    QVariantList values;
    values.reserve(qsizetype(found->positions.size()) - 1);
    for (size_t i = 1; i < found->positions.size(); ++i)
        values.append(found->positions[i] > 0 ? source.IdxField(found->positions[i]).Value() : QVariant());
    // By now a negative table can only mean the tasks, as untracked tables have returned above.
    if (found->table < 0) {
        const QString taskID = source.IdxField(found->positions[0]).StringValue();
        Entry e;
        e.home = TaskPartsOf(values, textsByContent, nullptr, &textForms);
        e.field = e.home;
        tasks.insert(TaskKey(taskID), e);
        return;
    }
    Entry e;
    e.home = RowPartsOf(found->table, values);
    e.field = e.home;
    e.homeRowid = source.IdxField(1).IntegerValue();
    e.fieldRowid = replicaRowid;
    rows[size_t(found->table)].push_back(std::move(e));
}

QByteArray ReplicaBaseline::Serialize() const {
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        // Fixes the encoding of strings and dates whatever Qt version runs; Deserialize has to set
        // the same.
        out.setVersion(QDataStream::Qt_6_0);
        out << (textsByContent ? kFormat : kStoredTextsFormat) << quint32(TaskParts().size()) << replica
            << quint32(tasks.size());
        // In key order, so that one baseline is always stored as the same bytes.
        QStringList keys = tasks.keys();
        keys.sort();
        for (const QString& key : keys) {
            out << key;
            writeEntry(out, tasks.value(key));
        }
        out << quint32(rows.size());
        for (const auto& table : rows) {
            out << quint32(table.size());
            for (const Entry& e : table)
                writeEntry(out, e);
        }
        // Last, so that a reader of the first form, which stops after the rows, still reads it.
        out << made;
        if (textsByContent) {
            QList<Fingerprint> forms = textForms.keys();
            std::sort(forms.begin(), forms.end());
            out << quint32(forms.size());
            for (Fingerprint f : forms)
                out << f << textForms.value(f);
        }
    }
    // qCompress puts the unpacked size in four bytes, big-endian, in front; Deserialize tests that
    // number before unpacking.
    return qCompress(bytes);
}

// A blob of 1,000 bytes may claim up to 1,112,576 unpacked ones: 64 times its size plus 1 MiB. A
// failed check gives nothing at all, not a partly filled baseline.
std::optional<ReplicaBaseline> ReplicaBaseline::Deserialize(const QByteArray& stored) {
    // The blob comes from a file that may be damaged: it must not make the merge allocate what its
    // bytes claim. Fingerprints hardly compress, so a baseline never unpacks to many times its size.
    if (stored.size() < 4 || qFromBigEndian<quint32>(stored.constData()) > quint64(stored.size()) * 64 + (1u << 20))
        return std::nullopt;
    // Data that cannot be unpacked gives an empty array, and the status check after the first
    // reads turns that into a refusal.
    const QByteArray bytes = qUncompress(stored);
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 format = 0, parts = 0, count = 0;
    QString replica;
    in >> format >> parts;
    if (in.status() != QDataStream::Ok || (format != kFormat && format != kStoredTextsFormat) ||
        parts != TaskParts().size())
        return std::nullopt;
    in >> replica >> count;
    ReplicaBaseline b;
    b.replica = replica;
    b.textsByContent = format == kFormat;
    // Each entry takes a few bytes at least, so no more are made room for than the bytes can hold.
    b.tasks.reserve(qsizetype(std::min<quint64>(count, quint64(bytes.size()) / 8)));
    for (quint32 i = 0; i < count; ++i) {
        QString key;
        Entry e;
        in >> key;
        if (!readEntry(in, &e))
            return std::nullopt;
        b.tasks.insert(key, std::move(e));
    }
    quint32 tables = 0;
    in >> tables;
    if (in.status() != QDataStream::Ok || tables != RowTables().size())
        return std::nullopt;
    for (auto& table : b.rows) {
        quint32 n = 0;
        in >> n;
        if (in.status() != QDataStream::Ok)
            return std::nullopt;
        for (quint32 i = 0; i < n; ++i) {
            Entry e;
            if (!readEntry(in, &e))
                return std::nullopt;
            table.push_back(std::move(e));
        }
    }
    // A baseline that ends after the rows is accepted, with made left at its default.
    if (!in.atEnd()) {
        in >> b.made;
        if (in.status() != QDataStream::Ok)
            return std::nullopt;
    }
    if (b.textsByContent && !in.atEnd()) {
        quint32 n = 0;
        in >> n;
        // A pair takes 16 bytes, so a count the data cannot hold is refused before room is made
        // for it.
        if (in.status() != QDataStream::Ok || quint64(n) * 16 > quint64(bytes.size()))
            return std::nullopt;
        b.textForms.reserve(qsizetype(n));
        for (quint32 i = 0; i < n; ++i) {
            Fingerprint stored = 0, shown = 0;
            in >> stored >> shown;
            b.textForms.insert(stored, shown);
        }
        if (in.status() != QDataStream::Ok)
            return std::nullopt;
    }
    return b;
}

bool ReplicaBaseline::Store(fw::Database& db, const QString& projectID, const QString& mergeNumber) const {
    // An earlier baseline for the same project and merge number is deleted before the insert, so
    // storing again replaces it. The SQL spells the table's name out, so TableName() must stay the
    // same name.
    if (!db.SQLExecute(QStringLiteral("create table if not exists ReplicaBaseline (baseline_ID integer not null, "
                                      "projectID VarChar, mergeNumber integer, baseline Blob, primary "
                                      "key(baseline_ID))")) ||
        !db.SQLExecute(QStringLiteral("DELETE FROM ReplicaBaseline WHERE projectID = ? AND mergeNumber = ?"),
                       {projectID, mergeNumber}))
        return false;
    fw::DatabaseRecord row;
    row.Column(QStringLiteral("projectID"), projectID);
    row.Column(QStringLiteral("mergeNumber"), mergeNumber);
    row.BlobColumn(QStringLiteral("baseline"), Serialize());
    return db.InsertRecord(TableName(), row);
}

std::optional<ReplicaBaseline> ReplicaBaseline::Load(fw::Database& db, const QString& projectID,
                                                     const QString& mergeNumber, bool* ok) {
    Stored stored = Read(db, projectID, mergeNumber);
    // Nothing returned with *ok true means there is no baseline or a damaged one; Read tells the
    // two apart and says why.
    if (ok)
        *ok = stored.state != Stored::State::Failed;
    return std::move(stored.baseline);
}

ReplicaBaseline::Stored ReplicaBaseline::Read(fw::Database& db, const QString& projectID, const QString& mergeNumber) {
    Stored out;
    const bool stored = db.TableExists(TableName());
    // Tested before stored is believed, as a false from a failed query does not mean the table is
    // absent.
    if (db.Error()) {
        out.state = Stored::State::Failed;
        out.why = db.ErrorMessage();
        return out;
    }
    if (!stored)
        return out;
    auto rs = db.SQLSelect(QStringLiteral("SELECT baseline FROM ReplicaBaseline WHERE projectID = ? AND "
                                          "mergeNumber = ? ORDER BY baseline_ID DESC"),
                           {projectID, mergeNumber});
    if (!rs) {
        // The table is there but not as it was made.
        out.state = Stored::State::Damaged;
        out.why = db.ErrorMessage();
        return out;
    }
    if (rs->RecordCount() == 0)
        return out;
    // The highest baseline_ID comes first, so it wins if several rows match.
    rs->MoveFirst();
    out.baseline = Deserialize(rs->IdxField(1).BlobValue());
    out.state = out.baseline ? Stored::State::Read : Stored::State::Damaged;
    if (!out.baseline)
        out.why = QStringLiteral("its stored form is damaged");
    return out;
}
