/*
 * Drives the note list and the note form through their widgets, then checks the Note table, the
 * rows listed and the main window's count of notes. A test gets its note either by typing it into
 * the form or by putting it straight into the store, and passes a handler to whenShown before the
 * step that opens the form. The handler does the typing and clicking, and the code after that step
 * checks what was stored and shown. The parameterized tests near the end write to the table over a
 * second database connection while a window still holds the earlier text, then answer the question
 * this raises.
 */
#include "RecordWindowFixture.h"

#include "records/NoteListingWindow.h"
#include "records/NoteStore.h"
#include "records/NoteWindow.h"

#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QTextEdit>
#include <ostream>

namespace {

class NoteWindows : public RecordWindowFixture {
protected:
    // The note list's Insert, as the user reaches it from the Project menu; then f acts on the form.
    void insertFromList(std::function<void(NoteWindow*)> f) {
        // Both handlers are in place before the menu command, because that command starts the
        // whole chain: the list appears and its handler clicks Insert, the form appears and f runs
        // on it.
        whenShown<NoteListingWindow>([](NoteListingWindow* w) { w->Control<QPushButton>("BevelButton1")->click(); });
        whenShown<NoteWindow>(f);
        menu("ProjectNotes");
    }
    // The text lands directly after WHERE, so it must be a complete condition. To count the whole
    // table, pass "1", which is true of each row. Values for the question marks go in params, in
    // the order they appear.
    int notes(const QString& sql, const QVariantList& params = {}) const {
        return count("SELECT count(*) FROM Note WHERE " + sql, params);
    }
};

// The flags appear twice, as the check boxes take them and as the text expected in the table after
// an insert through the form.
struct FlagCase {
    const char* name;
    bool cleared, reviewed;
    const char* storedCleared;
    const char* storedReviewed;
};

// Named in a log as in the test's name.
void PrintTo(const FlagCase& c, std::ostream* os) {
    *os << c.name;
}

class NoteFlags : public NoteWindows, public ::testing::WithParamInterface<FlagCase> {};

} // namespace

TEST_P(NoteFlags, SavedNoteIsListedAndReopensWithItsFlags) {
    const FlagCase& c = GetParam();
    // The lambda captures by reference, which is fine here because the form is opened and handled
    // before insertFromList returns and c is still alive.
    insertFromList([&](NoteWindow* form) {
        EXPECT_EQ(form->ProjectIDStaticText()->text(), "P1");
        EXPECT_EQ(form->AVNameStaticText()->text(), "Cash");
        EXPECT_EQ(form->NoteDateStaticText()->text(), "2024-03-05 09:30:02");
        // Two spaces are enough to count as a note and are stored untrimmed. Only a field with no
        // characters at all is refused, as EmptyNoteIsRefusedAndTheFormCloses shows.
        form->NoteEditField()->setPlainText("  ");
        form->CheckBoxCleared()->setChecked(c.cleared);
        form->CheckBoxReviewed()->setChecked(c.reviewed);
        form->bbSave()->click();
    });
    // The flags of a note saved from the form are matched as the texts TRUE and FALSE. After an
    // update through the form they are matched as 0 and 1 instead, so a query over this table has
    // to reckon with both forms.
    EXPECT_EQ(notes("note = '  ' AND noteCreator = 'User Not Assigned' AND avTaskID = ? AND clearNote = ? AND "
                    "reviewNote = ?",
                    {first->avTaskID, c.storedCleared, c.storedReviewed}),
              1);
    EXPECT_EQ(column(sideList("lbNotes"), 0), QStringList{"2024-03-05 09:30:02"});
    EXPECT_EQ(column(sideList("lbNotes"), 1), QStringList{"Cash"});
    EXPECT_EQ(shownCount("stNoNotes"), "1");

    NoteListingWindow* list = NoteListingWindow::Shared();
    ASSERT_EQ(list->NoteListBox()->topLevelItemCount(), 1);
    EXPECT_EQ(list->NoteListBox()->topLevelItem(0)->text(2), "User Not Assigned");
    // The checks on the reopened form sit inside the handler. If the form never appeared they
    // would be skipped without a failure, and this flag turns that into one.
    bool opened = false;
    whenShown<NoteWindow>([&](NoteWindow* form) {
        opened = true;
        EXPECT_EQ(form->CheckBoxCleared()->isChecked(), c.cleared);
        EXPECT_EQ(form->CheckBoxReviewed()->isChecked(), c.reviewed);
        // A visible Update button shows that the form opened on a stored note and not as a new
        // one.
        EXPECT_TRUE(form->bbUpdate()->isVisible());
        form->close();
    });
    select(list->NoteListBox(), 0);
    list->NoteListBox_DoubleClick();
    EXPECT_TRUE(opened);
    list->close();
}

