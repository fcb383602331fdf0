// Record sets: reading by name and position, and writing back to the row they came from.
#include "framework/database/Database.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using fw::Database;

// Each test gets a new fixture object, and with it its own directory and database file, so the row
// ids 1 to 3 in Note and 1 to 2 in Ardvel can be relied on at the start of a test.
class RecordSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_db.SetDatabaseFile(m_dir.filePath(QStringLiteral("records.rsd")));
        // A fatal failure in SetUp, here or inside Exec, keeps the test body from running on a
        // half-built database.
        ASSERT_TRUE(m_db.CreateDatabaseFile());
        // No key column: rows are told apart only by the engine's row id.
        Exec(QStringLiteral(
            "CREATE TABLE Note (avTaskID VarChar, note VarChar, noteDate Timestamp, clearNote Boolean)"));
        // An integer column that is the whole primary key is SQLite's row id under another name.
        // The insert below can therefore leave av_ID out and still get 1 and 2 despite NOT NULL.
        Exec(QStringLiteral("CREATE TABLE Ardvel (av_ID integer NOT NULL, avTaskID VarChar, avName Blob, "
                            "avDepth integer, PRIMARY KEY (av_ID))"));
        // The first two rows share task and note, so a write that matched on those values would
        // hit both; the time in noteDate tells them apart. clearNote mixes the text 'TRUE' with
        // the numbers 0 and 1 to cover both stored forms of a boolean.
        Exec(QStringLiteral("INSERT INTO Note VALUES ('T1', 'same', '2024-02-29', 'TRUE'), "
                            "('T1', 'same', '2024-02-29 13:45:00', 0), ('T2', 'other', NULL, 1)"));
        Exec(QStringLiteral(
            "INSERT INTO Ardvel (avTaskID, avName, avDepth) VALUES ('A', 'Name A', 1), ('B', 'Name B', 2)"));
        ASSERT_TRUE(m_db.Commit());
    }

    // ASSERT_TRUE returns from this helper alone: the failure is recorded, but the calling test
    // carries on with its next line.
    void Exec(const QString& sql, const QVariantList& params = {}) {
        ASSERT_TRUE(m_db.SQLExecute(sql, params)) << sql.toStdString() << ": " << m_db.ErrorMessage().toStdString();
    }

    // Runs a select of its own, so a check sees what the table holds and not the rows a record set
    // under test has in memory. A failed select gives an empty list, which the comparisons then
    // report.
    QStringList Notes() {
        QStringList notes;
        auto rs = m_db.SQLSelect(QStringLiteral("SELECT note FROM Note ORDER BY rowid"));
        for (; rs && !rs->Eof(); rs->MoveNext())
            notes.append(rs->Field(QStringLiteral("note")).StringValue());
        return notes;
    }

    // Declared before the database so that it is destroyed after it: the directory is removed once
    // the Database object is gone.
    QTemporaryDir m_dir;
    Database m_db;
};

TEST_F(RecordSetTest, FieldsByNameAndByPositionOverMaterialisedRows) {
    auto rs = m_db.SQLSelect(QStringLiteral("SELECT avTaskID, note AS Text, clearNote FROM Note WHERE avTaskID = ?1"),
                             {QStringLiteral("T1")});
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->RecordCount(), 2);
    EXPECT_EQ(rs->FieldCount(), 3);
    // A new record set already stands on its first row, so reading needs no MoveNext beforehand.
    EXPECT_TRUE(rs->Bof() == false && rs->Eof() == false);
    // Names match without regard to case, and an alias replaces the column's own name: "TEXT"
    // finds the column selected as Text.
    EXPECT_EQ(rs->Field(QStringLiteral("TEXT")).StringValue(), QStringLiteral("same"));
    EXPECT_EQ(rs->IdxField(2).Name(), QStringLiteral("Text"));
    EXPECT_EQ(rs->IdxField(1).StringValue(), QStringLiteral("T1"));
    EXPECT_TRUE(rs->IdxField(3).BooleanValue());
    // Positions count from 1, so with three columns both 0 and 4 are out of range. A wrong
    // position or name gives an invalid field that reads as null, not an error the caller has to
    // catch.
    for (const auto& missing : {rs->IdxField(0), rs->IdxField(4), rs->Field(QStringLiteral("nope"))}) {
        EXPECT_FALSE(missing.IsValid());
        EXPECT_TRUE(missing.IsNull());
        EXPECT_EQ(missing.StringValue(), QString());
    }
    rs->MoveNext();
    // The first row's text 'TRUE' read as true above; the second row stores the number 0.
    EXPECT_FALSE(rs->IdxField(3).BooleanValue());
    rs->MoveNext();
    // Two moves from the first of two rows lead past the end, where a field reads as null instead
    // of repeating the last row. MoveFirst can still go back, because the rows are held in memory.
    EXPECT_TRUE(rs->Eof());
    EXPECT_TRUE(rs->IdxField(1).IsNull());
    rs->MoveFirst();
    EXPECT_EQ(rs->IdxField(1).StringValue(), QStringLiteral("T1"));
    rs->Close();
    EXPECT_EQ(rs->RecordCount(), 0);
    EXPECT_TRUE(rs->Eof());

    // No matching rows is a success: the pointer is set and the record set is at its end at once.
    auto none = m_db.SQLSelect(QStringLiteral("SELECT note FROM Note WHERE 0"));
    ASSERT_TRUE(none);
    EXPECT_EQ(none->RecordCount(), 0);
    EXPECT_TRUE(none->Eof());
}

