/*
 * Prepares and clears the surroundings of a main window test, and gives tests the means to fill
 * the database, open a project, click in the tree and read rows back. The open database, the
 * current task, the project, the role and the user are globals of DatabaseMethods and Security, so
 * they are reset both before and after a test. Tasks are written through the store's own methods,
 * while the stored values are checked with plain SELECTs on the Ardvel table. The window is null
 * when no project is open or an open failed, so the tree helpers test for it first.
 */
#include "MainWindowFixture.h"

#include "app/store/ProjectHandler.h"
#include "app/store/ProtectedText.h"
#include "framework/Text.h"
#include "mainwindow/DatabaseMethodsOpenProject.h"

#include <QApplication>
#include <QTest>

namespace {

void collect(fw::TreeViewNode* node, QStringList& out) {
    out << node->Caption();
    for (int i = 0; i < node->NodeCount(); ++i)
        collect(node->Child(i), out);
}

// Searches depth first and returns the first match. References need not be unique: with two tasks
// "2", the one higher in the tree is found.
fw::TreeViewNode* find(fw::TreeViewNode* node, const QString& reference) {
    if (ArdvelsWindow::ArdvelOf(node)->avReference == reference)
        return node;
    for (int i = 0; i < node->NodeCount(); ++i)
        if (auto* found = find(node->Child(i), reference))
            return found;
    return nullptr;
}

} // namespace

void MainWindowFixture::SetUp() {
    ASSERT_TRUE(m_dir.isValid());
    fw::SetApplicationFolder(m_dir.path());
    resetGlobals();
    // Time stands still until addTask moves it, so dates do not depend on when the test runs.
    m_clock.emplace(QDateTime(QDate(2024, 3, 5), QTime(9, 30, 0)));
    m_ui.emplace();
    const auto made = DatabaseMethods::CreateDatabase();
    ASSERT_EQ(made.result, DatabaseMethods::CreateResult::Created) << made.engineError.toStdString();
}

void MainWindowFixture::TearDown() {
    closeWindow();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isWindow() && w->isVisible())
            w->close();
    // A window that deletes itself on close only posts its deletion. Sending it here destroys the
    // widgets while the database and the scripted UI still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    DatabaseMethods::DBClose();
    resetGlobals();
    m_ui.reset();
    m_clock.reset();
    fw::SetApplicationFolder(QString());
}

void MainWindowFixture::resetGlobals() {
    DatabaseMethods::DB.reset();
    DatabaseMethods::dbFile.clear();
    DatabaseMethods::DBName.clear();
    DatabaseMethods::Connected = DatabaseMethods::Replica = DatabaseMethods::IsRemote = false;
    DatabaseMethods::AVEncrypt = false;
    DatabaseMethods::projectID.clear();
    DatabaseMethods::av.reset();
    Security::currentRole.clear();
    Security::currentUser.clear();
}

// An ASSERT leaves only this helper: after a failure the calling test goes on.
void MainWindowFixture::addProject(const QString& id, const QString& name) {
    ProjectHandler handler;
    ASSERT_TRUE(handler.AddProject(id, name).ok());
}

ArdvelPtr MainWindowFixture::addTask(const QString& projectID, const QString& reference, const QString& name, int depth,
                                     const QString& workStep) {
    m_clock->advanceSeconds(1);
    auto a = std::make_shared<Ardvel>();
    a->avReference = reference;
    a->avName = name;
    a->avDepth = depth;
    a->projectID = projectID;
    a->workStep = workStep;
    a->avDate = fw::SQLDateTime(fw::Now());
    a->avTaskID = NewTaskID(reference, projectID, fw::Now());
    // The key is one global, not a field of the task, so it must be set for this project before
    // the row is written. After tasks for two projects, the key of the last one stays.
    Security::progKey = Security::ProgKeyFor(projectID);
    EXPECT_TRUE(DatabaseMethods::createAV(*a).ok());
    // The caller gets the object in memory, to change it and pass it to saveAV. A failed write is
    // recorded by EXPECT, since ASSERT cannot be used in a function that returns a value.
    return a;
}

ArdvelsWindow* MainWindowFixture::openProject(const QString& id) {
    EXPECT_TRUE(DatabaseMethods::openProject(id));
    QCoreApplication::processEvents();
    return window();
}

void MainWindowFixture::closeWindow() {
    if (ArdvelsWindow* w = window()) {
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

QStringList MainWindowFixture::allCaptions() const {
    QStringList out;
    // A window that failed to open has failed its check already: the case goes on without a crash.
    if (!window())
        return {QStringLiteral("<no project window>")};
    fw::TreeView* tree = window()->TaskTreeView();
    for (int i = 0; i < tree->RootCount(); ++i)
        collect(tree->Root(i), out);
    return out;
}

fw::TreeViewNode* MainWindowFixture::nodeByReference(const QString& reference) const {
    if (!window())
        return nullptr;
    fw::TreeView* tree = window()->TaskTreeView();
    for (int i = 0; i < tree->RootCount(); ++i)
        if (auto* found = find(tree->Root(i), reference))
            return found;
    return nullptr;
}

void MainWindowFixture::clickNode(fw::TreeViewNode* node) {
    ASSERT_NE(node, nullptr);
    ASSERT_NE(window(), nullptr);
    for (fw::TreeViewNode* p = node->Parent(); p; p = p->Parent())
        p->SetExpanded(true);
    fw::TreeView* tree = window()->TaskTreeView();
    tree->scrollToItem(node);
    // Expanding and scrolling move the rows, so pending events are handled before the rectangle is
    // taken. An item under a collapsed parent would have an invalid one.
    QCoreApplication::processEvents();
    const QRect r = tree->visualItemRect(node);
    ASSERT_TRUE(r.isValid());
    // The rectangle is in the viewport's coordinates, so the click goes to the viewport and not to
    // the tree.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, r.center());
}

QString MainWindowFixture::storedText(const QString& avTaskID, const QString& column) const {
    // The column is put into the statement's text because a placeholder can stand for a value but
    // not for a column name. A failed query and a missing row both give "<no row>".
    auto rs = DatabaseMethods::DB->SQLSelect(QStringLiteral("SELECT %1 FROM Ardvel WHERE avTaskID = ?").arg(column),
                                             {avTaskID});
    if (!rs || rs->RecordCount() == 0)
        return QStringLiteral("<no row>");
    rs->MoveFirst();
    return ProtectedText::Read(rs->IdxField(1).StringValue());
}

QString MainWindowFixture::storedPlain(const QString& avTaskID, const QString& column) const {
    auto rs = DatabaseMethods::DB->SQLSelect(QStringLiteral("SELECT %1 FROM Ardvel WHERE avTaskID = ?").arg(column),
                                             {avTaskID});
    if (!rs || rs->RecordCount() == 0)
        return QStringLiteral("<no row>");
    rs->MoveFirst();
    return rs->IdxField(1).StringValue();
}

// Reads SQLite's counter for this connection, so writes by another connection do not show. Compare
// two readings to see whether a step wrote; -1 means that the query failed.
qint64 MainWindowFixture::changes() const {
    auto rs = DatabaseMethods::DB->SQLSelect(QStringLiteral("SELECT total_changes()"));
    if (!rs)
        return -1;
    rs->MoveFirst();
    return rs->IdxField(1).IntegerValue();
}
