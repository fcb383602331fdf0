#pragma once
#include "app/store/Ardvel.h"
#include "app/store/StyledText.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <memory>
#include <optional>
#include <vector>

namespace fw {
class Database;
}

namespace journey {

// A database file the program wrote, read through the project's own database class and field
// cipher. Open it once the program has ended, or on a copy (Snapshot), never beside a running write.
class StoredData {
public:
    explicit StoredData(const QString& file, const QString& key = {});
    ~StoredData();
    bool IsOpen() const;
    QString Error() const;

    // Every row of the select, column name to value.
    QList<QVariantMap> Rows(const QString& sql, const QVariantList& params = {});
    // The first column of the first row; invalid when there is none.
    QVariant Value(const QString& sql, const QVariantList& params = {});
    // The project's work papers, names and texts deciphered, ordered by reference.
    std::vector<ArdvelPtr> WorkPapers(const QString& projectID);

    // The file itself, to prepare it before the program opens it (see tests/support/LargeProject.h).
    fw::Database& Database() { return *m_db; }

    // A copy of the file taken now, to read while the program runs.
    static std::unique_ptr<StoredData> Snapshot(const QString& file, const QString& copyPath);

private:
    std::unique_ptr<fw::Database> m_db;
};

// The runs of a stored styled text ("<?xml" document); empty when it is none.
StyledText RunsOf(const QString& storedText);

} // namespace journey
