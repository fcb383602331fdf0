#include "projects/ExportFileImport.h"

#include "app/security/Security.h"
#include "app/store/AVMethods.h"
#include "app/store/Ardvel.h"
#include "app/store/DatabaseMethods.h"
#include "app/store/ProtectedText.h"
#include "app/store/TaskIdentity.h"
#include "framework/Clock.h"
#include "framework/Heartbeat.h"
#include "framework/ReferenceOrder.h"
#include "framework/ReferenceTree.h"
#include "framework/Text.h"
#include "framework/database/Database.h"
#include "projects/ExportFileReader.h"
#include "ui/texts/DialogStrings.h"

#include <algorithm>

namespace {

using Outcome = ExportFileImport::Outcome;

Outcome failed(const QString& message) {
    return {Outcome::Status::Failed, message};
}

QByteArray protectedBlob(const QString& plain) {
    return ProtectedText::Store(plain).toLatin1();
}

// Styles are copied as they are; a text style is bound as a blob like the others.
QVariant styleBlob(const QVariant& stored) {
    if (!stored.isValid() || stored.isNull())
        return QVariant();
    if (stored.typeId() == QMetaType::QByteArray)
        return stored;
    return QVariant(stored.toString().toUtf8());
}

fw::DatabaseRecord projectRecord(const ExportProject& p) {
    fw::DatabaseRecord r;
    r.Column(QStringLiteral("projectID"), p.projectID);
    r.Column(QStringLiteral("projectName"), p.projectName);
    r.Column(QStringLiteral("projectColor"), p.projectColor);
    return r;
}

// A file may hold one reference twice (one written from a tree stored out of shape does): the ID
// of each row is one no other row holds, the rows written before it in this run included.
fw::DatabaseRecord taskRecord(fw::Database& db, const ExportTask& t) {
    fw::DatabaseRecord r;
    r.Column(QStringLiteral("avDepth"), t.avDepth);
    r.Column(QStringLiteral("avTaskID"), TaskIdentity::UniqueTaskID(db, t.avReference, t.projectID, fw::Now()));
    r.Column(QStringLiteral("projectID"), t.projectID);
    r.Column(QStringLiteral("avReference"), t.avReference);
    r.Column(QStringLiteral("avName"), ProtectedText::Store(t.avName));
    r.Column(QStringLiteral("avDate"), t.avDate);
    r.Column(QStringLiteral("avDate1"), t.avDate1);
    for (size_t i = 0; i < kArdvelTexts.size(); ++i) {
        r.BlobColumn(QLatin1String(kArdvelTexts[i].column), protectedBlob(t.texts[i]));
        r.SetColumnValue(QLatin1String(kArdvelTexts[i].styleColumn), styleBlob(t.styles[i]));
    }
    return r;
}

// Whether a project of the working database has the ID; false with an error when the query failed.
bool projectExists(fw::Database& db, const QString& projectID, bool* failedQuery) {
    auto rs = db.SQLSelect(QStringLiteral("Select * FROM Projects"));
    *failedQuery = !rs;
    if (!rs)
        return false;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        if (fw::TextEquals(rs->Field(QStringLiteral("projectID")).StringValue(), projectID))
            return true;
    return false;
}

// A file written from a tree stored out of shape (numbers held twice, subtasks numbered for
// another task, numbers left out of a level, by rows the import leaves out too) is stored
// numbered by the places of the tree its rows make, as the main window shows it; a file in shape
// keeps its numbers.
bool numberByPlaces(fw::Database& db, const QString& projectID) {
    struct Row {
        qint64 id;
        QString reference;
        int depth;
    };
    std::vector<Row> rows;
    if (!db.SQLSelectEach(QStringLiteral("SELECT av_ID, avReference, avDepth FROM Ardvel WHERE projectID = ?"),
                          {projectID}, [&](fw::RecordSet& r) {
                              rows.push_back({r.IdxField(1).IntegerValue(), r.IdxField(2).StringValue(),
                                              int(r.IdxField(3).IntegerValue())});
                              return true;
                          }))
        return false;
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return fw::ReferenceLess(a.reference, b.reference); });
    QStringList references;
    QList<int> depths;
    for (const Row& r : rows) {
        references << r.reference;
        depths << r.depth;
    }
    const QList<int> parents = fw::ReferenceTree::Parents(depths);
    if (!fw::ReferenceTree::Check(references, parents).Any())
        return true;
    const QList<fw::ReferenceTree::Place> places = fw::ReferenceTree::Places(references, depths, parents);
    for (size_t i = 0; i < rows.size(); ++i) {
        const fw::ReferenceTree::Place& place = places.at(qsizetype(i));
        if (place.reference == rows[i].reference && place.depth == rows[i].depth)
            continue;
        if (!db.SQLExecute(QStringLiteral("UPDATE Ardvel SET avReference = ?1, avDepth = ?2 WHERE av_ID = ?3"),
                           {place.reference, qint64(place.depth), rows[i].id}))
            return false;
    }
    return true;
}

