#include "archive/ArchiveTaskList.h"

#include "app/store/ProtectedText.h"
#include "framework/Heartbeat.h"
#include "framework/database/Database.h"
#include "mainwindow/TaskTreePlan.h"

std::optional<int> ArchiveTaskList::Count(fw::Database& db, const QString& projectID) {
    auto rs = db.SQLSelect(QStringLiteral("SELECT COUNT(*) FROM Ardvel WHERE projectID = ?"), {projectID});
    if (!rs)
        return std::nullopt;
    rs->MoveFirst();
    return rs->Eof() ? 0 : int(rs->IdxField(1).IntegerValue());
}

std::optional<std::vector<ArdvelPtr>> ArchiveTaskList::Load(fw::Database& db, const QString& projectID) {
    // Only what the tree shows: the whole rows, held as read beside their deciphered texts, took
    // two to three times the project's stored size.
    std::vector<ArdvelPtr> rows;
    QStringList references;
    const bool read = db.SQLSelectEach(
        QStringLiteral(
            "SELECT av_ID, avTaskID, projectID, avDepth, avName, avReference FROM Ardvel WHERE projectID = ?"),
        {projectID}, [&](fw::RecordSet& row) {
            fw::Heartbeat();
            auto a = std::make_shared<Ardvel>();
            a->textsInRow = row.IdxField(1).IntegerValue();
            a->avTaskID = row.IdxField(2).StringValue();
            a->projectID = row.IdxField(3).StringValue();
            a->avDepth = qint32(row.IdxField(4).IntegerValue());
            a->avName = ProtectedText::Read(row.IdxField(5).StringValue());
            a->avReference = row.IdxField(6).StringValue();
            references << a->avReference;
            rows.push_back(std::move(a));
            return true;
        });
    if (!read)
        return std::nullopt;
    // Tasks that share a reference come once each, in the order they were read.
    std::vector<ArdvelPtr> ordered;
    ordered.reserve(rows.size());
    for (int i : TaskTreePlan::ReferenceOrder(references))
        ordered.push_back(rows[size_t(i)]);
    return ordered;
}