TEST_F(RecordSetTest, ValuesReadInEveryForm) {
    auto rs = m_db.SQLSelect(QStringLiteral("SELECT NULL, 42, -2.5, ' 17 apples', 'true', x'00ff', '2024-02-29', "
                                            "'2024-02-29 13:45:00', 'FALSE'"));
    ASSERT_TRUE(rs);
    // Numbers come from the leading part of a text: ' 17 apples' gives 17, and -2.5 as an integer
    // is cut towards zero to -2. Booleans follow their own rule, since 'true' is true although its
    // number is 0. Positions 6 to 8, the blob and the dates, are checked further down.
    const struct {
        int position;
        QString text;
        qint64 integer;
        double real;
        bool boolean;
    } cases[] = {
        {1, QString(), 0, 0.0, false},
        {2, QStringLiteral("42"), 42, 42.0, true},
        {3, QStringLiteral("-2.5"), -2, -2.5, true},
        {4, QStringLiteral(" 17 apples"), 17, 17.0, true},
        {5, QStringLiteral("true"), 0, 0.0, true},
        {9, QStringLiteral("FALSE"), 0, 0.0, false},
    };
    for (const auto& c : cases) {
        const fw::DatabaseField field = rs->IdxField(c.position);
        EXPECT_EQ(field.StringValue(), c.text) << c.position;
        EXPECT_EQ(field.IntegerValue(), c.integer) << c.position;
        EXPECT_DOUBLE_EQ(field.DoubleValue(), c.real) << c.position;
        EXPECT_EQ(field.BooleanValue(), c.boolean) << c.position;
    }
    EXPECT_TRUE(rs->IdxField(1).IsNull());
    // Null stays distinguishable from an empty text or a zero: the variant itself is invalid,
    // although the typed readers return defaults.
    EXPECT_FALSE(rs->IdxField(1).Value().isValid());
    EXPECT_EQ(rs->IdxField(2).Value().metaType().id(), QMetaType::LongLong);
    // The length 2 is needed because the first byte is zero; without it QByteArray would stop
    // there and be empty.
    EXPECT_EQ(rs->IdxField(6).BlobValue(), QByteArray("\x00\xff", 2));
    // A date without a time reads as midnight of that day.
    EXPECT_EQ(rs->IdxField(7).DateValue(), QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
    EXPECT_EQ(rs->IdxField(8).DateValue(), QDateTime(QDate(2024, 2, 29), QTime(13, 45)));
    EXPECT_FALSE(rs->IdxField(1).DateValue().isValid());
}

TEST_F(RecordSetTest, UpdateWritesOnlyTheCurrentRowOfASelectWithoutKey) {
    // The select does not list a row id, and both rows it finds hold the same note, so its own
    // columns cannot tell which one to write.
    auto rs = m_db.SQLSelect(QStringLiteral("SELECT note FROM Note WHERE note = 'same'"));
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->RecordCount(), 2);
    EXPECT_TRUE(rs->IsEditable());
    // Moves to row id 2; writing to the first match instead would show up in the order of Notes()
    // below.
    rs->MoveNext();
    ASSERT_TRUE(rs->Edit()) << m_db.ErrorMessage().toStdString();
    // Both kinds of quote go into the value, which would break a statement that pasted it in
    // unescaped.
    EXPECT_TRUE(rs->Field(QStringLiteral("NOTE")).SetStringValue(QStringLiteral("it's \"changed\"")));
    // The new value can be read back before Update has written it.
    EXPECT_EQ(rs->Field(QStringLiteral("note")).StringValue(), QStringLiteral("it's \"changed\""));
    ASSERT_TRUE(rs->Update()) << m_db.ErrorMessage().toStdString();
    EXPECT_FALSE(m_db.Error());
    EXPECT_EQ(Notes(),
              (QStringList{QStringLiteral("same"), QStringLiteral("it's \"changed\""), QStringLiteral("other")}));
    // The row set stays usable for a second edit of the same row.
    ASSERT_TRUE(rs->Edit());
    EXPECT_TRUE(rs->IdxField(1).SetNull());
    ASSERT_TRUE(rs->Update());
    // Counts real NULLs, which Notes() could not show: it would list a null as an empty string.
    auto check = m_db.SQLSelect(QStringLiteral("SELECT count(*) FROM Note WHERE note IS NULL"));
    EXPECT_EQ(check->IdxField(1).IntegerValue(), 1);
}

