// Statements, bound values, inserted records, the error flag, transactions and injected failures.
#include "framework/database/Database.h"

#include <QPoint>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>

namespace {

using fw::Database;
using fw::DatabaseRecord;

// The bytes 0 to 255 in order. They include a zero, which would cut a C string short, and
// sequences that are not valid UTF-8, so handling the value as text anywhere on the way would
// change it.
QByteArray AllByteValues() {
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes.append(char(b));
    return bytes;
}

class StatementTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_db.SetDatabaseFile(m_dir.filePath(QStringLiteral("statements.rsd")));
        ASSERT_TRUE(m_db.CreateDatabaseFile());
        ASSERT_TRUE(m_db.SQLExecute(QStringLiteral("CREATE TABLE Attachments (att_id integer NOT NULL, Name VarChar, "
                                                   "Attachment Blob, PRIMARY KEY (att_id))")));
        // Committed here so that a Rollback in a test takes back that test's writes and not the
        // table itself.
        ASSERT_TRUE(m_db.Commit());
    }

    // Gives -1 when the query fails, so a failure can't be taken for an empty table. IdxField
    // counts columns from 1.
    qint64 Count(const QString& table = QStringLiteral("Attachments")) {
        auto rs = m_db.SQLSelect(QStringLiteral("SELECT count(*) FROM ") + table);
        return rs ? rs->IdxField(1).IntegerValue() : -1;
    }

    QTemporaryDir m_dir;
    Database m_db;
};

TEST_F(StatementTest, BoundValuesRoundTripUnchanged) {
    const QVariant values[] = {
        QVariant(),
        QVariant(QStringLiteral("O'Brien said \"hi\"; DROP TABLE Attachments; --")),
        QVariant(QString()), // empty text, not NULL
        QVariant(QStringLiteral("Grüße 日本")),
        QVariant(AllByteValues()),
        QVariant(QByteArray()), // empty blob, not NULL
        QVariant(std::numeric_limits<qint64>::max()),
        QVariant(std::numeric_limits<qint64>::min()),
        QVariant(0.1),
    };
    for (const QVariant& value : values) {
        ASSERT_TRUE(m_db.SQLExecute(QStringLiteral("INSERT INTO Attachments (Attachment) VALUES (?)"), {value}))
            << m_db.ErrorMessage().toStdString();
        // att_id is the integer primary key, so the id of the last insert picks out exactly the
        // row just written.
        const qint64 id = m_db.LastRowID();
        auto rs = m_db.SQLSelect(QStringLiteral("SELECT Attachment FROM Attachments WHERE att_id = ?1"), {id});
        ASSERT_TRUE(rs);
        ASSERT_EQ(rs->RecordCount(), 1);
        const QVariant read = rs->IdxField(1).Value();
        // The type is compared on its own because QVariant's equality converts between number
        // types: an integer 1 equals a double 1.0. It also tells NULL from empty text and empty
        // text from an empty blob.
        EXPECT_EQ(read.metaType(), value.metaType()) << value.toString().toStdString();
        EXPECT_EQ(read, value) << value.toString().toStdString();
    }
    EXPECT_EQ(Count(), 9);
}

