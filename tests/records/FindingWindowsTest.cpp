/*
 * Drives the finding form and the finding list as a user would, then checks the Finding table, the
 * side list and the messages shown. A new finding goes from the list's Insert through the form's
 * Save, where missing fields and an already used reference are caught; a stored one is opened from
 * a list and written back with Update. Rows a test needs beforehand go straight through
 * FindingStore, so no window takes part in the setup. Handlers for forms opened from a list are
 * registered before the action that opens them. The current task is the fixture's first, Cash,
 * unless a test clears it.
 */
#include "RecordWindowFixture.h"

#include "framework/controls/DateControl.h"
#include "records/FindingListingWindow.h"
#include "records/FindingStore.h"
#include "records/FindingWindow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <ostream>

namespace {

using Button = fw::MessageDialogSpec::Button;

// Helpers shared by the tests below, which store findings, reach a new form, fill it in and count
// rows.
class FindingWindows : public RecordWindowFixture {
protected:
    // Stores a finding past the windows. Its dates, 2024-01-02 and 2024-06-30, differ from the new
    // form's 2024-03-05, so a test can tell a loaded or kept date from a fresh one. Owner and
    // recommendation are not set.
    void storeFinding(const ArdvelPtr& task, const QString& reference, const QString& title) {
        FindingStore::Finding f;
        f.findingCategory = "ISO";
        f.avTaskID = task->avTaskID;
        f.projectID = "P1";
        f.findingReference = reference;
        f.findingTitle = title;
        f.findingDate = "2024-01-02";
        f.targetDate = "2024-06-30";
        f.avName = task->avName;
        ASSERT_TRUE(FindingStore::Insert(*DatabaseMethods::DB, f).ok());
    }
    // The finding list's Insert, as the user reaches it from the Project menu.
    FindingWindow* insertFromList() {
        // Registered before the menu command, as the handler has to be waiting when the list
        // appears.
        whenShown<FindingListingWindow>(
            [](FindingListingWindow* w) { w->Control<QPushButton>("BevelButton1")->click(); });
        menu("ProjectFindings");
        const auto forms = OpenWindowsOf<FindingWindow>();
        // Drops what the interface recorded on the way here. Dialog answers therefore have to be
        // queued after this call, or they would be lost.
        ui().clear();
        // Null unless exactly one finding form is open, so callers assert on the result before
        // using it.
        return forms.size() == 1 ? forms.first() : nullptr;
    }
    // Leaves the dates, owner and recommendation as the form has them; several tests depend on
    // those being untouched.
    static void type(FindingWindow* form, const QString& title, const QString& reference) {
        form->FindingTitleEditField()->setText(title);
        form->FindingReferenceEditField()->setText(reference);
        form->FindingCategoryComboBox()->setEditText("Own category");
        form->FindingDetailEditField()->setPlainText("Detail");
    }
    // The condition is required, so "1" counts all findings.
    int findings(const QString& sql, const QVariantList& params = {}) const {
        return count("SELECT count(*) FROM Finding WHERE " + sql, params);
    }
};

} // namespace

TEST_F(FindingWindows, SavedFindingShowsInTheSideListWithItsCount) {
    EXPECT_EQ(shownCount("stNoFindings"), "hidden");
    FindingWindow* form = insertFromList();
    ASSERT_NE(form, nullptr);
    // Insert closes the list, leaving just the form.
    EXPECT_TRUE(OpenWindowsOf<FindingListingWindow>().isEmpty());
    EXPECT_EQ(form->FindingDateControl()->DateValue(), QDate(2024, 3, 5));
    EXPECT_EQ(form->AVTaskIDStaticText()->text(), first->avTaskID);
    EXPECT_EQ(form->AVNameStaticText()->text(), "P1 -- Cash");
    type(form, "Missing receipts", "F-1");
    // One click covers the whole path: the form closes, the side list gains the row under the
    // form's default date, and the count goes from hidden to 1.
    form->bbSave()->click();

    EXPECT_TRUE(form->IsClosing());
    EXPECT_EQ(column(sideList("lbFindings"), 1), QStringList{"F-1"});
    EXPECT_EQ(column(sideList("lbFindings"), 0), QStringList{"2024-03-05"});
    EXPECT_EQ(shownCount("stNoFindings"), "1");
    EXPECT_EQ(value("SELECT findingCategory FROM Finding WHERE findingReference = 'F-1'"), "Own category");
    // Left out of the insert when empty.
    EXPECT_EQ(findings("owner IS NULL AND recommendation IS NULL AND findingDetail = 'Detail'"), 1);
}