TEST_F(RecordSetTest, DeleteRecordDeletesOnlyTheCurrentRow) {
    auto rs = m_db.SQLSelect(QStringLiteral("SELECT * FROM Note WHERE note = 'same'"));
    ASSERT_TRUE(rs);
    // The current row is now the one dated 13:45. Once it is deleted, one row remains in the set
    // and the position is past it, hence the count of 1 together with Eof.
    rs->MoveNext();
    ASSERT_TRUE(rs->Edit());
    ASSERT_TRUE(rs->DeleteRecord()) << m_db.ErrorMessage().toStdString();
    EXPECT_TRUE(rs->Update()); // after a delete there is nothing left to write
    EXPECT_EQ(rs->RecordCount(), 1);
    EXPECT_TRUE(rs->Eof());
    auto left = m_db.SQLSelect(QStringLiteral("SELECT noteDate FROM Note WHERE note = 'same'"));
    ASSERT_EQ(left->RecordCount(), 1);
    // The date proves which of the two equal notes survived: the first, without a time.
    EXPECT_EQ(left->IdxField(1).StringValue(), QStringLiteral("2024-02-29"));
}

TEST_F(RecordSetTest, FieldsSetByPositionLandInTheirColumns) {
    auto rs =
        m_db.SQLSelect(QStringLiteral("SELECT avName, avDepth FROM Ardvel WHERE avTaskID = ?1"), {QStringLiteral("B")});
    ASSERT_TRUE(rs);
    ASSERT_TRUE(rs->Edit());
    // The zero byte in the middle would cut the value short if it were handled as a C string.
    EXPECT_TRUE(rs->IdxField(1).SetBlobValue(QByteArray("\x01\x00\x02", 3)));
    EXPECT_TRUE(rs->IdxField(2).SetStringValue(QStringLiteral("5"))); // the integer column stores 5
    ASSERT_TRUE(rs->Update()) << m_db.ErrorMessage().toStdString();
    // After Update the field shows the value as the column stored it, the integer 5, and not the
    // text "5" that was set.
    EXPECT_EQ(rs->IdxField(2).Value(), QVariant(qint64(5)));
    auto row = m_db.SQLSelect(QStringLiteral("SELECT av_ID, avName, avDepth FROM Ardvel ORDER BY av_ID"));
    ASSERT_EQ(row->RecordCount(), 2);
    // The neighbouring row must be untouched.
    EXPECT_EQ(row->IdxField(2).StringValue(), QStringLiteral("Name A"));
    row->MoveNext();
    EXPECT_EQ(row->IdxField(2).BlobValue(), QByteArray("\x01\x00\x02", 3));
    EXPECT_EQ(row->IdxField(3).IntegerValue(), 5);
    // Changing the key column moves the row id with it.
    ASSERT_TRUE(row->Edit());
    // The row's id goes from 2 to 40 here. The second Edit below succeeds only if the record set
    // looks for 40 from now on; a search for 2 would find no row.
    EXPECT_TRUE(row->IdxField(1).SetIntegerValue(40));
    ASSERT_TRUE(row->Update());
    ASSERT_TRUE(row->Edit()) << m_db.ErrorMessage().toStdString();
    EXPECT_TRUE(row->IdxField(3).SetIntegerValue(6));
    ASSERT_TRUE(row->Update());
    auto moved = m_db.SQLSelect(QStringLiteral("SELECT avDepth FROM Ardvel WHERE av_ID = 40"));
    ASSERT_EQ(moved->RecordCount(), 1);
    EXPECT_EQ(moved->IdxField(1).IntegerValue(), 6);
}

