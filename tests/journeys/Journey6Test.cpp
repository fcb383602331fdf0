// A note and a finding on a task; the standard reports exported as rich and plain text; users and assignments: a user
// is made in the user manager, a task assigned to that user with dates typed with the keyboard (a year other than the
// current one), and the project, which now has assignments, opens only through a login with that user.
#include "tests/journeys/support/AppWindows.h"
#include "tests/journeys/support/Journey.h"
#include "tests/journeys/support/RecordWindows.h"
#include "tests/journeys/support/StoredData.h"

#include <QFile>
#include <QFileInfo>
#include <QPoint>
#include <gtest/gtest.h>

using namespace journey;

namespace {

// The reports in the order of the chooser, and the first one this journey's data fills.
const QStringList kReports{QStringLiteral("Findings"), QStringLiteral("Notes"), QStringLiteral("Task Details"),
                           QStringLiteral("Results"), QStringLiteral("Work Status")};
// This journey records a finding and a note, so even the first two reports have content. The
// export loop and the check of the rich text files both start from this index and must agree, or
// the check would open a file that was never exported.
constexpr int kFirstFilledReport = 0;

// The standard reports, each generated and exported as rich text and as plain text.
void ExportReports(Session& s, const XWindow& main) {
    s.Step(QStringLiteral("open the standard reports from the Reports menu"));
    // The menu is opened in the project window, so that window has to be found again after the
    // dialogs closed before this call.
    s.WaitWindow(main.title);
    OpenMenuItem(s, main, MainMenu::Reports, 2);
    const XWindow reports = s.WaitWindow(QStringLiteral("Reports"), 672);
    for (int r = kFirstFilledReport; r < kReports.size(); ++r) {
        s.Step(QStringLiteral("generate the report \"%1\"").arg(kReports[r]));
        GenerateReport(s, reports, r);
        // The same number picks the row of the format list and the file's extension: 0 gives rich
        // text in report0.rtf, 1 gives plain text in report0.txt. If the order of the list
        // changes, the extension here has to follow.
        for (int f = 0; f < 2; ++f) {
            const QString file = s.TempDir() + QStringLiteral("/report%1.%2").arg(r).arg(f == 0 ? "rtf" : "txt");
            s.Step(QStringLiteral("export the report \"%1\" to %2").arg(kReports[r], file));
            ChooseInCombo(s, reports, 336, 656, f);
            s.Click(reports, 51, 654); // Export
            s.AcceptPath(s.WaitWindow(QStringLiteral("Save As")), file);
            // Waiting for a size above zero, not just for the file, passes over the moment when it
            // has been created but not yet written.
            s.WaitUntil([&] { return QFileInfo(file).size() > 0; }, QStringLiteral("the report file was not written"));
            // The next choice in the format list needs the report window back after the Save As
            // dialog.
            s.WaitWindow(reports.title);
        }
    }
    s.Click(reports, 537, 656); // Close
    s.WaitGone(reports);
}

} // namespace

