/*
 * Checks the renaming and resetting of the tab labels, and the attachment, finding and note lists
 * beside the work paper. The tab tests open a context menu on one of two panels and compare the
 * Tabs row, the messages and the captions before and after a reopening, because new labels take
 * effect only then. The list tests send drop and double-click events to the lists and check the
 * stored rows or the request that opens an item. Windows and dialogs appear while a click is
 * handled, so their callbacks and answers are set up before it.
 */
#include "TaskWindowFixture.h"

#include "mainwindow/FeatureWindows.h"
#include "mainwindow/tasks/AttachmentCopies.h"
#include "records/RenameTabWindow.h"

#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QUrl>
#include <ostream>

namespace {

// Names a parameterised test after the name field of its case.
template <class Case> std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

const QString kChanged = "Tab labels will be changed the next time you open this project file.";

QStringList captionsOf(QTabWidget* panel) {
    QStringList out;
    for (int i = 0; i < panel->count(); ++i)
        out << panel->tabText(i);
    return out;
}

// Looks the panels up in the current window at each call, so the helpers still work after the
// project was closed and opened again.
class TabPanels : public TaskWindowFixture {
protected:
    QTabWidget* panel(int n) const { return window()->Control<QTabWidget>(QString("TabPanel%1").arg(n)); }
    // The click goes to the middle of the tab's own rectangle in the tab bar.
    void rightClickTab(int n, int tab) {
        QTabBar* bar = panel(n)->tabBar();
        QTest::mouseClick(bar, Qt::RightButton, {}, bar->tabRect(tab).center());
    }
    static const char* menuOf(int n) { return n == 1 ? "TopTabsContextualMenu" : "BottomTabsContextualMenu"; }
};

struct TabRenameCase {
    const char* name;
    int panel;
    int cleared; // label left empty, 0 for none
    bool ok;
    QStringList stored; // the panel's four columns afterwards; empty without a row
};

// Named in a log as in the test's name.
void PrintTo(const TabRenameCase& c, std::ostream* os) {
    *os << c.name;
}

// Each case renames the tabs of one panel, then confirms or cancels.
class TabRename : public TabPanels, public ::testing::WithParamInterface<TabRenameCase> {};

} // namespace

TEST_P(TabRename, StoresAllFourLabelsOrNone) {
    const TabRenameCase& c = GetParam();
    addProject("P1");
    openProject("P1");
    const QStringList before = captionsOf(panel(c.panel));
    QStringList offered;
    // Set up before the menu row is chosen, because the rename window opens during that choice and
    // has to be filled in and closed from here.
    whenShown<RenameTabWindow>([&](RenameTabWindow* d) {
        for (int n = 1; n <= 4; ++n)
            offered << d->CurrentTabStaticText(n)->text() + "=" + d->NewLabelEditField(n)->text();
        d->NewLabelEditField(2)->setText("Rules");
        // Clearing one label, here the fourth, makes the whole input invalid: the changed second
        // label must not be stored either.
        if (c.cleared)
            d->NewLabelEditField(c.cleared)->clear();
        // Cancel over changed labels asks first; Discard confirms it.
        ui().answerDialog(fw::MessageDialogSpec::Button::Alternate);
        d->Control<QPushButton>(c.ok ? "PushButton1" : "PushButton2")->click();
    });
    rightClickTab(c.panel, 0);
    chooseRow(menuOf(c.panel), "Rename Tabs");

    // Each field must start with the present label, so an unchanged one is offered as
    // "Guidance=Guidance".
    QStringList expectedOffer;
    for (const QString& caption : before)
        expectedOffer << caption + "=" + caption;
    EXPECT_EQ(offered, expectedOffer);
    const QString prefix = c.panel == 1 ? "toptab" : "bottomtab";
    // A plain replacement turns "%11" into "toptab1" and "%14" into "toptab4". QString::arg would
    // read "%11" as place marker eleven instead.
    const QString stored =
        value(QString("SELECT %11 || '|' || %12 || '|' || %13 || '|' || %14 FROM Tabs WHERE projectID = 'P1'")
                  .replace("%1", prefix));
    EXPECT_EQ(stored, c.stored.isEmpty() ? "<none>" : c.stored.join('|'));
    // The panel keeps the captions of the last open; only labels that were stored are said to change.
    EXPECT_EQ(captionsOf(panel(c.panel)), before);
    // Three outcomes: stored labels give the notice about the next opening, a cancel gives the
    // notice that they were not applied, and an empty label gives no message.
    const QStringList said = c.ok ? QStringList{} : QStringList{"The tab labels you typed have not been applied."};
    EXPECT_EQ(ui().messages(), c.stored.isEmpty() ? said : QStringList{kChanged});
    EXPECT_TRUE(OpenWindowsOf<RenameTabWindow>().isEmpty());
    // Opening again shows the stored labels, or the former ones if no row was written.
    closeWindow();
    openProject("P1");
    EXPECT_EQ(captionsOf(panel(c.panel)), c.stored.isEmpty() ? before : c.stored);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TabRename,
    ::testing::Values(TabRenameCase{"WorkStepTabs", 1, 0, true, {"Work Step", "Rules", "Best Practice", "Guidance"}},
                      TabRenameCase{"ResultTabs", 2, 0, true, {"Response", "Rules", "References", "Other"}},
                      TabRenameCase{"AnEmptyLabelStoresNothing", 1, 4, true, {}},
                      TabRenameCase{"Cancelled", 2, 0, false, {}}),
    caseName<TabRenameCase>);

