/*
 * Runs the form in which a finding is typed, saved as new or, once loaded from the store, updated.
 * The form is in one of two modes, and the mode decides which button shows, what closing asks and
 * which write stores the input. Unsaved input is found by comparing the fields with a copy taken
 * when they were last filled or cleared, so code that fills fields itself must take that copy
 * again. Loading also keeps the stored reference, task name, stamp and rowid, and an update uses
 * these to rewrite the row that was loaded even when the reference was edited.
 */
#include "records/FindingWindow.h"

#include "app/store/DatabaseMethods.h"
#include "framework/Clock.h"
#include "framework/Text.h"
#include "framework/UiServices.h"
#include "framework/controls/DateControl.h"
#include "framework/database/Database.h"
#include "mainwindow/ArdvelsWindow.h"
#include "mainwindow/ReadOnlyLock.h"
#include "mainwindow/tasks/StoredRowQuestion.h"
#include "mainwindow/tasks/TaskCommands.h"
#include "records/EntryTask.h"
#include "records/FindingListingWindow.h"
#include "records/FindingStore.h"
#include "records/RecordPictures.h"
#include "ui/texts/DialogStrings.h"
#include "ui/texts/Strings.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

namespace {

// The flags stand for left, top, right and bottom. Tied to both left and right, a control grows
// with the window's width.
constexpr fw::Anchors kLT{true, true, false, false};
constexpr fw::Anchors kLTR{true, true, true, false};
constexpr fw::Anchors kTR{false, true, true, false};
// The detail field alone uses this one: it takes up added height, while the controls below it are
// tied to the bottom edge and move down.
constexpr fw::Anchors kAll{true, true, true, true};
constexpr fw::Anchors kLB{true, false, false, true};
constexpr fw::Anchors kRB{false, false, true, true};
constexpr fw::Anchors kLRB{true, false, true, true};

const QVariantMap kPlainText{{QStringLiteral("styled"), false}};

} // namespace

FindingWindow::FindingWindow() : fw::Window(nullptr, Qt::Dialog) {
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(Strings::FITitleStr());
    resize(600, 557);
    // The controls come first: the lock and showCurrentTask look them up by name.
    buildControls();
    BindHandlers();
    ReadOnlyLock::Apply(*this, {"FindingTitleEditField", "FindingReferenceEditField", "FindingDateControl",
                                "FindingCategoryComboBox", "FindingDetailEditField", "FindingRecommendationEditField",
                                "FindingOwnerEditField", "TargetDateControl", "bbSave", "bbUpdate"});
    showCurrentTask();
    // Without a task the form still comes up, with its task labels hidden; saving is refused later
    // with the same message.
    if (!DatabaseMethods::av)
        fw::Ui().MsgBox(DialogStrings::FindingTaskSelectionStr());
}