// The order matters: the note, finding and sign-off come while nobody has logged in, the user has
// to exist before a task can be assigned to it, and only the stored assignment makes the second
// opening ask for a login. The database is read last, after the program has been quit.
TEST(Journeys, UserAssignmentWithTypedDatesAndLogin) {
    Session s(QStringLiteral("journey6_users"));
    XWindow chooser = RunWizard(s, QStringLiteral("AUD9"), QStringLiteral("Audit Nine"), {QStringLiteral("Payroll")});
    XWindow main = OpenProject(s, chooser, 1, QStringLiteral("AUD9"));

    s.Step(QStringLiteral("select the first task and add a note to it"));
    // The note, the finding and the sign-off below all go to the task selected here.
    ClickTreeRow(s, main, 1);
    ClickToolbar(s, main, MainToolbar::Notes);
    AddNote(s, main, s.WaitWindow(QStringLiteral("Notes"), 185), QStringLiteral("Ask for the bank statements"));

    s.Step(QStringLiteral("record a finding on the task, its date typed"));
    AddFinding(s, main, QStringLiteral("Unreconciled account"), QStringLiteral("F-1"), QStringLiteral("2029-07-14"),
               QStringLiteral("The suspense account was not reconciled."));

    s.Step(QStringLiteral("sign the task off as prepared from the Status button's menu"));
    OpenToolbarMenu(s, main, MainToolbar::Status);
    // Down reaches the first row of the opened menu, Prepared, and Return chooses it.
    s.Key(QStringLiteral("Down"));
    s.Key(QStringLiteral("Return"));
    s.Step(QStringLiteral("the strip above the tree shows the prepared dot in its own red, not greyed"));
    // The strip takes no clicks; a disabled look would draw its dot grey.
    s.WaitUntil(
        [&] {
            const QImage strip = s.Grab(main, QRect(0, 67, 255, 19));
            for (int y = 0; y < strip.height(); ++y)
                for (int x = 0; x < strip.width(); ++x) {
                    const QColor c = strip.pixelColor(x, y);
                    // A grey pixel has three equal channels, so it can't be above 170 in red and
                    // below 110 in the others: (200, 60, 60) passes, (180, 180, 180) does not. One
                    // matching pixel is enough, and each try grabs the strip anew.
                    if (c.red() > 170 && c.green() < 110 && c.blue() < 110)
                        return true;
                }
            return false;
        },
        QStringLiteral("the sign-off strip shows no red dot"));

    s.Step(QStringLiteral("open the user manager from the Users menu"));
    OpenMenuItem(s, main, MainMenu::Users, 1);
    const XWindow users = s.WaitWindow(QStringLiteral("User Manager"), 546);
    s.Step(QStringLiteral("add a user"));
    // This button has two roles: the first click starts a new user, and the click at the same
    // place after the fields are filled stores it.
    s.Click(users, 372, 528); // Add User
    s.TypeInto(users, 200, 25, QStringLiteral("Ada"));
    s.TypeInto(users, 200, 50, QStringLiteral("Lovelace"));
    // The login name and the password typed in the next line are the ones the login dialog is
    // given further down, so they have to be changed together.
    s.TypeInto(users, 200, 450, QStringLiteral("ada"));
    s.TypeInto(users, 200, 473, QStringLiteral("s3cret"));
    s.Click(users, 372, 528); // Update stores the new user
    s.KeepScreen();
    s.Click(users, 659, 528); // Close
    s.WaitGone(users);

    s.Step(QStringLiteral("open the task assignments from the Users menu"));
    s.WaitWindow(main.title);
    OpenMenuItem(s, main, MainMenu::Users, 2);
    const XWindow assign = s.WaitWindow(QStringLiteral("Task Assignments"), 523);
    s.Step(QStringLiteral("select the user and the first task, type the dates, add the assignment"));
    // The user is picked on the left and the task on the right. Both selections and both dates
    // have to be in place before Add Assignment is clicked.
    s.Click(assign, 100, 55);
    s.Click(assign, 640, 55);
    TypeDate(s, assign, 268, 17, QStringLiteral("2031-01-05"));
    TypeDate(s, assign, 483, 17, QStringLiteral("2031-02-17"));
    s.Click(assign, 668, 17); // Add Assignment
    s.KeepScreen();
    CloseWindow(s, assign);
    s.WaitGone(assign);

    // The reports are exported while the project is still open from before the assignment, so no
    // login stands in the way yet.
    ExportReports(s, main);

    s.Step(QStringLiteral("close the project; opening it again asks for a login"));
    CloseWindow(s, main);
    s.WaitGone(main);
    s.Activate(chooser);
    // The row is selected and opened by hand, without OpenProject as at the start, because the
    // login dialog now comes before the project window.
    ClickChooserRow(s, chooser, 1);
    s.Click(chooser, 53, 84);
    const XWindow login = s.WaitWindow(QStringLiteral("User Login"));
    s.TypeInto(login, 200, 15, QStringLiteral("ada"));
    s.TypeInto(login, 200, 40, QStringLiteral("s3cret"));
    s.Click(login, 280, 68);
    s.Step(QStringLiteral("the login opens the project"));
    // The project window appearing is the proof that the login was accepted.
    main = s.WaitWindow(QStringLiteral("AUD9"), 660);
    QuitFromChooser(s, main, chooser);

    s.Step(QStringLiteral("check the stored user and assignment"));
    StoredData db(s.DatabaseFile());
    ASSERT_TRUE(db.IsOpen()) << db.Error().toStdString();
    EXPECT_EQ(db.Value(QStringLiteral("SELECT lastName FROM Users WHERE loginName = 'ada'")).toString(),
              QStringLiteral("Lovelace"));
    EXPECT_EQ(db.Value(QStringLiteral("SELECT COUNT(*) FROM Note WHERE projectID = 'AUD9'")).toInt(), 1);
    EXPECT_EQ(db.Value(QStringLiteral("SELECT prepareUser FROM Ardvel WHERE projectID = 'AUD9' AND avReference = '1'"))
                  .toString(),
              QStringLiteral("NonAuthUser"));
    // Only the rich text files are opened here; the plain text ones were already seen to be
    // non-empty during the export.
    for (int r = kFirstFilledReport; r < kReports.size(); ++r) {
        QFile rtf(s.TempDir() + QStringLiteral("/report%1.rtf").arg(r));
        ASSERT_TRUE(rtf.open(QIODevice::ReadOnly)) << rtf.fileName().toStdString();
        EXPECT_TRUE(rtf.readAll().startsWith("{\\rtf")) << kReports[r].toStdString();
    }
    const auto found =
        db.Rows(QStringLiteral("SELECT findingTitle, findingDate FROM Finding WHERE projectID = 'AUD9'"));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].value(QStringLiteral("findingTitle")).toString(), QStringLiteral("Unreconciled account"));
    // Only the year is compared, so the test does not depend on how the rest of the date is
    // written, and a date left at the current year is noticed.
    EXPECT_TRUE(found[0].value(QStringLiteral("findingDate")).toString().startsWith(QStringLiteral("2029")))
        << found[0].value(QStringLiteral("findingDate")).toString().toStdString();
    const auto rows =
        db.Rows(QStringLiteral("SELECT loginName, startDate, endDate FROM Assignments WHERE projectID = 'AUD9'"));
    // Stops the test here if the assignment is missing or stored twice; without a row, the
    // indexing below would be out of range.
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].value(QStringLiteral("loginName")).toString(), QStringLiteral("ada"));
    // Assignment dates are stored just as they were typed, with padded month and day, so they are
    // compared whole.
    EXPECT_EQ(rows[0].value(QStringLiteral("startDate")).toString(), QStringLiteral("2031-01-05"));
    EXPECT_EQ(rows[0].value(QStringLiteral("endDate")).toString(), QStringLiteral("2031-02-17"));
}
