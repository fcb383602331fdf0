#pragma once
#include <QString>

namespace fw::detail {

// Record sets write back through the row id of the one table a select reads. This adds that id as
// the first result column, but only for a select whose every result row stands for one table row.
class EditableSelect {
public:
    // The statement with rowIdExpression in front of its result columns, or an empty text when the
    // statement is not a plain SELECT: DISTINCT, GROUP BY, HAVING, a compound (UNION, INTERSECT,
    // EXCEPT) or an aggregate call in the outer select merge rows, so no single row id fits them.
    static QString WithRowId(const QString& sql, const QString& rowIdExpression);
};

} // namespace fw::detail