void FindingWindow::buildControls() {
    const QString system = QStringLiteral("System");
    // These three are made by hand and then adopted under a name and a place, so they can be
    // looked up like the controls that AddControls makes.
    auto* date1 = new fw::DateControl(this);
    auto* date2 = new fw::DateControl(this);
    auto* canvas = new QLabel(this);
    canvas->setScaledContents(true);
    canvas->setPixmap(RecordPictures::Picture(QStringLiteral("SymbolError3")));
    AddControl({"AVNameStaticText",
                "StaticText",
                159,
                16,
                278,
                25,
                "Project ID -- Ardvel Name",
                system,
                18,
                false,
                kLTR,
                {{"elide", true}}});
    AddControls({
        {"FindingTitleEditField", "EditField", 117, 63, 165, 22, "", system, 0, false, kLT},
        {"StaticText1", "StaticText", 324, 63, 128, 25, Strings::FIFindingReferenceStr(), system, 11, false, kTR},
        {"FindingReferenceEditField", "EditField", 448, 63, 143, 22, "", system, 0, false, kTR},
        {"Separator1", "Separator", 9, 45, 582, 13, "", system, 0, false, kLTR},
        {"StaticText3", "StaticText", 9, 60, 121, 25, Strings::FIFindingTitleStr(), system, 11, false, kLT},
    });
    // Beside the task's name, shown only for a loaded finding whose task is gone.
    AddControl({"TaskDeletedStaticText", "StaticText", 440, 16, 151, 25, EntryTask::Mark(), system, 0, true, kTR});
    AdoptControl(date1, {"FindingDateControl", "DateControl", 100, 102, 116, 23, "", system, 0, false, kLT});
    AddControl({"StaticText4", "StaticText", 9, 102, 89, 25, Strings::FIFindingDateStr(), system, 11, false, kLT});
    AddControl({"AVTaskIDStaticText",
                "StaticText",
                240,
                529,
                124,
                14,
                "avTaskID",
                system,
                11,
                false,
                kLRB,
                {{"elide", true}}});
    AddControls({
        {"Separator2", "Separator", 9, 88, 582, 8, "", system, 0, false, kLTR},
        {"FindingCategoryComboBox",
         "ComboBox",
         373,
         103,
         218,
         23,
         "",
         system,
         0,
         false,
         kTR,
         {{"items", Categories()}}},
        {"FindingDetailEditField", "TextArea", 9, 159, 582, 137, "", system, 0, false, kAll, kPlainText},
        {"StaticText5", "StaticText", 9, 137, 96, 24, Strings::FIFindingDetailStr(), system, 11, false, kLT},
        {"StaticText6", "StaticText", 253, 103, 128, 25, Strings::FIFindingCategoryStr(), system, 11, false, kTR},
        {"Separator3", "Separator", 9, 132, 582, 8, "", system, 0, false, kLTR},
        {"StaticText7", "StaticText", 9, 312, 120, 25, Strings::FIRecommendationStr(), system, 11, false, kLB},
        {"FindingRecommendationEditField", "TextArea", 9, 333, 582, 120, "", system, 0, false, kLRB, kPlainText},
        {"StaticText8", "StaticText", 9, 465, 89, 25, Strings::FIOwnerStr(), system, 11, false, kLB},
        {"FindingOwnerEditField", "EditField", 100, 465, 165, 22, "", system, 0, false, kLB},
        {"StaticText9", "StaticText", 379, 465, 94, 25, Strings::FITargetDateStr(), system, 11, false, kRB},
    });
    AdoptControl(date2, {"TargetDateControl", "DateControl", 475, 465, 116, 23, "", system, 0, false, kRB});
    AddControls({
        {"FindingsListingPushButton", "PushButton", 467, 306, 124, 19, Strings::FIFindingsListingStr(), system, 11,
         false, kRB},
        {"Separator4", "Separator", 9, 497, 582, 8, "", system, 0, false, kLRB},
        {"BevelButton1", "BevelButton", 9, 513, 89, 36, Strings::CloseStr(), system, 12, false, kLB},
        {"bbSave", "BevelButton", 502, 513, 89, 36, Strings::SaveStr(), system, 12, false, kRB},
        {"bbUpdate", "BevelButton", 498, 513, 89, 36, Strings::UpdateStr(), system, 12, false, kRB},
    });
    AdoptControl(canvas, {"Canvas1", "Canvas", 18, 12, 32, 32, "", system, 0, false, kLT});

    // A label left to itself guesses whether its text is rich text. As plain text, a task named
    // "<b>A</b>" shows just as it was typed.
    AVNameStaticText()->setTextFormat(Qt::PlainText);
    AVTaskIDStaticText()->setTextFormat(Qt::PlainText);
    AVNameStaticText()->setAlignment(Qt::AlignCenter);
    AVTaskIDStaticText()->setAlignment(Qt::AlignCenter);
    // Until a task or a finding is shown, the labels hold nothing but their sample texts, so they
    // stay hidden.
    AVNameStaticText()->hide();
    AVTaskIDStaticText()->hide();
    TaskDeletedStaticText()->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    TaskDeletedStaticText()->hide();
    const struct {
        const char* name;
        const char* helpTag;
    } tags[] = {
        {"FindingTitleEditField", "Input finding title here"},
        {"FindingReferenceEditField", "Input a reference number for tracking and follow-up"},
        {"FindingDateControl", "Input a finding date"},
        {"FindingCategoryComboBox", "Select or input a finding category"},
        {"FindingDetailEditField", "Input the finding details"},
        {"FindingRecommendationEditField", "Input the resolution recommendation"},
        {"FindingOwnerEditField", "Input the finding resolution owner"},
        {"TargetDateControl", "Input the resolution target date"},
        {"BevelButton1", "Cancel Input & Close Window"},
        {"bbSave", "Insert Finding & Close Window"},
        {"bbUpdate", "Update Finding Input"},
    };
    // The names must match those given to the controls above, since the lookup goes by them.
    for (const auto& t : tags)
        Control(QLatin1String(t.name))->setToolTip(QLatin1String(t.helpTag));
    Control<QPushButton>(QStringLiteral("BevelButton1"))
        ->setIcon(RecordPictures::Picture(QStringLiteral("SymbolDelete2")));
    bbSave()->setIcon(RecordPictures::Picture(QStringLiteral("SymbolAdd2")));
    bbUpdate()->setIcon(RecordPictures::Picture(QStringLiteral("FloppyDriveRefresh")));
    // A combo box filled with items selects the first by itself. Without these two lines a
    // category nobody chose would be stored with the finding.
    FindingCategoryComboBox()->setCurrentIndex(-1);
    FindingCategoryComboBox()->setEditText(QString());
    // bbSave and bbUpdate lie almost on top of each other, so one of them has to be hidden from
    // the start.
    SetUpdateMode(false);
    // Taken once the category is blank, so that an untouched form does not count as unsaved input.
    m_filled = texts();
}

