#pragma once
#include <QList>
#include <QString>
#include <optional>

namespace fw {
class Database;
}

// The rows of the project chooser's list: a view of the table Projects, read afresh on each fill.
class ProjectListFill {
public:
    enum class Fill {
        Open,          // the chooser opens: four columns, nothing cleared first
        MouseEnter,    // the pointer enters the chooser: four columns
        Refresh,       // after Add and Delete: ID and name only
        HeaderPressed, // a column heading was clicked: ID and name only
    };
    struct Row {
        QString projectID; // the key of Delete and of the open commands
        QString projectName;
        QString startDate; // empty after a two-column fill
        QString endDate;
    };

    static QString QueryOf(Fill fill);
    static bool ClearsFirst(Fill fill) { return fill != Fill::Open; }
    static bool WritesDates(Fill fill) { return fill == Fill::Open || fill == Fill::MouseEnter; }

    // The rows in the order the query returns them; nothing when the query fails, in which case the
    // list keeps what it shows.
    static std::optional<QList<Row>> Rows(fw::Database& db, Fill fill);
};
