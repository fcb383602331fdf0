// A replica taken from an encrypted working database is encrypted under the same password and has no
// password file of its own; opened from the chooser, Decrypt Database takes that password.
#include "tests/journeys/support/AppWindows.h"
#include "tests/journeys/support/Journey.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace journey;

namespace {

const QString kProject = QStringLiteral("ENC9");
const QString kPassword = QStringLiteral("Sealed-2027");
const QByteArray kPlainHeader("SQLite format 3\0", 16);

QByteArray headerOf(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.read(16) : QByteArray();
}

} // namespace

TEST(Journeys, AReplicaOfAnEncryptedDatabaseDecryptsWithItsPassword) {
    Session s(QStringLiteral("encrypted_replica_decrypt"));
    const QString replicaFile = s.TempDir() + QStringLiteral("/ENC9.avr");
    XWindow chooser = RunWizard(s, kProject, QStringLiteral("Sealed Ltd"), {QStringLiteral("Payroll")});
    XWindow main = OpenProject(s, chooser, 1, kProject);
    EncryptDatabase(s, main, kPassword, 2); // the backup notice, then the success
    ASSERT_NE(headerOf(s.DatabaseFile()), kPlainHeader);

    main = TakeReplicaToTheField(s, chooser, main, replicaFile, kProject);
    s.Step(QStringLiteral("the replica is encrypted, with no password file beside it"));
    ASSERT_NE(headerOf(replicaFile), kPlainHeader);

    DecryptDatabase(s, main, kPassword, 1); // the success alone
    s.Step(QStringLiteral("the replica is plain; the working database keeps its password"));
    s.WaitUntil([&] { return headerOf(replicaFile) == kPlainHeader; }, QStringLiteral("the replica stayed encrypted"));
    EXPECT_NE(headerOf(s.DatabaseFile()), kPlainHeader);

    s.Step(QStringLiteral("closing the replica goes back to the working database, which asks its password"));
    CloseWindow(s, main);
    AnswerPasswordPrompt(s, kPassword);
    s.WaitGone(main.title);
    QuitFromChooser(s, XWindow{0, kProject, 0}, chooser);
}