FindingWindow* FindingWindow::Shared() {
    return fw::Window::Shared<FindingWindow>();
}

FindingWindow* FindingWindow::OpenNew() {
    // Makes a form of its own instead of taking the shared one, so nothing typed or loaded
    // elsewhere shows up in it.
    auto* form = new FindingWindow();
    const QDate today = fw::Today();
    form->FindingDateControl()->SetDateValue(today);
    form->TargetDateControl()->SetDateValue(today);
    // The dates are part of the comparison. Without a fresh copy here, setting them to today could
    // pass for input and closing would ask about it.
    form->m_filled = form->texts();
    form->show();
    form->update();
    return form;
}

// Loads the finding before the form is shown. SetUpdateMode must come with it: LoadStored fills
// the fields but leaves the mode as it was.
void FindingWindow::OpenStored(const Finding& finding) {
    FindingWindow* form = Shared();
    form->LoadStored(finding);
    form->SetUpdateMode(true);
    form->ShowModal();
}

// Suggestions only: the box takes free text too, and the text itself is stored. Changing an entry
// here leaves stored findings as they are.
QStringList FindingWindow::Categories() {
    return {"Corporate Policy",
            "Internal Control Weakness",
            "Legal Compliance",
            "Environmental Compliance",
            "ISO",
            "BS7799",
            "Best Practices",
            "GAAP",
            "Anti-Trust"};
}

fw::MessageDialogSpec FindingWindow::DuplicateDialog() {
    fw::MessageDialogSpec d;
    d.icon = fw::MessageDialogSpec::Icon::Caution;
    d.message = QStringLiteral("Identical finding already stored recorded.");
    d.explanation = QStringLiteral("This is usually due to identical finding references recorded. Select "
                                   "'Overwrite' to overwrite the stored finding, or 'Return' to go back and change "
                                   "the finding reference.");
    // This is the Action button, the one answer that saveNew takes as leave to overwrite.
    d.actionCaption = QStringLiteral("Overwrite");
    d.alternateCaption = QStringLiteral("Return");
    return d;
}

QString FindingWindow::ReferenceTakenMessage(const QString& reference) {
    return QStringLiteral("Another finding of this task has the reference \"%1\" already. Change the reference "
                          "before updating.")
        .arg(reference);
}

// Covers the eight fields a person can edit and leaves out the task labels, so showing another
// task does not count as input. Dates go in as their SQL text.
QStringList FindingWindow::texts() const {
    return {FindingTitleEditField()->text(),
            FindingReferenceEditField()->text(),
            FindingDetailEditField()->toPlainText(),
            FindingRecommendationEditField()->toPlainText(),
            FindingOwnerEditField()->text(),
            FindingCategoryComboBox()->currentText(),
            fw::SQLDate(FindingDateControl()->DateValue()),
            fw::SQLDate(TargetDateControl()->DateValue())};
}

bool FindingWindow::HasUnsavedInput() const {
    // Compares content, not keystrokes: a title changed from "A" to "AB" and back to "A" leaves
    // nothing unsaved.
    return texts() != m_filled;
}

bool FindingWindow::StoreUnsavedInput() {
    // Both Inserted and Overwritten count as stored, since in either case the input is in the
    // database and the fields are cleared.
    return m_updating ? updateStored() : saveNew() != Saved::No;
}

// Taken from the label, so for a loaded finding it names the finding's own task, which need not be
// the current one.
QString FindingWindow::InputTask() const {
    return AVNameStaticText()->text();
}

