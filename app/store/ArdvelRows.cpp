/*
 * Moves work papers between memory and the rows of the table Ardvel, passing the name and texts
 * through ProtectedText both ways. Reading a row also takes stamps of its stored form; a checked
 * save compares them with the row and renews them once the row is known to hold the paper, which
 * is how a change by another program is noticed. A project's tree can be read without its texts:
 * textsInRow then remembers the row until LoadArdvelTexts fetches them, and saves made meanwhile
 * leave the text columns alone. Writers that fail roll back and answer with the engine's message.
 */
#include "app/store/ArdvelRows.h"

#include "app/store/DatabaseMethods.h"
#include "app/store/ProtectedText.h"
#include "framework/Clock.h"
#include "framework/ReferenceOrder.h"
#include "framework/Text.h"
#include "framework/database/Database.h"
#include "framework/database/RowStamp.h"

#include <algorithm>
#include <optional>

namespace DatabaseMethods {
namespace {

const QString kTable = QStringLiteral("Ardvel");

// The 21 columns a save writes, in the order their positions are set.
const QString kSaveSelect = QStringLiteral(
    "SELECT avName, avReference, workStep, workStep1, workStep2, workStep3, results, results1, results2, results3, "
    "workStepStyle, workStep1Style, workStep2Style, workStep3Style, resultsStyle, results1Style, results2Style, "
    "results3Style, avDate1, projectID, avDepth FROM Ardvel WHERE avTaskID = ?");
// The same without the texts and styles, for a paper whose texts were never read.
const QString kSaveHeadSelect =
    QStringLiteral("SELECT avName, avReference, avDate1, projectID, avDepth FROM Ardvel WHERE avTaskID = ?");
// Looked up by av_ID, because that is what a tree read leaves in textsInRow.
const QString kTextsSelect = QStringLiteral(
    "SELECT workStep, workStep1, workStep2, workStep3, results, results1, results2, results3, workStepStyle, "
    "workStep1Style, workStep2Style, workStep3Style, resultsStyle, results1Style, results2Style, results3Style "
    "FROM Ardvel WHERE av_ID = ?");

StoreResult notConnected() {
    return StoreResult::Failed(DB ? DB->ErrorMessage() : QStringLiteral("The database is not connected."));
}

bool connected() {
    return DB && DB->Connect();
}

// The message is fetched before the rollback, which is itself a database call and could replace
// it.
StoreResult failedAndRolledBack() {
    const QString message = DB->ErrorMessage();
    DB->Rollback();
    return StoreResult::Failed(message);
}

// Positions (1-based) of the columns a row is read from, found once per select.
struct RowColumns {
    // A position of 0 means that the select does not have the column; textAt then answers an empty
    // string. This lets readRow serve both the full select and the tree's select without texts.
    int avID = 0, avTaskID = 0, projectID = 0, avDepth = 0, avName = 0, avReference = 0;
    int text[8] = {}, style[8] = {};

