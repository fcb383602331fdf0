// A note or finding whose task was deleted keeps the task's name as stored, and is found, updated
// and deleted by it; the windows add that the task is gone only to what they show.
#include "RecordWindowFixture.h"

#include "records/FindingListingWindow.h"
#include "records/FindingStore.h"
#include "records/FindingWindow.h"
#include "records/NoteListingWindow.h"
#include "records/NoteStore.h"
#include "records/NoteWindow.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <ostream>

namespace {

enum class Entry { Note, Finding };

// The cases with taskGone false are the controls: the same steps run with the task in place, and
// the deleted-task wording must then be absent.
struct GoneCase {
    const char* name;
    Entry entry;
    bool taskGone;
};

// Named in a log as in the test's name.
void PrintTo(const GoneCase& c, std::ostream* os) {
    *os << c.name;
}

// The window fixture supplies the test base, so the parameter comes in through WithParamInterface
// instead of TestWithParam.
class DeletedTaskEntries : public RecordWindowFixture, public ::testing::WithParamInterface<GoneCase> {
protected:
    // The texts of the window's labels a person sees.
    static QStringList shownLabels(const QWidget* form) {
        // isVisibleTo asks whether a label would show once the form does, so a label hidden on its
        // own is left out even though its text is set.
        QStringList out;
        for (const QLabel* label : form->findChildren<QLabel*>())
            if (label->isVisibleTo(form) && !label->text().isEmpty())
                out << label->text();
        return out;
    }
    void deleteTask(const ArdvelPtr& task) {
        // Deletes the Ardvel row directly and nothing else, which leaves the note or finding
        // behind with its stored avTaskID and avName.
        ASSERT_TRUE(DatabaseMethods::DB->SQLExecute("DELETE FROM Ardvel WHERE avTaskID = ?", {task->avTaskID}) &&
                    DatabaseMethods::DB->Commit());
    }
    // The condition is required; "1" counts the whole table. Values go through params, while the
    // table name, which can't be bound, is put into the text.
    int rows(const char* table, const QString& where, const QVariantList& params = {}) const {
        return count(QStringLiteral("SELECT count(*) FROM %1 WHERE ").arg(QLatin1String(table)) + where, params);
    }
};

} // namespace

TEST_P(DeletedTaskEntries, TheWindowsSayTheTaskIsGoneAndStillFindTheEntryByItsStoredName) {
    const GoneCase& c = GetParam();
    const char* table = c.entry == Entry::Note ? "Note" : "Finding";
    if (c.entry == Entry::Note) {
        // The entry is stored while its task still exists and the task is deleted afterwards, so
        // both variants start from the same stored row.
        ASSERT_TRUE(NoteStore::Insert(*DatabaseMethods::DB, {second->avTaskID, "P1", "User Not Assigned", "Sales",
                                                             "2024-03-01 08:00:00", "Till short", false, false})
                        .ok());
    } else {
        FindingStore::Finding f;
        f.avTaskID = second->avTaskID;
        f.projectID = "P1";
        f.findingReference = "F-1";
        f.findingTitle = "Till short";
        f.findingDate = "2024-01-02";
        f.targetDate = "2024-06-30";
        f.avName = "Sales";
        ASSERT_TRUE(FindingStore::Insert(*DatabaseMethods::DB, f).ok());
    }
    // Done before the listing is first asked for, so the list already loads without the task.
    if (c.taskGone)
        deleteTask(second);
    // The list puts its notice in front of the name, while the form's header keeps the plain name
    // in both variants and shows the notice in a label of its own.
    const QString listedName = c.taskGone ? "Task deleted: Sales" : "Sales";
    const QString header = c.entry == Entry::Note ? "Sales" : "P1 -- Sales";

    QStringList shownLoaded, shownAfterUpdate;
    QTreeWidget* list = nullptr;
    fw::Window* listing = nullptr;
    if (c.entry == Entry::Note) {
        auto* notes = NoteListingWindow::Shared();
        listing = notes;
        list = notes->NoteListBox();
        ASSERT_EQ(list->topLevelItemCount(), 1);
        EXPECT_EQ(list->topLevelItem(0)->text(1), listedName);
        // Set up before the double-click that opens the form. By the time that call returns the
        // edit has been made, which is why the row can be checked straight after it.
        whenShown<NoteWindow>([&](NoteWindow* form) {
            shownLoaded = shownLabels(form);
            form->NoteEditField()->setPlainText("Changed");
            form->bbUpdate()->click();
        });
        select(list, 0);
        notes->NoteListBox_DoubleClick();
        EXPECT_EQ(rows(table, "note = 'Changed'"), 1);
    } else {
        auto* findings = FindingListingWindow::Shared();
        listing = findings;
        list = findings->FindingListBox();
        ASSERT_EQ(list->topLevelItemCount(), 1);
        // Findings show the name in column 0, notes in column 1; the check after the update picks
        // its column the same way.
        EXPECT_EQ(list->topLevelItem(0)->text(0), listedName);
        whenShown<FindingWindow>([&](FindingWindow* form) {
            shownLoaded = shownLabels(form);
            form->FindingTitleEditField()->setText("Changed");
            form->bbUpdate()->click();
            // The updated form goes back to the current task, which is there.
            shownAfterUpdate = shownLabels(form);
            // The finding form stays open after an update, so it is closed here once its labels
            // have been read.
            form->close();
        });
        select(list, 0);
        findings->FindingListBox_DoubleClick();
        EXPECT_EQ(rows(table, "findingTitle = 'Changed'"), 1);
        // Cash is the current task. The notice from the deleted Sales task must not stay behind
        // when the form turns to it.
        EXPECT_TRUE(shownAfterUpdate.contains("P1 -- Cash")) << shownAfterUpdate.join(" | ").toStdString();
        EXPECT_FALSE(shownAfterUpdate.contains("Task deleted")) << shownAfterUpdate.join(" | ").toStdString();
    }
    EXPECT_TRUE(shownLoaded.contains(header)) << shownLoaded.join(" | ").toStdString();
    // The list's contains compares whole texts, so this looks for a label reading exactly "Task
    // deleted"; "Task deleted: Sales" would not match.
    EXPECT_EQ(shownLoaded.contains("Task deleted"), c.taskGone) << shownLoaded.join(" | ").toStdString();
    // What is stored keeps the name as it was: the update found the row and wrote it back.
    EXPECT_EQ(rows(table, "1"), 1);
    // The shown prefix must never reach the table: had "Task deleted: Sales" been written back,
    // this would count 0.
    EXPECT_EQ(rows(table, "avName = 'Sales' AND avTaskID = ?", {second->avTaskID}), 1);

    // The refreshed list shows the same, and its Delete still reaches the row.
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(c.entry == Entry::Note ? 1 : 0), listedName);
    // The list was reloaded by the update, so the row is selected again before Delete is pressed.
    select(list, 0);
    listing->Control<QPushButton>("BevelButton2")->click();
    EXPECT_EQ(rows(table, "1"), 0);
    EXPECT_EQ(list->topLevelItemCount(), 0);
    listing->close();
}

// Each kind of entry runs with its task there and with it deleted, four cases in all.
INSTANTIATE_TEST_SUITE_P(Entries, DeletedTaskEntries,
                         ::testing::Values(GoneCase{"NoteOfATaskThere", Entry::Note, false},
                                           GoneCase{"NoteOfADeletedTask", Entry::Note, true},
                                           GoneCase{"FindingOfATaskThere", Entry::Finding, false},
                                           GoneCase{"FindingOfADeletedTask", Entry::Finding, true}),
                         [](const auto& info) { return std::string(info.param.name); });
