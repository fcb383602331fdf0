// Which selects get a row id for writing back, and where it goes.
#include "framework/database/EditableSelect.h"

#include <gtest/gtest.h>

namespace {

using fw::detail::EditableSelect;

// The row id expression goes straight after the first SELECT, with leading spaces, a comment and
// the keyword's case kept as written. Words inside a subselect, a string, a quoted name or a
// trailing comment must not count: the GROUP BY within IN (...) leaves its select editable, while
// the same words at the outer level give an empty result.
TEST(EditableSelectTest, AddsTheRowIdOnlyWhereEachRowIsOneTableRow) {
    const struct {
        const char* sql;
        const char* expected; // empty: not editable
    } cases[] = {
        {"SELECT a FROM t", "SELECT \"t\".rowid, a FROM t"},
        {"  select * from t where b = ?1", "  select \"t\".rowid, * from t where b = ?1"},
        {"/* c */ SELECT a FROM t", "/* c */ SELECT \"t\".rowid, a FROM t"},
        {"SELECT a FROM t WHERE b IN (SELECT max(b) FROM t GROUP BY c)",
         "SELECT \"t\".rowid, a FROM t WHERE b IN (SELECT max(b) FROM t GROUP BY c)"},
        {"SELECT 'group by', \"count\"(a) FROM t -- union\n",
         "SELECT \"t\".rowid, 'group by', \"count\"(a) FROM t -- union\n"},
        {"SELECT DISTINCT a FROM t", ""},
        {"SELECT ALL a FROM t", ""},
        {"SELECT a FROM t GROUP BY a", ""},
        {"SELECT count(*) FROM t", ""},
        {"SELECT a, Max (b) FROM t", ""},
        {"SELECT a FROM t HAVING a > 1", ""},
        {"SELECT a FROM t UNION SELECT a FROM u", ""},
        {"SELECT a FROM t EXCEPT SELECT a FROM u", ""},
        {"WITH x AS (SELECT a FROM t) SELECT a FROM x", ""},
        {"PRAGMA table_info(t)", ""},
        {"", ""},
    };
    // The expression arrives already quoted, so these cases need no database. The SQL is printed
    // on failure because one assertion serves the whole table.
    for (const auto& c : cases)
        EXPECT_EQ(EditableSelect::WithRowId(QLatin1String(c.sql), QStringLiteral("\"t\".rowid")),
                  QString::fromLatin1(c.expected))
            << c.sql;
}

} // namespace