    explicit RowColumns(fw::RecordSet& rs) {
        auto find = [&rs](const char* name) {
            for (int i = 1; i <= rs.FieldCount(); ++i)
                if (fw::TextEquals(rs.IdxField(i).Name(), QLatin1String(name)))
                    return i;
            return 0;
        };
        avID = find("av_ID");
        avTaskID = find("avTaskID");
        projectID = find("projectID");
        avDepth = find("avDepth");
        avName = find("avName");
        avReference = find("avReference");
        for (size_t i = 0; i < kArdvelTexts.size(); ++i) {
            text[i] = find(kArdvelTexts[i].column);
            style[i] = find(kArdvelTexts[i].styleColumn);
        }
    }
};

QString textAt(fw::RecordSet& rs, int position) {
    return position > 0 ? rs.IdxField(position).StringValue() : QString();
}

// The name goes in as stored, not as read, so a name rewritten in another stored form also changes
// the stamp. Whoever compares or renews a head stamp must come through here, with the same four
// values.
QByteArray headStamp(const QString& name, const QString& reference, const QString& projectID, qint64 depth) {
    return fw::StampOf({name, reference, projectID, QString::number(depth)});
}

// The texts and then the styles, at the given positions of the row.
QByteArray textsStamp(fw::RecordSet& rs, const int* texts, const int* styles) {
    // Sixteen entries, eight texts and then eight styles. saveAV builds the same list from the
    // values it has written, so the order must stay the same in both, or the next checked save
    // would take the paper's own write for a foreign change.
    QStringList stored;
    for (size_t i = 0; i < kArdvelTexts.size(); ++i)
        stored << textAt(rs, texts[i]);
    for (size_t i = 0; i < kArdvelTexts.size(); ++i)
        stored << textAt(rs, styles[i]);
    return fw::StampOf(stored);
}

// The row of a save's select (name, reference, [eight texts, eight styles,] avDate1, project,
// depth) reads back as the record: the texts compared as they are read, whatever their stored form.
bool rowHolds(fw::RecordSet& rs, const Ardvel& av, bool withTexts) {
    // With texts the depth is column 21 and the project 20; without them they are 5 and 4. The
    // column before the project, avDate1, is not compared, since a new time alone is no reason to
    // write. The name and texts need ProtectedText::Read, so the plain comparisons come first.
    const int last = withTexts ? 21 : 5;
    if (textAt(rs, 2) != av.avReference || textAt(rs, last - 1) != av.projectID ||
        rs.IdxField(last).IntegerValue() != av.avDepth || ProtectedText::Read(textAt(rs, 1)) != av.avName)
        return false;
    if (!withTexts)
        return true;
    for (size_t i = 0; i < kArdvelTexts.size(); ++i) {
        // This relies on kArdvelTexts having the order of the select: for i = 4, results, the text
        // is column 7 and its style column 15.
        const QString stored = textAt(rs, 3 + int(i));
        // An empty column is read as nothing, its style left unread.
        const QString text = stored.isEmpty() ? QString() : ProtectedText::Read(stored);
        const QString style = stored.isEmpty() ? QString() : textAt(rs, 11 + int(i));
        if (text != av.*kArdvelTexts[i].text || style != av.*kArdvelTexts[i].style)
            return false;
    }
    return true;
}

void readTexts(fw::RecordSet& rs, const RowColumns& c, Ardvel& av) {
    // Stamped from the stored values before they are read, and with the style of an empty text
    // included although that style is not loaded.
    av.storedTexts = textsStamp(rs, c.text, c.style);
    for (size_t i = 0; i < kArdvelTexts.size(); ++i) {
        const QString stored = textAt(rs, c.text[i]);
        // An empty column leaves both the text and its style field empty.
        if (stored.isEmpty())
            continue;
        av.*kArdvelTexts[i].text = ProtectedText::Read(stored);
        av.*kArdvelTexts[i].style = textAt(rs, c.style[i]);
    }
}

ArdvelPtr readRow(fw::RecordSet& rs, const RowColumns& c) {
    auto av = std::make_shared<Ardvel>();
    av->avTaskID = textAt(rs, c.avTaskID);
    av->projectID = textAt(rs, c.projectID);
    readTexts(rs, c, *av);
    av->avDepth = c.avDepth > 0 ? qint32(rs.IdxField(c.avDepth).IntegerValue()) : 0;
    const QString storedName = textAt(rs, c.avName);
    av->avName = ProtectedText::Read(storedName);
    av->avReference = textAt(rs, c.avReference);
    av->storedHead = headStamp(storedName, av->avReference, av->projectID,
                               c.avDepth > 0 ? rs.IdxField(c.avDepth).IntegerValue() : 0);
    // A tree read without the texts knows nothing of them yet.
    if (c.text[0] == 0)
        av->storedTexts.clear();
    return av;
}

} // namespace

QString WorkPaperChangedMsg(const Ardvel& av) {
    return QStringLiteral("The work paper \"%1 %2\" was changed in the database by another program since it was read "
                          "here, so it was not saved over it.")
        .arg(av.avReference, av.avName);
}

QString WorkPaperMissingMsg() {
    return QStringLiteral("The work paper could not be saved: its task is no longer in the database.");
}

fw::DatabaseRecord ArdvelInsertRecord(const Ardvel& av, const QDateTime& now) {
    fw::DatabaseRecord row;
    row.Column(QStringLiteral("avDepth"), QString::number(av.avDepth));
    row.Column(QStringLiteral("avTaskID"), av.avTaskID);
    row.Column(QStringLiteral("projectID"), av.projectID);
    row.Column(QStringLiteral("avReference"), av.avReference);
    row.BlobColumn(QStringLiteral("avName"), ProtectedText::Store(av.avName).toLatin1());
    row.Column(QStringLiteral("avDate"), av.avDate);
    // avDate is the creation time the paper carries; avDate1 is the time of writing, which saveAV
    // moves forward when it really changes the row.
    row.Column(QStringLiteral("avDate1"), fw::SQLDateTime(now));
    for (const ArdvelTextField& f : kArdvelTexts) {
        row.Column(QLatin1String(f.column), ProtectedText::Store(av.*f.text));
        row.BlobColumn(QLatin1String(f.styleColumn), (av.*f.style).toUtf8());
    }
    return row;
}

// The stamps are not set here. On a new paper they are empty, so its first save is not compared
// with the row.
StoreResult createAV(const Ardvel& av) {
    if (!connected())
        return notConnected();
    if (!DB->InsertRecord(kTable, ArdvelInsertRecord(av, fw::Now())) || !DB->Commit())
        return failedAndRolledBack();
    return StoreResult::Done();
}

// Reads the row inside a write transaction, compares it with the stamps and then with the paper,
// and edits it through the same record set. Every return after BeginWrite must end the transaction
// by commit or rollback. The stamps change only when the row is known to hold the paper, so after
// a failed save a new attempt is still checked against what was last read.
StoreResult saveAV(const Ardvel& av, SaveCheck check) {
    const QDateTime now = fw::Now();
    if (!connected())
        return notConnected();
    if (av.avReference.isEmpty())
        return StoreResult::Skipped();
    // While the texts are still in the row, the paper's text fields are not filled. The short
    // select keeps those blanks from being written over the stored texts.
    const bool withTexts = !av.textsInRow;
    // The check and the write in one transaction: no other writer comes between them.
    if (!DB->BeginWrite())
        return failedAndRolledBack();
    auto rs = DB->SQLSelect(withTexts ? kSaveSelect : kSaveHeadSelect, {av.avTaskID});
    if (!rs)
        return failedAndRolledBack();
    // Only the first row is written, and a missing one is not made again.
    if (rs->RecordCount() == 0) {
        DB->Rollback();
        return StoreResult::NotFound(WorkPaperMissingMsg());
    }

    rs->MoveFirst();
    // The columns of both selects: name, reference, [eight texts, eight styles,] avDate1, project, depth.
    const int last = withTexts ? 21 : 5;
    // The row is compared with what this paper last read or wrote, not with its present fields.
    // This comes before the test for equal contents, so a foreign change that happens to match the
    // paper's fields is still answered as Changed.
    if (check == SaveCheck::StoredUnchanged) {
        const bool headChanged =
            !av.storedHead.isEmpty() && headStamp(textAt(*rs, 1), textAt(*rs, 2), textAt(*rs, last - 1),
                                                  rs->IdxField(last).IntegerValue()) != av.storedHead;
        const int texts[] = {3, 4, 5, 6, 7, 8, 9, 10};
        const int styles[] = {11, 12, 13, 14, 15, 16, 17, 18};
        const bool textsChanged =
            withTexts && !av.storedTexts.isEmpty() && textsStamp(*rs, texts, styles) != av.storedTexts;
        if (headChanged || textsChanged) {
            DB->Rollback();
            return StoreResult::Changed(WorkPaperChangedMsg(av));
        }
    }
    // A save of what the row holds already writes nothing: its date stays the time of the last real
    // change, which a replica merge reads, and a text kept in another program's form keeps its bytes.
    if (rowHolds(*rs, av, withTexts)) {
        // If the check was not asked for, the stamps may be empty or out of date here. They are
        // taken anew from the row, so that the next checked save compares with these bytes.
        av.storedHead =
            headStamp(textAt(*rs, 1), textAt(*rs, 2), textAt(*rs, last - 1), rs->IdxField(last).IntegerValue());
        if (withTexts) {
            const int texts[] = {3, 4, 5, 6, 7, 8, 9, 10};
            const int styles[] = {11, 12, 13, 14, 15, 16, 17, 18};
            av.storedTexts = textsStamp(*rs, texts, styles);
        }
        rs->Close();
        DB->Rollback();
        return StoreResult::Done();
    }
    if (!rs->Edit())
        return failedAndRolledBack();
    // A column that reads as the record's value keeps its bytes: another writer's form of an
    // untouched text (its line length, its blanks at the ends) is no change.
    const auto protectedValue = [&rs](int position, const QString& plain) {
        const QString stored = textAt(*rs, position);
        return !stored.isEmpty() && ProtectedText::Read(stored) == plain ? stored : ProtectedText::Store(plain);
    };
    const QString storedName = protectedValue(1, av.avName);
    bool set = rs->IdxField(1).SetStringValue(storedName) && rs->IdxField(2).SetStringValue(av.avReference);
    // Counts through the columns of the chosen select: texts 3 to 10, styles 11 to 18, then
    // avDate1, project and depth at 19 to 21. Without texts the last three are 3 to 5.
    int position = 3;
    QStringList storedTexts;
    if (withTexts) {
        for (const ArdvelTextField& f : kArdvelTexts) {
            storedTexts << protectedValue(position, av.*f.text);
            // The setter stands before the && so that it runs even after an earlier one failed,
            // and position keeps step with the columns. The combined result is judged once, before
            // Update.
            set = rs->IdxField(position++).SetStringValue(storedTexts.back()) && set;
        }
        for (const ArdvelTextField& f : kArdvelTexts) {
            storedTexts << av.*f.style;
            set = rs->IdxField(position++).SetStringValue(av.*f.style) && set;
        }
    }
    set = rs->IdxField(position++).SetStringValue(fw::SQLDateTime(now)) && set;
    set = rs->IdxField(position++).SetStringValue(av.projectID) && set;
    set = rs->IdxField(position).SetIntegerValue(av.avDepth) && set;
    if (!set || !rs->Update() || DB->Error())
        return failedAndRolledBack();
    if (!DB->Commit())
        return failedAndRolledBack();
    rs->Close();
    // Only after the commit do the stamps describe the row. They are made from the stored forms
    // just written, not from the plain name and texts.
    av.storedHead = headStamp(storedName, av.avReference, av.projectID, av.avDepth);
    if (withTexts)
        av.storedTexts = fw::StampOf(storedTexts);
    return StoreResult::Done();
}

// Writes new references and depths in one transaction, so either all the rows found are renumbered
// or none is. Texts, names and avDate1 are not written, and the papers' own reference and depth
// fields are not set here.
StoreResult StoreReferences(const std::vector<ReferenceChange>& changes) {
    if (changes.empty())
        return StoreResult::Skipped();
    if (!connected())
        return notConnected();
    if (!DB->BeginWrite())
        return failedAndRolledBack();
    // One slot per change, held back until the commit succeeds. A slot stays empty when the row is
    // gone or no longer matches the paper's stamp.
    std::vector<std::optional<QByteArray>> heads(changes.size());
    for (size_t i = 0; i < changes.size(); ++i) {
        const ReferenceChange& c = changes[i];
        auto rs = DB->SQLSelect(QStringLiteral("SELECT avName, avReference, projectID, avDepth FROM Ardvel WHERE "
                                               "avTaskID = ?"),
                                {c.av->avTaskID});
        if (!rs)
            return failedAndRolledBack();
        // A missing row does not stop the others from being renumbered.
        if (rs->RecordCount() == 0)
            continue;
        rs->MoveFirst();
        const QString storedName = textAt(*rs, 1);
        const QString projectID = textAt(*rs, 3);
        // A row another program changed since the paper read it stays marked as changed.
        if (c.av->storedHead.isEmpty() ||
            headStamp(storedName, textAt(*rs, 2), projectID, rs->IdxField(4).IntegerValue()) == c.av->storedHead)
            heads[i] = headStamp(storedName, c.reference, projectID, c.depth);
        rs->Close();
        if (!DB->SQLExecute(QStringLiteral("UPDATE Ardvel SET avReference = ?1, avDepth = ?2 WHERE avTaskID = ?3"),
                            {c.reference, qint64(c.depth), c.av->avTaskID}))
            return failedAndRolledBack();
    }
    if (!DB->Commit())
        return failedAndRolledBack();
    // A paper whose row was changed elsewhere keeps its old stamp. Say it was read as "2", another
    // program made it "5" and this call writes "3": the next checked save finds "3" against a
    // stamp for "2" and answers Changed. A paper with no stamp stays without one.
    for (size_t i = 0; i < changes.size(); ++i)
        if (heads[i] && !changes[i].av->storedHead.isEmpty())
            changes[i].av->storedHead = *heads[i];
    return StoreResult::Done();
}

// Brings the name, texts and styles of the row into the existing object, so everyone sharing it
// sees them. Reference, project and depth stay as the paper has them, while the stamps describe
// the row; a following save therefore writes the paper's own values over the row's.
StoreResult ReloadArdvel(Ardvel& av) {
    if (!connected())
        return notConnected();
    auto rs = DB->SQLSelect(QStringLiteral("SELECT * FROM Ardvel WHERE avTaskID = ?"), {av.avTaskID});
    if (!rs)
        return StoreResult::Failed(DB->ErrorMessage());
    if (rs->RecordCount() == 0)
        return StoreResult::NotFound(WorkPaperMissingMsg());
    rs->MoveFirst();
    // Read into a separate paper first: its fields start empty, so a column that is now empty also
    // clears the old text when copied over.
    const ArdvelPtr stored = readRow(*rs, RowColumns(*rs));
    rs->Close();
    av.avName = stored->avName;
    for (const ArdvelTextField& f : kArdvelTexts) {
        av.*f.text = (*stored).*f.text;
        av.*f.style = (*stored).*f.style;
    }
    // All texts are in memory now, so the next save uses the full select again.
    av.textsInRow.reset();
    av.storedHead = stored->storedHead;
    av.storedTexts = stored->storedTexts;
    return StoreResult::Done();
}

StoreResult DeleteArdvel(const Ardvel& av) {
    if (!connected())
        return notConnected();
    if (av.avReference.isEmpty())
        return StoreResult::Skipped();
    if (!DB->SQLExecute(QStringLiteral("DELETE FROM Ardvel WHERE avTaskID = ?"), {av.avTaskID}) || !DB->Commit())
        return failedAndRolledBack();
    return StoreResult::Done();
}

ArdvelPtr ReadArdvelRow(fw::RecordSet& rows) {
    return readRow(rows, RowColumns(rows));
}

namespace {

// When textsLater is set, the select must name av_ID, because each paper's textsInRow is taken
// from that column.
std::vector<ArdvelPtr> loadProject(const QString& select, const QString& projectID, bool textsLater,
                                   StoreResult* result = nullptr) {
    std::vector<ArdvelPtr> loaded;
    if (result)
        *result = StoreResult::Done();
    if (!DB) {
        if (result)
            *result = notConnected();
        return loaded;
    }
    // The positions are the same for all rows of one select, so they are found at the first row
    // only.
    std::optional<RowColumns> columns;
    const bool read = DB->SQLSelectEach(select, {projectID}, [&](fw::RecordSet& row) {
        if (!columns)
            columns.emplace(row);
        loaded.push_back(readRow(row, *columns));
        if (textsLater)
            loaded.back()->textsInRow = row.IdxField(columns->avID).IntegerValue();
        return true;
    });
    // Rows read before the failure are dropped, so that part of a project is not taken for the
    // whole. A caller that passes no result gets an empty list both for a failure and for a
    // project without tasks.
    if (!read) {
        loaded.clear();
        if (result)
            *result = StoreResult::Failed(DB->ErrorMessage());
        return loaded;
    }
    // Number order: children follow their parent, siblings by number (1, 1.1, 1.2, 1.10, 2).
    std::stable_sort(loaded.begin(), loaded.end(), [](const ArdvelPtr& a, const ArdvelPtr& b) {
        return fw::ReferenceLess(a->avReference, b->avReference);
    });
    return loaded;
}

} // namespace

std::vector<ArdvelPtr> LoadProjectArdvels(const QString& projectID) {
    return loadProject(QStringLiteral("SELECT * FROM Ardvel WHERE projectID = ?"), projectID, false);
}

std::vector<ArdvelPtr> LoadProjectTree(const QString& projectID, StoreResult* result) {
    return loadProject(
        QStringLiteral(
            "SELECT av_ID, avTaskID, projectID, avDepth, avName, avReference FROM Ardvel WHERE projectID = ?"),
        projectID, true, result);
}

StoreResult LoadArdvelTexts(Ardvel& av) {
    if (!av.textsInRow)
        return StoreResult::Done();
    if (!DB)
        return notConnected();
    return LoadArdvelTexts(*DB, av);
}

// A second call does nothing, since textsInRow is cleared at the end. After a failed select it
// stays set, so the call can be repeated and a save still spares the text columns. The head stamp
// is not renewed, so a name or reference changed since the tree was read is still noticed at the
// next checked save.
StoreResult LoadArdvelTexts(fw::Database& db, Ardvel& av) {
    if (!av.textsInRow)
        return StoreResult::Done();
    auto rs = db.SQLSelect(kTextsSelect, {QString::number(*av.textsInRow)});
    if (!rs)
        return StoreResult::Failed(db.ErrorMessage());
    // A row deleted meanwhile has no texts to keep: the paper stays empty.
    if (rs->RecordCount() > 0) {
        rs->MoveFirst();
        readTexts(*rs, RowColumns(*rs), av);
    }
    rs->Close();
    av.textsInRow.reset();
    return StoreResult::Done();
}

} // namespace DatabaseMethods