// ClearedOnly is the case that tells the two flags apart. If cleared and reviewed were swapped on
// the way to the table or back, Both and Neither would still pass, but ClearedOnly would find
// FALSE and TRUE where it expects TRUE and FALSE.
INSTANTIATE_TEST_SUITE_P(Flags, NoteFlags,
                         ::testing::Values(FlagCase{"Both", true, true, "TRUE", "TRUE"},
                                           FlagCase{"Neither", false, false, "FALSE", "FALSE"},
                                           FlagCase{"ClearedOnly", true, false, "TRUE", "FALSE"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NoteWindows, ANewNoteNamesTheLoggedInUser) {
    // Set before the form opens, because the handler reads the name as soon as the form shows. The
    // other tests here leave it alone and expect "User Not Assigned".
    Security::currentUser = "ann";
    insertFromList([](NoteWindow* form) {
        EXPECT_EQ(form->CurrentUserStaticText()->text(), "ann");
        form->NoteEditField()->setPlainText("Counted");
        form->bbSave()->click();
    });
    EXPECT_EQ(notes("noteCreator = 'ann'"), 1);
}

TEST_F(NoteWindows, EmptyNoteIsRefusedAndTheFormCloses) {
    // Refusing the note also ends the form, which may be deleted by the time it is checked. A
    // QPointer turns null in that case, so the last check accepts either a form that is gone or
    // one that is closing.
    QPointer<NoteWindow> shown;
    insertFromList([&](NoteWindow* form) {
        shown = form;
        form->bbSave()->click();
    });
    EXPECT_EQ(ui().lastMessage(), "Please input some text into the note edit field prior to saving.");
    EXPECT_EQ(notes("1"), 0);
    EXPECT_TRUE(!shown || shown->IsClosing());
}

TEST_F(NoteWindows, EditedNoteIsUpdatedAndDeletedNoteIsGoneForGood) {
    // The note starts as cleared and not reviewed, so that the update below has to turn both flags
    // over.
    ASSERT_TRUE(NoteStore::Insert(*DatabaseMethods::DB, {first->avTaskID, "P1", "User Not Assigned", "Cash",
                                                         "2024-03-01 08:00:00", "Old", true, false})
                    .ok());
    // A namesake note of the other task, same name and second: never reached through the first.
    ASSERT_TRUE(NoteStore::Insert(*DatabaseMethods::DB, {second->avTaskID, "P1", "User Not Assigned", "Cash",
                                                         "2024-03-01 08:00:00", "Namesake", false, false})
                    .ok());
    NoteListingWindow* list = NoteListingWindow::Shared();
    ASSERT_EQ(list->NoteListBox()->topLevelItemCount(), 2);

    whenShown<NoteWindow>([](NoteWindow* form) {
        EXPECT_EQ(form->NoteEditField()->toPlainText(), "Old");
        // An update may empty the text, although a new note without text is refused.
        form->NoteEditField()->setPlainText("");
        form->CheckBoxCleared()->setChecked(false);
        form->CheckBoxReviewed()->setChecked(true);
        form->bbUpdate()->click();
    });
    select(list->NoteListBox(), 0);
    list->NoteListBox_DoubleClick();
    // Goes by the first task's ID, since date, name, creator and project are the same in both
    // notes. Finding the namesake text intact on the next line shows that the update did not match
    // on those shared values alone.
    EXPECT_EQ(notes("avTaskID = ? AND note = '' AND clearNote = 0 AND reviewNote = 1", {first->avTaskID}), 1);
    EXPECT_EQ(notes("avTaskID = ? AND note = 'Namesake'", {second->avTaskID}), 1);
    EXPECT_EQ(list->NoteListBox()->topLevelItemCount(), 2);

    // Row 0 is selected again and must still be the first task's note: the counts below expect
    // that task to have none left and the second to keep its one.
    select(list->NoteListBox(), 0);
    list->Control<QPushButton>("BevelButton2")->click();
    EXPECT_EQ(list->NoteListBox()->topLevelItemCount(), 1);
    EXPECT_EQ(notes("avTaskID = ?", {first->avTaskID}), 0);
    EXPECT_EQ(notes("avTaskID = ?", {second->avTaskID}), 1);

    // The delete is committed: a second connection to the file no longer sees the note.
    fw::Database other(dbPath());
    ASSERT_TRUE(other.Connect());
    auto rs = other.SQLSelect("SELECT count(*) FROM Note");
    ASSERT_TRUE(rs);
    rs->MoveFirst();
    // Fields are numbered from 1, so this is the single count column.
    EXPECT_EQ(rs->IdxField(1).IntegerValue(), 1);
    other.Close();

    list->Control<QPushButton>("BevelButton3")->click();
    EXPECT_TRUE(list->IsClosing());
    // The counter covers the selected task only. One note is still in the table, but it belongs to
    // the second task, so the counter is hidden and does not show 1.
    EXPECT_EQ(shownCount("stNoNotes"), "hidden");
}

TEST_F(NoteWindows, CloseRefreshesTheSideListAndCloseOfTheFormWritesNothing) {
    ASSERT_TRUE(NoteStore::Insert(*DatabaseMethods::DB, {first->avTaskID, "P1", "User Not Assigned", "Cash",
                                                         "2024-03-01 08:00:00", "Old", false, false})
                    .ok());
    // The note went straight into the store, so the main window has not heard of it yet. The
    // counter appears only once the list is closed at the end of the test.
    EXPECT_EQ(shownCount("stNoNotes"), "hidden");
    NoteListingWindow* list = NoteListingWindow::Shared();
    whenShown<NoteWindow>([this](NoteWindow* form) {
        form->NoteEditField()->setPlainText("Changed");
        // Close Window Without Saving, once the question is answered with Discard.
        ui().answerDialog(fw::MessageDialogSpec::Button::Alternate);
        // Button names are local to each window: BevelButton1 closes the form here, while on the
        // list it is Insert.
        form->Control<QPushButton>("BevelButton1")->click();
    });
    select(list->NoteListBox(), 0);
    list->NoteListBox_DoubleClick();
    EXPECT_EQ(ui().lastMessage(), "Your changes to this note have not been saved.");
    EXPECT_EQ(notes("note = 'Old'"), 1);
    list->Control<QPushButton>("BevelButton3")->click();
    EXPECT_EQ(shownCount("stNoNotes"), "1");
}

// A date without a time gains midnight, so "2024-03-05" is listed as "2024-03-05 00:00:00". Text
// that is no date comes back as it is, and so does an empty string.
TEST(NoteListedDate, ShowsStoredDatesAsSqlDateTimes) {
    const struct {
        const char* stored;
        const char* listed;
    } cases[] = {{"2024-03-05 09:30:00", "2024-03-05 09:30:00"},
                 {"2024-03-05", "2024-03-05 00:00:00"},
                 {"not a date", "not a date"},
                 {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(NoteStore::ListedDate(c.stored), QString(c.listed)) << c.stored;
}

namespace {

// storedAfter is looked up in the table in each case. shownAfter is compared only when the form
// stays open, which is why KeepMine leaves it empty.
struct ChangedCase {
    const char* name;
    fw::MessageDialogSpec::Button answer;
    const char* storedAfter;
    const char* shownAfter;
    bool closes;
};

// Named in a log as in the test's name.
void PrintTo(const ChangedCase& c, std::ostream* os) {
    *os << c.name;
}

class NoteChangedElsewhere : public NoteWindows, public ::testing::WithParamInterface<ChangedCase> {};

} // namespace

TEST_P(NoteChangedElsewhere, UpdateAsksAndEachAnswerDoesWhatItSays) {
    const ChangedCase& c = GetParam();
    ASSERT_TRUE(NoteStore::Insert(*DatabaseMethods::DB, {first->avTaskID, "P1", "User Not Assigned", "Cash",
                                                         "2024-03-01 08:00:00", "Old", false, false})
                    .ok());
    NoteListingWindow* list = NoteListingWindow::Shared();
    bool asked = false;
    whenShown<NoteWindow>([&](NoteWindow* form) {
        form->NoteEditField()->setPlainText("Mine");
        {
            // By now the form has read "Old". The inner block ends the second connection before
            // Update is clicked, so that only its committed change is left to be noticed.
            fw::Database other(dbPath());
            ASSERT_TRUE(other.Connect());
            ASSERT_TRUE(other.SQLExecute("UPDATE Note SET note = 'Theirs'") && other.Commit());
        }
        // Drops earlier requests, so that the single request counted below must come from this
        // update.
        ui().clear();
        ui().answerDialog(c.answer);
        form->bbUpdate()->click();
        // A failed ASSERT leaves only this lambda, not the test. Because asked is set after it,
        // the check at the end fails as well.
        ASSERT_EQ(ui().requests().size(), 1);
        const fw::MessageDialogSpec& q = ui().requests().front().dialog;
        asked = true;
        EXPECT_EQ(q.title, "Note Changed Elsewhere");
        // The task is named by its reference and name together, "1" and "Cash" as the fixture
        // added it, followed by the note's date.
        EXPECT_TRUE(q.message.contains("note of the task \"1 Cash\" of 2024-03-01 08:00:00"))
            << q.message.toStdString();
        EXPECT_TRUE(q.message.contains(QDir::toNativeSeparators(dbPath()))) << q.message.toStdString();
        EXPECT_EQ(notes("note = ?", {c.storedAfter}), 1);
        EXPECT_EQ(form->IsClosing(), c.closes);
        if (!c.closes) {
            EXPECT_EQ(form->NoteEditField()->toPlainText(), c.shownAfter);
            EXPECT_TRUE(form->bbUpdate()->isVisible());
            // After Cancel the field still holds the unsaved "Mine", and closing over unsaved text
            // can raise another question. This call closes the form without one.
            form->CloseWithoutAsking();
        }
    });
    select(list->NoteListBox(), 0);
    list->NoteListBox_DoubleClick();
    EXPECT_TRUE(asked);
    list->close();
}

// The stored text is "Theirs" when the question comes. Action writes "Mine" over it and closes the
// form, Alternate loads "Theirs" into the form, and Cancel leaves the table at "Theirs" and the
// form at "Mine".
INSTANTIATE_TEST_SUITE_P(
    Answers, NoteChangedElsewhere,
    ::testing::Values(ChangedCase{"KeepMine", fw::MessageDialogSpec::Button::Action, "Mine", "", true},
                      ChangedCase{"KeepStored", fw::MessageDialogSpec::Button::Alternate, "Theirs", "Theirs", false},
                      ChangedCase{"Cancel", fw::MessageDialogSpec::Button::Cancel, "Theirs", "Mine", false}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

// The number left is expected both in the table and in the list, so a row that vanished from only
// one of them fails the test.
struct DeleteCase {
    const char* name;
    fw::MessageDialogSpec::Button answer;
    int left;
};

// Named in a log as in the test's name.
void PrintTo(const DeleteCase& c, std::ostream* os) {
    *os << c.name;
}

class NoteDeletedAfterAChange : public NoteWindows, public ::testing::WithParamInterface<DeleteCase> {};

} // namespace

// The list showed the note before another program changed it: the delete asks, and removes only on Delete Anyway.
TEST_P(NoteDeletedAfterAChange, AsksAndEachAnswerDoesWhatItSays) {
    const DeleteCase& c = GetParam();
    ASSERT_TRUE(NoteStore::Insert(*DatabaseMethods::DB, {first->avTaskID, "P1", "User Not Assigned", "Cash",
                                                         "2024-03-01 08:00:00", "Old", false, false})
                    .ok());
    NoteListingWindow* list = NoteListingWindow::Shared();
    {
        fw::Database other(dbPath());
        ASSERT_TRUE(other.Connect());
        ASSERT_TRUE(other.SQLExecute("UPDATE Note SET note = 'Theirs'") && other.Commit());
    }
    ui().clear();
    ui().answerDialog(c.answer);
    select(list->NoteListBox(), 0);
    list->Control<QPushButton>("BevelButton2")->click();
    ASSERT_EQ(ui().requests().size(), 1);
    const fw::MessageDialogSpec& q = ui().requests().front().dialog;
    EXPECT_EQ(q.title, "Note Changed Elsewhere");
    EXPECT_TRUE(q.message.contains("Nothing was deleted")) << q.message.toStdString();
    EXPECT_EQ(q.actionCaption, "Delete Anyway");
    EXPECT_EQ(notes("note = 'Theirs'"), c.left);
    EXPECT_EQ(list->NoteListBox()->topLevelItemCount(), c.left);
    // Listed afresh, a kept note goes at once.
    if (c.left) {
        // Without this the earlier question would still be counted, and the check for no requests
        // could not pass.
        ui().clear();
        select(list->NoteListBox(), 0);
        list->Control<QPushButton>("BevelButton2")->click();
        EXPECT_EQ(ui().requests().size(), 0);
        EXPECT_EQ(notes("1"), 0);
    }
    list->close();
}

// KeepStored and Cancel both leave the one note, so the second delete in the test runs for these
// two and is skipped for DeleteAnyway.
INSTANTIATE_TEST_SUITE_P(Answers, NoteDeletedAfterAChange,
                         ::testing::Values(DeleteCase{"DeleteAnyway", fw::MessageDialogSpec::Button::Action, 0},
                                           DeleteCase{"KeepStored", fw::MessageDialogSpec::Button::Alternate, 1},
                                           DeleteCase{"Cancel", fw::MessageDialogSpec::Button::Cancel, 1}),
                         [](const auto& info) { return std::string(info.param.name); });