fw::UnsavedInputQuestion FindingWindow::DropQuestion() const {
    // The caption offered is that of the button which would store the input in this mode.
    if (m_updating)
        return {QStringLiteral("Your changes to this finding have not been saved."), Strings::UpdateStr()};
    return {QStringLiteral("The finding you typed has not been saved."), Strings::SaveStr()};
}

void FindingWindow::keyPressEvent(QKeyEvent* e) {
    if (e->key() != Qt::Key_Escape) {
        fw::Window::keyPressEvent(e);
        return;
    }
    // Accepting the key keeps it from going on to a parent. Escape then takes the same way out as
    // the Close button.
    e->accept();
    close();
}

void FindingWindow::showCurrentTask() {
    const ArdvelPtr task = DatabaseMethods::av;
    // Without a task the labels keep what they show.
    if (!task)
        return;
    AVNameStaticText()->setText(task->projectID + QStringLiteral(" -- ") + task->avName);
    AVNameStaticText()->show();
    AVTaskIDStaticText()->setText(task->avTaskID);
    AVTaskIDStaticText()->show();
    // A mark left from a loaded finding must not stand beside the current task's name.
    TaskDeletedStaticText()->hide();
}

void FindingWindow::LoadStored(const Finding& f) {
    FindingTitleEditField()->setText(f.findingTitle);
    FindingReferenceEditField()->setText(f.findingReference);
    FindingDateControl()->SetDateValue(fw::DateFromSQL(f.findingDate));
    FindingCategoryComboBox()->setEditText(f.findingCategory);
    FindingDetailEditField()->setPlainText(f.findingDetail);
    FindingRecommendationEditField()->setPlainText(f.recommendation);
    FindingOwnerEditField()->setText(f.owner);
    TargetDateControl()->SetDateValue(fw::DateFromSQL(f.targetDate));
    // A finding opened from the project's list may belong to another task: the update goes to its
    // own row, under its own task.
    m_loaded = true;
    // Taken after the last field is filled, so a finding just loaded counts as unchanged.
    m_filled = texts();
    // The field may be edited, so the stored reference is kept apart: an update compares the two
    // and finds the row by the old one where it must.
    m_loadedReference = f.findingReference;
    m_loadedAvName = f.avName;
    // The stamp tells whether the row is still as it was read, and the rowid tells it from another
    // finding of the task with the same reference.
    m_loadedStamp = f.stamp;
    m_loadedRowid = f.rowid;
    AVNameStaticText()->setText(f.projectID + QStringLiteral(" -- ") + f.avName);
    AVNameStaticText()->show();
    AVTaskIDStaticText()->setText(f.avTaskID);
    AVTaskIDStaticText()->show();
    // The mark stays hidden without a database, and also when the project cannot be read, as
    // IsGone then returns false.
    TaskDeletedStaticText()->setVisible(DatabaseMethods::DB &&
                                        EntryTask::IsGone(*DatabaseMethods::DB, f.projectID, f.avTaskID));
}

void FindingWindow::SetUpdateMode(bool update) {
    // More than the buttons hangs on this flag: StoreUnsavedInput and DropQuestion choose by it as
    // well.
    m_updating = update;
    bbSave()->setEnabled(!update);
    bbUpdate()->setEnabled(update);
    bbSave()->setVisible(!update);
    bbUpdate()->setVisible(update);
}

FindingWindow::Finding FindingWindow::input() const {
    const ArdvelPtr task = DatabaseMethods::av;
    // Filled by position in the order of the Finding fields, owner before recommendation and
    // target date before finding date. These are strings, so two swapped lines would still compile
    // and store values in the wrong columns. The task ID comes from the label but the task name
    // from the current task, so for a loaded finding updateStored has to check that the two belong
    // together. The stamp and the rowid are not set here.
    return {FindingCategoryComboBox()->currentText(),
            AVTaskIDStaticText()->text(),
            DatabaseMethods::projectID,
            FindingDetailEditField()->toPlainText(),
            FindingReferenceEditField()->text(),
            FindingOwnerEditField()->text(),
            FindingRecommendationEditField()->toPlainText(),
            fw::SQLDate(TargetDateControl()->DateValue()),
            fw::SQLDate(FindingDateControl()->DateValue()),
            FindingTitleEditField()->text(),
            task ? task->avName : QString()};
}

// Empties the five text fields and leaves category and dates as they are. The fresh copy at the
// end keeps the cleared form from counting as edited.
void FindingWindow::clearTexts() {
    FindingTitleEditField()->clear();
    FindingReferenceEditField()->clear();
    FindingDetailEditField()->clear();
    FindingRecommendationEditField()->clear();
    FindingOwnerEditField()->clear();
    m_filled = texts();
}