// How the writing went, and the rows of the file that were left out.
struct Written {
    bool ok = true;
    bool readFailed = false;
    qsizetype tasks = 0;
    QStringList leftOut;
    QStringList tooLong;
};

Written writeRows(fw::Database& db, ExportFileReader& reader) {
    Written w;
    if (!db.InsertRecord(QStringLiteral("Projects"), projectRecord(reader.Project()))) {
        w.ok = false;
        return w;
    }
    fw::HeartbeatExpect(std::max(0, reader.TaskRowCount()));
    bool inserted = true;
    const bool read = reader.EachTask(
        [&](const ExportTask& task) {
            inserted = db.InsertRecord(QStringLiteral("Ardvel"), taskRecord(db, task));
            w.tasks += inserted ? 1 : 0;
            return inserted;
        },
        &w.leftOut, &w.tooLong);
    w.readFailed = inserted && !read;
    w.ok = inserted && read && numberByPlaces(db, reader.Project().projectID) && db.Commit();
    return w;
}

} // namespace

QString ExportFileImport::ProgressCaption() {
    return QStringLiteral("Importing tasks…");
}

Outcome ExportFileImport::ImportFile(const QString& path) {
    ExportFileReader reader(path);
    if (!reader.IsReadable())
        return {Outcome::Status::NotExportFile, reader.Refusal()};
    const ExportProject& project = reader.Project();
    fw::Database* db = DatabaseMethods::DB.get();
    if (!db || !db->IsConnected())
        return failed(DialogStrings::DBConnectErrorStr());
    bool failedQuery = false;
    if (projectExists(*db, project.projectID, &failedQuery))
        return {Outcome::Status::ProjectExists, DialogStrings::ProjectAlreadyExistsStr()};
    if (failedQuery)
        return failed(db->ErrorMessage());
    // Writes still pending belong to someone else: they must not go with a rollback of ours.
    if (!db->Commit())
        return failed(db->ErrorMessage());

    Security::progKey = Security::ProgKeyFor(project.projectID);
    const Written written = writeRows(*db, reader);
    const QString error = written.ok ? QString() : db->ErrorMessage();
    if (!written.ok)
        db->Rollback();
    Security::progKey = Security::ProgKeyFor(DatabaseMethods::projectID);
    // A file whose rows cannot be read to the end is no export file, whatever its tables say.
    if (written.readFailed)
        return {Outcome::Status::NotExportFile, reader.Refusal()};
    if (!written.ok)
        return failed(error);
    if (written.leftOut.isEmpty() && written.tooLong.isEmpty())
        return {Outcome::Status::Imported, DialogStrings::ImportCompleteStr()};
    // The rows left out were not written; the person is told which, and why.
    const qsizetype all = written.tasks + written.leftOut.size() + written.tooLong.size();
    QString message = DialogStrings::ImportCompleteStr() +
                      QStringLiteral("\n%1 of %2 tasks were imported.").arg(written.tasks).arg(all);
    if (!written.leftOut.isEmpty())
        message += QStringLiteral(" Left out, as the task tree cannot show them: %1.")
                       .arg(written.leftOut.join(QStringLiteral(", ")));
    if (!written.tooLong.isEmpty())
        message +=
            QStringLiteral(" Left out, as a name or text is longer than the %1 characters the program "
                           "shows: %2.")
                .arg(AVMethods::CharacterCount(AVMethods::kTextLimit), written.tooLong.join(QStringLiteral(", ")));
    return {Outcome::Status::Imported, message};
}
