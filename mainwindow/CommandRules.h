#pragma once
#include <QString>
#include <QStringList>

// Who may run the main window's commands that open another window, and what a refused command
// says. The menu items stay enabled for every role; each command makes its own test when it runs.
class CommandRules {
public:
    enum class Command {
        Schedule,
        Attachments, // menu and toolbar: needs a selected node
        MenuFindings,
        MenuNotes,
        ToolbarFindings,
        ToolbarNotes,
        ShowTools,
        ReportsStatus,
        ReportsStandard,
        Print,
        PageSetup,
        Preferences,
        EncryptDatabase,
        DecryptDatabase,
        UserManager,
        AssignTasks,
        ChangePassword,
        Help,
        WebSite,
        EmailSupport,
        About,
    };

    struct Context {
        QString role;
        QString user;
        bool hasSelectedNode = false;
        bool hasCurrentWorkPaper = false;
    };

    // runs false with an empty message: the command does nothing and says nothing.
    struct Check {
        bool runs = false;
        QString message;
    };

    static Check Gate(Command command, const Context& context);

    // An empty role counts as administrator.
    static bool IsAdministrator(const QString& role);
    static bool IsReviewer(const QString& role);

    // The items that EnableMenuItems enables, in its order.
    static const QStringList& EnabledMenuItems();
};
