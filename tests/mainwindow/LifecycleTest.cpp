/*
 * Follows the main window from opening to closing and through commands that leave a lasting state.
 * The closing tests check which other windows remain and which database is connected afterwards,
 * above all when the window showed a replica. Much of the state is shared through the statics of
 * DatabaseMethods, so the replica tests set the flag and the file before they connect and open the
 * window. The rest cover toolbar modes, page setup, the encryption window and the support links.
 */
#include "MainWindowFixture.h"

#include "app/dialogs/wEncryptAV.h"
#include "framework/database/Database.h"
#include "mainwindow/PageSetupDialog.h"
#include "mainwindow/SupportLinks.h"
#include "mainwindow/WorkPaperEditor.h"
#include "toolbar/DWToolbar.h"

#include <QApplication>
#include <QFile>
#include <QTest>

using MainWindowLifecycle = MainWindowFixture;

// The class name the main window spares when it closes the other windows.
class ProjectWindow : public fw::Window {
    Q_OBJECT
};

namespace {

// Counts only visible windows, so one that was closed but not yet destroyed is left out.
QList<wEncryptAV*> encryptWindows() {
    QList<wEncryptAV*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* e = qobject_cast<wEncryptAV*>(w); e && e->isVisible())
            out << e;
    return out;
}

} // namespace

TEST_F(MainWindowLifecycle, ClosingLeavesOnlyTheProjectChooser) {
    addProject("P1");
    auto* chooser = new ProjectWindow();
    chooser->show();
    QPointer<QWidget> other = new fw::Window();
    other->show();
    // Never shown, to prove that closing destroys hidden windows as well.
    QPointer<QWidget> hiddenDialog = new fw::Window();
    openProject("P1");
    closeWindow();
    // Objects given to deleteLater live until their deferred delete event is delivered; sending it
    // here makes the QPointers null before they are checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(other.isNull());
    EXPECT_TRUE(hiddenDialog.isNull());
    EXPECT_TRUE(chooser->isVisible());
    EXPECT_EQ(DatabaseMethods::av, nullptr);
    EXPECT_EQ(window(), nullptr);
    chooser->close();
}

TEST_F(MainWindowLifecycle, ClosingAReplicaReconnectsTheWorkingDatabase) {
    addProject("P1");
    // Uncommitted rows would be missing from the copy of the file made below.
    ASSERT_TRUE(DatabaseMethods::DB->Commit());
    const QString replica = m_dir.filePath("P1.avr");
    ASSERT_TRUE(QFile::copy(dbPath(), replica));
    // The working database is let go first; DBConnect then opens whatever dbFile names, with
    // Replica telling that it is no working database.
    DatabaseMethods::DBClose();
    DatabaseMethods::Replica = true;
    DatabaseMethods::dbFile = replica;
    ASSERT_TRUE(DatabaseMethods::DBConnect());
    openProject("P1");
    closeWindow();
    EXPECT_FALSE(DatabaseMethods::Replica);
    ASSERT_TRUE(DatabaseMethods::DB);
    EXPECT_TRUE(DatabaseMethods::DB->IsConnected());
    EXPECT_EQ(DatabaseMethods::DB->DatabaseFile(), dbPath());
    EXPECT_TRUE((*m_ui)->messages().isEmpty());
}

TEST_F(MainWindowLifecycle, ClosingAReplicaReturnsToTheStoredLocation) {
    addProject("P1");
    ASSERT_TRUE(DatabaseMethods::DB->Commit());
    const QString remote = m_dir.filePath("remote.rsd");
    ASSERT_TRUE(QFile::copy(dbPath(), remote));
    // The remote file is copied before this row is inserted, and the replica is copied from the
    // remote. The location is therefore in the file at dbPath() alone, and closing has to look it
    // up there.
    ASSERT_TRUE(
        DatabaseMethods::DB->SQLExecute("INSERT INTO DBPreferences (dbPreferences_ID, fileLocation) VALUES (1, ?)",
                                        {QUrl::fromLocalFile(remote).toString()}));
    ASSERT_TRUE(DatabaseMethods::DB->Commit());
    const QString replica = m_dir.filePath("P1.avr");
    ASSERT_TRUE(QFile::copy(remote, replica));
    DatabaseMethods::DBClose();
    DatabaseMethods::Replica = true;
    DatabaseMethods::dbFile = replica;
    ASSERT_TRUE(DatabaseMethods::DBConnect());
    openProject("P1");
    closeWindow();
    EXPECT_EQ(DatabaseMethods::DB->DatabaseFile(), remote);
    EXPECT_TRUE(DatabaseMethods::DB->IsConnected());
}

