#pragma once
#include "app/store/StoreResult.h"
#include "mainwindow/tasks/FindingLookup.h"

#include <QList>
#include <QString>
#include <optional>

namespace fw {
class Database;
}

// The rows of Finding as the finding form and the finding list read and write them. A finding is
// found by its task ID, its reference and, where given, its project; values are always bound.
class FindingStore {
public:
    using Finding = FindingLookup::Finding;

    // The first stored finding with that task, reference and project; nothing when none matches or
    // the select fails.
    static std::optional<Finding> Find(fw::Database& db, const QString& avTaskID, const QString& findingReference,
                                       const QString& projectID);

    // The finding listed, by its own row when the listing read it (twins share a reference); as
    // stored now, nothing when it is gone.
    static std::optional<Finding> FindRow(fw::Database& db, const Finding& listed);

    // A new row. Detail, recommendation and owner are left NULL when empty.
    static StoreResult Insert(fw::Database& db, const Finding& finding);

    // Rewrites all eleven columns of finding.rowid, or of the first row found by the three values: with StoredUnchanged
    // only while it is as finding.stamp read it (see records::RewriteReadRow); with Overwrite
    // whatever it holds, or as a new row when there is none.
    static StoreResult Overwrite(fw::Database& db, const QString& avTaskID, const QString& findingReference,
                                 const QString& projectID, const Finding& finding, SaveCheck check);

    // The finding as the person knows it: its reference, title and task (its caption when given,
    // else its stored name).
    static QString Described(const Finding& finding, const QString& taskCaption = {});

    // Said when a finding's save failed: the file, why, and that the form keeps the text.
    static QString NotSavedMsg(const QString& databaseFile, const QString& why);

    // Every finding of the project, in the database's order, each with its row.
    static QList<Finding> ProjectFindings(fw::Database& db, const QString& projectID);

    // Deletes the first finding of the task with that reference. NotFound when there is none.
    static StoreResult DeleteFirst(fw::Database& db, const QString& avTaskID, const QString& findingReference);
    // Deletes the finding only while it is as shown read it (records::DeleteShownRow), unless check is Overwrite.
    static StoreResult DeleteShown(fw::Database& db, const Finding& shown, SaveCheck check);
};