TEST_F(RecordSetTest, RowIdsFoundUnderAnAliasAndBehindAColumnNamedRowid) {
    // A column called rowid hides SQLite's own row id under that name. Both rows hold '1' in it,
    // so a write that used this column would change both.
    Exec(QStringLiteral("CREATE TABLE Odd (rowid VarChar, v VarChar)"));
    Exec(QStringLiteral("INSERT INTO Odd VALUES ('1', 'a'), ('1', 'a')"));
    // Once a table has an alias, SQLite no longer accepts its real name as a qualifier in that
    // select, so the second text needs its row id asked for through o.
    const char* selects[] = {"SELECT v FROM Odd WHERE v = 'a'", "SELECT o.v FROM Odd AS o WHERE o.v = 'a'"};
    for (const char* sql : selects) {
        auto rs = m_db.SQLSelect(QLatin1String(sql));
        ASSERT_TRUE(rs) << sql;
        ASSERT_EQ(rs->RecordCount(), 2) << sql;
        // Edits the second row, so that the first one still reading 'a' shows the write did not
        // spread.
        rs->MoveLast();
        ASSERT_TRUE(rs->Edit()) << sql << ": " << m_db.ErrorMessage().toStdString();
        EXPECT_TRUE(rs->IdxField(1).SetStringValue(QStringLiteral("b")));
        ASSERT_TRUE(rs->Update()) << sql;
        // _rowid_ is another name for the same id, and no column of Odd hides it.
        auto all = m_db.SQLSelect(QStringLiteral("SELECT v FROM Odd ORDER BY _rowid_"));
        EXPECT_EQ(all->IdxField(1).StringValue(), QStringLiteral("a")) << sql;
        // Puts the edited row back to 'a'; otherwise the second select would find one row instead
        // of two.
        Exec(QStringLiteral("UPDATE Odd SET v = 'a'"));
    }
}

TEST_F(RecordSetTest, SelectsThatMergeRowsCannotBeEdited) {
    // In the first four a result row may stand for several table rows or come from either half of
    // a union. The join and the subselect do not read from one plain table, and the last select
    // has no table at all.
    const char* selects[] = {
        "SELECT DISTINCT note FROM Note",
        "SELECT note, count(*) FROM Note GROUP BY note",
        "SELECT max(note) FROM Note",
        "SELECT note FROM Note UNION ALL SELECT note FROM Note",
        "SELECT n.note, a.avName FROM Note n JOIN Ardvel a ON a.avDepth = 1",
        "SELECT note FROM (SELECT note FROM Note)",
        "SELECT 'literal'",
    };
    for (const char* sql : selects) {
        auto rs = m_db.SQLSelect(QLatin1String(sql));
        ASSERT_TRUE(rs) << sql;
        // A row must be present, so that the refusals below cannot be put down to an empty result.
        ASSERT_GT(rs->RecordCount(), 0) << sql;
        EXPECT_FALSE(rs->IsEditable()) << sql;
        EXPECT_FALSE(rs->Edit()) << sql;
        EXPECT_TRUE(m_db.Error()) << sql;
        EXPECT_FALSE(rs->IdxField(1).SetStringValue(QStringLiteral("x"))) << sql;
        EXPECT_FALSE(rs->DeleteRecord()) << sql;
    }
    EXPECT_EQ(Notes(), (QStringList{QStringLiteral("same"), QStringLiteral("same"), QStringLiteral("other")}));
}

