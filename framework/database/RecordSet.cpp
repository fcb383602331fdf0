/*
 * Reads a select into memory and writes edits of its rows back to the table they come from. Where
 * Shape could add the row id as an extra first column, Select keeps those ids in m_rowIds, index
 * for index with m_rows. An edit runs from Edit through SetCurrentValue, called by a
 * DatabaseField, to Update; Edit and DeleteRecord first compare the row with the table, and moving
 * drops a pending edit. Each instead hands out rows one at a time through a single reused set.
 * Failures return false or null.
 */
#include "framework/database/RecordSet.h"

#include "framework/Text.h"
#include "framework/database/EditableSelect.h"
#include "framework/database/SqlConnection.h"

#include <sqlite3.h>

namespace fw {

using detail::SqlConnection;

namespace {

// SQLite gives a null name for a result column that is an expression; it becomes the empty text
// that FindTable and the origin checks test for.
QString Utf8(const char* text) {
    return text ? QString::fromUtf8(text) : QString();
}

} // namespace

RecordSet::RecordSet(std::shared_ptr<SqlConnection> connection) : m_connection(std::move(connection)) {}

RecordSet::~RecordSet() = default;

// Works out the names, the origins and the table of a newly prepared select and stores them in
// shape. FindTable proposes a table and a name for its row id; the select is then prepared again
// with that id in front, and the first form that passes replaces the statement. If none passes,
// the plain statement stays and the set can be read but not edited.
void RecordSet::Shape(detail::StatementLease& statement, const QString& sql, detail::SelectShape* shape) {
    const int columns = sqlite3_column_count(statement.get());
    if (columns > 0 && sqlite3_stmt_readonly(statement.get()) && FindTable(statement.get())) {
        // Named through the table, or bare for a table under an alias; a bare name in a join of
        // several tables with row ids is ambiguous and fails to prepare.
        const QString rowIds[] = {SqlConnection::QuoteIdentifier(m_table) + QLatin1Char('.') + m_rowIdName,
                                  m_rowIdName};
        for (const QString& rowId : rowIds) {
            const QString rewritten = detail::EditableSelect::WithRowId(sql, rowId);
            detail::Statement withId = rewritten.isEmpty() ? nullptr : m_connection->Prepare(rewritten, false);
            // The added column must be the row id of that very table, or the rows are not editable.
            if (withId && sqlite3_column_count(withId.get()) == columns + 1 &&
                TextEquals(Utf8(sqlite3_column_table_name(withId.get(), 0)), m_table) &&
                Utf8(sqlite3_column_database_name(withId.get(), 0)) == QLatin1String("main")) {
                statement.replace(std::move(withId));
                shape->withRowId = true;
                break;
            }
        }
    }
    // FindTable may have filled some of these before it gave up, or the rewritten select may have
    // failed, so no half-found table is left behind.
    if (!shape->withRowId) {
        m_table.clear();
        m_origins = QStringList();
        m_rowIdName.clear();
        m_keyColumn.clear();
    }
    // The row id is not a field of the set: with it in front, the caller's first column is result
    // column 1 instead of 0.
    const int offset = shape->withRowId ? 1 : 0;
    for (int c = 0; c < columns; ++c)
        m_names.append(Utf8(sqlite3_column_name(statement.get(), c + offset)));
    // One origin per field, also in a set that cannot be edited, as SetCurrentValue indexes this
    // list by field.
    while (m_origins.size() < columns)
        m_origins.append(QString());
    // A later Select that gets the same kept statement copies these instead of running Shape
    // again. Its statement then already has the row id in front, so withRowId must stay true to
    // what was prepared.
    shape->known = true;
    shape->table = m_table;
    shape->rowIdName = m_rowIdName;
    shape->keyColumn = m_keyColumn;
    shape->names = m_names;
    shape->origins = m_origins;
}

// Runs the statement to its end and returns all rows at once. A failure on the way returns null
// and drops the rows read so far, so a caller never gets part of a result.
std::unique_ptr<RecordSet> RecordSet::Select(const std::shared_ptr<SqlConnection>& connection, const QString& sql,
                                             const QVariantList& params) {
    if (!connection->CountStatement())
        return nullptr;
    // What was found out about a kept select holds only while the schema stays as it was.
    connection->ForgetShapesIfSchemaChanged();
    detail::StatementLease statement = connection->PrepareKept(sql, SqlConnection::Use::RecordSet);
    if (!statement)
        return nullptr;
    std::unique_ptr<RecordSet> set(new RecordSet(connection));
    detail::SelectShape ownShape;
    // A lease without a shape of its own gets a local one, which lasts for this call and is worked
    // out anew the next time.
    detail::SelectShape* shape = statement.shape() ? statement.shape() : &ownShape;
    if (shape->known) {
        set->m_table = shape->table;
        set->m_rowIdName = shape->rowIdName;
        set->m_keyColumn = shape->keyColumn;
        set->m_names = shape->names;
        set->m_origins = shape->origins;
    } else {
        *shape = detail::SelectShape();
        set->Shape(statement, sql, shape);
    }
    const bool withRowId = shape->withRowId;
    // Counted from the names, as the statement itself may have one column more, the row id.
    const int columns = int(set->m_names.size());

    if (!connection->Bind(statement.get(), params) || !connection->BeginIfWriting(statement.get()))
        return nullptr;
    for (SqlConnection::Step step; (step = connection->StepOnce(statement.get())) != SqlConnection::Step::Done;) {
        if (step == SqlConnection::Step::Failed)
            return nullptr;
        if (withRowId)
            set->m_rowIds.append(sqlite3_column_int64(statement.get(), 0));
        const int offset = withRowId ? 1 : 0;
        QVariantList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row.append(SqlConnection::ColumnValue(statement.get(), c + offset));
        set->m_rows.append(std::move(row));
    }
    // CheckWritable compares this number later, so a set read before the connection was closed and
    // opened again cannot write to the new one.
    set->m_generation = connection->Generation();
    connection->ClearError();
    return set;
}

// Reads without keeping the rows, for results too large to hold. The set given to visit is
// overwritten by the next row and ends with this call, so neither it nor its fields may be kept. A
// false from visit stops the reading, which still counts as success; a failing step returns false
// after earlier rows have been visited.
bool RecordSet::Each(const std::shared_ptr<SqlConnection>& connection, const QString& sql, const QVariantList& params,
                     const RowVisitor& visit) {
    if (!connection->CountStatement())
        return false;
    const detail::StatementLease statement = connection->PrepareKept(sql);
    if (!statement)
        return false;
    // The statement stays open while visit runs, so it must not be one that writes.
    if (!sqlite3_stmt_readonly(statement.get())) {
        connection->SetError(QStringLiteral("Only a select can be read row by row."));
        return false;
    }
    if (!connection->Bind(statement.get(), params))
        return false;
    RecordSet row(connection);
    int columns = 0;
    bool named = false;
    row.m_rows.append(QVariantList());
    // Cleared before the first row, so the error of a statement that visit ran and stopped at stays.
    connection->ClearError();
    for (SqlConnection::Step step; (step = connection->StepOnce(statement.get())) != SqlConnection::Step::Done;) {
        if (step == SqlConnection::Step::Failed)
            return false;
        // Named once the engine has stepped: a kept statement is prepared anew there after a change
        // of the schema.
        if (!named) {
            named = true;
            columns = sqlite3_column_count(statement.get());
            for (int c = 0; c < columns; ++c) {
                row.m_names.append(Utf8(sqlite3_column_name(statement.get(), c)));
                // Empty origins and no table: a row handed out here is for reading.
                row.m_origins.append(QString());
            }
        }
        QVariantList& values = row.m_rows.first();
        values.clear();
        for (int c = 0; c < columns; ++c)
            values.append(SqlConnection::ColumnValue(statement.get(), c));
        // Set for each row, as visit may have moved the position within the one-row set.
        row.m_current = 0;
        row.m_editing = false;
        if (!visit(row))
            break;
    }
    return true;
}

// Finds the single table that the stored columns come from and records an origin for each column.
// It returns false when two tables are involved, when a column belongs to an attached or temporary
// database, when no column is stored at all, or when the table hides its row id. A true result is
// a proposal that Shape still has to prove by preparing the rewritten select.
bool RecordSet::FindTable(sqlite3_stmt* statement) {
    const int columns = sqlite3_column_count(statement);
    for (int c = 0; c < columns; ++c) {
        const QString table = Utf8(sqlite3_column_table_name(statement, c));
        if (table.isEmpty()) {
            m_origins.append(QString()); // an expression, not a stored column
            continue;
        }
        if (Utf8(sqlite3_column_database_name(statement, c)) != QLatin1String("main"))
            return false;
        if (m_table.isEmpty())
            m_table = table;
        else if (!TextEquals(table, m_table))
            return false;
        m_origins.append(Utf8(sqlite3_column_origin_name(statement, c)));
    }
    if (m_table.isEmpty())
        return false;

    detail::Statement info = m_connection->Prepare(
        QStringLiteral("PRAGMA table_info(%1)").arg(SqlConnection::QuoteIdentifier(m_table)), false);
    detail::SqlRows rows;
    if (!info || !m_connection->StepAll(info.get(), &rows)) {
        m_connection->ClearError();
        return false;
    }
    QStringList tableColumns;
    QStringList keys;
    QString keyType;
    for (const QVariantList& row : rows.rows) { // cid, name, type, notnull, dflt_value, pk
        tableColumns.append(row.value(1).toString());
        if (row.value(5).toLongLong() > 0) {
            keys.append(row.value(1).toString());
            keyType = row.value(2).toString();
        }
    }
    // In SQLite a sole primary key declared INTEGER is another name for the row id, so writing it
    // moves the row to a new id; Update needs to know. With a key of several columns m_keyColumn
    // stays empty.
    if (keys.size() == 1 && TextEquals(keyType, QStringLiteral("INTEGER")))
        m_keyColumn = keys.first();
    // A real column called rowid hides the row id of that name, so the next name is tried. A table
    // without row ids gets past this loop too, but the rewritten select then fails to prepare.
    for (const char* name : {"rowid", "_rowid_", "oid"}) {
        if (!tableColumns.contains(QLatin1String(name), Qt::CaseInsensitive)) {
            m_rowIdName = QLatin1String(name);
            return true;
        }
    }
    return false;
}

void RecordSet::MoveFirst() {
    m_current = 0;
    m_editing = false;
}

// Stops one past the last row, as MovePrevious stops at -1, so further calls do not run away and
// one step back reaches a row again.
void RecordSet::MoveNext() {
    if (m_current < RecordCount())
        ++m_current;
    m_editing = false;
}

void RecordSet::MovePrevious() {
    if (m_current >= 0)
        --m_current;
    m_editing = false;
}

void RecordSet::MoveLast() {
    // With no rows this is -1, the position before the first row.
    m_current = RecordCount() - 1;
    m_editing = false;
}

// When two columns share a name the first one is returned; IdxField reaches the other.
DatabaseField RecordSet::Field(const QString& name) {
    for (int i = 0; i < m_names.size(); ++i) {
        if (TextEquals(m_names[i], name))
            return DatabaseField(this, i);
    }
    return DatabaseField(this, -1);
}

// Positions count from 1: with three fields, 1 gives index 0, 3 gives index 2, and 0 or 4 gives an
// invalid field.
DatabaseField RecordSet::IdxField(int position) {
    return DatabaseField(this, position >= 1 && position <= FieldCount() ? position - 1 : -1);
}

QVariant RecordSet::CurrentValue(int index) const {
    if (index < 0 || index >= FieldCount() || Eof() || Bof())
        return QVariant();
    // During an edit the pending values are read, so a field shows at once what was set.
    return m_editing ? m_edited.value(index) : m_rows[m_current].value(index);
}

bool RecordSet::SetCurrentValue(int index, const QVariant& value) {
    if (!m_editing) {
        m_connection->SetError(QStringLiteral("The record set is not being edited."));
        return false;
    }
    if (index < 0 || index >= FieldCount()) {
        m_editError = QStringLiteral("The selection has no such field.");
    } else if (m_origins[index].isEmpty()) {
        // An expression such as price * 2 has no origin in the table, so there is nothing to
        // assign to.
        m_editError =
            QStringLiteral("The field %1 is not a column of %2 and cannot be written.").arg(m_names[index], m_table);
    } else {
        m_edited[index] = value;
        // Marked even when the value equals the old one; Update writes the marked fields and
        // leaves the other columns out of its statement.
        m_changed[index] = true;
        return true;
    }
    // The error sticks until Update, which then writes nothing of this edit.
    m_connection->SetError(m_editError);
    return false;
}

// Guards each write. The connection is checked before the position, so the error names the most
// basic obstacle first.
bool RecordSet::CheckWritable() {
    QString problem;
    if (!m_connection->IsOpen() || m_connection->Generation() != m_generation)
        problem = QStringLiteral("The record set belongs to a connection that was closed.");
    else if (!IsEditable())
        problem = QStringLiteral("This selection cannot be edited: its rows are not the rows of one table.");
    else if (Eof() || Bof())
        problem = QStringLiteral("There is no current row.");
    if (problem.isEmpty())
        return true;
    m_connection->SetError(problem);
    return false;
}

// Reads the row's stored columns by row id and spreads them over the fields, so that values has
// the same indexes as m_rows. With origins a, empty, c it selects a and c and gives a, an invalid
// QVariant, c. The list of columns cannot be empty for an editable set, as FindTable requires a
// stored column.
bool RecordSet::ReadStoredRow(qint64 rowId, QVariantList* values) {
    QStringList columns;
    for (const QString& origin : m_origins) {
        if (!origin.isEmpty())
            columns.append(SqlConnection::QuoteIdentifier(origin));
    }
    const QString sql =
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?1")
            .arg(columns.join(QStringLiteral(", ")), SqlConnection::QuoteIdentifier(m_table), m_rowIdName);
    const detail::StatementLease statement = m_connection->PrepareKept(sql);
    detail::SqlRows rows;
    if (!statement || !m_connection->Bind(statement.get(), {rowId}) || !m_connection->StepAll(statement.get(), &rows))
        return false;
    if (rows.rows.isEmpty()) {
        m_connection->SetError(QStringLiteral("The current row no longer exists."));
        return false;
    }
    values->clear();
    int stored = 0;
    for (const QString& origin : m_origins)
        values->append(origin.isEmpty() ? QVariant() : rows.rows.first().value(stored++));
    return true;
}

// Compares the fields read by the select with the table as it is now, so that an edit does not
// start from old values. Expressions are left out, and a change in a column that was not selected
// goes unnoticed.
bool RecordSet::CurrentRowUnchanged() {
    QVariantList stored;
    if (!ReadStoredRow(m_rowIds[m_current], &stored))
        return false;
    for (int i = 0; i < FieldCount(); ++i) {
        if (!m_origins[i].isEmpty() && stored[i] != m_rows[m_current][i]) {
            m_connection->SetError(QStringLiteral("The current row has changed since it was selected."));
            return false;
        }
    }
    return true;
}

bool RecordSet::Edit() {
    // Calling Edit again starts over: values set but not yet written are lost, even if the checks
    // below then fail.
    m_editing = false;
    if (!CheckWritable() || !CurrentRowUnchanged())
        return false;
    m_editing = true;
    m_edited = m_rows[m_current];
    m_changed = QList<bool>(FieldCount(), false);
    m_editError.clear();
    m_connection->ClearError();
    return true;
}

bool RecordSet::Update() {
    // Without an edit there is nothing to write, and that is a success.
    if (!m_editing)
        return true;
    // The edit ends here whatever the outcome; after a failure the caller must call Edit and set
    // the values again.
    m_editing = false;
    if (!m_editError.isEmpty()) {
        m_connection->SetError(m_editError);
        return false;
    }
    if (!CheckWritable())
        return false;
    QStringList assignments;
    QVariantList params;
    // The id the row will have after the update; the WHERE below still needs the old one.
    qint64 rowId = m_rowIds[m_current];
    for (int i = 0; i < FieldCount(); ++i) {
        if (!m_changed[i])
            continue;
        params.append(m_edited[i]);
        assignments.append(
            QStringLiteral("%1 = ?%2").arg(SqlConnection::QuoteIdentifier(m_origins[i])).arg(params.size()));
        if (!m_keyColumn.isEmpty() && TextEquals(m_origins[i], m_keyColumn))
            rowId = m_edited[i].toLongLong(); // the key column is the row id
    }
    if (assignments.isEmpty()) {
        m_connection->ClearError();
        return true;
    }
    // The old id comes last: with fields a and c changed the statement is SET "a" = ?1, "c" = ?2
    // and the id is ?3.
    params.append(m_rowIds[m_current]);
    const QString sql =
        QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?%4")
            .arg(SqlConnection::QuoteIdentifier(m_table), assignments.join(QStringLiteral(", ")), m_rowIdName)
            .arg(params.size());
    if (!m_connection->Run(sql, params))
        return false;
    // An UPDATE that matches no row is no error for SQLite; the count of changed rows tells that
    // the row is gone.
    if (sqlite3_changes(m_connection->Handle()) != 1) {
        m_connection->SetError(QStringLiteral("The current row no longer exists."));
        return false;
    }
    // Read back what the engine stored (its column types may have converted the values).
    QVariantList stored;
    // If the key was changed from 7 to 9, the row is found under 9 from now on, here and in later
    // edits.
    m_rowIds[m_current] = rowId;
    if (!ReadStoredRow(rowId, &stored))
        return false;
    for (int i = 0; i < FieldCount(); ++i) {
        // Fields that are expressions keep the value the select gave them; they are not computed
        // again.
        if (!m_origins[i].isEmpty())
            m_rows[m_current][i] = stored[i];
    }
    m_connection->ClearError();
    return true;
}

bool RecordSet::DeleteRecord() {
    m_editing = false;
    if (!CheckWritable() || !CurrentRowUnchanged())
        return false;
    const QString sql =
        QStringLiteral("DELETE FROM %1 WHERE %2 = ?1").arg(SqlConnection::QuoteIdentifier(m_table), m_rowIdName);
    if (!m_connection->Run(sql, {m_rowIds[m_current]}))
        return false;
    if (sqlite3_changes(m_connection->Handle()) != 1) {
        m_connection->SetError(QStringLiteral("The current row no longer exists."));
        return false;
    }
    // Both lists shrink together to keep their indexes paired. m_current stays and now means the
    // row that followed, or the end if the last row went, so a loop that deletes must not also
    // call MoveNext for that row.
    m_rows.removeAt(m_current);
    m_rowIds.removeAt(m_current);
    return true;
}

// Leaves a set without rows or fields; Field and IdxField then give invalid fields. The connection
// itself is not closed.
void RecordSet::Close() {
    m_editing = false;
    m_rows.clear();
    m_rowIds.clear();
    m_names.clear();
    m_origins.clear();
    m_table.clear();
    m_current = 0;
}

} // namespace fw
