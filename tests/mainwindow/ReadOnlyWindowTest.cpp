// A second copy of the program on a working database another copy holds: it opened the file
// read-only, and its main window must write nothing into it.
#include "TaskWindowFixture.h"
#include "tests/support/OtherProcessHold.h"

#include "framework/ApplicationQuit.h"
#include "mainwindow/WorkPaperEditor.h"

#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

// Returns an empty array when the file cannot be opened.
QByteArray bytesOf(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Sets up a project while writing is still possible, then has another process take hold of the
// file and connects again, this time read-only. A WriteRefusal that is not empty marks that state,
// and its text is what the user is told.
class ReadOnlyWindow : public TaskWindowFixture {
protected:
    void SetUp() override {
        TaskWindowFixture::SetUp();
        addProject("P1");
        addTask("P1", "1", "Cash", 1, "Count the till");
        addTask("P1", "2", "Bank", 1);
        // The connection is given up first, so that the other process can take hold of the file.
        DatabaseMethods::DBClose();
        m_other.emplace(dbPath());
        ASSERT_TRUE(m_other->Holds());
        // The question is answered by a function instead of a dialog. The one it replaces is kept,
        // so that TearDown can put it back.
        m_asked = DatabaseMethods::SetHeldFileQuestion([](const QString&) { return true; }); // Open Read-Only
        DatabaseMethods::DBName = DatabaseMethods::dbFile = dbPath();
        ASSERT_TRUE(DatabaseMethods::DBConnect());
        ASSERT_FALSE(DatabaseMethods::DB->WriteRefusal().isEmpty());
        // Taken after the rows are stored and the read-only connection is made: from here on the
        // file must not change by a single byte.
        m_before = bytesOf(dbPath());
    }
    void TearDown() override {
        TaskWindowFixture::TearDown();
        DatabaseMethods::SetHeldFileQuestion(m_asked);
        // The hold ends last, so the clean-up before it still meets a file that another process
        // holds.
        m_other.reset();
    }

    // The panel is 1 or 2 as in the control's name, while the tab counts from 0: (2, 0) is the
    // first tab of TabPanel2. tabRect is in the bar's coordinates, so the bar gets the click.
    void rightClickTab(int panel, int tab) {
        QTabBar* bar = window()->Control<QTabWidget>(QStringLiteral("TabPanel%1").arg(panel))->tabBar();
        QTest::mouseClick(bar, Qt::RightButton, {}, bar->tabRect(tab).center());
    }

    std::optional<OtherProcessHold> m_other;
    DatabaseMethods::HeldFileQuestion m_asked;
    QByteArray m_before;
};

} // namespace

