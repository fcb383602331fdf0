// The chooser: a project is added, selected and deleted, the warning confirmed with the mouse on its
// "Delete Project" button; the project and its rows are gone.
#include "tests/journeys/support/AppWindows.h"
#include "tests/journeys/support/Journey.h"
#include "tests/journeys/support/StoredData.h"

#include <gtest/gtest.h>

using namespace journey;

TEST(Journeys, ChooserDeleteConfirmedWithTheMouse) {
    Session s(QStringLiteral("journey2_delete_project"));
    XWindow chooser = RunWizard(s, QStringLiteral("KEEP1"), QStringLiteral("Kept"), {QStringLiteral("Payroll")});

    s.Step(QStringLiteral("add a project in the chooser"));
    AddProjectInChooser(s, chooser, QStringLiteral("GONE2"), QStringLiteral("Doomed Ltd"));

    s.Step(QStringLiteral("select the new project and press Delete"));
    ClickChooserRow(s, chooser, 2); // listed in the order added
    s.Click(chooser, 53, 50);
    s.Step(QStringLiteral("the warning shows; confirm with the mouse on \"Delete Project\""));
    const XWindow warning = WaitMessageBox(s);
    ClickMessageButton(s, warning, kDeleteProjectButton);
    s.WaitGone(warning);
    s.WaitWindow(Titles::Chooser);
    QuitFromChooser(s, {}, chooser);

    s.Step(QStringLiteral("check the stored projects"));
    StoredData db(s.DatabaseFile());
    ASSERT_TRUE(db.IsOpen()) << db.Error().toStdString();
    EXPECT_EQ(db.Value(QStringLiteral("SELECT COUNT(*) FROM Projects WHERE projectID = 'GONE2'")).toInt(), 0);
    EXPECT_EQ(db.Value(QStringLiteral("SELECT COUNT(*) FROM Projects WHERE projectID = 'KEEP1'")).toInt(), 1);
    EXPECT_GT(db.Value(QStringLiteral("SELECT COUNT(*) FROM Ardvel WHERE projectID = 'KEEP1'")).toInt(), 0);
}