void FindingWindow::bbUpdate_Action() {
    updateStored();
}

// Returns true when the form is done with the finding and was cleared. It returns false when the
// form still holds something to look at: the input after a failure or a cancel, or the stored
// finding loaded in its place.
bool FindingWindow::updateStored() {
    fw::Database* db = DatabaseMethods::DB.get();
    if (!db)
        return false;
    const ArdvelPtr task = DatabaseMethods::av;
    Finding f = input();
    // With T1 current and a finding of T2 loaded, input() has put T1's name beside T2's ID, so the
    // loaded name is put back. When the IDs agree, the current name is kept, which also picks up a
    // renamed task.
    if (!task || f.avTaskID != task->avTaskID)
        f.avName = m_loadedAvName;
    // The row loaded is the one rewritten; a changed reference must not land on another finding.
    const QString loaded = m_loaded ? m_loadedReference : f.findingReference;
    // Loaded as "R1" and changed to "R2", the finding is refused if the task already has an "R2".
    // An unchanged reference skips the test, which would find the finding itself.
    if (f.findingReference != loaded && FindingStore::Find(*db, f.avTaskID, f.findingReference, f.projectID)) {
        fw::Ui().MsgBox(ReferenceTakenMessage(f.findingReference));
        return false;
    }
    f.stamp = m_loadedStamp;
    // With 0 the store looks the row up by its reference instead.
    f.rowid = m_loaded ? m_loadedRowid : 0;
    // Set when the stored finding is loaded in place of the edit. That path also ends as Done, so
    // the result alone could not tell it from a save.
    bool showsStored = false;
    // Three steps are handed over: the write under a given check, the question for a row found
    // changed or gone, and what to do when the stored version is to stay.
    const StoreResult written = StoredRowQuestion::SaveOrAsk(
        [&](SaveCheck check) { return FindingStore::Overwrite(*db, f.avTaskID, loaded, f.projectID, f, check); },
        [&](const StoreResult& changed) {
            // The question names the finding by its stored reference, not by one just typed that
            // the database does not know yet.
            Finding shown = f;
            shown.findingReference = loaded;
            return StoredRowQuestion::Question(
                QStringLiteral("Finding Changed Elsewhere"),
                FindingStore::Described(shown, StoredRowQuestion::CurrentTaskCaption(shown.avTaskID)),
                QStringLiteral("finding"), db->DatabaseFile(),
                changed.rowGone ? StoredRowQuestion::Found::Deleted : StoredRowQuestion::Found::Changed);
        },
        [&] {
            // The stored finding replaces the edit in the form; a deleted one leaves the form as after an update.
            Finding shown = f;
            shown.findingReference = loaded;
            if (const auto stored = FindingStore::FindRow(*db, shown)) {
                // Loading also renews the stamp and the rowid, so the next update is measured
                // against the version now on screen.
                LoadStored(*stored);
                showsStored = true;
            }
            // Nothing was written, but nothing failed either. If no finding was found, showsStored
            // stays false and the form is cleared below.
            return StoreResult::Done();
        });
    if (written.status == StoreResult::Status::Failed) {
        TaskCommands::Report(written);
        return false;
    }
    // Cancelled at the question, the form keeps what was typed; nothing was stored.
    if (written.status == StoreResult::Status::Changed || showsStored)
        return false;
    // The form stays open after an update and turns back into one for a new finding: fields
    // emptied, save mode on, the loaded row let go and the current task named again. With m_loaded
    // left true, the old row would still steer a later update.
    clearTexts();
    SetUpdateMode(false);
    m_loaded = false;
    showCurrentTask();
    if (ArdvelsWindow* main = DatabaseMethods::w)
        main->listFindings();
    return true;
}

void FindingWindow::bbSave_Action() {
    // Closes for a new row alone. After an overwrite the form stays open with its text fields
    // empty, and after No it keeps the input. The input is stored by now, so there is nothing to
    // ask.
    if (saveNew() == Saved::Inserted)
        CloseWithoutAsking();
}