TEST_F(MainWindowLifecycle, AFailedReconnectTellsTheUser) {
    addProject("P1");
    ASSERT_TRUE(DatabaseMethods::DB->Commit());
    const QString replica = m_dir.filePath("P1.avr");
    ASSERT_TRUE(QFile::copy(dbPath(), replica));
    DatabaseMethods::DBClose();
    // With the working file gone, the reconnect at closing has nothing to open.
    ASSERT_TRUE(QFile::remove(dbPath()));
    DatabaseMethods::Replica = true;
    DatabaseMethods::dbFile = replica;
    ASSERT_TRUE(DatabaseMethods::DBConnect());
    openProject("P1");
    closeWindow();
    EXPECT_EQ((*m_ui)->lastMessage(), "Cannot connect to main Ardvels database. Restart the program.");
    // The database object still exists after the failure but is not connected, and the replica
    // flag is cleared all the same.
    ASSERT_TRUE(DatabaseMethods::DB);
    EXPECT_FALSE(DatabaseMethods::DB->IsConnected());
    EXPECT_FALSE(DatabaseMethods::Replica);
}

// The letter comes after mode 2 on purpose: 'a' puts the toolbar back to mode 0 instead of leaving
// it as it was.
TEST_F(MainWindowLifecycle, DigitKeysSetTheToolbarMode) {
    addProject("P1");
    ArdvelsWindow* w = openProject("P1");
    EXPECT_EQ(w->ToolBar()->Mode(), 0);
    struct Case {
        Qt::Key key;
        char text;
        int mode;
    } cases[] = {{Qt::Key_2, '2', 2}, {Qt::Key_A, 'a', 0}, {Qt::Key_4, '4', 4}, {Qt::Key_7, '7', 7}};
    for (const auto& c : cases) {
        QTest::keyClick(w, c.key, {});
        EXPECT_EQ(w->ToolBar()->Mode(), c.mode) << c.text;
    }
    // The handler returns false although it has acted on the key and set mode 3.
    EXPECT_FALSE(w->ToolBar_KeyDown("3"));
    EXPECT_EQ(w->ToolBar()->Mode(), 3);
}

TEST_F(MainWindowLifecycle, MaximizeLocksTheEditorsLeftEdgesAgain) {
    addProject("P1");
    ArdvelsWindow* w = openProject("P1");
    // A press without its release leaves the left edges unlocked; Maximize must lock them again
    // for the eight editors.
    w->WindowSplitter4_MouseDown(0, 0);
    EXPECT_FALSE(w->AnchorsOf(w->Editor(0)).left);
    w->Maximize();
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(w->AnchorsOf(w->Editor(i)).left);
}

TEST_F(MainWindowLifecycle, PageSetupKeepsTheConfirmedSetup) {
    addProject("P1");
    ArdvelsWindow* w = openProject("P1");
    QStringList given;
    std::optional<QString> answer = QStringLiteral("A4;1;10;10;10;10");
    // The runner replaces the dialog and captures locals by reference, so the previous one is put
    // back before they go out of scope.
    auto previous = PageSetupDialog::SetRunner([&](const QString& s) {
        given << s;
        return answer;
    });
    w->_FilePageSetup_Action();
    // An empty optional stands for a cancelled dialog. The second call is given the setup
    // confirmed by the first, and cancelling leaves PageSetup unchanged.
    answer.reset();
    w->_FilePageSetup_Action();
    EXPECT_EQ(given, (QStringList{"", "A4;1;10;10;10;10"}));
    EXPECT_EQ(w->PageSetup, "A4;1;10;10;10;10");
    PageSetupDialog::SetRunner(previous);
}

TEST_F(MainWindowLifecycle, EncryptAndDecryptOpenTheWindowInTheirMode) {
    addProject("P1");
    ArdvelsWindow* w = openProject("P1");
    w->_FileStrEncryptDatabase_Action();
    EXPECT_TRUE(DatabaseMethods::AVEncrypt);
    EXPECT_EQ(encryptWindows().size(), 1);
    // Decrypting opens a second window beside the first, while the one shared AVEncrypt flag
    // follows the latest command.
    w->_FileStrDecryptDatabase_Action();
    EXPECT_FALSE(DatabaseMethods::AVEncrypt);
    EXPECT_EQ(encryptWindows().size(), 2);
    for (auto* e : encryptWindows())
        e->close();
}

TEST_F(MainWindowLifecycle, WebAndMailLinks) {
    addProject("P1");
    ArdvelsWindow* w = openProject("P1");
    SupportLinks::Set("https://example.org/ardvels", "help@example.org");
    w->_HelpCobbleworthWebSite_Action();
    w->_HelpEmailSupport_Action();
    QStringList urls;
    for (const auto& r : (*m_ui)->requests())
        if (r.kind == "OpenUrl")
            urls << r.text;
    // The space in the subject has to be written as %20 in a mailto address.
    EXPECT_EQ(urls, (QStringList{"https://example.org/ardvels", "mailto:help@example.org?subject=Ardvels%20Support"}));
}

#include "LifecycleTest.moc"
