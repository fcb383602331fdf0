#pragma once
#include "framework/Window.h"
#include "projects/ProjectListFill.h"

#include <optional>

class ColumnListBox;

// The project chooser, the program's start window: the projects of the open database, adding and
// deleting them, opening one (through the login when it has assignments) or a replica file, and
// importing an export file. Closing it ends the program.
class ProjectWindow : public fw::Window {
    Q_OBJECT
public:
    ProjectWindow();

    ColumnListBox* ProjectList() const;
    void RefreshProjectListBox();
    // Runs each time the mouse pointer enters the window from outside it.
    void MouseEnter();

    // The windows open on screen, this one included; the one-window rule counts them.
    static int OpenWindowCount();
    // A project's main window is on screen: only one project is open at a time.
    static bool ProjectWindowOpen();

public slots:
    void lbProject_DoubleClick();
    bool lbProject_HeaderPressed(int column);
    void lbProject_Open() {}
    void bbAddProject_Action();
    void bbDeleteProject_Action();
    void bbOpenReplica_Action();
    void bbQuit_Action();
    void bbOpenProject_Action();

    bool _ImportProgram_Action();
    bool _HelpAbout_Action();
    bool _HelpCobbleworthWebSite_Action();
    bool _HelpOnlineHelp_Action();
    bool _FilePreferences_Action();
    bool _HelpEmailSupport_Action();

protected:
    void Open() override;
    // Refused while the project's window stays open, which it does until its work is stored or
    // the person lets it go.
    bool CancelClose() override;
    void Close() override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void fill(ProjectListFill::Fill fill);

    bool m_listFailed = false; // the last fill failed: told once, not at every mouse entry
    std::optional<QString> selectedProjectID() const;
    // Opens the project, through the login when it has assignments; true when a window opened.
    bool openOrLogin(const QString& projectID);
    bool login(const QString& projectID);
    // Back from a replica that did not open to the working database, with a word to the person.
    void backToWorkingDatabase(const QString& message);
    void closeProjectWindows();
};