TEST_F(RecordSetTest, AFailedEditWritesNothing) {
    // The column loud is computed, so there is no table column its value could be written to.
    auto rs = m_db.SQLSelect(QStringLiteral("SELECT note, upper(note) AS loud FROM Note"));
    ASSERT_TRUE(rs);
    // A field takes values only between Edit and Update; before Edit the setter returns false and
    // reports an error.
    EXPECT_FALSE(rs->IdxField(1).SetStringValue(QStringLiteral("no edit")));
    EXPECT_TRUE(m_db.Error());
    ASSERT_TRUE(rs->Edit());
    EXPECT_TRUE(rs->IdxField(1).SetStringValue(QStringLiteral("changed")));
    EXPECT_FALSE(rs->Field(QStringLiteral("loud")).SetStringValue(QStringLiteral("X")));
    // One refused field spoils the whole edit: Update fails although note itself was set
    // correctly, so a caller who ignores the setter's result does not get half a row written.
    EXPECT_FALSE(rs->Update());
    EXPECT_TRUE(m_db.Error());

    // A row changed behind the record set's back is not overwritten.
    Exec(QStringLiteral("UPDATE Note SET note = 'elsewhere' WHERE rowid = 1"));
    // The record set still holds 'same' for row id 1 while the table now says 'elsewhere', so both
    // editing and deleting are refused.
    EXPECT_FALSE(rs->Edit());
    EXPECT_FALSE(rs->DeleteRecord());
    EXPECT_EQ(Notes(), (QStringList{QStringLiteral("elsewhere"), QStringLiteral("same"), QStringLiteral("other")}));
}

} // namespace

namespace {

TEST_F(RecordSetTest, SelectEachVisitsRowsOneAtATimeAndStopsWhenAsked) {
    QStringList seen;
    EXPECT_TRUE(m_db.SQLSelectEach(
        QStringLiteral("SELECT avTaskID, note AS Text FROM Note ORDER BY rowid"), {}, [&](fw::RecordSet& row) {
            EXPECT_EQ(row.FieldCount(), 2);
            EXPECT_FALSE(row.Eof());
            // The row is read, never written through.
            EXPECT_FALSE(row.IsEditable());
            // This refused Edit leaves an error on the database on purpose; the check after the
            // loop relies on it, even though SQLSelectEach itself returned true.
            EXPECT_FALSE(row.Edit());
            seen << row.IdxField(1).StringValue() + QLatin1Char(':') + row.Field(QStringLiteral("text")).StringValue();
            return true;
        }));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("T1:same"), QStringLiteral("T1:same"), QStringLiteral("T2:other")}));
    // What a statement run from the visit reported stays for the caller.
    EXPECT_TRUE(m_db.Error());

    int visits = 0;
    // The visitor returns false on its first call, since 1 < 1 does not hold, so the second T1 row
    // is not visited. Stopping early counts as success, and the error left by the earlier visits
    // is cleared.
    EXPECT_TRUE(m_db.SQLSelectEach(QStringLiteral("SELECT note FROM Note WHERE avTaskID = ?"), {QStringLiteral("T1")},
                                   [&](fw::RecordSet&) { return ++visits < 1; }));
    EXPECT_EQ(visits, 1);
    EXPECT_FALSE(m_db.Error());
}

TEST_F(RecordSetTest, SelectEachFailsLoudly) {
    int visits = 0;
    // Would ask for more rows each time, so visits staying at 0 shows that no failing call got as
    // far as a row.
    const auto count = [&](fw::RecordSet&) { return ++visits > 0; };
    const struct {
        const char* sql;
        const char* message; // empty: the engine's own
    } cases[] = {
        {"SELECT nothing FROM Nowhere", ""},
        {"DELETE FROM Note", "Only a select can be read row by row."},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(m_db.SQLSelectEach(QLatin1String(c.sql), {}, count)) << c.sql;
        EXPECT_TRUE(m_db.Error()) << c.sql;
        // The engine's own wording is not compared, just that an error was reported.
        if (*c.message) {
            EXPECT_EQ(m_db.ErrorMessage(), QLatin1String(c.message));
        }
    }
    // With 0 the very next statement has to fail. The setting must go back to -1 before Notes()
    // runs, or its select could fail too.
    m_db.SetFailAfter(0);
    EXPECT_FALSE(m_db.SQLSelectEach(QStringLiteral("SELECT note FROM Note"), {}, count));
    m_db.SetFailAfter(-1);
    EXPECT_EQ(visits, 0);
    EXPECT_EQ(Notes().size(), 3); // the refused delete deleted nothing
}

