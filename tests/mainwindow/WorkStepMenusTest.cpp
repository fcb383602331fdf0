/*
 * Runs the task window's export, import and replica reset menu entries and checks the dialogs they
 * raise and the rows they leave behind. A test queues its file or button answers through ui()
 * before it calls menu(), then reads the recorded messages and requests. Clearing ui() between
 * phases matters, since messages() and requests() go on collecting. Rows are checked by direct
 * SQL, because the window shows one project while the entries may change another's.
 */
#include "TaskWindowFixture.h"

#include "app/store/ProtectedText.h"

#include <QFile>

namespace {

using Button = fw::MessageDialogSpec::Button;

const QString kImported = "Import Complete!";
const QString kExists = "A project with this same project ID already exists. Operation aborted.";

class WorkStepMenus : public TaskWindowFixture {
protected:
    QString exportFile() const { return m_dir.filePath("P2 - TasksExport.avx"); }

    // Project P2 exported through its own window, then gone from this database, as when the file
    // comes from another installation.
    void exportAndForgetP2() {
        addProject("P2", "Second");
        addTask("P2", "1", "Planning", 1, "Plan the audit");
        addTask("P2", "1.1", "Scope", 2);
        openProject("P2");
        ui().answerFile(exportFile());
        menu("ExportWorkSteps");
        // A failed ASSERT leaves only this helper, so the calling test would still run on with P2
        // in place or the file absent.
        ASSERT_TRUE(QFile::exists(exportFile()));
        closeWindow();
        ASSERT_TRUE(DatabaseMethods::DB->SQLExecute("DELETE FROM Ardvel WHERE projectID = 'P2'"));
        ASSERT_TRUE(DatabaseMethods::DB->SQLExecute("DELETE FROM Projects WHERE projectID = 'P2'"));
        ASSERT_TRUE(DatabaseMethods::DB->Commit());
        ui().clear();
    }
};

} // namespace

TEST_F(WorkStepMenus, ExportThenImportThroughTheMenus) {
    exportAndForgetP2();
    addProject("P1");
    addTask("P1", "1", "Own task", 1);
    ArdvelsWindow* w = openProject("P1");
    // Taken before the import, to show later that bringing in P2 leaves the list of the open P1 as
    // it was.
    const QStringList shown = allCaptions();

    ui().answerFile(exportFile());
    menu("ImportWorkSteps");
    EXPECT_EQ(ui().lastMessage(), kImported);
    ASSERT_EQ(ui().requests().first().kind, "OpenFile");
    EXPECT_EQ(ui().requests().first().title, "Select a Ardvels Export File");
    EXPECT_EQ(value("SELECT projectName FROM Projects WHERE projectID = 'P2'"), "Second");
    EXPECT_EQ(count("SELECT count(*) FROM Ardvel WHERE projectID = 'P2'"), 2);

    // The imported texts are stored under P2's key; the open project keeps its own.
    EXPECT_EQ(Security::progKey, Security::ProgKeyFor("P1"));
    const QString stored = value("SELECT workStep FROM Ardvel WHERE projectID = 'P2' AND avReference = '1'");
    // Read takes no key, so the shared key is switched to P2's for this one call and put back
    // before the captions of P1 are compared.
    Security::progKey = Security::ProgKeyFor("P2");
    EXPECT_EQ(ProtectedText::Read(stored), "Plan the audit");
    Security::progKey = Security::ProgKeyFor("P1");
    EXPECT_EQ(allCaptions(), shown);
    EXPECT_EQ(w->windowTitle(), "P1");

    // The second import meets the P2 that the first one made: it must refuse, and the count stays
    // at 2 rather than 4.
    ui().clear();
    ui().answerFile(exportFile());
    menu("ImportWorkSteps");
    EXPECT_EQ(ui().messages(), QStringList{kExists});
    EXPECT_EQ(count("SELECT count(*) FROM Ardvel WHERE projectID = 'P2'"), 2);
}

TEST_F(WorkStepMenus, CancelledDialogsSaySo) {
    addProject("P1");
    openProject("P1");
    // No answer is queued for either file dialog, which counts as cancelling it.
    menu("ExportWorkSteps");
    menu("ImportWorkSteps");
    EXPECT_EQ(ui().messages(), (QStringList{"Export Cancelled.", "Import Operation Cancelled."}));
    ASSERT_EQ(ui().requests().first().kind, "SaveFile");
    EXPECT_EQ(ui().requests().first().text, "Export File Creation");
}

TEST_F(WorkStepMenus, ResetReplicasAfterTwoWarnings) {
    // Here merges is the number of P1's Merge rows left. Cancel at the first or second warning
    // keeps the row; only Action twice brings it to 0.
    struct Case {
        QList<Button> answers;
        int dialogs;
        int merges;
    } cases[] = {
        {{Button::Cancel}, 1, 1}, {{Button::Action, Button::Cancel}, 2, 1}, {{Button::Action, Button::Action}, 2, 0}};
    addProject("P1");
    addProject("P3");
    Security::currentRole = "Reviewer"; // no role is tested
    openProject("P1");
    for (const Case& c : cases) {
        // Each case starts from the same rows, as a completed reset removes P1's.
        ASSERT_TRUE(DatabaseMethods::DB->SQLExecute("DELETE FROM Merge"));
        ASSERT_TRUE(
            DatabaseMethods::DB->SQLExecute("INSERT INTO Merge (projectID, mergeNumber) VALUES ('P1', 1), ('P3', 1)"));
        ASSERT_TRUE(DatabaseMethods::DB->SQLExecute("UPDATE Projects SET replicaCount = 4, replicaStatus = 2"));
        ASSERT_TRUE(DatabaseMethods::DB->Commit());
        ui().clear();
        for (Button b : c.answers)
            ui().answerDialog(b);
        menu("ProjectResetReplicas");
        EXPECT_EQ(ui().requests().size(), c.dialogs);
        EXPECT_EQ(count("SELECT count(*) FROM Merge WHERE projectID = 'P1'"), c.merges);
        // The SQL operator || joins the two columns as text: count 4 and status 2 read "42", and
        // after a reset count 0 and status 1 read "01".
        EXPECT_EQ(value("SELECT replicaCount || replicaStatus FROM Projects WHERE projectID = 'P1'"),
                  c.merges ? "42" : "01");
        // P3 holds the same values as P1, so a reset that forgot to limit itself to the open
        // project would show here.
        EXPECT_EQ(count("SELECT count(*) FROM Merge WHERE projectID = 'P3'"), 1);
        EXPECT_EQ(value("SELECT replicaCount || replicaStatus FROM Projects WHERE projectID = 'P3'"), "42");
    }
}