namespace {

struct RequiredCase {
    const char* title;
    const char* reference;
    // Compared with the object name of the widget that has the focus, so renaming a field in the
    // form breaks the case.
    const char* focused; // the first field missing
};

class FindingRequired : public FindingWindows, public ::testing::WithParamInterface<RequiredCase> {};

} // namespace

TEST_P(FindingRequired, KeepsEverythingTypedAndGoesToTheFirstMissingField) {
    const RequiredCase& c = GetParam();
    FindingWindow* form = insertFromList();
    ASSERT_NE(form, nullptr);
    type(form, QLatin1String(c.title), QLatin1String(c.reference));
    form->FindingRecommendationEditField()->setPlainText("Recount");
    // The refused save must leave the form open with the typed text, including the recommendation,
    // which type() doesn't fill.
    form->bbSave()->click();
    EXPECT_EQ(ui().lastMessage(), "Finding title and finding reference are required fields.");
    EXPECT_EQ(findings("1"), 0);
    ASSERT_FALSE(form->IsClosing());
    EXPECT_EQ(form->FindingTitleEditField()->text(), QLatin1String(c.title));
    EXPECT_EQ(form->FindingReferenceEditField()->text(), QLatin1String(c.reference));
    EXPECT_EQ(form->FindingDetailEditField()->toPlainText(), "Detail");
    EXPECT_EQ(form->FindingRecommendationEditField()->toPlainText(), "Recount");
    // Checked first because the next line reads the widget's name, and a form without focus
    // returns null.
    ASSERT_NE(form->focusWidget(), nullptr);
    EXPECT_EQ(form->focusWidget()->objectName(), QLatin1String(c.focused));

    // Filled in, the same form saves and closes.
    form->FindingTitleEditField()->setText("Missing receipts");
    form->FindingReferenceEditField()->setText("F-1");
    form->bbSave()->click();
    EXPECT_EQ(findings("findingDetail = 'Detail' AND recommendation = 'Recount'"), 1);
    EXPECT_TRUE(form->IsClosing());
}

// With both fields empty the title gets the focus, as it is checked ahead of the reference.
INSTANTIATE_TEST_SUITE_P(Cases, FindingRequired,
                         ::testing::Values(RequiredCase{"", "F-1", "FindingTitleEditField"},
                                           RequiredCase{"Missing receipts", "", "FindingReferenceEditField"},
                                           RequiredCase{"", "", "FindingTitleEditField"}));

// A reference has to be unique within a task, not within the project: F-1 on Sales doesn't stop
// F-1 on Cash, so two rows remain and no question is asked.
TEST_F(FindingWindows, TheSameReferenceOnAnotherTaskIsANewFinding) {
    storeFinding(second, "F-1", "Other task's");
    FindingWindow* form = insertFromList();
    ASSERT_NE(form, nullptr);
    type(form, "Mine", "F-1");
    form->bbSave()->click();
    EXPECT_TRUE(ui().messages().isEmpty());
    EXPECT_EQ(findings("findingReference = 'F-1'"), 2);
}

// What is left after each answer: the title in the table, whether the form stays open, and whether
// its title field was emptied. textsCleared is looked at just when formOpen is true.
struct DuplicateCase {
    const char* name;
    Button answer;
    const char* storedTitle;
    bool formOpen;
    bool textsCleared;
};

// Named in a log as in the test's name.
void PrintTo(const DuplicateCase& c, std::ostream* os) {
    *os << c.name;
}

class DuplicateAnswer : public FindingWindows, public ::testing::WithParamInterface<DuplicateCase> {};

