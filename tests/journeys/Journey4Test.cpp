// Encryption, with the working database in the application's folder and at a location stored in the
// preferences: encrypt, quit, a wrong password is refused and changes nothing, the right one opens
// the file, decrypt, and the next start asks for nothing.
#include "app/store/DatabaseMethods.h"
#include "framework/database/Database.h"
#include "tests/journeys/support/AppWindows.h"
#include "tests/journeys/support/Journey.h"
#include "tests/journeys/support/StoredData.h"

#include <QDir>
#include <QFile>
#include <QUrl>
#include <gtest/gtest.h>

using namespace journey;

namespace {

const QString kPassword = QStringLiteral("Sealed-2027");
const QByteArray kPlainHeader("SQLite format 3\0", 16);

QByteArray bytesOf(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Moves the working database to a folder of its own and leaves a copy in the application's
// folder that names it, as the preferences store a location.
QString moveToAlternateLocation(Session& s) {
    s.Step(QStringLiteral("store an alternate location of the working database"));
    const QString folder = s.TempDir() + QStringLiteral("/shared");
    EXPECT_TRUE(QDir().mkpath(folder));
    const QString target = folder + QLatin1Char('/') + DatabaseMethods::kDatabaseFileName;
    EXPECT_TRUE(QFile::copy(s.DatabaseFile(), target));
    fw::Database app(s.DatabaseFile());
    EXPECT_TRUE(app.Connect());
    fw::DatabaseRecord row;
    row.Column(QStringLiteral("fileLocation"), QUrl::fromLocalFile(target).toString(QUrl::FullyEncoded));
    EXPECT_TRUE(app.SQLExecute(QStringLiteral("UPDATE Projects SET projectName = 'Left behind'")) &&
                app.InsertRecord(QStringLiteral("DBPreferences"), row) && app.Commit());
    return target;
}

void EncryptionJourney(const QString& name, bool alternate) {
    Session s(name);
    XWindow chooser = RunWizard(s, QStringLiteral("ENC4"), QStringLiteral("Sealed Ltd"), {QStringLiteral("Payroll")});
    QuitFromChooser(s, XWindow{0, QStringLiteral("ENC4"), 0}, chooser);
    const QString target = alternate ? moveToAlternateLocation(s) : s.DatabaseFile();
    const QString passwordFile = DatabaseMethods::PasswordFileOf(target);
    const QByteArray appFolderFile = bytesOf(s.DatabaseFile());

    s.StartApp();
    chooser = WaitChooser(s);
    XWindow main = OpenProject(s, chooser, 1, QStringLiteral("ENC4"));
    EncryptDatabase(s, main, kPassword, 2); // the backup notice, then the success
    QuitFromChooser(s, main, chooser);

    s.Step(QStringLiteral("the file is encrypted, its password file beside it, the backup plain"));
    const QByteArray sealed = bytesOf(target);
    EXPECT_NE(sealed.left(16), kPlainHeader);
    EXPECT_TRUE(QFile::exists(passwordFile));
    EXPECT_EQ(bytesOf(s.AppDir() + QStringLiteral("/AVPreEncrypt.rsd")).left(16), kPlainHeader);
    if (alternate) {
        EXPECT_FALSE(QFile::exists(s.AppDir() + QStringLiteral("/.avpw")));
        EXPECT_EQ(bytesOf(s.DatabaseFile()), appFolderFile);
    }
    {
        StoredData backup(s.AppDir() + QStringLiteral("/AVPreEncrypt.rsd"));
        EXPECT_EQ(backup.Value(QStringLiteral("SELECT projectName FROM Projects")).toString(),
                  QStringLiteral("Sealed Ltd")); // a copy of the file that was encrypted
    }

    s.Step(QStringLiteral("a wrong password is refused"));
    s.StartApp();
    AnswerPasswordPrompt(s, QStringLiteral("not-the-password"));
    DismissMessage(s);
    // Asked again, at either location; closing the prompt gives up.
    const XWindow prompt = s.WaitWindow(Titles::PasswordPrompt, 79);
    CloseWindow(s, prompt);
    if (alternate) {
        // Going on with the database of the application's folder is the person's choice, asked
        // with both files named.
        s.WaitWindow(QStringLiteral("Database Connection Error."));
        s.Key(QStringLiteral("Return"));
        chooser = WaitChooser(s);
        QuitFromChooser(s, XWindow{0, QStringLiteral("ENC4"), 0}, chooser);
    } else {
        // No password was given: said, then the program ends.
        DismissMessage(s);
        s.WaitAppExit();
    }
    EXPECT_EQ(bytesOf(target), sealed);
    EXPECT_TRUE(QFile::exists(passwordFile));

    s.Step(QStringLiteral("the right password opens it"));
    s.StartApp();
    AnswerPasswordPrompt(s, kPassword);
    chooser = WaitChooser(s);
    main = OpenProject(s, chooser, 1, QStringLiteral("ENC4"));
    DecryptDatabase(s, main, kPassword, 1);
    QuitFromChooser(s, main, chooser);

    s.Step(QStringLiteral("the file is plain again and its password file gone"));
    EXPECT_EQ(bytesOf(target).left(16), kPlainHeader);
    EXPECT_FALSE(QFile::exists(passwordFile));
    {
        StoredData db(target);
        ASSERT_TRUE(db.IsOpen()) << db.Error().toStdString();
        EXPECT_EQ(db.Value(QStringLiteral("SELECT projectName FROM Projects")).toString(),
                  QStringLiteral("Sealed Ltd"));
        EXPECT_FALSE(db.WorkPapers(QStringLiteral("ENC4")).empty());
    }

    s.Step(QStringLiteral("the next start asks for no password"));
    s.StartApp();
    chooser = WaitChooser(s);
    EXPECT_FALSE(s.Shown(Titles::PasswordPrompt));
    QuitFromChooser(s, XWindow{0, QStringLiteral("ENC4"), 0}, chooser);
}

} // namespace

TEST(Journeys, EncryptionInTheApplicationsFolder) {
    EncryptionJourney(QStringLiteral("journey4_encryption_app_folder"), false);
}

TEST(Journeys, EncryptionAtAnAlternateLocation) {
    EncryptionJourney(QStringLiteral("journey4_encryption_alternate"), true);
}
