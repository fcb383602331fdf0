// Pictures of the chooser and the wizard for a look by eye: only when ARDVELS_SCREENSHOT_DIR names
// a folder (run under a real display server, e.g. xvfb-run with QT_QPA_PLATFORM=xcb).
#include "ModalDriver.h"
#include "ProjectsFixture.h"

#include "projects/ProjectWindow.h"
#include "projects/wWizard1.h"
#include "projects/wWizard3.h"
#include "ui/palette/ToolBarWindow.h"

#include <QDir>
#include <QLineEdit>

namespace {

class Screenshots : public ProjectsFixture {
protected:
    // Showing a window only queues its layout and painting. Handling one batch of events can post
    // another, so several rounds run before the picture is taken.
    static void save(QWidget* w, const QString& file) {
        w->show();
        w->raise();
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        EXPECT_TRUE(w->grab().save(file)) << file.toStdString();
    }
};

TEST_F(Screenshots, ChooserAndWizard) {
    const QString dir = qEnvironmentVariable("ARDVELS_SCREENSHOT_DIR");
    // Without the variable the test is reported as skipped, before any project or window is made.
    // The folder has to exist already, since saving a picture does not create it and the check in
    // save would fail.
    if (dir.isEmpty())
        GTEST_SKIP() << "ARDVELS_SCREENSHOT_DIR is not set";
    addProject(QStringLiteral("ACME2007AR"), QStringLiteral("ACME Co., Ltd."));
    addProject(QStringLiteral("PAY-2024"), QStringLiteral("Payroll review 2024"));
    addProject(QStringLiteral("IT-SEC"), QStringLiteral("IT security and access controls"));
    // This window is a local object and is destroyed when the test body ends, before TearDown goes
    // through the remaining windows. The ones obtained from Shared are closed one by one below.
    ProjectWindow chooser;
    save(&chooser, QDir(dir).filePath(QStringLiteral("chooser.png")));

    wWizard1* welcome = wWizard1::Shared();
    save(welcome, QDir(dir).filePath(QStringLiteral("wizard-welcome.png")));
    welcome->close();
    wWizard3* areas = wWizard3::Shared();
    areas->Control<QLineEdit>(QStringLiteral("efFirstArea"))->setText(QStringLiteral("Payroll"));
    areas->Control<QLineEdit>(QStringLiteral("efSecondArea"))->setText(QStringLiteral("Cash Handling"));
    save(areas, QDir(dir).filePath(QStringLiteral("wizard.png")));
    areas->close();
    ToolBarWindow* palette = ToolBarWindow::Shared();
    save(palette, QDir(dir).filePath(QStringLiteral("palette.png")));
    palette->close();
}

} // namespace