TEST_F(StatementTest, InsertRecordQuotesNamesAndBindsValues) {
    // The table's real name is Odd "Table", with its quotes doubled for SQL. InsertRecord below
    // gets the plain name and has to do the doubling itself.
    ASSERT_TRUE(m_db.SQLExecute(QStringLiteral("CREATE TABLE \"Odd \"\"Table\"\"\" (\"my col\" VarChar, n, d, b, z)")));
    DatabaseRecord record;
    record.Column(QStringLiteral("my col"), QStringLiteral("it's"));
    record.IntegerColumn(QStringLiteral("n"), 7);
    record.DoubleColumn(QStringLiteral("d"), 2.5);
    record.BlobColumn(QStringLiteral("b"), AllByteValues());
    record.NullColumn(QStringLiteral("z"));
    // Column names match without regard to case, so the record still has five columns and n is
    // read back as 8, not 7.
    record.IntegerColumn(QStringLiteral("N"), 8); // replaces n
    ASSERT_TRUE(m_db.InsertRecord(QStringLiteral("Odd \"Table\""), record)) << m_db.ErrorMessage().toStdString();
    EXPECT_EQ(m_db.LastRowID(), 1);
    auto rs = m_db.SQLSelect(QStringLiteral("SELECT * FROM \"Odd \"\"Table\"\"\""));
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Field(QStringLiteral("my col")).StringValue(), QStringLiteral("it's"));
    EXPECT_EQ(rs->Field(QStringLiteral("n")).Value(), QVariant(qint64(8)));
    EXPECT_EQ(rs->Field(QStringLiteral("d")).Value(), QVariant(2.5));
    EXPECT_EQ(rs->Field(QStringLiteral("b")).BlobValue(), AllByteValues());
    EXPECT_TRUE(rs->Field(QStringLiteral("z")).IsNull());

    DatabaseRecord partial; // a column left out is NULL, the key is numbered by the engine
    partial.Column(QStringLiteral("Name"), QStringLiteral("a.txt"));
    ASSERT_TRUE(m_db.InsertRecord(QStringLiteral("Attachments"), partial));
    // Reads back both columns that the record left out: the key must equal the id reported for the
    // insert, and the blob must be NULL.
    auto row = m_db.SQLSelect(QStringLiteral("SELECT att_id, Attachment FROM Attachments"));
    EXPECT_EQ(row->IdxField(1).IntegerValue(), m_db.LastRowID());
    EXPECT_TRUE(row->IdxField(2).IsNull());
}

TEST_F(StatementTest, TheErrorFlagFollowsEachStatement) {
    // In order: a syntax error, an unknown table, a parameter too few, one too many, a type that
    // can't be bound, a second statement behind the first, and no statement at all.
    const struct {
        const char* sql;
        QVariantList params;
    } bad[] = {
        {"SELEC 1", {}},
        {"SELECT * FROM NoSuchTable", {}},
        {"INSERT INTO Attachments (Name) VALUES (?1)", {}},
        {"INSERT INTO Attachments (Name) VALUES (?1)", {QStringLiteral("a"), QStringLiteral("b")}},
        {"INSERT INTO Attachments (Name) VALUES (?1)", {QVariant(QPoint(1, 2))}},
        {"SELECT 1; DROP TABLE Attachments", {}},
        {"", {}},
    };
    // Each case goes through both SQLExecute and SQLSelect, as both must set the flag. The good
    // statement after them shows that a success clears the flag and the message, so a caller has
    // to read them before running anything else.
    for (const auto& c : bad) {
        EXPECT_FALSE(m_db.SQLExecute(QLatin1String(c.sql), c.params)) << c.sql;
        EXPECT_TRUE(m_db.Error()) << c.sql;
        EXPECT_FALSE(m_db.ErrorMessage().isEmpty()) << c.sql;
        EXPECT_FALSE(m_db.SQLSelect(QLatin1String(c.sql), c.params)) << c.sql;
        EXPECT_TRUE(m_db.Error()) << c.sql;
        EXPECT_TRUE(m_db.SQLExecute(QStringLiteral("SELECT 1")));
        EXPECT_FALSE(m_db.Error());
        EXPECT_TRUE(m_db.ErrorMessage().isEmpty());
    }
    // The DROP TABLE behind the semicolon was refused together with its first statement, so the
    // table is still there.
    EXPECT_TRUE(m_db.TableExists(QStringLiteral("Attachments")));
    EXPECT_FALSE(m_db.SQLExecute(QStringLiteral("SELECT * FROM NoSuchTable")));
    EXPECT_EQ(m_db.ErrorMessage(), QStringLiteral("no such table: NoSuchTable")); // the engine's own text
}