TEST_F(TabPanels, ResetFromEitherPanelGivesBothTheirDefaults) {
    addProject("P1");
    ASSERT_TRUE(DatabaseMethods::DB->SQLExecute(
        "INSERT INTO Tabs (toptab1, toptab2, toptab3, toptab4, bottomtab1, bottomtab2, bottomtab3, bottomtab4, "
        "projectID) VALUES ('a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'P1')"));
    openProject("P1");
    EXPECT_EQ(captionsOf(panel(1)), (QStringList{"a", "b", "c", "d"}));
    // The click is on the lower panel, yet the check below expects the whole row gone: both panels
    // share one row, so a reset from either clears both.
    rightClickTab(2, 1);
    chooseRow(menuOf(2), "Reset Tabs");
    EXPECT_EQ(count("SELECT count(*) FROM Tabs WHERE projectID = 'P1'"), 0);
    // The panels change only when the project is opened again.
    EXPECT_EQ(captionsOf(panel(1)), (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(ui().messages(), QStringList{kChanged});
    closeWindow();
    openProject("P1");
    EXPECT_EQ(captionsOf(panel(1)), (QStringList{"Work Step", "Policy", "Best Practice", "Guidance"}));
    EXPECT_EQ(captionsOf(panel(2)), (QStringList{"Response", "Conclusion", "References", "Other"}));
}

TEST_F(TabPanels, MenusOpenOnlyForAnAdministrator) {
    // An empty role opens the menus just as "Administrator" does.
    const std::pair<const char*, bool> roles[] = {
        {"", true}, {"Administrator", true}, {"Editor", false}, {"Reviewer", false}};
    addProject("P1");
    openProject("P1");
    for (const auto& [role, opens] : roles) {
        Security::currentRole = role;
        for (int n : {1, 2}) {
            rightClickTab(n, 2);
            QMenu* m = contextMenu(menuOf(n));
            EXPECT_EQ(m->isVisible(), opens) << role << n;
            // The rows are in the menu even when the role keeps it from opening, so visibility is
            // what sets the roles apart.
            QStringList rows;
            for (QAction* a : m->actions())
                rows << a->text();
            EXPECT_EQ(rows, (QStringList{"Rename Tabs", "Reset Tabs"}));
            // Closed before the next click, so that an open menu is not taken for the result of
            // the next role.
            m->close();
        }
    }
}

namespace {

class SideLists : public TaskWindowFixture {
protected:
    // The base fixture comes first, since adding the project and tasks relies on what it sets up.
    void SetUp() override {
        TaskWindowFixture::SetUp();
        addProject("P1");
        one = addTask("P1", "1", "One", 1);
        two = addTask("P1", "2", "Two", 1);
    }
    // Registered openers outlive a test and capture its local variables by reference. Empty ones
    // replace them here, so a later test cannot call into variables that are gone.
    void TearDown() override {
        FeatureWindows::Register("NoteListingWindow", {});
        FeatureWindows::RegisterWith("FindingWindow", {});
        TaskWindowFixture::TearDown();
    }
    QTreeWidget* list(const char* name) const { return window()->Control<QTreeWidget>(name); }
    QStringList rows(const char* name, int column = 0) const {
        QStringList out;
        for (int i = 0; i < list(name)->topLevelItemCount(); ++i)
            out << list(name)->topLevelItem(i)->text(column);
        return out;
    }
    // Writes a file into the test's folder and returns its path.
    QString file(const QString& name, const QByteArray& content) {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    }
    // Drags the files onto the attachments list and drops them there.
    bool drop(const QStringList& paths) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& p : paths)
            urls << QUrl::fromLocalFile(p);
        data.setUrls(urls);
        QWidget* target = list("lbAttachments")->viewport();
        const QPoint at(20, 20);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        // A refused drag returns false and no drop is sent, as happens with a real drag. A true
        // result says only that the drop was delivered, not that a file was stored.
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &dropped);
        return true;
    }
    void doubleClickRow(const char* name, int row) {
        QTreeWidget* l = list(name);
        // A negative row means empty space: a single point 10 pixels above the bottom of the list.
        // Any other row is clicked at its centre.
        const QRect r = row < 0 ? QRect(QPoint(10, l->viewport()->height() - 10), QSize(1, 1))
                                : l->visualItemRect(l->topLevelItem(row));
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, r.center());
    }
    ArdvelPtr one, two;
};

} // namespace

