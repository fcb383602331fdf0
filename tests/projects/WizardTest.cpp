/*
 * Drives the three wizard pages through their own fields and buttons and checks what reaches the
 * database. For a full run, a handler for each page is registered first and the welcome page is
 * then shown modally, so control passes from page to page inside that one call. Tests of a refusal
 * or a failed write open a single page directly instead. Stored rows are read back through
 * starterRows, which deciphers the names, or through column, which returns the stored values as
 * they are.
 */
#include "ModalDriver.h"
#include "ProjectsFixture.h"

#include "app/store/AVMethods.h"
#include "projects/wWizard1.h"
#include "projects/wWizard2.h"
#include "projects/wWizard3.h"
#include "ui/texts/DialogStrings.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

class Wizard : public ProjectsFixture {
protected:
    // BevelButton1 goes forward, which means Finish on the last page, and BevelButton2 backs out.
    // Controls are found by name at run time, so a renamed one shows up when the test runs and not
    // when it is compiled.
    static void click(fw::Window* w, const char* button) { w->Control<QPushButton>(QLatin1String(button))->click(); }
    static void type(fw::Window* w, const char* field, const QString& text) {
        w->Control<QLineEdit>(QLatin1String(field))->setText(text);
    }

    // The whole guided run: welcome page, project page, then the areas and Finish.
    void runWizard(const QString& id, const QString& name, const std::array<QString, 4>& areas) {
        // All the handlers have to be registered before ShowModal, because that call returns only
        // when the modal run is over.
        WhenShown<wWizard1>([](wWizard1* w) { click(w, "BevelButton1"); });
        WhenShown<wWizard2>([id, name](wWizard2* w) {
            type(w, "efProjectName", name);
            type(w, "efProjectID", id);
            click(w, "BevelButton1");
        });
        WhenShown<wWizard3>([areas](wWizard3* w) {
            // The order matches the elements of areas one to one. An empty name is typed as well,
            // which leaves its field empty.
            const char* fields[] = {"efFirstArea", "efSecondArea", "efThirdArea", "efFourthArea"};
            for (size_t i = 0; i < areas.size(); ++i)
                type(w, fields[i], areas[i]);
            click(w, "BevelButton1");
        });
        wWizard1::Shared()->ShowModal();
    }

    // reference|depth|name of the project's rows, names deciphered.
    static QStringList starterRows(const QString& projectID) {
        // The names are deciphered with the current key, so the project's key has to be set before
        // the rows are loaded.
        Security::progKey = Security::ProgKeyFor(projectID);
        QStringList out;
        for (const ArdvelPtr& a : DatabaseMethods::LoadProjectArdvels(projectID))
            out << QStringLiteral("%1|%2|%3").arg(a->avReference).arg(a->avDepth).arg(a->avName);
        return out;
    }
};

const QStringList kPlanning = {
    QStringLiteral("1|1|Planning"),
    QStringLiteral("1.1|2|Announcement & Preliminary Documentation"),
    QStringLiteral("1.2|2|Team Planning & Work Plan"),
    QStringLiteral("1.3|2|Detail Scheduling & Assignments"),
};

TEST_F(Wizard, AllFourAreasNamed) {
    runWizard(QStringLiteral("ACME2007AR"), QStringLiteral("ACME Co., Ltd."),
              {QStringLiteral("Payroll"), QStringLiteral("Cash Handling"), QStringLiteral("Purchasing"),
               QStringLiteral("Inventory")});
    // Finish has to take every page down, not just the last one.
    EXPECT_TRUE(OpenWindows<fw::Window>().isEmpty());
    EXPECT_EQ(column(QStringLiteral("SELECT projectName FROM Projects WHERE projectID = 'ACME2007AR'")),
              QStringList{QStringLiteral("ACME Co., Ltd.")});
    EXPECT_EQ(DatabaseMethods::projectID, QStringLiteral("ACME2007AR"));
    // The extra parentheses keep the commas between the braces from being read as separators of
    // the macro's arguments.
    EXPECT_EQ(starterRows(QStringLiteral("ACME2007AR")),
              (kPlanning + QStringList{QStringLiteral("2|1|Payroll"), QStringLiteral("3|1|Cash Handling"),
                                       QStringLiteral("4|1|Purchasing"), QStringLiteral("5|1|Inventory")}));
    // The clock does not move during the run, so the full ID is known beforehand: reference,
    // project and creation time.
    EXPECT_EQ(column(QStringLiteral("SELECT avTaskID FROM Ardvel WHERE avReference = '1.2'")),
              QStringList{QStringLiteral("1.2-ACME2007AR-2024-03-05 09:30:15")});
    EXPECT_EQ(Security::progKey, Security::ProgKeyFor(QStringLiteral("ACME2007AR")));
}

TEST_F(Wizard, OnlyTheThirdAreaNamed) {
    runWizard(QStringLiteral("P3"), QStringLiteral("Third only"),
              {QString(), QString(), QStringLiteral("Purchasing"), QString()});
    // The third field is the only one filled, so its task takes the first free number, 2.
    EXPECT_EQ(starterRows(QStringLiteral("P3")), (kPlanning + QStringList{QStringLiteral("2|1|Purchasing")}));
}