// Statements are kept per connection; what a select found out about its table must follow the schema.
TEST_F(RecordSetTest, AKeptSelectFollowsSchemaChangesOfEitherConnection) {
    // The same text is used for each select here, so a statement kept from an earlier run can be
    // picked up again.
    const QString all = QStringLiteral("SELECT * FROM Note WHERE avTaskID = 'T2'");
    // This first run gets the select kept while the table still has four columns.
    ASSERT_EQ(m_db.SQLSelect(all)->FieldCount(), 4);

    Exec(QStringLiteral("ALTER TABLE Note ADD COLUMN extra VarChar"));
    auto added = m_db.SQLSelect(all);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->FieldCount(), 5);
    // Writing to the new column shows that the knowledge used for editing was renewed along with
    // the column list.
    ASSERT_TRUE(added->Edit());
    EXPECT_TRUE(added->Field(QStringLiteral("extra")).SetStringValue(QStringLiteral("x")));
    EXPECT_TRUE(added->Update()) << m_db.ErrorMessage().toStdString();
    // Ends this connection's write transaction; while it was open, SQLite would not let the other
    // connection drop the table.
    ASSERT_TRUE(m_db.Commit());

    // Recreated elsewhere with a column that hides the row id's plain name.
    Database other;
    other.SetDatabaseFile(m_db.DatabaseFile());
    ASSERT_TRUE(other.Connect());
    for (const char* sql : {"DROP TABLE Note", "CREATE TABLE Note (rowid VarChar, avTaskID VarChar, note VarChar)",
                            "INSERT INTO Note VALUES ('r', 'T2', 'again')"})
        ASSERT_TRUE(other.SQLExecute(QLatin1String(sql))) << sql;
    // Until this commit the first connection would still see the old table.
    ASSERT_TRUE(other.Commit());
    auto recreated = m_db.SQLSelect(all);
    ASSERT_TRUE(recreated);
    EXPECT_EQ(recreated->FieldCount(), 3);
    ASSERT_EQ(recreated->RecordCount(), 1);
    // The kept select may have used the plain name rowid for its row id. That name now means a
    // text column holding 'r', so another name has to be chosen for this edit.
    ASSERT_TRUE(recreated->Edit()) << m_db.ErrorMessage().toStdString();
    EXPECT_TRUE(recreated->Field(QStringLiteral("note")).SetStringValue(QStringLiteral("written")));
    EXPECT_TRUE(recreated->Update()) << m_db.ErrorMessage().toStdString();
    // Notes() now sorts by the text column rowid, which makes no difference with a single row.
    EXPECT_EQ(Notes(), QStringList{QStringLiteral("written")});
    // Asked for by name, rowid gives the table's own column, not the id fetched for writing back.
    EXPECT_EQ(recreated->Field(QStringLiteral("rowid")).StringValue(), QStringLiteral("r"));
}

// The outer select is still in the middle of its rows when the same text runs again with another
// parameter. If both shared one statement, binding T2 would reset the outer one and its second T1
// row would be lost or replaced.
TEST_F(RecordSetTest, ASelectOfTheSameTextRunFromAVisitReadsOnItsOwn) {
    const QString sql = QStringLiteral("SELECT note FROM Note WHERE avTaskID = ? ORDER BY rowid");
    QStringList seen;
    EXPECT_TRUE(m_db.SQLSelectEach(sql, {QStringLiteral("T1")}, [&](fw::RecordSet& row) {
        seen << row.IdxField(1).StringValue();
        EXPECT_TRUE(m_db.SQLSelectEach(sql, {QStringLiteral("T2")}, [&](fw::RecordSet& inner) {
            seen << inner.IdxField(1).StringValue();
            return true;
        }));
        // Covers the other way of reading as well, as this call fetches all its rows at once.
        auto rs = m_db.SQLSelect(sql, {QStringLiteral("T2")});
        seen << (rs ? rs->IdxField(1).StringValue() : QStringLiteral("failed"));
        return true;
    }));
    // Each of the two T1 rows adds its own note and then 'other' twice, once from the inner visit
    // and once from the record set, which makes six entries.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("same"), QStringLiteral("other"), QStringLiteral("other"),
                                 QStringLiteral("same"), QStringLiteral("other"), QStringLiteral("other")}));
}

} // namespace
