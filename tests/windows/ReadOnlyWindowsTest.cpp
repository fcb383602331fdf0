// A copy of the program that opened the working database read-only: each window that would write says
// so in its title and offers no control that writes, while reading and closing stay; a copy that
// writes gets every control.
#include "WindowCatalog.h"
#include "tests/support/OtherProcessHold.h"

#include "projects/PrefsWindow.h"
#include "records/AttachmentsWindow.h"
#include "records/FindingListingWindow.h"
#include "records/FindingWindow.h"
#include "records/NoteListingWindow.h"
#include "records/NoteWindow.h"
#include "schedule/wSchedule.h"
#include "users/AssignWindow.h"
#include "users/UserManWindow.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QTextEdit>

namespace {

// One window and the names of its controls, as Control() looks them up. The names belong to the
// window: BevelButton1 writes in AssignWindow but only reads in FindingWindow, so a list cannot be
// carried over from one case to another.
struct LockCase {
    const char* name;
    // A way to build the window rather than the window itself, since the table is set up before
    // the program has an application object or an open database.
    std::function<fw::Window*()> make;
    QStringList writing; // enabled when the window opens over a database that takes writes
    // Enabled in both kinds of run, whether or not the database takes writes.
    QStringList reading;
};

template <class W> std::function<fw::Window*()> make() {
    return [] { return new W(); };
}

const LockCase kCases[] = {
    {"NoteWindow",
     make<NoteWindow>(),
     {"NoteEditField", "CheckBoxCleared", "CheckBoxReviewed", "bbSave"},
     {"BevelButton1"}},
    {"NoteListingWindow", make<NoteListingWindow>(), {"BevelButton1", "BevelButton2"}, {"NoteListBox", "BevelButton3"}},
    {"FindingWindow",
     make<FindingWindow>(),
     {"FindingTitleEditField", "FindingReferenceEditField", "FindingDateControl", "FindingCategoryComboBox",
      "FindingDetailEditField", "FindingRecommendationEditField", "FindingOwnerEditField", "TargetDateControl",
      "bbSave"},
     {"BevelButton1", "FindingsListingPushButton"}},
    {"FindingListingWindow",
     make<FindingListingWindow>(),
     {"BevelButton1", "BevelButton2"},
     {"FindingListBox", "BevelButton3"}},
    {"AttachmentsWindow",
     make<AttachmentsWindow>(),
     {"bbAddFile", "BevelButton1"},
     {"AttachmentListBox", "BevelButton2"}},
    {"UserManWindow",
     make<UserManWindow>(),
     {"bbAddUser", "BevelButton2", "RoleComboBox"},
     {"UserListBox", "BevelButton1"}},
    {"AssignWindow",
     make<AssignWindow>(),
     {"BevelButton1", "BevelButton2", "DateControl1", "DateControl2"},
     {"UserListBox", "AssignmentsListBox", "TasksListBox", "BevelButton4"}},
    {"PrefsWindow",
     make<PrefsWindow>(),
     {"DBFilePathEditField", "PushButton2", "PushButton1"},
     {"PushButton4", "PushButton5"}},
    {"wSchedule",
     make<wSchedule>(),
     {"ProjectStartDateControl", "ProjectEndDateControl", "Rectangle1", "TaskPriorityComboBox", "TaskStartDateControl",
      "TaskEndDateControl"},
     {"lbTaskListing", "lbUsers", "bbExport", "WeekBevelButton1", "MonthBevelButton1"}},
};

// Typing is what a text field refuses; its text stays selectable.
bool takesInput(QWidget* control) {
    // An enabled field can still be read-only, so isEnabled() alone would count it as taking
    // input. Kinds without a read-only state are judged by isEnabled() in the last line.
    if (auto* line = qobject_cast<QLineEdit*>(control))
        return control->isEnabled() && !line->isReadOnly();
    if (auto* text = qobject_cast<QTextEdit*>(control))
        return control->isEnabled() && !text->isReadOnly();
    return control->isEnabled();
}

// The parameter is true for a run over a database opened read-only and false for one that takes
// writes.
class ReadOnlyWindows : public WindowsFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        // A failed ASSERT in the base SetUp() returns only from that function, so it has to be
        // asked for here. The writable run needs nothing beyond what the base has set up.
        if (HasFatalFailure() || !GetParam())
            return;
        // The order matters: this program lets go of the file, the other process takes it, and
        // only then does DBConnect() find it held and ask the question, which is answered with
        // true. closeWindow() also ends the project the base had opened, so it is opened again
        // below.
        closeWindow();
        DatabaseMethods::DBClose();
        m_other.emplace(dbPath());
        ASSERT_TRUE(m_other->Holds());
        // The call hands back the question that was set before, which TearDown() needs to put
        // back.
        m_asked = DatabaseMethods::SetHeldFileQuestion([](const QString&) { return true; }); // Open Read-Only
        ASSERT_TRUE(DatabaseMethods::DBConnect());
        // Proves that the database really refuses writes. Otherwise the read-only run would go on
        // over a writable database and its failures would point at the windows.
        ASSERT_FALSE(DatabaseMethods::DB->WriteRefusal().isEmpty());
        // The project and task that WindowsFixture::addProjectData() adds; a change of either
        // there has to be made here too.
        ASSERT_NE(openProject(QStringLiteral("ACME2007AR")), nullptr);
        window()->show();
        clickTask(QStringLiteral("1"));
    }
    // The other process keeps its hold until the base has finished, and lets go last. In a
    // writable run m_asked and m_other are both empty, so nothing is put back or released.
    void TearDown() override {
        WindowsFixture::TearDown();
        if (m_asked)
            DatabaseMethods::SetHeldFileQuestion(m_asked);
        m_other.reset();
    }

    std::optional<OtherProcessHold> m_other;
    DatabaseMethods::HeldFileQuestion m_asked;
};

} // namespace

TEST_P(ReadOnlyWindows, OfferNoWritingControlAndSaySoInTheTitle) {
    const bool readOnly = GetParam();
    for (const LockCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // The pointer deletes the window at the end of each round, after close(), so no window
        // listed in kCases may delete itself on closing.
        std::unique_ptr<fw::Window> w(c.make());
        w->show();
        QCoreApplication::processEvents();
        // Compared with the parameter, so the suffix must be there in a read-only run and must be
        // absent in a writable one.
        EXPECT_EQ(w->windowTitle().endsWith(QStringLiteral(" (Read-Only)")), readOnly)
            << w->windowTitle().toStdString();
        for (const QString& name : c.writing) {
            SCOPED_TRACE(name.toStdString());
            QWidget* control = w->Control(name);
            // A name that fits no control ends the whole test here, with the window and the name
            // in the trace, before the null pointer is used.
            ASSERT_NE(control, nullptr);
            EXPECT_EQ(takesInput(control), !readOnly);
            // What the window enables later, as a row is chosen, stays off too.
            control->setEnabled(true);
            EXPECT_EQ(takesInput(control), !readOnly);
        }
        for (const QString& name : c.reading) {
            SCOPED_TRACE(name.toStdString());
            ASSERT_NE(w->Control(name), nullptr);
            EXPECT_TRUE(w->Control(name)->isEnabled());
        }
        w->close();
    }
}

INSTANTIATE_TEST_SUITE_P(Opened, ReadOnlyWindows, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "ReadOnly" : "Writable"; });