TEST_F(SideLists, ADroppedFileIsStoredWithTheSelectedTaskAndOpensAsACopy) {
    openProject("P1");
    const QString first = file("Bob's notes.txt", "first content");
    const QString second = file("other.txt", "other content");
    clickTask("1");
    // Two files are dropped at once and the first alone is stored, as the list and the table both
    // show.
    ASSERT_TRUE(drop({first, second}));
    EXPECT_EQ(rows("lbAttachments"), QStringList{"Bob's notes.txt"});
    // The names of all rows are joined, so a second attachment or one under another task would
    // show up here. The apostrophe in the name also has to survive the storing.
    EXPECT_EQ(value("SELECT group_concat(Name || '@' || avTaskID) FROM Attachments"),
              "Bob's notes.txt@" + one->avTaskID);

    doubleClickRow("lbAttachments", 0);
    ASSERT_EQ(ui().requests().size(), 1);
    // Opening is recorded as a request holding the path of the copy, which is then read back and
    // compared with the dropped content.
    EXPECT_EQ(ui().requests()[0].kind, "LaunchFile");
    const QString copy = ui().requests()[0].text;
    QFile opened(copy);
    ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
    EXPECT_EQ(opened.readAll(), "first content");
    opened.close();

    // A plain copy of the evidence: readable by its owner only.
    EXPECT_EQ(QFile::permissions(copy) & 0x7077, QFile::ReadOwner | QFile::WriteOwner);
    AttachmentCopies::RemoveAll();

    // A file of a name the task holds is dropped: the person is asked, and Keep Both keeps both.
    QDir(m_dir.path()).mkdir("later");
    // The same file name in another folder: the clash comes from the name, not from the path or
    // the content.
    const QString later = file("later/Bob's notes.txt", "later content");
    // Clears the earlier launch request, so that the count below covers this drop alone.
    ui().clear();
    ui().answerDialog(fw::MessageDialogSpec::Button::Action);
    ASSERT_TRUE(drop({later}));
    ASSERT_EQ(ui().requests().size(), 1);
    EXPECT_EQ(ui().requests()[0].dialog.title, "Attachment Already Stored");
    // The number goes before the extension, so the second file becomes "Bob's notes (2).txt" and
    // the first keeps its name.
    EXPECT_EQ(rows("lbAttachments"), QStringList({"Bob's notes.txt", "Bob's notes (2).txt"}));
    EXPECT_EQ(value("SELECT CAST(Attachment AS TEXT) FROM Attachments WHERE Name = 'Bob''s notes (2).txt'"),
              "later content");
}

TEST_F(SideLists, ADropWithoutASelectedTaskIsRefused) {
    openProject("P1");
    // The list accepts the drag even without a selected task, so the helper returns true; the
    // refusal comes at the drop, as a message and with no row stored.
    ASSERT_TRUE(drop({file("a.txt", "a")}));
    EXPECT_EQ(ui().messages(), QStringList{"Please select a node in the task list prior to inserting attachments."});
    EXPECT_EQ(count("SELECT count(*) FROM Attachments"), 0);
}

TEST_F(SideLists, AFindingOpensForUpdateThroughItsWindow) {
    ASSERT_TRUE(DatabaseMethods::DB->SQLExecute(
        "INSERT INTO Finding (avTaskID, projectID, findingReference, findingTitle, findingDate) VALUES "
        "(?, 'P1', 'F-7', 'Late approvals', '2024-02-01')",
        {two->avTaskID}));
    openProject("P1");
    clickTask("2");
    EXPECT_EQ(rows("lbFindings", 1), QStringList{"F-7"});
    doubleClickRow("lbFindings", 0); // nothing registered yet: nothing happens
    QVariantMap shown;
    // Stores what the list hands over, so the checks can compare the reference, the title and the
    // task with the row inserted above.
    FeatureWindows::RegisterWith("FindingWindow", [&shown](const QVariantMap& what) { shown = what; });
    doubleClickRow("lbFindings", 0);
    EXPECT_EQ(shown.value("findingReference").toString(), "F-7");
    EXPECT_EQ(shown.value("findingTitle").toString(), "Late approvals");
    EXPECT_EQ(shown.value("avTaskID").toString(), two->avTaskID);
    EXPECT_TRUE(ui().messages().isEmpty());
}

TEST_F(SideLists, ADoubleClickOnTheNotesListOpensTheNoteListingEvenWhenEmpty) {
    int opened = 0;
    FeatureWindows::Register("NoteListingWindow", [&opened] { ++opened; });
    openProject("P1");
    // The list has no rows, so the double click lands on empty space and must still open the
    // listing once.
    doubleClickRow("lbNotes", -1);
    EXPECT_EQ(opened, 1);
}