TEST_F(StatementTest, WritesStayInTheTransactionUntilCommit) {
    ASSERT_TRUE(m_db.SQLExecute(QStringLiteral("INSERT INTO Attachments (Name) VALUES ('a')")));
    ASSERT_TRUE(m_db.Rollback());
    EXPECT_EQ(Count(), 0);

    ASSERT_TRUE(m_db.SQLExecute(QStringLiteral("INSERT INTO Attachments (Name) VALUES ('b')")));
    ASSERT_TRUE(m_db.Commit());
    // A rollback straight after a commit succeeds and takes nothing back, so 'b' remains and the
    // count is 1.
    ASSERT_TRUE(m_db.Rollback());
    EXPECT_EQ(Count(), 1);

    ASSERT_TRUE(m_db.SQLExecute(QStringLiteral("INSERT INTO Attachments (Name) VALUES ('c')")));
    m_db.Close(); // closing commits nothing
    // Opens the same file again. The count is still 1, from 'b'; the pending 'c' went with the
    // closed connection.
    ASSERT_TRUE(m_db.Connect());
    EXPECT_EQ(Count(), 1);
}

TEST_F(StatementTest, AnInjectedFailureHalfWayCanBeRolledBack) {
    // Two calls succeed and the third fails. InsertRecord counts as one call, the same as
    // SQLExecute, so the insert of '3' is the one refused.
    m_db.SetFailAfter(2);
    EXPECT_TRUE(m_db.SQLExecute(QStringLiteral("INSERT INTO Attachments (Name) VALUES ('1')")));
    DatabaseRecord record;
    record.Column(QStringLiteral("Name"), QStringLiteral("2"));
    EXPECT_TRUE(m_db.InsertRecord(QStringLiteral("Attachments"), record));
    EXPECT_FALSE(m_db.SQLExecute(QStringLiteral("INSERT INTO Attachments (Name) VALUES ('3')")));
    EXPECT_TRUE(m_db.Error());
    EXPECT_TRUE(m_db.Rollback());
    EXPECT_EQ(Count(), 0);
    EXPECT_TRUE(m_db.SQLExecute(QStringLiteral("INSERT INTO Attachments (Name) VALUES ('4')"))); // fails only once

    // With 0 the very next call fails, here the commit. Row '4' is then still pending, and the
    // rollback brings the count back to 0.
    m_db.SetFailAfter(0);
    EXPECT_FALSE(m_db.Commit());
    EXPECT_TRUE(m_db.Rollback());
    EXPECT_EQ(Count(), 0);
}

TEST_F(StatementTest, TablesAndTheirColumns) {
    // The table was created as Attachments, so names are looked up without regard to case.
    EXPECT_TRUE(m_db.TableExists(QStringLiteral("attachments")));
    EXPECT_FALSE(m_db.TableExists(QStringLiteral("Merge")));
    // Were the name pasted into the query's text, the OR would make its condition true and the
    // answer would be yes.
    EXPECT_FALSE(m_db.TableExists(QStringLiteral("x' OR '1'='1")));
    EXPECT_EQ(m_db.ColumnNames(QStringLiteral("Attachments")),
              (QStringList{QStringLiteral("att_id"), QStringLiteral("Name"), QStringLiteral("Attachment")}));
    EXPECT_TRUE(m_db.ColumnNames(QStringLiteral("Merge")).isEmpty());
    // Schema changes wait for the commit like any other write.
    ASSERT_TRUE(m_db.SQLExecute(QStringLiteral("ALTER TABLE Attachments ADD clearNote Boolean")));
    // The new column is visible to this connection before any commit; after the rollback the list
    // is back to the three columns from SetUp.
    EXPECT_EQ(m_db.ColumnNames(QStringLiteral("Attachments")).last(), QStringLiteral("clearNote"));
    ASSERT_TRUE(m_db.Rollback());
    EXPECT_EQ(m_db.ColumnNames(QStringLiteral("Attachments")).size(), 3);
}

TEST_F(StatementTest, NothingRunsWithoutAConnection) {
    // Closing leaves the object usable: calls report failure instead of connecting again by
    // themselves, and the last row id reads as 0.
    m_db.Close();
    EXPECT_FALSE(m_db.SQLExecute(QStringLiteral("SELECT 1")));
    EXPECT_TRUE(m_db.Error());
    EXPECT_FALSE(m_db.SQLSelect(QStringLiteral("SELECT 1")));
    EXPECT_FALSE(m_db.Commit());
    EXPECT_FALSE(m_db.Encrypt(QStringLiteral("key")));
    EXPECT_EQ(m_db.LastRowID(), 0);
}

} // namespace