// Stores "Stored" under F-1 and then saves "Typed" under the same reference, so the title left in
// the table tells which of the two won.
TEST_P(DuplicateAnswer, ActsOnTheButtonPressed) {
    const DuplicateCase& c = GetParam();
    storeFinding(first, "F-1", "Stored");
    FindingWindow* form = insertFromList();
    ASSERT_NE(form, nullptr);
    type(form, "Typed", "F-1");
    // Queued after insertFromList, which clears the interface's record, and before the click that
    // raises the question.
    ui().answerDialog(c.answer);
    form->bbSave()->click();

    ASSERT_EQ(ui().requests().size(), 1);
    const fw::MessageDialogSpec& d = ui().requests().first().dialog;
    EXPECT_EQ(d.message, "Identical finding already stored recorded.");
    EXPECT_EQ(d.explanation, "This is usually due to identical finding references recorded. Select 'Overwrite' to "
                             "overwrite the stored finding, or 'Return' to go back and change the finding reference.");
    EXPECT_EQ(d.actionCaption, "Overwrite");
    EXPECT_EQ(d.alternateCaption, "Return");
    // The dialog offers no cancel button, yet it can still be dismissed; the Dismissed case covers
    // that with Button::Cancel.
    EXPECT_TRUE(d.cancelCaption.isEmpty());

    // Overwriting replaces the stored row and adds none, so one finding is left whatever the
    // answer.
    EXPECT_EQ(findings("1"), 1);
    EXPECT_EQ(value("SELECT findingTitle FROM Finding"), c.storedTitle);
    EXPECT_EQ(!form->IsClosing(), c.formOpen);
    if (c.formOpen) {
        EXPECT_EQ(form->FindingTitleEditField()->text().isEmpty(), c.textsCleared);
        // The category outlives an overwrite even though the title is emptied, and Save stays
        // visible because the form is still in new mode.
        EXPECT_EQ(form->FindingCategoryComboBox()->currentText(), "Own category");
        EXPECT_TRUE(form->bbSave()->isVisible());
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, DuplicateAnswer,
                         ::testing::Values(DuplicateCase{"Overwrite", Button::Action, "Typed", true, true},
                                           DuplicateCase{"Return", Button::Alternate, "Stored", true, false},
                                           // Dismissed, the dialog goes back to the form as Return does:
                                           // closing the form there dropped what was typed.
                                           DuplicateCase{"Dismissed", Button::Cancel, "Stored", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// An overwrite also writes the fields left empty. Owner goes from 'Ann' to an empty text and the
// date from 2024-01-02 to the form's 2024-03-05, whereas a plain insert leaves empty fields NULL.
TEST_F(FindingWindows, OverwriteWritesEveryColumn) {
    storeFinding(first, "F-1", "Stored");
    ASSERT_TRUE(DatabaseMethods::DB->SQLExecute("UPDATE Finding SET owner = 'Ann'") && DatabaseMethods::DB->Commit());
    FindingWindow* form = insertFromList();
    ASSERT_NE(form, nullptr);
    type(form, "Typed", "F-1");
    ui().answerDialog(Button::Action);
    form->bbSave()->click();
    EXPECT_EQ(findings("owner = '' AND recommendation = '' AND findingDate = '2024-03-05'"), 1);
}

// Both tasks hold an F-1, so opening or updating by the reference alone could hit the wrong row.
TEST_F(FindingWindows, ListedFindingOpensInUpdateModeAndUpdateWritesIt) {
    storeFinding(first, "F-1", "Cash finding");
    storeFinding(second, "F-1", "Sales finding");
    FindingListingWindow* list = FindingListingWindow::Shared();
    ASSERT_EQ(list->FindingListBox()->topLevelItemCount(), 2);
    EXPECT_EQ(column(list->FindingListBox(), 5), (QStringList{first->avTaskID, second->avTaskID}));

    // Set inside the handler and checked afterwards, so the test also fails if the form never
    // opened.
    bool sawUpdateMode = false;
    whenShown<FindingWindow>([&](FindingWindow* form) {
        sawUpdateMode = form->bbUpdate()->isVisible() && form->bbUpdate()->isEnabled() &&
                        !form->bbSave()->isVisible() && !form->bbSave()->isEnabled();
        EXPECT_EQ(form->FindingTitleEditField()->text(), "Sales finding");
        EXPECT_EQ(form->FindingCategoryComboBox()->currentText(), "ISO");
        EXPECT_EQ(form->FindingDateControl()->DateValue(), QDate(2024, 1, 2));
        EXPECT_EQ(form->TargetDateControl()->DateValue(), QDate(2024, 6, 30));
        form->FindingTitleEditField()->setText("Sales, revised");
        // The reference itself changes, so Update has to find the row by the one it was loaded
        // with, F-1, and not by the typed F-2.
        form->FindingReferenceEditField()->setText("F-2");
        form->FindingOwnerEditField()->setText("Bob");
        form->bbUpdate()->click();
        // After an update the form stays open, emptied and back in new mode, with Save in place of
        // Update.
        EXPECT_TRUE(form->bbSave()->isVisible());
        EXPECT_FALSE(form->bbUpdate()->isEnabled());
        EXPECT_TRUE(form->FindingTitleEditField()->text().isEmpty());
        // Back in new mode the form refers to the current task again.
        EXPECT_EQ(form->AVTaskIDStaticText()->text(), first->avTaskID);
        form->close();
    });
    // Row 1 is the Sales finding, as the task column checked above shows.
    select(list->FindingListBox(), 1);
    list->FindingListBox_DoubleClick();

    EXPECT_TRUE(sawUpdateMode);
    EXPECT_EQ(findings("avTaskID = ? AND findingReference = 'F-2' AND findingTitle = 'Sales, revised' AND "
                       "owner = 'Bob' AND avName = 'Sales'",
                       {second->avTaskID}),
              1);
    // The Cash finding with the same reference keeps its title, which proves that the update was
    // limited to one task.
    EXPECT_EQ(findings("avTaskID = ? AND findingTitle = 'Cash finding'", {first->avTaskID}), 1);
    EXPECT_FALSE(list->IsClosing());
    list->close();
}

// Renaming F-1 to F-2 would give the task two findings with one reference, so Update stops with a
// message and both rows stay as they were.
TEST_F(FindingWindows, UpdateRefusesAReferenceAnotherFindingOfTheTaskHolds) {
    storeFinding(first, "F-1", "One");
    storeFinding(first, "F-2", "Two");
    whenShown<FindingWindow>([&](FindingWindow* form) {
        form->FindingReferenceEditField()->setText("F-2");
        form->bbUpdate()->click();
        // Refused, the form stays in update mode so that the reference can be corrected.
        EXPECT_TRUE(form->bbUpdate()->isVisible());
        // The refused edit is still in the form, so it is closed without the question about
        // unsaved changes.
        form->CloseWithoutAsking();
    });
    // Opens the form from column values instead of a list row. The handler above has to be
    // registered first.
    FeatureWindows::Open("FindingWindow", {{"findingReference", "F-1"},
                                           {"avTaskID", first->avTaskID},
                                           {"projectID", "P1"},
                                           {"findingTitle", "One"},
                                           {"avName", "Cash"}});
    EXPECT_EQ(ui().lastMessage(),
              "Another finding of this task has the reference \"F-2\" already. Change the reference before updating.");
    EXPECT_EQ(value("SELECT findingTitle FROM Finding WHERE findingReference = 'F-2'"), "Two");
    EXPECT_EQ(findings("1"), 2);
}

TEST_F(FindingWindows, UpdateFromTheSideListRefreshesIt) {
    storeFinding(first, "F-1", "One");
    // Selecting the task fills the side list, which has to show the finding before it can be
    // double-clicked.
    clickTask("1");
    ASSERT_EQ(shownCount("stNoFindings"), "1");
    whenShown<FindingWindow>([&](FindingWindow* form) {
        // Differs from the stored 2024-01-02, so the side list can only show this date if it was
        // reloaded after the update.
        form->FindingDateControl()->SetDateValue(QDate(2024, 2, 29));
        form->bbUpdate()->click();
        form->close();
    });
    auto* lb = sideList("lbFindings");
    select(lb, 0);
    // Item views take their mouse events on the viewport, and visualItemRect is in viewport
    // coordinates, so the click goes there at the row's centre.
    QTest::mouseDClick(lb->viewport(), Qt::LeftButton, {}, lb->visualItemRect(lb->topLevelItem(0)).center());
    EXPECT_EQ(column(sideList("lbFindings"), 0), QStringList{"2024-02-29"});
}

// The two findings agree in task and reference, so a delete on those alone would take both; one
// row must remain. With nothing selected, Delete does nothing.
TEST_F(FindingWindows, DeleteInTheListRemovesOneFindingAndReloads) {
    storeFinding(first, "F-1", "One");
    storeFinding(first, "F-1", "Twin");
    FindingListingWindow* list = FindingListingWindow::Shared();
    list->Control<QPushButton>("BevelButton2")->click(); // nothing selected
    EXPECT_EQ(findings("1"), 2);
    select(list->FindingListBox(), 1);
    list->Control<QPushButton>("BevelButton2")->click();
    EXPECT_EQ(findings("1"), 1);
    EXPECT_EQ(list->FindingListBox()->topLevelItemCount(), 1);
    // The reload leaves no selection, so pressing Delete again would not take the next finding by
    // accident.
    EXPECT_EQ(list->FindingListBox()->selectedItems().size(), 0);
    list->close();
}

// Two findings of one task with one reference, as a merge or an import can bring: each opens and
// is updated as itself.
TEST_F(FindingWindows, TwinFindingsOpenAndUpdateEachItsOwn) {
    storeFinding(first, "F-1", "One");
    storeFinding(first, "F-1", "Twin");
    FindingListingWindow* list = FindingListingWindow::Shared();
    for (const QString title : {"One", "Twin"}) {
        // Looked up by title on each round because the update reloads the list. A missing title
        // gives -1, which the assert stops before it is used as a row.
        const int at = int(column(list->FindingListBox(), 2).indexOf(title));
        ASSERT_GE(at, 0) << title.toStdString();
        QString opened;
        whenShown<FindingWindow>([&](FindingWindow* form) {
            opened = form->FindingTitleEditField()->text();
            // Only the title changes. The reference stays F-1, which the twin holds as well, and
            // that must not trigger the refusal tested above.
            form->FindingTitleEditField()->setText(title + ", revised");
            form->bbUpdate()->click();
            form->close();
        });
        select(list->FindingListBox(), at);
        list->FindingListBox_DoubleClick();
        // Fails if the form was filled from the first F-1 found instead of the row that was
        // double-clicked.
        EXPECT_EQ(opened, title);
    }
    // Each round changed its own row: had both updates reached the same finding, one of the old
    // titles would still be listed.
    EXPECT_EQ(column(list->FindingListBox(), 2), (QStringList{"One, revised", "Twin, revised"}));
    EXPECT_EQ(ui().lastMessage(), QString());
    list->close();

    // The task's own list opens the twin it shows at that place too.
    clickTask("1");
    QString opened;
    whenShown<FindingWindow>([&](FindingWindow* form) {
        opened = form->FindingTitleEditField()->text();
        form->close();
    });
    auto* lb = sideList("lbFindings");
    // Row 1 is the second twin, the one a lookup by reference alone would be likely to miss.
    select(lb, 1);
    QTest::mouseDClick(lb->viewport(), Qt::LeftButton, {}, lb->visualItemRect(lb->topLevelItem(1)).center());
    EXPECT_EQ(opened, "Twin, revised");
}

TEST_F(FindingWindows, SaveWithoutCurrentTaskWritesNothing) {
    // Takes away the current task before the form is built, so the message comes from the
    // constructor and not from Save.
    DatabaseMethods::av.reset();
    auto* form = new FindingWindow();
    EXPECT_EQ(ui().lastMessage(), "Please select a task in the task listing prior to adding a finding to the project.");
    // With no task to refer to, the form hides the label that would show its ID.
    EXPECT_FALSE(form->AVTaskIDStaticText()->isVisibleTo(form));
    type(form, "T", "R");
    // Title and reference are both filled in, so the missing task is what keeps the table empty.
    form->bbSave()->click();
    EXPECT_EQ(findings("1"), 0);
    form->close();
}
