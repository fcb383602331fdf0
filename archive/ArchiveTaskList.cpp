#include "archive/ArchiveTaskList.h"

#include "app/store/ArdvelRows.h"
#include "framework/database/Database.h"
#include "mainwindow/TaskTreePlan.h"

std::optional<std::vector<ArdvelPtr>> ArchiveTaskList::Load(fw::Database& db, const QString& projectID) {
    auto rs = db.SQLSelect(QStringLiteral("SELECT * FROM Ardvel WHERE projectID = ?"), {projectID});
    if (!rs)
        return std::nullopt;
    std::vector<ArdvelPtr> rows;
    QStringList references;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        rows.push_back(DatabaseMethods::ReadArdvelRow(*rs));
        references << rows.back()->avReference;
    }
    rs->Close();
    // Tasks that share a reference come once each, in the order they were read.
    std::vector<ArdvelPtr> ordered;
    ordered.reserve(rows.size());
    for (int i : TaskTreePlan::ReferenceOrder(references))
        ordered.push_back(rows[size_t(i)]);
    return ordered;
}