TEST_F(Wizard, EveryStarterTextIsTypeHereAsStyledText) {
    runWizard(QStringLiteral("P4"), QStringLiteral("Texts"),
              {QStringLiteral("Payroll"), QString(), QString(), QString()});
    Security::progKey = Security::ProgKeyFor(QStringLiteral("P4"));
    const auto papers = DatabaseMethods::LoadProjectArdvels(QStringLiteral("P4"));
    // Four planning tasks and one for Payroll.
    ASSERT_EQ(papers.size(), 5u);
    for (const ArdvelPtr& a : papers)
        for (const ArdvelTextField& f : kArdvelTexts) {
            SCOPED_TRACE((a->avReference + QLatin1Char(' ') + QLatin1String(f.column)).toStdString());
            // Each entry of kArdvelTexts pairs a column name with a pointer to a member of Ardvel.
            // The loop therefore reaches every listed text without naming it, and the trace tells
            // which task and column failed.
            const QString text = (*a).*f.text;
            ASSERT_TRUE(AVMethods::IsStyledTextXML(text));
            const auto styled = AVMethods::LoadStyledText(text);
            ASSERT_TRUE(styled);
            EXPECT_EQ(styled->Text(), QStringLiteral("Type here."));
        }
    // One enciphered XML for all: the same text under the same key.
    EXPECT_EQ(column(QStringLiteral("SELECT count(DISTINCT workStep) FROM Ardvel")), QStringList{QStringLiteral("1")});
    // IS NULL does not match an empty string, so a count of 5 means that both style columns are
    // really null in all the rows.
    EXPECT_EQ(
        column(QStringLiteral("SELECT count(*) FROM Ardvel WHERE workStepStyle IS NULL AND results3Style IS NULL")),
        QStringList{QStringLiteral("5")});
}

TEST_F(Wizard, EmptyDatabaseWritesNothing) {
    // No handler is registered for the later pages, since leaving the welcome page must not bring
    // them up.
    WhenShown<wWizard1>([](wWizard1* w) { click(w, "BevelButton2"); });
    wWizard1::Shared()->ShowModal();
    EXPECT_TRUE(column(QStringLiteral("SELECT projectID FROM Projects")).isEmpty());
}

TEST_F(Wizard, NextNeedsBothTheIDAndTheName) {
    const struct {
        const char* id;
        const char* name;
    } cases[] = {{"", "Name"}, {"ID", ""}, {"", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id) + "/" + c.name);
        // The messages of the round before have to go, because the list is compared as a whole and
        // must hold exactly one.
        ui().clear();
        wWizard2* page = wWizard2::Shared();
        page->show();
        type(page, "efProjectID", QLatin1String(c.id));
        type(page, "efProjectName", QLatin1String(c.name));
        click(page, "BevelButton1");
        // The text is compared exactly, including the two spaces after "ID".
        EXPECT_EQ(ui().messages(), QStringList{QStringLiteral("Project ID  and Project Name are required fields.")});
        EXPECT_TRUE(page->isVisible());
        // Backs out of the page so that the next round asks Shared for it anew.
        click(page, "BevelButton2");
    }
    EXPECT_TRUE(column(QStringLiteral("SELECT projectID FROM Projects")).isEmpty());
}

TEST_F(Wizard, AProjectThatWasNotAddedStopsTheWizard) {
    addProject(QStringLiteral("TAKEN"));
    wWizard2* page = wWizard2::Shared();
    page->show();
    type(page, "efProjectID", QStringLiteral("TAKEN"));
    type(page, "efProjectName", QStringLiteral("Again"));
    click(page, "BevelButton1");
    EXPECT_EQ(ui().lastMessage(), DialogStrings::ProjectAlreadyExistsStr());
    EXPECT_TRUE(page->isVisible());
    EXPECT_TRUE(OpenWindows<wWizard3>().isEmpty());
    // No project has become the current one: addProject does not select what it creates, and the
    // refused page must not do so either.
    EXPECT_EQ(DatabaseMethods::projectID, QString());
}

TEST_F(Wizard, CancelOnTheLastPageLeavesTheProjectWithoutTasks) {
    WhenShown<wWizard1>([](wWizard1* w) { click(w, "BevelButton1"); });
    WhenShown<wWizard2>([](wWizard2* w) {
        type(w, "efProjectName", QStringLiteral("Name"));
        type(w, "efProjectID", QStringLiteral("P5"));
        click(w, "BevelButton1");
    });
    WhenShown<wWizard3>([](wWizard3* w) { click(w, "BevelButton2"); });
    wWizard1::Shared()->ShowModal();
    // The project is stored when the second page is confirmed, not at Finish. Cancelling the third
    // page therefore keeps the project and only leaves out its tasks.
    EXPECT_EQ(column(QStringLiteral("SELECT projectID FROM Projects")), QStringList{QStringLiteral("P5")});
    EXPECT_TRUE(column(QStringLiteral("SELECT avTaskID FROM Ardvel")).isEmpty());
}

TEST_F(Wizard, AFailedWriteLeavesNoHalfTreeAndSaysWhy) {
    addProject(QStringLiteral("P6"));
    // The second page normally comes first and makes its project current. It is passed over here,
    // so the test sets the project itself.
    DatabaseMethods::projectID = QStringLiteral("P6");
    wWizard3* page = wWizard3::Shared();
    page->show();
    type(page, "efFirstArea", QStringLiteral("Payroll"));
    // The commit before, two tasks each after the look-up of its ID, the look-up of the third; then
    // its insert fails.
    DatabaseMethods::DB->SetFailAfter(6);
    // The count is 1 + 2 + 2 + 1 = 6 calls that go through, so the seventh, the third insert,
    // fails when two tasks are already written. If the number of statements per task changes, this
    // number has to change with it.
    click(page, "BevelButton1");
    // Switched off before the checks, which query the same connection.
    DatabaseMethods::DB->SetFailAfter(-1);
    EXPECT_FALSE(ui().lastMessage().isEmpty());
    // The two inserts that succeeded have to be undone too, not just the one that failed.
    EXPECT_TRUE(column(QStringLiteral("SELECT avTaskID FROM Ardvel")).isEmpty());
}

} // namespace