TEST_F(ReadOnlyWindow, SaysSoInItsTitleAndEveryCommandThatWouldWriteRefuses) {
    ArdvelsWindow* w = openProject("P1");
    EXPECT_EQ(w->windowTitle(), QStringLiteral("P1 (Read-Only)"));
    // A task is selected so that a command cannot refuse merely for want of a selection.
    clickTask("1");
    EXPECT_TRUE(w->Editor(0)->isReadOnly());
    // Copying writes nothing and is allowed. It comes first so that the Paste below has something
    // to paste.
    rightClickTree("1");
    chooseRow("TaskListContextualMenu", "Copy");
    const QStringList captions = allCaptions();
    const QString refusal = DatabaseMethods::DB->WriteRefusal();

    const struct {
        const char* route;
        std::function<void()> run;
    } routes[] = {
        {"toolbar Add", [&] { toolbar(1); }},
        {"menu Add Task", [&] { menu("ProjectAddTask"); }},
        {"toolbar Delete", [&] { toolbar(0); }},
        {"menu Delete Task", [&] { menu("ProjectDeleteTask"); }},
        {"Status menu Prepared", [&] { toolbarRow(2, "Prepared"); }},
        {"tree menu Rename",
         [&] {
             rightClickTree("1");
             chooseRow("TaskListContextualMenu", "Rename");
         }},
        {"double click", [&] { w->TaskTreeView_NodeDoubleClick(nodeByReference("1")); }},
        {"tree menu Paste",
         [&] {
             rightClickTree("1");
             chooseRow("TaskListContextualMenu", "Paste");
         }},
        {"tab menu Rename Tabs",
         [&] {
             rightClickTab(1, 0);
             chooseRow("TopTabsContextualMenu", "Rename Tabs");
         }},
        {"tab menu Reset Tabs",
         [&] {
             rightClickTab(2, 0);
             chooseRow("BottomTabsContextualMenu", "Reset Tabs");
         }},
        {"Import Work Steps", [&] { menu("ImportWorkSteps"); }},
        {"Reset Replicas", [&] { menu("ProjectResetReplicas"); }},
        {"Encrypt Database", [&] { menu("FileStrEncryptDatabase"); }},
        {"Decrypt Database", [&] { menu("FileStrDecryptDatabase"); }},
        {"file dropped on Attachments",
         [&] {
             QFile file(m_dir.filePath(QStringLiteral("receipt.txt")));
             // The dropped file really exists and has content, so a missing or empty file cannot
             // be the reason for the refusal.
             ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("paid") == 4);
             file.close();
             QMimeData data;
             data.setUrls({QUrl::fromLocalFile(file.fileName())});
             QWidget* target = w->Control<QTreeWidget>(QStringLiteral("lbAttachments"))->viewport();
             // A drag enters before it drops, so both events are sent in that order. They go to
             // the viewport, which is where Qt delivers drags over an item view.
             QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(target, &enter);
             QDropEvent dropped(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(target, &dropped);
         }},
    };
    for (const auto& route : routes) {
        SCOPED_TRACE(route.route);
        // Cleared before each route, so one route's message cannot pass for another's.
        ui().clear();
        route.run();
        EXPECT_EQ(ui().messages(), QStringList{refusal});
        // Refused before it asks anything: no dialog, no file chooser.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        // The refusal is itself a request, so a size of 1 means that message and nothing else.
        EXPECT_EQ(ui().requests().size(), 1);
    }
    EXPECT_EQ(allCaptions(), captions);
    // The window and the connection are closed before the bytes are compared, so a write made on
    // closing would show too.
    closeWindow();
    DatabaseMethods::DBClose();
    EXPECT_EQ(bytesOf(dbPath()), m_before);
}

// The copy that holds the file encrypts it while this one reads it: at the next task shown this copy
// is told, once, that it shows the old file and that nothing more is saved, and may quit.
TEST_F(ReadOnlyWindow, IsToldOnceWhenAnotherCopyReplacesTheFile) {
    int quits = 0;
    // Quitting is replaced by a counter, so that a quit would fail the check below and not end the
    // test run. The former function is put back at the end.
    const auto quit = ApplicationQuit::SetQuitFunction([&quits] { ++quits; });
    ArdvelsWindow* w = openProject("P1");
    {
        // A second connection encrypts the file while the window stays open on the old one. It
        // lives only in this block, so it is gone before the next task is shown.
        fw::Database encrypting(dbPath());
        ASSERT_TRUE(encrypting.Connect());
        ASSERT_TRUE(encrypting.Encrypt(QStringLiteral("the other copy's password")));
    }
    ui().clear();
    // The answer is set before the click, because the dialog comes up during it. Cancel is the
    // button captioned "Keep Reading", so no quit may follow.
    ui().answerDialog(fw::MessageDialogSpec::Button::Cancel);
    clickTask("1");
    ASSERT_EQ(ui().requests().size(), 1);
    const fw::MessageDialogSpec& told = ui().requests().front().dialog;
    EXPECT_EQ(told.title, QStringLiteral("Database Replaced"));
    EXPECT_TRUE(told.message.contains(dbPath())) << told.message.toStdString();
    EXPECT_EQ(told.actionCaption, QStringLiteral("Quit"));
    EXPECT_EQ(told.cancelCaption, QStringLiteral("Keep Reading"));
    EXPECT_EQ(quits, 0);
    // What shows is still readable, and the window stays marked.
    EXPECT_EQ(w->Editor(0)->toPlainText(), QStringLiteral("Count the till"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("P1 (Read-Only)"));
    clickTask("2");
    // The requests were not cleared since the first click, so this is still the same single
    // notice: the second task brings no other.
    EXPECT_EQ(ui().requests().size(), 1);
    ui().clear();
    // This is the toolbar's Add. It is still refused, but the reason given is now the replaced
    // file.
    toolbar(1);
    ASSERT_EQ(ui().messages().size(), 1);
    EXPECT_TRUE(ui().lastMessage().contains(QStringLiteral("another program replaced the file")))
        << ui().lastMessage().toStdString();
    ApplicationQuit::SetQuitFunction(quit);
}
