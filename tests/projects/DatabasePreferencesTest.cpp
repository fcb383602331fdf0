/*
 * Checks how the location of the database file is stored, found again and turned back into a path,
 * and how the file is optimized. The tests work on the fixture's open database and look at the
 * table itself as well as at the returned result. Failures are brought about by a statement
 * countdown or by closing the database.
 */
#include "ProjectsFixture.h"

#include "projects/DatabasePreferences.h"

namespace {

class Preferences : public ProjectsFixture {
protected:
    static QStringList locations() { return column(QStringLiteral("SELECT fileLocation FROM DBPreferences")); }
    // Looks the pointer up on each call, so it follows a reconnect, but it needs an open database
    // object.
    static fw::Database& db() { return *DatabaseMethods::DB; }
};

TEST_F(Preferences, StoringMakesTheTableWhenTheFileLacksIt) {
    ASSERT_TRUE(db().SQLExecute(QStringLiteral("DROP TABLE DBPreferences")) && db().Commit());
    ASSERT_TRUE(DatabasePreferences::StoreFileLocation(db(), QStringLiteral("file:///srv/shared/ArdvelsDB.rsd")).ok());
    EXPECT_EQ(locations(), QStringList{QStringLiteral("file:///srv/shared/ArdvelsDB.rsd")});
    // The full column count shows that the table was made with its whole layout, not just the
    // column being stored.
    EXPECT_EQ(db().ColumnNames(QStringLiteral("DBPreferences")).size(), 12);
}

TEST_F(Preferences, OneRowIsWrittenAndThenChanged) {
    ASSERT_TRUE(DatabasePreferences::StoreFileLocation(db(), QStringLiteral("file:///a.rsd")).ok());
    // The second call changes the row that the first one inserted. The apostrophe would end a text
    // pasted straight into the SQL.
    ASSERT_TRUE(DatabasePreferences::StoreFileLocation(db(), QStringLiteral("file:///it's here.rsd")).ok());
    EXPECT_EQ(locations(), QStringList{QStringLiteral("file:///it's here.rsd")});
    EXPECT_EQ(DatabasePreferences::FirstFileLocation(db()), QStringLiteral("file:///it's here.rsd"));
}

TEST_F(Preferences, OnlyTheFirstRowCounts) {
    for (const char* location : {"file:///first.rsd", "file:///second.rsd"}) {
        fw::DatabaseRecord r;
        r.Column(QStringLiteral("fileLocation"), QLatin1String(location));
        ASSERT_TRUE(db().InsertRecord(QStringLiteral("DBPreferences"), r));
    }
    ASSERT_TRUE(db().Commit());
    EXPECT_EQ(DatabasePreferences::FirstFileLocation(db()), QStringLiteral("file:///first.rsd"));
    // With two rows present, storing changes the one that reading returns and leaves the other as
    // it was.
    ASSERT_TRUE(DatabasePreferences::StoreFileLocation(db(), QStringLiteral("file:///new.rsd")).ok());
    EXPECT_EQ(locations(), (QStringList{QStringLiteral("file:///new.rsd"), QStringLiteral("file:///second.rsd")}));
}

TEST_F(Preferences, NoTableOrNoRowGivesNoLocation) {
    EXPECT_EQ(DatabasePreferences::FirstFileLocation(db()), QString());
    // An empty table was asked above. Now the table is gone altogether, and the answer must be the
    // same empty text rather than an error.
    ASSERT_TRUE(db().SQLExecute(QStringLiteral("DROP TABLE DBPreferences")) && db().Commit());
    EXPECT_EQ(DatabasePreferences::FirstFileLocation(db()), QString());
}

TEST_F(Preferences, AFailedStoreKeepsNothingAndSaysWhy) {
    db().SetFailAfter(2); // the commit before, the select, then the insert fails
    const StoreResult stored = DatabasePreferences::StoreFileLocation(db(), QStringLiteral("file:///x.rsd"));
    // Switched off before locations() runs its own query.
    db().SetFailAfter(-1);
    EXPECT_FALSE(stored.ok());
    EXPECT_FALSE(stored.message.isEmpty());
    EXPECT_TRUE(locations().isEmpty());
}

TEST_F(Preferences, LocationsResolveToTheFileTheyWereMadeFrom) {
    const struct {
        QString location;
        QString file;
    } cases[] = {
        {DatabasePreferences::LocationOfFile(QStringLiteral("/srv/audit team/it's.rsd")),
         QStringLiteral("/srv/audit team/it's.rsd")},
        {QStringLiteral("file:///srv/x%20y.rsd"), QStringLiteral("/srv/x y.rsd")},
        {QStringLiteral("/srv/typed path.rsd"), QStringLiteral("/srv/typed path.rsd")},
        {QStringLiteral("  file:///srv/padded.rsd "), QStringLiteral("/srv/padded.rsd")},
        {QStringLiteral("https://example.com/db.rsd"), QString()},
        {QString(), QString()},
    };
    // A file URL is decoded, so %20 becomes a space, while a plain path passes through unchanged.
    // Surrounding blanks are trimmed, and a location of another scheme gives an empty path.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.location.toStdString());
        EXPECT_EQ(DatabasePreferences::FileOfLocation(c.location), c.file);
    }
}

TEST_F(Preferences, OptimizeCommitsAndVacuumsTheWholeFile) {
    fw::DatabaseRecord r;
    r.Column(QStringLiteral("projectID"), QStringLiteral("PENDING"));
    // Left uncommitted on purpose. A vacuum can't run inside an open transaction, so Optimize has
    // to end this one first, and it must do so by committing.
    ASSERT_TRUE(db().InsertRecord(QStringLiteral("Projects"), r));
    const StoreResult optimized = DatabasePreferences::Optimize(db());
    EXPECT_TRUE(optimized.ok()) << optimized.message.toStdString();
    EXPECT_FALSE(db().Error());
    // The pending row was committed, not lost.
    DatabaseMethods::DBClose();
    DatabaseMethods::dbFile = dbPath();
    // Reading through a new connection proves that the row reached the file.
    ASSERT_TRUE(DatabaseMethods::DBConnect());
    EXPECT_EQ(column(QStringLiteral("SELECT projectID FROM Projects")), QStringList{QStringLiteral("PENDING")});
}

TEST_F(Preferences, OptimizeReportsAnEngineFailure) {
    db().Close();
    const StoreResult optimized = DatabasePreferences::Optimize(db());
    EXPECT_FALSE(optimized.ok());
    EXPECT_FALSE(optimized.message.isEmpty());
}

} // namespace
