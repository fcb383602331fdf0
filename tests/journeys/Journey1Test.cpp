// First run: the wizard makes a project with two areas, the project is opened, a task and a child
// are added, two editors get text with a bold, coloured word, and after reopening the project the
// texts and their styles are those typed. Rename Tabs, cancelled or left with a blank label, still
// ends with its message.
#include "tests/journeys/support/AppWindows.h"
#include "tests/journeys/support/Journey.h"
#include "tests/journeys/support/StoredData.h"

#include <gtest/gtest.h>

using namespace journey;

TEST(Journeys, FirstRunWizardTasksAndStyledTexts) {
    Session s(QStringLiteral("journey1_first_run"));
    XWindow chooser = RunWizard(s, QStringLiteral("ACME27"), QStringLiteral("Acme Ltd"),
                                {QStringLiteral("Payroll"), QStringLiteral("Cash")});

    XWindow main = OpenProject(s, chooser, 1, QStringLiteral("ACME27"));
    s.Step(QStringLiteral("add a task under area 3 and a child under it"));
    ClickTreeRow(s, main, 3);
    ClickToolbar(s, main, MainToolbar::Add);
    ClickTreeRow(s, main, 4); // 3.1 New Task
    ClickToolbar(s, main, MainToolbar::Add);
    ClickTreeRow(s, main, 5); // 3.1.1 New Task

    s.Step(QStringLiteral("type into the work step editor, make the last word bold and red"));
    ClickEditor(s, main, Editor::WorkStep);
    s.Type(QStringLiteral("Count the cash daily"));
    s.Key(QStringLiteral("ctrl+shift+Left"));
    ClickToolbar(s, main, MainToolbar::Bold);
    PickColor(s, main, QStringLiteral("#cc0000"));

    s.Step(QStringLiteral("type into the response editor"));
    ClickEditor(s, main, Editor::Response);
    s.Type(QStringLiteral("Counted on Monday"));

    s.Step(QStringLiteral("select another task and back"));
    ClickTreeRow(s, main, 1);
    ClickTreeRow(s, main, 5);

    s.Step(QStringLiteral("close the project window"));
    CloseWindow(s, main);
    s.WaitGone(QStringLiteral("ACME27"));

    main = OpenProject(s, chooser, 1, QStringLiteral("ACME27"));
    ClickTreeRow(s, main, 3);
    s.Key(QStringLiteral("Right")); // unfold area 3
    RenameTabs(s, main, RenameTabsEnd::Cancel);
    RenameTabs(s, main, RenameTabsEnd::BlankLabel);
    QuitFromChooser(s, main, chooser);

    s.Step(QStringLiteral("check the stored work papers"));
    StoredData db(s.DatabaseFile());
    ASSERT_TRUE(db.IsOpen()) << db.Error().toStdString();
    ArdvelPtr child;
    for (const ArdvelPtr& av : db.WorkPapers(QStringLiteral("ACME27")))
        if (av->avReference == QLatin1String("3.1.1"))
            child = av;
    ASSERT_TRUE(child) << "no task 3.1.1 stored";
    EXPECT_EQ(child->avName, QStringLiteral("New Task"));

    const StyledText step = RunsOf(child->workStep);
    EXPECT_EQ(step.Text(), QStringLiteral("Count the cash daily"));
    ASSERT_EQ(step.StyleRunCount(), 2) << child->workStep.toStdString();
    EXPECT_FALSE(step.StyleRunAt(0).Bold);
    EXPECT_TRUE(step.StyleRunAt(0).TextColor.IsBlack());
    EXPECT_EQ(step.StyleRunAt(1).Text, QStringLiteral("daily"));
    EXPECT_TRUE(step.StyleRunAt(1).Bold);
    EXPECT_FALSE(step.StyleRunAt(1).Underline);
    EXPECT_EQ(step.StyleRunAt(1).TextColor, (RunColor{0xcc, 0, 0}));

    EXPECT_EQ(RunsOf(child->results).Text(), QStringLiteral("Counted on Monday"));
    EXPECT_FALSE(db.Value(QStringLiteral("SELECT COUNT(*) FROM Tabs WHERE projectID = 'ACME27'")).toInt())
        << "Rename Tabs stored labels after Cancel or with a blank one";
}