// Tells three outcomes apart because bbSave_Action acts differently on an insert and an overwrite.
// No means that nothing was stored and the fields are untouched.
FindingWindow::Saved FindingWindow::saveNew() {
    fw::Database* db = DatabaseMethods::DB.get();
    const ArdvelPtr task = DatabaseMethods::av;
    // Checked again here even though the constructor has said it: the form can be open without a
    // task.
    if (!task || !db) {
        fw::Ui().MsgBox(DialogStrings::FindingTaskSelectionStr());
        return Saved::No;
    }
    const Finding f = input();
    if (FindingStore::Find(*db, task->avTaskID, f.findingReference, DatabaseMethods::projectID)) {
        // Only Overwrite writes; the dialog closed any other way goes back to the form like Return,
        // where closing the form would have thrown the finding away.
        if (fw::Ui().MessageDialog(DuplicateDialog()) != fw::MessageDialogSpec::Button::Action)
            return Saved::No;
        // The person has just agreed to replace the stored finding, so it is written whatever it
        // holds now.
        if (!TaskCommands::Report(FindingStore::Overwrite(*db, task->avTaskID, f.findingReference,
                                                          DatabaseMethods::projectID, f, SaveCheck::Overwrite)))
            return Saved::No;
        clearTexts();
        return Saved::Overwritten;
    }
    if (f.findingTitle.isEmpty() || f.findingReference.isEmpty()) {
        // The form stays open with everything typed; closing it here threw the whole finding away.
        fw::Ui().MsgBox(DialogStrings::FindingRequiredStr());
        // With both missing the focus goes to the title, the first of the two.
        QLineEdit* missing = f.findingTitle.isEmpty() ? FindingTitleEditField() : FindingReferenceEditField();
        // The message box had the focus, so the form is made active again before the field is
        // given it.
        activateWindow();
        missing->setFocus(Qt::OtherFocusReason);
        return Saved::No;
    }
    // A failed insert keeps the form and its input, so nothing typed is lost.
    if (!TaskCommands::Report(FindingStore::Insert(*db, f)))
        return Saved::No;
    // Comes after the insert has succeeded, never before it: the fields are the one copy of the
    // input until then.
    clearTexts();
    if (ArdvelsWindow* main = DatabaseMethods::w)
        main->listFindings();
    return Saved::Inserted;
}

void FindingWindow::FindingsListingPushButton_Action() {
    FindingListingWindow::Shared()->ShowModal();
}

void FindingWindow::BevelButton1_Action() {
    // An ordinary close, unlike the one after an insert, so typed input is still asked about.
    close();
}

// This accessor and those below look their control up by the name given in buildControls, so they
// work once that has run. A name changed there must be changed here, in the tooltip table and in
// the lock's list.
QLabel* FindingWindow::AVNameStaticText() const {
    return Control<QLabel>(QStringLiteral("AVNameStaticText"));
}
QLabel* FindingWindow::AVTaskIDStaticText() const {
    return Control<QLabel>(QStringLiteral("AVTaskIDStaticText"));
}
QLabel* FindingWindow::TaskDeletedStaticText() const {
    return Control<QLabel>(QStringLiteral("TaskDeletedStaticText"));
}
QLineEdit* FindingWindow::FindingTitleEditField() const {
    return Control<QLineEdit>(QStringLiteral("FindingTitleEditField"));
}
QLineEdit* FindingWindow::FindingReferenceEditField() const {
    return Control<QLineEdit>(QStringLiteral("FindingReferenceEditField"));
}
fw::DateControl* FindingWindow::FindingDateControl() const {
    return Control<fw::DateControl>(QStringLiteral("FindingDateControl"));
}
QComboBox* FindingWindow::FindingCategoryComboBox() const {
    return Control<QComboBox>(QStringLiteral("FindingCategoryComboBox"));
}
QTextEdit* FindingWindow::FindingDetailEditField() const {
    return Control<QTextEdit>(QStringLiteral("FindingDetailEditField"));
}
QTextEdit* FindingWindow::FindingRecommendationEditField() const {
    return Control<QTextEdit>(QStringLiteral("FindingRecommendationEditField"));
}
QLineEdit* FindingWindow::FindingOwnerEditField() const {
    return Control<QLineEdit>(QStringLiteral("FindingOwnerEditField"));
}
fw::DateControl* FindingWindow::TargetDateControl() const {
    return Control<fw::DateControl>(QStringLiteral("TargetDateControl"));
}
QPushButton* FindingWindow::bbSave() const {
    return Control<QPushButton>(QStringLiteral("bbSave"));
}
QPushButton* FindingWindow::bbUpdate() const {
    return Control<QPushButton>(QStringLiteral("bbUpdate"));
}
